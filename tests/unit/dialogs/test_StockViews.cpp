// The stock screens: the market list in its three states, the trade screen's limits and
// bookkeeping, and the price chart's steps, labels and canvas.

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/StockViews.h"

namespace stockdialogtest {
namespace {

using game::InvestorData;
using game::Owning;
using game::StockData;
using game::StockInfoView;
using game::StockListView;
using game::StockSystem;
using game::TradeView;

class StockTest : public dialogtest::DialogTest {
protected:
    StockTest() {
        StockSystem::staticSystem = std::make_unique<StockSystem>();
        for (int id = 0; id < 4; ++id) {
            StockData s;
            s.stockId = id;
            s.stockName = "stock " + std::to_string(id);
            s.price = 1000 + 100 * id;
            s.high = s.price;
            s.low = s.price;
            s.amount = 5000;
            s.total = 5000;
            s.prices = {s.price};
            market().stocks.push_back(s);
        }
    }

    static StockSystem& market() { return *StockSystem::staticSystem; }
    StockData& stock(int id) { return market().stocks[static_cast<std::size_t>(id)]; }

    StockListView& openList(const std::string& mode) {
        StockListView::intoStockView(mode);
        h->advance(0.3);
        EXPECT_NE(StockListView::delegates(), nullptr);
        return *StockListView::delegates();
    }
    static bool listOpen() {
        return StockListView::delegates() != nullptr && StockListView::delegates()->enabled();
    }
    static bool tradeOpen() {
        return TradeView::delegates() != nullptr && TradeView::delegates()->enabled();
    }
    static std::string text(int entry) {
        return game::SYSTEM_MSG::msgType(game::_SYS_TEXT_STR_, entry);
    }
};

// ---- the list ----

TEST_F(StockTest, TheModeChoosesTheStateAndEverySeatGetsAnAccountInTurnOrder) {
    game::Char& a = seat(3);
    game::Char& b = seat(7);
    a.bank = 5000;
    b.bank = 9000;
    b.ownStocks->push_back(Owning(2, 300, 12.0f));
    gd->whosTurn = 1;

    EXPECT_EQ(StockListView::handDaysFor("choseRed"), 3);
    EXPECT_EQ(StockListView::handDaysFor("choseBlack"), -3);
    EXPECT_EQ(StockListView::handDaysFor("buysale"), 0);
    EXPECT_EQ(StockListView::handDaysFor("anything"), 0);

    StockListView& v = openList("buysale");
    EXPECT_EQ(v.state, StockListView::MARKET);
    ASSERT_EQ(market().investors.size(), 2u);
    EXPECT_EQ(market().investors[0].playerId, 3);
    EXPECT_EQ(market().investors[0].deposit, 5000);
    EXPECT_EQ(market().investors[1].owningStocks, b.ownStocks);  // the seat's own list
    EXPECT_EQ(market().me, &market().investors[1]);
    EXPECT_TRUE(drew("stock_w1"));
    EXPECT_TRUE(drew("stock_tab_1"));
    EXPECT_TRUE(drew("stock_tab_2"));

    v.showHoldings();
    frames(2);
    EXPECT_EQ(v.state, StockListView::HOLDINGS);
    EXPECT_TRUE(drew("stock_w3_2"));
    EXPECT_TRUE(drew("stock_tab_1_2"));
    v.selectRow(2);  // selects, never opens the information here
    v.selectRow(2);
    EXPECT_EQ(v.selectedId, 2);
    EXPECT_EQ(StockInfoView::delegates(), nullptr);
    v.close();  // back to the market, still open
    EXPECT_EQ(v.state, StockListView::MARKET);
    h->advance(0.3);
    EXPECT_TRUE(listOpen());

    v.selectRow(2);  // the selected row again: its information
    h->advance(0.3);
    ASSERT_NE(StockInfoView::delegates(), nullptr);
    EXPECT_EQ(StockInfoView::delegates()->ownNum, 300);
    EXPECT_TRUE(drew("stock_w2"));
}

TEST_F(StockTest, TheButtonsOfTheListWorkByTouch) {
    seat(0).bank = 50000;
    StockListView& v = openList("buysale");
    ASSERT_TRUE(tapImage("stock_btn_1"));
    EXPECT_EQ(v.state, StockListView::HOLDINGS);
    ASSERT_TRUE(tapImage("stock_back"));
    EXPECT_EQ(v.state, StockListView::MARKET);
    ASSERT_TRUE(tapImage("stock_tab_1"));  // the first row, already selected: its information
    h->advance(0.3);
    ASSERT_NE(StockInfoView::delegates(), nullptr);
    ASSERT_TRUE(tapImage("stock_back"));
    h->advance(0.3);
    EXPECT_EQ(StockInfoView::delegates(), nullptr);
    ASSERT_TRUE(tapImage("stock_btn_2"));
    h->advance(0.6);
    ASSERT_TRUE(tradeOpen());
    ASSERT_TRUE(tapImage("btn_ok_s"));
    h->advance(0.6);
    EXPECT_FALSE(tradeOpen());
    EXPECT_TRUE(listOpen());
    ASSERT_TRUE(tapImage("exit"));
    h->advance(0.5);
    EXPECT_FALSE(listOpen());
}

TEST_F(StockTest, TheDailyLimitsStopBuyingAtTheTopAndSellingAtTheBottom) {
    game::Char& me = seat(0);
    me.bank = 100000;
    me.ownStocks->push_back(Owning(1, 100, 10.0f));
    StockListView& v = openList("buysale");
    stock(0).rate = 7;
    stock(1).rate = -7;

    v.selectedId = 0;
    v.buy();  // at the up limit: the dialog, no trade
    EXPECT_TRUE(game::BasicView::isShowDialog);
    EXPECT_EQ(game::BasicView::dialogText, text(game::_SYS_STR_STOCK_LIMIT_BUY_));
    EXPECT_FALSE(tradeOpen());
    game::BasicView::closeDialog();
    EXPECT_FALSE(v.canSell());  // not held: the sell button is inert
    v.sell();
    EXPECT_FALSE(tradeOpen());
    EXPECT_FALSE(game::BasicView::isShowDialog);

    v.selectedId = 1;
    v.sell();  // held, but at the down limit
    EXPECT_EQ(game::BasicView::dialogText, text(game::_SYS_STR_STOCK_LIMIT_SELL));
    EXPECT_FALSE(tradeOpen());
    game::BasicView::closeDialog();
    v.buy();  // at the down limit buying is fine
    EXPECT_TRUE(tradeOpen());
    EXPECT_TRUE(TradeView::delegates()->isBuy);
    h->rt().dispatch([] { TradeView::delegates()->done(); });  // as its button does
    h->advance(0.5);

    stock(1).rate = 7;
    v.selectedId = 1;
    v.sell();  // at the up limit selling is fine
    ASSERT_TRUE(tradeOpen());
    EXPECT_FALSE(TradeView::delegates()->isBuy);
    EXPECT_EQ(TradeView::delegates()->maxTrade, 100);
}

TEST_F(StockTest, AHandCardForcesTheChosenStockAndTellsTheBoard) {
    struct Case {
        const char* mode;
        int strongHand;
        int entry;
    };
    for (const Case& c : {Case{"choseBlack", -3, game::_SYS_STR_STOCK_USEBLACK_},
                          Case{"choseRed", 3, game::_SYS_STR_STOCK_USERED_}}) {
        SCOPED_TRACE(c.mode);
        if (fake.seats.empty()) seat(5);
        fake.lines.clear();
        stock(0).strongHand = 0;
        fake.event = 9;
        StockListView& v = openList(c.mode);
        EXPECT_EQ(v.state, StockListView::HAND_CARD);
        EXPECT_EQ(v.selectedId, 0);
        EXPECT_EQ(v.message, text(game::_SYS_STR_STOCK_PLEASE_CHOSE_));
        EXPECT_TRUE(drew("stock_w1"));
        EXPECT_TRUE(drew("bank_tx"));
        EXPECT_FALSE(drew("stock_btn_2"));  // no trading while choosing
        v.showHoldings();                   // never reached from here
        EXPECT_EQ(v.state, StockListView::HAND_CARD);
        ASSERT_TRUE(tapImage("ok"));
        EXPECT_EQ(stock(0).strongHand, c.strongHand);
        EXPECT_EQ(fake.event, game::_EVENT_NON_);
        ASSERT_EQ(fake.lines.size(), 1u);
        EXPECT_EQ(fake.lines[0], (dialogtest::BoardLine{-1, game::_SYS_TEXT_STR_, c.entry, 5}));
        h->advance(0.5);
        EXPECT_EQ(StockListView::delegates(), nullptr);
    }
}

TEST_F(StockTest, LeavingTheHandCardChoiceTouchesNoStockAndNoDeposit) {
    game::Char& me = seat(0);
    me.bank = 4000;
    StockListView& v = openList("choseRed");
    market().me->deposit = 1;  // an account change is never written back from here
    v.close();
    h->advance(0.5);
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(me.bank, 4000);
    for (const StockData& s : market().stocks) EXPECT_EQ(s.strongHand, 0);
    EXPECT_TRUE(fake.lines.empty());
}

TEST_F(StockTest, ABuyThenClosePaysFromTheSeatsDeposit) {
    game::Char& me = seat(0);
    game::Char& other = seat(1);
    me.bank = 5000;
    other.bank = 700;
    StockListView& v = openList("buysale");
    stock(2).price = 2345;
    v.selectedId = 2;
    v.buy();
    ASSERT_TRUE(tradeOpen());
    TradeView& t = *TradeView::delegates();
    EXPECT_EQ(t.maxTrade, 200);  // 5000 / 2345 = 2 lots of 100
    t.inputPad(TradeView::kKeyMax);
    EXPECT_EQ(t.pay, 4690);
    h->rt().dispatch([&] { t.done(); });  // as its button does, in a callback
    h->advance(0.5);
    EXPECT_FALSE(tradeOpen());
    EXPECT_EQ(me.bank, 5000);  // the account only, until the list closes
    ASSERT_EQ(me.ownStocks->size(), 1u);
    EXPECT_EQ((*me.ownStocks)[0].ownedNum, 200);
    EXPECT_EQ(stock(2).amount, 4800);
    v.close();
    h->advance(0.5);
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(me.bank, 310);
    EXPECT_EQ(other.bank, 700);
    EXPECT_EQ(fake.event, game::_EVENT_NON_);
}

TEST_F(StockTest, TheCostColumnColoursByTheCurrentPrice) {
    game::Char& me = seat(0);
    me.ownStocks->push_back(Owning(0, 100, 10.0f));  // price 10.00: plain
    me.ownStocks->push_back(Owning(1, 100, 9.0f));   // below 11.00: rising
    me.ownStocks->push_back(Owning(2, 100, 13.0f));  // above 12.00: falling
    openList("buysale");
    const auto colourOf = [&](const std::string& t) -> std::optional<engine::GuiColor> {
        for (const auto& l : drawn().labels)
            if (l.text == t) return l.color;
        return std::nullopt;
    };
    ASSERT_TRUE(colourOf("10.00").has_value());
    EXPECT_EQ(*colourOf("10.00"), game::Color::white());
    EXPECT_EQ(*colourOf("9.00"), (game::Color{1, 0, 0, 1}));
    EXPECT_EQ(*colourOf("13.00"), (game::Color{0, 1, 0, 1}));
}

// ---- the trade screen ----

TEST(StockTrade, LimitsAndPaymentsStayInRange) {
    EXPECT_EQ(TradeView::maxBuyable(5000, 2345, 5000), 200);
    EXPECT_EQ(TradeView::maxBuyable(1000, 2345, 5000), 0);
    EXPECT_EQ(TradeView::maxBuyable(1000000, 1000, 150), 150);  // what is on offer
    EXPECT_EQ(TradeView::maxBuyable(5000, 0, 5000), 0);         // never a division by 0
    EXPECT_EQ(TradeView::maxBuyable(5000, -5, 5000), 0);
    EXPECT_EQ(TradeView::maxBuyable(-5000, 1000, 5000), 0);
    EXPECT_EQ(TradeView::maxBuyable(INT_MAX, 100, INT_MAX), INT_MAX / 100 * 100);  // no overflow

    EXPECT_EQ(TradeView::payFor(100, 1234), 1234);
    EXPECT_EQ(TradeView::payFor(1, 1250), 12);
    EXPECT_EQ(TradeView::payFor(2000000, 2000), 40000000);
    EXPECT_EQ(TradeView::payFor(30000000, 1000000), INT_MAX);  // clamped, not wrapped
}

TEST_F(StockTest, BuyingAveragesTheCostAndTheKeysStayWithinTheMaximum) {
    InvestorData account(0, 100000, nullptr);
    account.owningStocks->push_back(Owning(1, 100, 10.0f));
    stock(1).price = 1200;
    TradeView::create(account, stock(1), true);
    TradeView& t = *TradeView::delegates();
    EXPECT_EQ(t.maxTrade, 5000);  // 83 lots allowed, 5000 on offer
    EXPECT_FLOAT_EQ(t.primeCost, 1000.0f);
    t.maxTrade = 50;
    t.inputPad(1);
    EXPECT_EQ(t.trade, 1);
    t.inputPad(2);
    EXPECT_EQ(t.trade, 12);
    t.inputPad(3);
    EXPECT_EQ(t.trade, 50);
    t.inputPad(TradeView::kKeyClear);
    EXPECT_EQ(t.trade, 0);
    t.maxTrade = 5000;
    for (int k : {1, 0, 0}) t.inputPad(k);
    EXPECT_EQ(t.pay, 1200);
    frames(2);  // a drawing pass leaves the count as it is
    EXPECT_EQ(t.trade, 100);
    EXPECT_TRUE(drew("stock_w4"));
    EXPECT_FALSE(drew("stock_w5"));
    h->rt().dispatch([&] { t.done(); });  // as its button does, in a callback
    EXPECT_EQ(account.deposit, 98800);
    ASSERT_EQ(account.owningStocks->size(), 1u);
    EXPECT_EQ((*account.owningStocks)[0].ownedNum, 200);
    EXPECT_FLOAT_EQ((*account.owningStocks)[0].averageCost, 11.0f);
    EXPECT_EQ(stock(1).amount, 4900);
    EXPECT_EQ(stock(1).total, 4900);
}

TEST_F(StockTest, AnEmptyHoldingNeverStaysBehind) {
    InvestorData account(0, 1000, nullptr);
    stock(2).price = 2345;
    // OK at 0 shares, and the back key, both leave no holding.
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        TradeView::create(account, stock(2), true);
        TradeView& t = *TradeView::delegates();
        EXPECT_EQ(t.maxTrade, 0);
        EXPECT_EQ(account.owningStocks->size(), 1u);  // the working holding
        t.inputPad(TradeView::kKeyMax);
        EXPECT_EQ(t.trade, 0);
        if (backKey) {
            h->back();
            frames(2);
        } else {
            h->rt().dispatch([&] { t.done(); });  // as its button does, in a callback
        }
        h->advance(0.6);
        EXPECT_TRUE(account.owningStocks->empty());
        EXPECT_EQ(account.deposit, 1000);
        EXPECT_EQ(stock(2).amount, 5000);
    }
    // Selling every share removes the holding and pays the deposit.
    account.owningStocks->push_back(Owning(2, 300, 20.0f));
    TradeView::create(account, stock(2), false);
    TradeView& t = *TradeView::delegates();
    EXPECT_EQ(t.maxTrade, 300);
    t.inputPad(TradeView::kKeyMax);
    frames(2);
    EXPECT_TRUE(drew("stock_w5"));
    h->rt().dispatch([&] { t.done(); });  // as its button does, in a callback
    EXPECT_TRUE(account.owningStocks->empty());
    EXPECT_EQ(account.deposit, 1000 + 7035);
    EXPECT_EQ(stock(2).amount, 5300);
}

// ---- the chart ----

TEST_F(StockTest, TheChartStepsAndLabelsFollowTheHistory) {
    StockData& s = stock(0);
    s.prices.assign(100, 1000);
    s.high = 1000;
    s.low = 1000;
    StockInfoView::create(s);
    StockInfoView& v = *StockInfoView::delegates();
    EXPECT_NEAR(v.dx, 5.29f, 1e-5);
    // A price equal to the high is drawn at 1/1.2 of the height.
    EXPECT_NEAR(1000 * v.dy, 350 / 1.2, 1e-3);
    EXPECT_NE(v.pixelAt(50, 291), 0u);
    EXPECT_EQ(v.pixelAt(50, 200), 0u);

    s.prices.assign(20, 1000);
    s.prices[10] = 1500;
    s.prices[15] = 1500;  // the first of two highs
    s.prices[19] = 900;
    s.high = 1500;
    s.low = 900;
    StockInfoView::create(s);
    EXPECT_FLOAT_EQ(v.dx, 10.0f);  // the cap: a short history does not fill the width
    EXPECT_EQ(v.highPos, 10);
    EXPECT_EQ(v.lowPos, 19);
    EXPECT_FLOAT_EQ(v.posA.x, 80 + 100 - 66);
    EXPECT_NEAR(v.posA.y, 240 + 350 - 350 / 1.2 - 40, 1e-3);
    // The old curve is gone: the canvas is cleared on each opening.
    EXPECT_EQ(v.pixelAt(300, 233), 0u);

    // Labels near either end stay inside the chart.
    s.prices = {1500, 900};
    StockInfoView::create(s);
    EXPECT_FLOAT_EQ(v.posA.x, 80);
    s.prices.assign(100, 1000);
    s.prices[99] = 1600;
    s.high = 1600;
    StockInfoView::create(s);
    EXPECT_FLOAT_EQ(v.posA.x, 80 + 530 - 132);
}

TEST_F(StockTest, EmptyFlatAndOutOfRangeHistoriesDrawSafely) {
    StockData& s = stock(0);
    s.prices.clear();
    StockInfoView::create(s);
    StockInfoView& v = *StockInfoView::delegates();
    EXPECT_EQ(v.dx, 0.0f);
    frames(2);
    EXPECT_TRUE(drew("stock_w2"));

    s.high = 0;  // no range at all: every point on the base line
    s.prices = {1000, 1000, 1000};
    StockInfoView::create(s);
    EXPECT_EQ(v.dy, 0.0f);
    EXPECT_NE(v.pixelAt(5, 0), 0u);

    // Points past the top of the canvas and segments off its edges are clipped.
    s.high = 100;
    s.low = 100;
    s.prices = {100, 1000000, 100, 1000000};
    StockInfoView::create(s);
    EXPECT_NE(v.pixelAt(1, 291), 0u);
    v.drawStockLine({-20, -20}, {600, 400});
    v.drawStockLine({529, 349}, {529, 349});
    EXPECT_NE(v.pixelAt(529, 349), 0u);
    frames(2);

    // The low label only when the whole units differ.
    s.prices = {1250, 1299};
    s.high = 1299;
    s.low = 1250;
    StockInfoView::create(s);
    frames(2);
    const auto written = [&](const std::string& t) {
        int n = 0;
        for (const auto& l : drawn().labels) n += l.text == t ? 1 : 0;
        return n;
    };
    EXPECT_EQ(written("12.99"), 2);  // its box and the high label
    EXPECT_EQ(written("12.50"), 1);  // its box only
    s.low = 1199;
    StockInfoView::create(s);
    frames(2);
    EXPECT_EQ(written("11.99"), 2);
}

}  // namespace
}  // namespace stockdialogtest
