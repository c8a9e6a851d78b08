// The square starters, the fee on arrival with its waivers, and the cash shortfall: stocks
// sold, lands taken one at a time, bankruptcy.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"

namespace playtest {

using game::BackGroundView;
using game::Char;

using Squares = PlayTest;

TEST_F(Squares, TheBankAndTheCardShopOpenTheirDialogForAHumanOnly) {
    Char& s = seat(1);
    s.go_state = game::_DO_WALK_END;
    play.startBankEvent();
    EXPECT_EQ(play.happendEvent_, game::_EVENT_BANK_);
    EXPECT_EQ(play.atms, 1);

    // A computer seat decides by itself and the walk goes on.
    s.isAI = true;
    // The same seat meets the event again, now as a computer. The dialog counter adds up over both
    // calls, so 1 means no second dialog opened. The event is back at _EVENT_NON_ without any time
    // passing, so the decision is finished inside the call.
    play.startBankEvent();
    EXPECT_EQ(play.atms, 1);
    EXPECT_EQ(play.happendEvent_, game::_EVENT_NON_);
    EXPECT_TRUE(h.log().contains("goOnMove"));
}

TEST_F(Squares, TheMiniGameSquareWaitsThenPlaysOrTakesTheComputersResult) {
    Char& s = seat(1);
    play.startGameEvent(3);
    EXPECT_EQ(play.happendEvent_, game::_EVENT_GAME_);
    // The event is set at once but the game itself comes from a timed call, so nothing has been
    // played until the clock is moved past the wait.
    EXPECT_TRUE(play.miniGames.empty());
    h.advance(0.15);
    EXPECT_EQ(play.miniGames, std::vector<int>{3});

    s.isAI = true;
    const int points = s.cardPoint;
    play.startGameEvent(1);
    h.advance(0.15);
    // The list still holds just the 3 from the human's turn. Game 1 was not played for the
    // computer, which gets a result line instead.
    EXPECT_EQ(play.miniGames, std::vector<int>{3});
    ASSERT_FALSE(play.lines.empty());
    EXPECT_EQ(play.lines.back().family, game::_SYS_TEXT_STR_);
    EXPECT_EQ(play.lines.back().entry, game::_SYS_STR_GAME_EARN_);
    // The drawn result may add nothing, so an unchanged total passes too; losing points would not.
    EXPECT_GE(s.cardPoint, points);
}

// Puts seat 0 on the square at (2, 2), beside the land at (2, 1) that seat 1 owns. The land gets
// its owner before the fee is read, since the tests need the fee of an owned land. The pointer to
// seat 0 is kept while seat 1 is made, so it relies on seats staying where they are in memory.
class Fees : public PlayTest {
protected:
    Fees() {
        me = &seat(0);
        owner = &seat(1);
        land(2, 1).upgradeLand(1);
        me->currPos = at(2, 2);
        fee = bg.caculateLandFees(at(2, 1));
    }
    Char* me = nullptr;
    Char* owner = nullptr;
    int fee = 0;
};

// Each case gives one or two reasons to waive the fee and expects exactly one line. The cases with
// two reasons fix the order of the checks: hospital comes before friendship, hotel before sleep,
// and friendship before sleep.
TEST_F(Fees, AWaiverLineIsShownAtOnceInItsOrder) {
    struct Case {
        const char* name;
        std::function<void(Char& seat, Char& owner, game::BuildData& land)> setup;
        int entry;
        // Whether the line carries the owner's name as its value; the friend line takes none.
        bool named;
    };
    const std::vector<Case> cases = {
        {"owner in hospital, also a friend",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) {
             o.setStateCount(game::pSICK, 2);
             // 1 is the owner's id, so the friendship alone would also waive the fee; the hospital
             // line must still win.
             a.friendWithId = 1;
         },
         game::_SYS_STR_FREE_INHOS_, true},
        {"owner in jail",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) { o.setStateCount(game::pJAIL, 2); },
         game::_SYS_STR_FREE_INJAIL_, true},
        {"owner travelling",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) { o.setStateCount(game::pTRAVEL, 2); },
         game::_SYS_STR_FREE_INDISAPPEAR_, true},
        {"owner disappeared",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) { o.setStateCount(game::pKIDNAP, 2); },
         game::_SYS_STR_FREE_INDISAPPEAR_, true},
        {"owner in hotel, also asleep",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) {
             o.setStateCount(game::pINHOTEL, 2);
             o.setStateCount(game::pSLEEP, 2);
         },
         game::_SYS_STR_FREE_INHOTEL_, true},
        {"a friend asleep",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) {
             // Both reasons hold here, and the friend line without a name shows that friendship
             // was looked at before sleep.
             a.friendWithId = 1;
             o.setStateCount(game::pSLEEP, 2);
         },
         game::_SYS_STR_FREE_FRIEND_MSG_, false},
        {"owner asleep",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) { o.setStateCount(game::pSLEEP, 2); },
         game::_SYS_STR_FREE_INSLEEP_, true},
        {"owner dreaming",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) { o.setStateCount(game::pDREAM, 2); },
         game::_SYS_STR_FREE_INDREAM_, true},
        {"land sealed",
         []([[maybe_unused]] Char& a, [[maybe_unused]] Char& o,
            [[maybe_unused]] game::BuildData& l) { l.seal(); },
         game::_SYS_STR_FREE_INSEALED_, true},
    };
    // Without a fee the event takes another path and shows no waiver line, so a zero here would
    // make every case below meaningless.
    ASSERT_GT(fee, 0);
    const std::string name = game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CHAR_NAME_, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the seats and the land. A state, friendship or seal left from the case
        // before could come earlier in the order and decide the next line.
        owner->clearAllStateCount();
        me->friendWithId = -1;
        land(2, 1).endSeal();
        play.lines.clear();
        c.setup(*me, *owner, land(2, 1));
        EXPECT_TRUE(play.startChargeLandEvent());
        EXPECT_EQ(play.payMoney_, fee);  // waived when the line closes
        EXPECT_EQ(play.totalPayMoney_, fee);
        const std::vector<std::string> values =
            c.named ? std::vector<std::string>{name} : std::vector<std::string>{};
        // The last field is the delay: a waiver line has 0, while the ordinary fee line below
        // waits 0.8 seconds for the blink.
        EXPECT_EQ(play.lines, (std::vector<Line>{{10, c.entry, -1, -1, values, 0}}));
    }
}

TEST_F(Fees, AnyOtherLandAsksItsFeeAfterTheBlink) {
    EXPECT_TRUE(play.startChargeLandEvent());
    const std::string name = game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CHAR_NAME_, 1);
    EXPECT_EQ(play.lines, (std::vector<Line>{{10,
                                              game::_SYS_STR_LANDFEE_MSG_,
                                              -1,
                                              -1,
                                              {name, game::Game::numberCommaFormat(fee)},
                                              0.8}}));
}

// The amount due is the fee times the steps of the turn, with at least one step counted: 5 steps
// cost 5 * f, but 0 steps still cost f. The vehicle changes the wording of the line, not the rate.
TEST_F(Fees, AGasStationChargesItsFeePerStepWalked) {
    game::BuildData* tall = bg.getBuildData(3, 1);
    ASSERT_NE(tall, nullptr);
    tall->upgradeLand(1);
    tall->buBuildingId = game::BUILD_GAS_STATION;
    tall->buFloor = 1;
    // The fee follows from the building and its floor, so it is set up again after both are
    // changed and before it is read.
    tall->initFloorFee();
    me->currPos = at(3, 2);
    const int f = bg.caculateLandFees(tall->buPos);
    ASSERT_GT(f, 0);
    struct Case {
        int steps;
        int vehicle;  // the counter, -1 on foot
        int entry;
        int due;
    };
    for (const Case c :
         {Case{5, -1, game::_SYS_STR_WALK_COST_, 5 * f}, Case{0, -1, game::_SYS_STR_WALK_COST_, f},
          Case{3, game::pMOTO, game::_SYS_STR_MOTO_COST_, 3 * f},
          Case{2, game::pCAR, game::_SYS_STR_CAR_COST_, 2 * f}}) {
        // Takes away the motorbike of the case before, so that the car case has a single vehicle.
        me->clearAllStateCount();
        if (c.vehicle >= 0) me->setStateCount(c.vehicle, 2);
        gd.steps = c.steps;
        play.lines.clear();
        EXPECT_TRUE(play.startChargeLandEvent());
        EXPECT_EQ(play.payMoney_, c.due) << c.steps;
        EXPECT_EQ(play.totalPayMoney_, c.due);
        EXPECT_EQ(play.lines,
                  (std::vector<Line>{
                      {10, c.entry, -1, -1, {game::Game::numberCommaFormat(c.due)}, 0.8}}));
    }
}

TEST_F(Fees, AMallOrHotelOpensTheRouletteWithoutAFeeLine) {
    game::BuildData* tall = bg.getBuildData(3, 1);
    ASSERT_NE(tall, nullptr);
    tall->upgradeLand(1);
    me->currPos = at(3, 2);
    for (const int kind : {game::BUILD_MALL, game::BUILD_HOTEL}) {
        tall->buBuildingId = kind;
        tall->buFloor = 1;
        tall->initFloorFee();
        play.roulettes = 0;
        EXPECT_TRUE(play.startChargeLandEvent());
        EXPECT_TRUE(play.lines.empty());
        // The roulette opens between 0.7 and 0.9 seconds after the event, so the two steps check
        // that it comes neither too early nor too late.
        h.advance(0.7);
        EXPECT_EQ(play.roulettes, 0);
        h.advance(0.2);
        EXPECT_EQ(play.roulettes, 1) << kind;
    }
}

TEST_F(Fees, WithoutAFeeOnlyAGodAtWorkTakesOver) {
    me->currPos = at(6, 2);  // an unowned land
    me->setStateCount(game::pGOD_ANGLE_S, 3);
    EXPECT_FALSE(play.startChargeLandEvent());  // the god does not act here
    EXPECT_TRUE(play.lines.empty());
    // Having the god's state is not enough: the same call returned false above and returns true
    // once the god acts. The line then uses the state's own index as its entry.
    play.godWorks = true;
    EXPECT_TRUE(play.startChargeLandEvent());
    EXPECT_EQ(play.lines, (std::vector<Line>{{14, game::pGOD_ANGLE_S, -1, -1, {}, 0}}));
    // No land at all: nothing is due.
    me->currPos = at(1, 3);
    EXPECT_FALSE(play.startChargeLandEvent());
}

// ---- the cash shortfall ----

class Shortfall : public PlayTest {
protected:
    Shortfall() { me = &seat(0); }
    Char* me = nullptr;
};

TEST_F(Shortfall, StocksAreSoldFirst) {
    game::StockSystem& market = game::StockSystem::generateWithMapId(0);
    // Leaves one stock with a known price at index 0, which is the stock the seat holds, so the
    // proceeds can be foretold.
    market.stocks.clear();
    market.stocks.emplace_back(0);
    market.stocks[0].price = 1250;
    land(2, 1).upgradeLand(0);
    me->money = -500;
    me->bank = 0;
    me->ownStocks->emplace_back(0, 100, 10.0f);  // 1,250 at the current price
    play.checkGOVLevyOrBankRuptcy();
    ASSERT_EQ(play.lines.size(), 1u);
    EXPECT_EQ(play.lines[0].family, 10);
    EXPECT_EQ(play.lines[0].entry, game::_SYS_STR_GOV_SALE_STOCK_MSG_);
    EXPECT_EQ(play.lines[0].speaker, 0);
    // The proceeds go to the bank account, not to the cash. With 1,250 there against a debt of
    // 500, no land has to be taken.
    EXPECT_EQ(me->bank, 1250);
    EXPECT_TRUE(me->ownStocks->empty());
    EXPECT_EQ(land(2, 1).buOwner, 0);  // the land is kept
    EXPECT_GE(play.refreshes, 1);
}

TEST_F(Shortfall, LandsAreTakenOneAtATimeThenTheSeatGoesBankrupt) {
    land(2, 1).upgradeLand(0);
    land(0, 4).upgradeLand(0);
    const int worth = land(2, 1).getTotalWorth() + land(0, 4).getTotalWorth();
    // The debt is 100 more than both lands bring, so the first seizure cannot cover it and the
    // second still leaves -100.
    me->money = -worth - 100;
    me->bank = 0;
    play.checkGOVLevyOrBankRuptcy();
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(play.lines.size(), 1u) << round;
        game::BuildData* taken = bg.getBuildData(bg.selectPoint);
        ASSERT_NE(taken, nullptr);
        // The land keeps its owner while the line is shown; it is given up only when the blink has
        // ended.
        EXPECT_EQ(taken->buOwner, 0);
        EXPECT_EQ(play.lines[0], (Line{10,
                                       game::_SYS_STR_GOV_SALE_,
                                       0,
                                       -1,
                                       {game::Game::numberCommaFormat(taken->getTotalWorth())},
                                       0}));
        // The line's close blinks the land and then completes the seizure; while the seat
        // is still short, that shows the next land's line.
        play.lines.clear();
        // The two times of 0.6 seconds add up to 1.2, so the land is still owned after 1.0 and
        // free after 1.3.
        play.shineLandAndGOVSale(0.6f, 0.6f, {taken});
        h.advance(1.0);
        EXPECT_EQ(taken->buOwner, 0);
        h.advance(0.3);
        EXPECT_EQ(taken->buOwner, -1);
        // No bankruptcy after the first land, because another is left to take; one after the
        // second, when the seat is still short and owns nothing more.
        EXPECT_EQ(play.bankruptcies, round);
    }
    EXPECT_TRUE(play.lines.empty());
    EXPECT_EQ(me->money, -100);
    EXPECT_EQ(play.bankruptcies, 1);
    EXPECT_TRUE(h.log().contains("startBankRuptcyEvent"));
}

TEST_F(Shortfall, ASeizureThatCoversTheDebtResumesTheSeat) {
    land(2, 1).upgradeLand(0);
    me->money = -10;
    me->bank = 0;
    play.startGOVLevyEvent();
    // The worth is paid as soon as the levy starts, before the land changes hands. The end of the
    // levy then frees the land and, as the debt is covered, lets the walk go on.
    EXPECT_EQ(me->money, land(2, 1).getTotalWorth() - 10);
    me->go_state = game::_DO_WALK_END;
    play.endGOVLevyEvent(land(2, 1));
    EXPECT_EQ(land(2, 1).buOwner, -1);
    EXPECT_TRUE(h.log().contains("goOnMove"));
    EXPECT_EQ(play.bankruptcies, 0);
}

TEST_F(Shortfall, TheBankruptcyEndsTheGameWhenNoHumanIsLeft) {
    seat(1, true);
    seat(2, true);
    // With this set the bankruptcy is carried out and the seat dies; the tests above just count
    // the calls.
    play.bankruptcyRuns = true;
    me->money = -10;
    me->bank = 0;
    gd.contiGameId = 0;
    play.checkGOVLevyOrBankRuptcy();
    EXPECT_TRUE(me->isDead());
    // Two computers are still alive, but with no human among them the running game is given up and
    // its id goes from 0 to -1.
    EXPECT_EQ(gd.contiGameId, -1);
}

TEST_F(Shortfall, AComputersBankruptcyLetsTheOthersPlayOn) {
    Char& computer = seat(1, true);
    seat(2, true);
    // The check takes no seat as argument and works on the one whose turn it is, so the turn has
    // to be the computer's.
    gd.whosTurn = 1;
    play.bankruptcyRuns = true;
    computer.money = -10;
    computer.bank = 0;
    gd.contiGameId = 0;
    play.checkGOVLevyOrBankRuptcy();
    EXPECT_TRUE(computer.isDead());
    // Seat 0 is a human and still alive, so the game keeps its id.
    EXPECT_EQ(gd.contiGameId, 0);
    EXPECT_TRUE(h.log().contains("goOnMove"));  // two seats left: the walk goes on
}

}  // namespace playtest
