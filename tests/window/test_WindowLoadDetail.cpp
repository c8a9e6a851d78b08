// The save and load screen and the detail information panel in a real window (under Xvfb
// in CI), with the built art and texts: screenshots for a person to review. The test
// checks that each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowFixture.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/Owning.h"
#include "game/data/SlotParts.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/DetailInfoView.h"
#include "game/menus/LoadView.h"

namespace {

// Two small record classes stand in for the seat and board records, so that games can be saved
// here without real record code. The test registers them as services, fills a running game with
// four seats, stocks, land and a lottery pot, and writes saves 1 and 3. It then opens the detail
// panel tab by tab, and after it the save screen and the load screen, taking a screenshot of each.
// The saves come before the screens open, and each view is closed without a transition before the
// next is created.
class Seats : public game::SeatRecords {
public:
    engine::JsonValue saveSeat(int pos) const override {
        return engine::JsonValue::array({pos, "seat", 1});
    }
    // Accepts what saveSeat writes, an array of three entries; a change to one needs the same
    // change in the other.
    bool checkSeat(int, const engine::JsonValue& r) const override { return r.size() == 3; }
    void loadSeat(int, int, const engine::JsonValue&) override {}
};

class Board : public game::BoardRecord {
public:
    engine::JsonValue saveBoard() const override { return engine::JsonValue::array({"lands"}); }
    bool loadBoard(int, const engine::JsonValue&) override { return true; }
};

using WindowLoadDetail = windowtest::WindowTest;

TEST_F(WindowLoadDetail, TheSaveLoadScreenAndTheDetailPanelShowTheirArt) {
    rt.services().set<game::SeatRecords>(std::make_unique<Seats>());
    rt.services().set<game::BoardRecord>(std::make_unique<Board>());
    game::GameData& gd = inPlay();
    gd.roundCount = 12;
    gd.gameTime = 92;
    gd.defaultMoney = 100000;
    gd.lottery = 48000;
    game::StockSystem& market = game::StockSystem::generateWithMapId(gd.level);
    // Sized before the naming loop, which writes indexes 0 to 2.
    market.stocks.resize(3);
    for (int i = 0; i < 3; ++i)
        market.stocks[static_cast<std::size_t>(i)].stockName = "Stock " + std::to_string(i + 1);

    ASSERT_NE(addBoard(), nullptr);
    // Seats get ids 0, 7, 14 and 21 and cash of 50000, 62345, 74690 and 87035, so the rows differ.
    for (int i = 0; i < 4; ++i) {
        game::Char& c = seat(i * 7);
        c.money = 50000 + 12345 * i;
        c.bank = 20000;
        c.cardPoint = 120;
        c.lotteries = "3,11,20";
    }
    fake->seats[1]->stateCount[game::pJAIL] = 2;
    fake->seats[2]->stateCount[game::pGOD_LUCK_S] = 3;
    fake->seats[0]->ownStocks->push_back(game::Owning(0, 1200, 1234.567f));
    fake->seats[0]->ownStocks->push_back(game::Owning(2, 300, 88.5f));
    // At most five lands, with floors 0, 1, 2, 0, 1; a shorter list is simply used up.
    for (std::size_t k = 0; k < bg->unBuildData.size() && k < 5; ++k) {
        bg->unBuildData[k]->buOwner = 0;
        bg->unBuildData[k]->buFloor = static_cast<int>(k % 3);
    }
    gd.totalPlayers = 4;
    gd.playSuits.assign(4, 0);
    // The same ids as the seats made above, without seat 0.
    gd.aiCharId = {7, 14, 21};
    gd.round = 40;
    gd.uniqueGameId = 2;
    ASSERT_TRUE(gd.saveGame(1));
    gd.recordGameID(2);
    // Level 5 is set for the second save alone; the level goes back to the mini map before any
    // view opens.
    gd.level = static_cast<game::LEVEL_ID>(5);
    gd.uniqueGameId = 3;
    ASSERT_TRUE(gd.saveGame(3));
    gd.level = game::_LEVEL_MINI_;

    const auto shoot = shots("loaddetail_");

    game::DetailInfoView::create();
    window.run(0.5);
    shoot("detail_property");
    // Starts at 1 because the shot above already shows the panel as it opens.
    for (int tab = 1; tab < 4; ++tab) {
        game::DetailInfoView::delegates()->selectTab(tab);
        window.run(0.2);
        shoot("detail_tab" + std::to_string(tab));
    }
    game::DetailInfoView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);

    game::LoadView::create(game::SAVE_MODE);
    window.run(0.6);
    shoot("save");
    game::LoadView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);
    root->nowState = game::SELECTLOAD;
    game::LoadView::create(game::LOAD_MODE);
    window.run(0.6);
    shoot("load");
}

}  // namespace
