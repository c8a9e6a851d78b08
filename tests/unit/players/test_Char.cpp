// The seat's life: creation, start cards, clearing; its save record and the slot adapters.

#include <gtest/gtest.h>

#include "SeatFixtures.h"
#include "engine/core/Runtime.h"
#include "game/data/Game.h"
#include "game/data/StockSystem.h"

using namespace game;
using seattest::SeatTest;

TEST_F(SeatTest, ANewSeatSplitsTheStartingMoneyAndDealsItsStartCards) {
    gd.defaultMoney = 30001;  // odd: one unit is lost
    gd.walkType = _VEHICLE_MOTO_;
    gd.cardMax = 12;
    gd.aiCharId = {4};
    gd.cardBufferArr = {22, 22, 22, 26, 25, 23, 24, 1, 37};
    Char& s = seat(4);
    EXPECT_EQ(s.money, 15000);
    EXPECT_EQ(s.bank, 15000);
    EXPECT_EQ(s.cardPoint, 50);
    EXPECT_EQ(s.cardMax, 12);
    EXPECT_FALSE(s.isAI);
    // The start cell (1,2) carries the direction code 542: facing right.
    s.initOriginPos({0, 1, 2});
    EXPECT_EQ(s.allCards, (std::vector<int>{22, 26, 25, 23, 24, 22}));
    EXPECT_EQ(s.direction, DIR_RIGHT);
    EXPECT_TRUE(s.isAI);
    // One pile copy per start card: two motorbikes take two of the three.
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{22, 1, 37}));

    // Character 12 always gets card 33; character 13 its monthly card, and its New-Year
    // card only in the New-Year costume; a down-facing start cell (8,3) faces down.
    Char& corvel = seat(12);
    corvel.initOriginPos({0, 8, 3});
    EXPECT_EQ(corvel.allCards.back(), _CARD_CORVEL_);
    EXPECT_EQ(corvel.direction, DIR_DOWN);
    Char& plain = seat(13);
    plain.initOriginPos({0, 8, 3});
    EXPECT_EQ(plain.allCards.back(), 37);
    GameData::wearSuit[13] = _SUIT_NY_;
    Char& ny = seat(13);
    ny.initOriginPos({0, 8, 3});
    EXPECT_EQ(std::vector<int>(ny.allCards.end() - 2, ny.allCards.end()),
              (std::vector<int>{37, 14}));
}

TEST_F(SeatTest, ClearingKeepsEmptyListsAndRemovalDestroysTheSeat) {
    Char& s = seat(3);
    s.initOriginPos({0, 1, 2});
    s.setStateCount(pCAR, 4);
    s.ownStocks->emplace_back(1, 10, 2.5f);
    s.lotteries = "4";
    s.clearAllState();
    EXPECT_TRUE(s.allCards.empty());
    EXPECT_TRUE(s.stateVec.empty());
    EXPECT_TRUE(s.ownStocks && s.ownStocks->empty());
    EXPECT_EQ(s.stateCount[pCAR], 0);
    EXPECT_EQ(s.diceNum, 1);
    EXPECT_EQ(s.step, -1);
    s.buyCard(5);  // the hand is usable at once
    EXPECT_EQ(s.allCards.size(), 1u);
    EXPECT_EQ(s.stringValue(), "3");
    s.removeChar();  // outside a callback the seat goes at once
    h.frames(1);
    EXPECT_EQ(obj.getComponent<Char>(), nullptr);
}

// ---- the save record ----

namespace {

struct Restored : SeatTest {
    // A seat with something in every entry.
    Char& busySeat() {
        Char& s = seat(7);
        s.money = -250;
        s.bank = 1234;
        s.isAI = true;
        s.credit = 500;
        s.creditDeadline = 12;
        s.cardPoint = 75;
        s.cardMax = 18;
        s.currPos = at(8, 4);
        s.direction = DIR_DOWN;
        s.char_state = HURT;
        s.setStateCount(pCAR, 3);
        s.setStateCount(pMOTO, 2);
        s.setStateCount(pONESTEP, 1);
        s.allCards = {25, 3, 25};
        s.ownStocks->emplace_back(2, 40, 12.5f);
        s.ownStocks->emplace_back(0, 7, 0.1f);
        s.friendWithId = 9;
        s.withBomb = true;
        s.enableSelectDir = true;
        s.destroyCarSteps = 4;
        s.lotteries = "3,17";
        s.buyLottoCount = 2;
        s.thisRoundChecked = 1;
        return s;
    }
    Restored() { seattest::marketOf(4); }
};

}  // namespace

TEST_F(Restored, TheRecordRoundTripsIntoAFreshSeat) {
    Char& s = busySeat();
    const engine::JsonValue r = s.saveData();
    ASSERT_EQ(r.size(), 51u);
    EXPECT_EQ(r[9], "8,4");
    EXPECT_EQ(r[44], 0);  // withBomb set but no bomb figure: no steps
    EXPECT_EQ(r[41], engine::parseJson(R"(["2,40,12.5","0,7,0.1"])").value());
    EXPECT_EQ(r[48], "3,17");

    gd.cardBufferArr = {25, 25, 25, 3, 9};
    Char& back = host.newSeatAt(1, 7);
    ASSERT_TRUE(back.loadData(r));
    EXPECT_EQ(back.money, -250);
    EXPECT_EQ(back.bank, 1234);
    EXPECT_TRUE(back.isAI);
    EXPECT_EQ(back.credit, 500);
    EXPECT_EQ(back.creditDeadline, 12);
    EXPECT_EQ(back.currPos.ToString(), "8,4");
    EXPECT_EQ(back.direction, DIR_DOWN);
    EXPECT_EQ(back.char_state, NORMAL);  // a hurt seat comes back unhurt
    EXPECT_EQ(back.stateVec, (std::vector<int>{pCAR, pMOTO, pONESTEP}));
    EXPECT_EQ(back.diceNum, 3);  // car and motorbike: 3 dice
    EXPECT_EQ(back.step, 1);     // one-step
    EXPECT_EQ(back.allCards, (std::vector<int>{25, 3, 25}));
    ASSERT_EQ(back.ownStocks->size(), 2u);
    EXPECT_EQ((*back.ownStocks)[0].averageCost, 12.5f);
    EXPECT_EQ((*back.ownStocks)[1].averageCost, 0.1f);
    EXPECT_EQ(back.friendWithId, 9);
    EXPECT_TRUE(back.withBomb);
    ASSERT_EQ(host.bombs.size(), 1u);  // the bomb figure is made again with its steps
    EXPECT_EQ(host.bombs[0]->steps, 0);
    EXPECT_EQ(host.bombs[0]->countShown, 1);
    EXPECT_EQ(back.lotteries, "3,17");
    EXPECT_EQ(back.buyLottoCount, 2);
    EXPECT_EQ(back.thisRoundChecked, 1);
    engine::JsonValue unhurt = r;
    unhurt[11] = NORMAL;
    EXPECT_EQ(back.saveData().dump(), unhurt.dump());
    // Two copies of 25 in the hand take two from the pile.
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{25, 9}));
}

TEST_F(Restored, OlderAndLenientFormsReadBack) {
    Char& s = busySeat();
    engine::JsonValue r = s.saveData();
    // An empty daily mark counts the monthly cards as dealt. A record without the mark
    // (50 entries) reaches a seat only through the slot's repairs, which append it.
    {
        engine::JsonValue rec = r;
        rec[50] = "";
        Char& back = seat(7);
        ASSERT_TRUE(back.loadData(rec));
        EXPECT_EQ(back.thisRoundChecked, 2);
        rec.erase(rec.end() - 1);
        EXPECT_FALSE(Char::checkRecord(7, rec, nullptr));
    }
    // Numbers as texts; unknown cards dropped; counters below 0 stopped; the running
    // list repaired; a holding of a stock the market lacks dropped; a dead seat stays dead.
    r[1] = "-250";
    r[11] = DIED;
    r[12 + pSLEEP] = -4;
    r[12 + pDREAM] = 2;
    r[39] = engine::parseJson("[25, 60, -1, 3]").value();
    r[40] = engine::parseJson(R"([15, 15, 99, 26, "16"])").value();
    r[41] = engine::parseJson(R"(["2,40,12.5","77,1,3"])").value();
    Char& back = seat(7);
    ASSERT_TRUE(back.loadData(r));
    EXPECT_EQ(back.money, -250);
    EXPECT_EQ(back.char_state, DIED);
    EXPECT_EQ(back.stateCount[pSLEEP], 0);
    EXPECT_EQ(back.allCards, (std::vector<int>{25, 3}));
    EXPECT_EQ(back.stateVec, (std::vector<int>{pCAR, pMOTO, pDREAM, pONESTEP}));
    EXPECT_EQ(back.diceNum, 1);  // dreaming: one die whatever it drives
    EXPECT_EQ(back.ownStocks->size(), 1u);
}

TEST_F(Restored, DamagedRecordsAreRefusedAndChangeNothing) {
    const engine::JsonValue good = busySeat().saveData();
    struct Case {
        const char* what;
        std::function<void(engine::JsonValue&)> edit;
        const char* says;
    };
    const std::vector<Case> cases{
        {"not a list", [](engine::JsonValue& r) { r = engine::JsonValue::object(); }, "list"},
        {"49 entries", [](engine::JsonValue& r) { r.erase(r.end() - 2, r.end()); }, "entries"},
        {"52 entries", [](engine::JsonValue& r) { r.push_back(1); }, "entries"},
        {"another character", [](engine::JsonValue& r) { r[0] = 8; }, "character"},
        {"cash a word", [](engine::JsonValue& r) { r[1] = "lots"; }, "entry 2"},
        {"cash a fraction", [](engine::JsonValue& r) { r[1] = 1.5; }, "entry 2"},
        {"flag a word", [](engine::JsonValue& r) { r[3] = "maybe"; }, "true or false"},
        {"negative loan", [](engine::JsonValue& r) { r[5] = -1; }, "loan"},
        {"cell with a semicolon", [](engine::JsonValue& r) { r[9] = "3;4"; }, "cell"},
        {"cell off the board", [](engine::JsonValue& r) { r[9] = "-1,4"; }, "cell"},
        {"cell of three", [](engine::JsonValue& r) { r[9] = "1,2,3"; }, "cell"},
        {"facing 4", [](engine::JsonValue& r) { r[10] = 4; }, "facing"},
        {"state 7", [](engine::JsonValue& r) { r[11] = 7; }, "state"},
        {"counter a word", [](engine::JsonValue& r) { r[20] = "x"; }, "counter"},
        {"hand not a list", [](engine::JsonValue& r) { r[39] = 5; }, "hand"},
        {"hand of words",
         [](engine::JsonValue& r) { r[39] = engine::parseJson(R"(["a"])").value(); }, "hand"},
        {"holding of two parts", [](engine::JsonValue& r) { r[41][0] = "2,40"; }, "holding"},
        {"holding cost nan", [](engine::JsonValue& r) { r[41][0] = "2,40,nan"; }, "holding"},
        {"holding cost with a comma", [](engine::JsonValue& r) { r[41][0] = "2,40,12,5"; },
         "holding"},
        {"friend 42", [](engine::JsonValue& r) { r[42] = 42; }, "friend"},
        {"lottery word", [](engine::JsonValue& r) { r[48] = "3,x"; }, "lottery"},
        {"lottery zero", [](engine::JsonValue& r) { r[48] = "0"; }, "lottery"},
        {"daily mark a word", [](engine::JsonValue& r) { r[50] = "x"; }, "daily"},
    };
    gd.cardBufferArr = {25, 3};
    for (const Case& c : cases) {
        engine::JsonValue r = good;
        c.edit(r);
        std::string why;
        EXPECT_FALSE(Char::checkRecord(7, r, &why)) << c.what;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
        Char& fresh = seat(7);
        const engine::JsonValue before = fresh.saveData();
        EXPECT_FALSE(fresh.loadData(r)) << c.what;
        EXPECT_EQ(fresh.saveData(), before) << c.what;
    }
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{25, 3}));  // the pile untouched
}

TEST_F(Restored, TheSlotAdaptersCheckLoadAndReportSeats) {
    const engine::JsonValue good = busySeat().saveData();
    CharSeatRecords records(host);
    CharPlaySeats play(host);
    EXPECT_EQ(records.saveSeat(0), good);
    EXPECT_EQ(records.saveSeat(3), engine::JsonValue::array());  // logged, no seat there
    EXPECT_TRUE(records.checkSeat(7, good));
    EXPECT_FALSE(records.checkSeat(8, good));
    records.loadSeat(2, 7, good);
    ASSERT_EQ(host.seats.size(), 3u);
    EXPECT_EQ(host.seats[2]->money, -250);
    EXPECT_TRUE(play.hasSeat(7));
    EXPECT_FALSE(play.hasSeat(6));
    EXPECT_EQ(play.hand(7), (std::vector<int>{25, 3, 25}));
    EXPECT_EQ(play.lotteries(7), "3,17");
    EXPECT_TRUE(play.isComputer(7));
    EXPECT_FALSE(play.isBankrupt(7));
    EXPECT_FALSE(play.playsForHuman(7));
    EXPECT_TRUE(play.hand(6).empty());
}
