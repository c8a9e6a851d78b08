// The stock list, the holdings table, the hand-card choice, the trade screen and the price
// chart in a real window (under Xvfb in CI), with the built art and texts: screenshots for
// a person to review. The test checks that each shows its pictures (many colours).

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/StockSystem.h"
#include "game/data/TextTable.h"
#include "game/dialogs/StockViews.h"

namespace {

using WindowStock = windowtest::WindowTest;

TEST_F(WindowStock, TheMarketTradeAndChartScreensShowTheirArt) {
    inPlay();
    fakePlay();
    for (int id : {4, 11, 20, 33}) seat(id).bank = 48000 + 1000 * id;

    // Twelve stocks with the names of a map and three months of prices.
    game::StockSystem& market = game::StockSystem::generateWithMapId(0);
    const auto names = game::TextTable::readTable("StockName_Taiwan", game::BasicView::language);
    const std::vector<std::string> lines =
        names ? game::TextTable::splitLines(*names) : std::vector<std::string>{};
    while (market.stocks.size() < 12)
        market.stocks.emplace_back(static_cast<int>(market.stocks.size()));
    for (std::size_t i = 0; i < market.stocks.size(); ++i)
        if (i < lines.size()) market.stocks[i].stockName = lines[i];
    for (int d = 0; d < 90; ++d) market.iterate();
    fake->seats[0]->ownStocks->push_back(game::Owning(1, 300, 25.5f));
    fake->seats[0]->ownStocks->push_back(game::Owning(3, 1200, 9999.0f));
    fake->seats[1]->ownStocks->push_back(game::Owning(1, 800, 30.0f));
    fake->seats[2]->ownStocks->push_back(game::Owning(5, 2500, 12.0f));
    const auto shoot = shots("stock_");

    game::StockListView::intoStockView("buysale");
    game::StockListView& list = *game::StockListView::delegates();
    list.selectRow(1);
    window.run(0.6);
    shoot("list");

    list.showHoldings();
    window.run(0.3);
    shoot("holdings");
    // A drag on the table follows the mouse in the table's own units: laid out for 1280 x
    // 720, a window pixel is 1.125 of them down, so 200 pixels up move the rows 225.
    const auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 480, 420);
    window.run(0.05);
    mouse(SDL_MOUSEMOTION, 480, 320);
    window.run(0.05);
    mouse(SDL_MOUSEMOTION, 480, 220);
    window.run(0.05);
    EXPECT_NEAR(list.scrollPosition.y, -225, 1);
    mouse(SDL_MOUSEBUTTONUP, 480, 220);
    window.run(0.6);
    EXPECT_FLOAT_EQ(list.scrollPosition.y, -3 * list.row_height) << "a whole row, the nearer";
    shoot("holdings_dragged");
    list.close();

    game::StockData& picked = *list.selectedStock();
    game::TradeView::create(*market.me, picked, true);
    game::TradeView::delegates()->inputPad(game::TradeView::kKeyMax);
    window.run(0.6);
    shoot("trade_buy");
    game::TradeView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);
    window.run(0.1);

    game::TradeView::create(*market.me, picked, false);
    game::TradeView::delegates()->inputPad(1);
    game::TradeView::delegates()->inputPad(5);
    window.run(0.6);
    shoot("trade_sell");
    game::TradeView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);
    window.run(0.1);

    game::StockInfoView::create(picked);
    window.run(0.5);
    shoot("chart");
    game::StockInfoView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);
    window.run(0.1);
    list.exitViewWithAnimation(game::BasicView::Transition::None);
    window.run(0.1);

    game::StockListView::intoStockView("choseRed");
    window.run(0.5);
    shoot("handcard");
}

}  // namespace
