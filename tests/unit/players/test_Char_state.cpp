// Turn counters, the turn start, jail, hospital, the saucer and bankruptcy.

#include <gtest/gtest.h>

#include "SeatFixtures.h"

using namespace game;
using seattest::SeatTest;

// stateVec lists the running counters in the order they were started, and stateCount holds the
// turns each has left. All blocks work on one seat and build on what earlier blocks left running,
// so their order matters.
TEST_F(SeatTest, CountersRunDownInStartOrderWithTheirEffects) {
    Char& s = seat(3);
    s.setStateCount(pCAR, 1);
    EXPECT_EQ(s.diceNum, 3);
    s.reduceStateCount();  // a car for one turn is gone before the next throw
    EXPECT_EQ(s.stateCount[pCAR], 0);
    EXPECT_TRUE(s.stateVec.empty());
    EXPECT_EQ(s.diceNum, 1);

    // Restarting a running counter replaces its value and keeps its place.
    s.setStateCount(pSTOP, 2);
    s.setStateCount(pBANK_OFF, 3);
    s.setStateCount(pSTOP, 5);
    EXPECT_EQ(s.stateVec, (std::vector<int>{pSTOP, pBANK_OFF}));
    EXPECT_EQ(s.stateCount[pSTOP], 5);
    EXPECT_EQ(s.step, 0);
    s.zeroStateCount(pSTOP);
    EXPECT_EQ(s.stateVec, (std::vector<int>{pBANK_OFF}));
    EXPECT_EQ(s.step, 0);  // left to the next countdown
    s.setStateCount(pONESTEP, 1);
    // Clearing pSTOP by hand left step at 0, so the -1 checked next comes from this countdown.
    s.reduceStateCount();
    EXPECT_EQ(s.step, -1);

    // A motorbike while the car runs keeps 3 dice; once the car is gone, 2.
    s.setStateCount(pCAR, 1);
    s.setStateCount(pMOTO, 4);
    EXPECT_EQ(s.diceNum, 3);
    s.reduceStateCount();
    EXPECT_EQ(s.diceNum, 2);
    // Asleep, one die even in a car.
    s.setStateCount(pCAR, 4);
    s.setStateCount(pSLEEP, 2);
    s.reduceStateCount();
    EXPECT_EQ(s.diceNum, 1);
    EXPECT_FALSE(s.isAwake());

    // Unknown counters and counts of no turns change nothing else.
    const auto before = s.stateCount;
    s.setStateCount(27, 3);
    s.setStateCount(-1, 3);
    s.zeroStateCount(99);
    // The copy was taken before the three calls, so this compares the whole table and would also
    // catch an out-of-range index that landed on another counter.
    EXPECT_EQ(s.stateCount, before);
    s.setStateCount(pTRAVEL, 0);
    EXPECT_EQ(s.stateCount[pTRAVEL], 0);
    // Counters from the earlier blocks are still running, so the test looks for pTRAVEL alone
    // instead of expecting an empty list.
    EXPECT_EQ(std::count(s.stateVec.begin(), s.stateVec.end(), pTRAVEL), 0);
}

TEST_F(SeatTest, GodsAndFriendsEndForBothSides) {
    Char& a = seat(3);
    Char& b = seat(4);
    a.setStateCount(pGOD_LUCK_L, 9);
    // The second god takes over from the first: stickDays gives its 2 turns, not the earlier 9,
    // and a single releaseNPC then leaves no counter running.
    a.setStateCount(pGOD_RICH_S, 2);
    EXPECT_EQ(a.stickState(), pGOD_RICH_S);
    EXPECT_EQ(a.stickDays(), 2);
    a.releaseNPC();
    EXPECT_EQ(a.stickState(), -1);
    EXPECT_EQ(a.stickDays(), -1);
    EXPECT_TRUE(a.stateVec.empty());

    // A friendship is kept on both seats, each with the other's id and its own counter, so the
    // test has to link the two sides by hand.
    a.friendWithId = 4;
    b.friendWithId = 3;
    a.setStateCount(pFRIEND, 1);
    b.setStateCount(pFRIEND, 3);
    // Only seat 3 counts down, from 1 to 0. Seat 4 still had 3 turns left, yet its id and counter
    // must be cleared too, or it would keep a friend who no longer has it as one.
    a.reduceStateCount();
    EXPECT_EQ(a.friendWithId, -1);
    EXPECT_EQ(b.friendWithId, -1);
    EXPECT_EQ(b.stateCount[pFRIEND], 0);
    EXPECT_TRUE(b.stateVec.empty());
}

TEST_F(SeatTest, TheTurnStartCountsDownAndLetsALeavingSeatChooseItsWay) {
    Char& s = seat(3);
    s.currPos = at(8, 6);
    // The turn start counts down first, 1 - 1 = 0, so the seat is already free when the choice of
    // direction is decided.
    s.setStateCount(pJAIL, 1);
    s.usedCard = {4};
    s.cardEventId = 9;
    s.creditDeadline = 2;
    s.go_state = _DO_WALK;
    s.initThisRound();
    EXPECT_EQ(s.inJailDays(), 0);
    EXPECT_TRUE(s.enableSelectDir);
    EXPECT_TRUE(s.usedCard.empty());
    EXPECT_EQ(s.cardEventId, -1);
    EXPECT_EQ(s.creditDeadline, 1);
    EXPECT_EQ(s.go_state, _DO_STAND);
    EXPECT_TRUE(s.enableBuyLotto && s.enableUseCard && s.enableUseSkill && s.enableBuyStock);
    EXPECT_EQ(bg.selectPoint.ToString(), "8,6");
    // Jail for two more turns: neither.
    Char& t = seat(4);
    t.setStateCount(pJAIL, 3);
    t.initThisRound();
    EXPECT_EQ(t.inJailDays(), 2);
    EXPECT_FALSE(t.enableSelectDir);
    // The host's record holds exactly one false, so the two turn starts above sent no button
    // change of their own.
    s.closeUseCard();
    EXPECT_FALSE(s.enableUseCard);
    EXPECT_EQ(host.cardButton, (std::vector<bool>{false}));
}

TEST_F(SeatTest, JailHospitalAndTheSaucerMoveAndHideThePiece) {
    Char& s = seat(3);
    // The source has to be in place before loadStandImage, which gets the piece's picture through
    // it.
    s.atlasSource = [](const std::string& name) {
        return seattest::atlasOf(name, {"player04_still_a@2x", "player04_still_d@2x"});
    };
    s.currPos = at(3, 2);
    s.direction = DIR_RIGHT;
    s.loadStandImage();
    // A missing piece must stop the test here, because the lines below dereference imgChar.
    ASSERT_NE(s.imgChar.get(), nullptr);
    // goToJail takes no length of stay, so the counter is started separately; goToHospital below
    // is given its days and starts the counter itself.
    s.setStateCount(pJAIL, 5);
    s.goToJail();
    EXPECT_EQ(s.currPos.ToString(), "8,6");  // the jail square
    EXPECT_EQ(s.direction, DIR_UP);
    EXPECT_FALSE(s.imgChar->activeSelf());
    EXPECT_FALSE(s.OnStreet());
    s.outJail();
    EXPECT_TRUE(s.imgChar->activeSelf());
    EXPECT_EQ(s.inJailDays(), 0);
    EXPECT_EQ(s.direction, DIR_UP);  // the jail building (8,7) is below

    s.allCards = {31, 5, 31};
    s.goToHospital(3);
    EXPECT_EQ(s.currPos.ToString(), "8,3");
    EXPECT_EQ(s.inHospitalDays(), 3);
    // A restart would make the stay 9 days; the 3 already running must stand.
    s.goToHospital(9);  // already in: the stay is not restarted
    EXPECT_EQ(s.inHospitalDays(), 3);
    // Card 31 is held twice. Leaving removes the first copy only, so {31, 5, 31} becomes {5, 31}
    // with the order of the rest kept.
    s.outHospital();
    EXPECT_EQ(s.allCards, (std::vector<int>{5, 31}));  // one insurance card used up
    EXPECT_TRUE(s.OnStreet());

    s.goToSpace();
    EXPECT_FALSE(s.imgChar->activeSelf());
    s.setStateCount(pKIDNAP, 1);
    // The kidnap counter goes from 1 to 0, and its end brings back the piece that goToSpace hid,
    // with no separate call.
    s.reduceStateCount();
    EXPECT_TRUE(s.imgChar->activeSelf());

    // Facing away from a building, by where the seat stands.
    EXPECT_EQ(Char::getJHDirection(bg, 281, at(9, 7)), DIR_RIGHT);
    EXPECT_EQ(Char::getJHDirection(bg, 281, at(7, 7)), DIR_LEFT);
    // Rows grow downwards, so (8,8) is below the building at (8,7) and facing away means DIR_DOWN.
    EXPECT_EQ(Char::getJHDirection(bg, 281, at(8, 8)), DIR_DOWN);
    EXPECT_EQ(Char::getJHDirection(bg, 283, at(8, 8)), -1);  // no hospital building here
}

TEST_F(SeatTest, ABoardWithoutJailOrHospitalLeavesTheSeatWhereItIs) {
    load(seattest::mapOf({"───"}, {">>>"}, 3));
    Char& s = seat(3);
    s.currPos = at(1, 0);
    s.direction = DIR_RIGHT;
    s.goToJail();
    s.goToHospital(3);
    EXPECT_EQ(s.currPos.ToString(), "1,0");
    // With no hospital square the call gives up before starting the counter; otherwise the seat
    // would serve a stay on an ordinary square.
    EXPECT_EQ(s.inHospitalDays(), 0);
    EXPECT_EQ(h.log().count("seat 3: the board has no jail square"), 1u);
}

TEST_F(SeatTest, PredicatesReadTheCounters) {
    Char& s = seat(3);
    // The two answers differ for pSLEEP alone: a sleeping seat is still on the street but does not
    // walk.
    struct Case {
        int counter;
        bool onStreet, walking;
    };
    for (const Case c :
         {Case{pINHOTEL, false, false}, Case{pJAIL, false, false}, Case{pSICK, false, false},
          Case{pTRAVEL, false, false}, Case{pKIDNAP, false, false}, Case{pSLEEP, true, false},
          Case{pCAR, true, true}}) {
        // Without this, counters from the previous row would still run and could decide the answer
        // for this one.
        s.clearAllStateCount();
        s.setStateCount(c.counter, 2);
        EXPECT_EQ(s.OnStreet(), c.onStreet) << c.counter;
        EXPECT_EQ(s.OnStreetWalking(), c.walking) << c.counter;
    }
    s.clearAllStateCount();
    // A blocked bank still counts as open; it takes pBANK_OFF to close it, so callers have to ask
    // both questions.
    s.setStateCount(pBANK_BLOCK, 2);
    EXPECT_TRUE(s.isBankOpen());
    EXPECT_TRUE(s.isBankBlock());
    s.setStateCount(pBANK_OFF, 2);
    EXPECT_FALSE(s.isBankOpen());
    s.clearAllStateCount();
    // No counter is running now, so the false below can only come from char_state.
    s.char_state = DIED;
    EXPECT_FALSE(s.OnStreet());
}

TEST_F(SeatTest, BankruptcyEndsTheSeatAndThePendingDrawWithTheLastNumbers) {
    Char& a = seat(3);
    Char& b = seat(4);
    a.lotteries = "5";
    b.lotteries = "9";
    a.friendWithId = 4;
    b.friendWithId = 3;
    a.setStateCount(pFRIEND, 5);
    b.setStateCount(pFRIEND, 5);
    a.money = 800;
    a.credit = 300;
    a.allCards = {1, 2};
    a.ownStocks->emplace_back(1, 3, 1.0f);
    // A value other than 0 stands for a pending draw. It must outlast the first bankruptcy, since
    // seat 4 still holds "9", and drop to 0 with the second, when no seat has a number left.
    gd.lotteryRound = 15;
    a.doBankRuptcy();
    EXPECT_EQ(a.char_state, DIED);
    EXPECT_EQ(b.friendWithId, -1);
    EXPECT_EQ(b.stateCount[pFRIEND], 0);
    EXPECT_TRUE(a.allCards.empty() && a.ownStocks->empty() && a.stateVec.empty());
    EXPECT_EQ(a.money, 0);
    EXPECT_EQ(a.credit, 0);
    EXPECT_EQ(a.lotteries, "");
    EXPECT_EQ(gd.lotteryRound, 15);  // seat 4 still holds a number
    b.doBankRuptcy();
    EXPECT_EQ(gd.lotteryRound, 0);
}
