// The walk on the virtual clock: ticks, passing events, the arrival table, land offers, the
// hand limit, no doubled tick, and the road bomb's count, hand-over and blast.

#include <gtest/gtest.h>

#include "BoardFakes.h"
#include "game/board/Bomb.h"
#include "game/board/NPC.h"
#include "game/map/MapCodes.h"

using namespace boardtest;
using game::CGPoint;

namespace {

// kLoop walked clockwise from the top-left corner (1,2), facing right.
class Walk : public BoardTest {
protected:
    Walk() {
        walker = &play.add(1, at(1, 2));
        other = &play.add(2, at(8, 6));
        for (auto& s : play.seats) s->board = &bg;
        gd.playTurnIds = {1, 2};
        gd.totalPlayers = 2;
        gd.whosTurn = 0;
        gd.walkSpeed = 0.2f;
    }
    void throwDice(int steps) {
        gd.step = gd.steps = steps;
        walker->setGoState(game::_DO_WALK);
        bg.currentPos = walker->seatCell();
        bg.startWalking();
    }
    bool called(const std::string& op) const { return !play.named(op).empty(); }

    FakeSeat* walker = nullptr;
    FakeSeat* other = nullptr;
};

TEST_F(Walk, AStreetWithNoEventEndsOneStepTimeLaterAndPassesTheTurn) {
    throwDice(4);  // (5,2): a plain road
    h.advance(4 * 0.2 + 0.05);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(5, 2)));
    EXPECT_EQ(gd.step, 0);
    EXPECT_FALSE(called("readyToNextTurn"));  // the arrival tick runs one step time after
    h.advance(0.5);
    ASSERT_EQ(play.named("readyToNextTurn").size(), 1u);
    EXPECT_EQ(play.named("readyToNextTurn")[0].args, std::vector<std::string>{"0.1"});
    EXPECT_FALSE(bg.isPending());
}

TEST_F(Walk, ArrivalBesideAnUnownedLandOffersItOrSaysTheCashIsShort) {
    throwDice(3);  // (4,2), below the tall land marked at (3,1)
    h.advance(2);
    ASSERT_EQ(play.named("upgrade").size(), 1u);
    EXPECT_EQ(play.named("upgrade")[0].args, std::vector<std::string>{"5"});
    EXPECT_EQ(walker->goState(), game::_DO_WALK_END);
    EXPECT_FALSE(bg.isPending("startWalking"));  // the offer resumes the walk
    bg.goOnMove();
    h.advance(0.3);
    EXPECT_EQ(play.named("readyToNextTurn").size(), 1u);

    // One below the price of the small land at (2,1): message 13 instead.
    play.calls.clear();
    gd.playTurnIds = {1, 2};
    walker->moveTo(at(1, 2));
    walker->face(1);
    walker->money = land(2, 1).getUpgradePay() - 1;
    throwDice(1);
    h.advance(1);
    EXPECT_EQ(play.named("board").size(), 1u);
    EXPECT_EQ(play.named("board")[0].args, (std::vector<std::string>{"10", "13", "-1"}));
    EXPECT_TRUE(play.named("upgrade").empty());
}

TEST_F(Walk, ArrivalSquaresStartTheirEvents) {
    struct Case {
        int square;
        PlayCall call;
    };
    const Case cases[] = {
        {41, {"game", {"1"}}},
        {61, {"waitBoard", {"0", "10", "59", "1", "-1", "10"}}},
        {63, {"waitBoard", {"0", "10", "59", "1", "-1", "50"}}},
        {64, {"startDestinyEvent", {"0"}}},
        {65, {"startNewsEvent", {"0"}}},
        {67, {"startLotteryEvent", {"0"}}},
        {69, {"startBankEvent", {"0.1"}}},
        {71, {"startCardStoreEvent", {"0.1"}}},
        {72, {"waitBoard", {"0", "10", "60", "1", "-1", "7"}}},
        {73, {"startMagicEvent", {"0"}}},
        {74, {"startTransferPoint", {"0"}}},
    };
    for (const Case& c : cases) {
        play.calls.clear();
        walker->moveTo(at(1, 2));
        walker->face(1);
        bg.writeMap(game::LAYER_ICON, 5, 2, c.square);
        throwDice(4);
        h.advance(1.5);
        EXPECT_FALSE(play.calls.empty()) << c.square;
        if (!play.calls.empty()) {
            EXPECT_EQ(play.calls.front().op, c.call.op) << c.square;
            EXPECT_EQ(play.calls.front().args, c.call.args) << c.square;
        }
        EXPECT_FALSE(called("readyToNextTurn")) << c.square;
        bg.cancelPending();
    }
    // A jail nobody sits in is a plain road; with a prisoner the release message runs.
    play.calls.clear();
    walker->moveTo(at(1, 2));
    walker->face(1);
    bg.writeMap(game::LAYER_ICON, 5, 2, game::MAP_JAIL);
    throwDice(4);
    h.advance(1.5);
    EXPECT_TRUE(called("readyToNextTurn"));
    play.calls.clear();
    other->jailDays = 2;
    walker->moveTo(at(1, 2));
    throwDice(4);
    h.advance(1.5);
    ASSERT_FALSE(play.calls.empty());
    EXPECT_EQ(play.calls.front().op, "board");
    EXPECT_EQ(play.calls.front().args, (std::vector<std::string>{"10", "23", "-1"}));
}

TEST_F(Walk, ASleepingWalkerOnABankSquareGetsNoEvent) {
    walker->awake = false;
    bg.writeMap(game::LAYER_ICON, 5, 2, game::MAP_BANK);
    throwDice(4);
    h.advance(2);
    EXPECT_FALSE(called("startBankEvent"));
    EXPECT_TRUE(called("readyToNextTurn"));
}

TEST_F(Walk, ABarrierStopsThePasserAndResumingTwiceInOneFrameWalksOnce) {
    bg.useBarrier(at(3, 2));
    throwDice(3);
    h.advance(3 * 0.2 + 0.1);
    // The third tick found the barrier at (3,2) with a step left: the walk paused, the
    // figure's message came and the figure left the board.
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(3, 2)));
    ASSERT_EQ(play.named("waitBoard").size(), 1u);
    EXPECT_EQ(play.named("waitBoard")[0].args,
              (std::vector<std::string>{"0", "41", "124", "1", "-1"}));
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, 3, 2), 0);
    EXPECT_TRUE(bg.npcData.empty());
    EXPECT_EQ(gd.step, 1);
    bg.goOnMove();
    bg.goOnMove();
    h.advance(2);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(4, 2)));
    EXPECT_EQ(gd.step, 0);
}

TEST_F(Walk, TheDogStopsOnlyADriver) {
    game::NPC& dog = game::NPC::newNPC(bg, game::MAP_DOG);
    dog.putNPCAt(at(3, 2));
    bg.npcData.push_back(&dog);
    throwDice(4);
    h.advance(2);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(5, 2)));  // walked by
    EXPECT_TRUE(play.named("dog").empty());

    walker->moveTo(at(1, 2));
    walker->car = true;
    play.calls.clear();
    throwDice(4);
    h.advance(4);
    // Kicked away: the dog is gone and the walk went on to the end of the throw.
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, 3, 2), 0);
    EXPECT_TRUE(bg.npcData.empty());
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(5, 2)));
    EXPECT_TRUE(called("readyToNextTurn"));
}

TEST_F(Walk, TheHandLimitSendsAHumanToTheCardListAndAComputerDiscards) {
    gd.cardMax = 2;
    walker->cards = {1, 2, 3, 4};
    gd.step = 2;
    bg.goOnMove();
    EXPECT_EQ(play.named("cardInfo").size(), 1u);
    EXPECT_FALSE(bg.isPending("startWalking"));

    walker->computer = true;
    bg.goOnMove();
    EXPECT_EQ(walker->thrown, 2);
    EXPECT_TRUE(bg.isPending("startWalking"));
    EXPECT_TRUE(bg.isPending("checkWalkDirection"));
}

TEST_F(Walk, ANegativeStepTimeIsClamped) {
    walker->speed = -0.1f;
    EXPECT_FLOAT_EQ(bg.stepTime(), game::BackGroundView::kMinStepSeconds);
    throwDice(2);
    h.advance(1);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(3, 2)));
}

class BombWalk : public Walk {
protected:
    BombWalk() {
        game::Bomb* b = game::Bomb::create(bg, 1);
        EXPECT_NE(b, nullptr) << "the template bomb";
        bomb = b;
        walker->carryBomb(b);
    }
    game::Bomb* bomb = nullptr;
};

TEST_F(BombWalk, ReachingZeroStopsTheCarrierAndTheNextTickFires) {
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->lastRound, 38);
    bomb->lastRound = 3;
    play.hurtIds = {2, 1};
    play.queue = {"{\"old\":\"record\"}"};
    throwDice(5);
    h.advance(3 * 0.2 + 0.1);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(4, 2)));
    EXPECT_EQ(gd.step, 0);
    h.advance(0.2);
    // Fired: the queue was replaced, the other seat's record first, the carrier's last.
    ASSERT_EQ(play.queue.size(), 2u);
    EXPECT_EQ(play.queue[0], "{\"toCharId\":\"2\",\"event_id\":\"25\",\"event\":\"usecard\"}");
    EXPECT_EQ(play.queue[1], "{\"toCharId\":\"1\",\"event_id\":\"25\",\"event\":\"usecard\"}");
    EXPECT_TRUE(walker->hurt);
    EXPECT_TRUE(other->hurt);
    EXPECT_EQ(walker->goState(), game::_DO_WALK_END);
    h.advance(0.7);
    EXPECT_EQ(walker->carriedBomb(), nullptr);
    EXPECT_EQ(play.named("fire").size(), 1u);
    h.advance(0.6);
    EXPECT_EQ(play.named("goOnBufferEvent").size(), 1u);
}

TEST_F(BombWalk, TheBombJumpsToTheFirstSeatMetAndKeepsItsCount) {
    ASSERT_NE(bomb, nullptr);
    bomb->lastRound = 5;
    FakeSeat& third = play.add(3, at(2, 2));
    third.board = &bg;
    other->moveTo(at(2, 2));
    gd.playTurnIds = {1, 2, 3};
    gd.totalPlayers = 3;
    throwDice(3);
    h.advance(3);
    EXPECT_EQ(walker->carriedBomb(), nullptr);
    EXPECT_EQ(other->carriedBomb(), bomb);  // the first in turn order on (2,2)
    EXPECT_EQ(third.carriedBomb(), nullptr);
    EXPECT_EQ(bomb->stickPlayerId, 2);
    EXPECT_EQ(bomb->lastRound, 4);  // counted once by the walker, not by the hand-over
}

}  // namespace

namespace {

TEST_F(Walk, TheLandEventByOwnerAndTheLandGod) {
    // (6,2) runs below the small land (6,1).
    game::BuildData& l = land(6, 1);
    struct Case {
        int owner;  // -1 nobody, 1 the walker, 2 the other seat
        int floor;
        int god;  // the walker's attached god, -1 none
        PlayCall call;
    };
    const Case cases[] = {
        {-1, 0, -1, {"upgrade", {"0"}}},
        {-1, 0, 10, {"board", {"14", "10", "-1"}}},  // the land god's message instead
        {1, 0, -1, {"upgrade", {"1"}}},              // kind 0 x 5 + floor 0 + 1
        {1, 2, -1, {"upgrade", {"3"}}},
        {2, 0, -1, {"charge", {}}},
    };
    for (const Case& c : cases) {
        l.landLost();
        if (c.owner != -1) {
            l.upgradeLand(c.owner);
            for (int f = 0; f < c.floor; ++f) l.upgradeLand();
        }
        walker->god = c.god;
        walker->moveTo(at(1, 2));
        walker->face(1);
        play.calls.clear();
        throwDice(5);
        h.advance(2);
        ASSERT_FALSE(play.calls.empty()) << c.owner << " " << c.floor;
        EXPECT_EQ(play.calls.front().op, c.call.op) << c.owner << " " << c.floor;
        EXPECT_EQ(play.calls.front().args, c.call.args) << c.owner << " " << c.floor;
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(bg.selectPoint, at(6, 1)));
        bg.cancelPending();
    }
}

TEST_F(Walk, ATransferSquareAtARoadsEndStopsThePasser) {
    bg.writeMap(game::LAYER_ICON, 3, 2, game::MAP_TRANS);
    walker->codeAhead = 0;  // the road ends beyond it
    throwDice(4);
    h.advance(1);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(3, 2)));
    ASSERT_FALSE(play.named("startTransferPoint").empty());
    EXPECT_FALSE(bg.isPending("startWalking"));
    EXPECT_GT(gd.step, 0);
}

TEST_F(Walk, TheEndOfAWalkHandsTheBombToAPlayerMetOnTheCell) {
    game::Bomb* bomb = game::Bomb::create(bg, 1);
    ASSERT_NE(bomb, nullptr);
    walker->carryBomb(bomb);
    walker->moveTo(at(8, 6));  // moved here by a transfer, say: no step onto the cell
    gd.step = 0;
    bg.endOfWalking();
    EXPECT_EQ(other->carriedBomb(), bomb);
    EXPECT_EQ(walker->carriedBomb(), nullptr);
    EXPECT_EQ(bomb->lastRound, 38);
    EXPECT_EQ(play.named("readyToNextTurn").size(), 1u);
}

}  // namespace

namespace {

// An event that never calls back leaves the walk paused with nothing pending: the
// harness's watchdog ends such a run instead of letting it wait for ever.
TEST_F(Walk, AnEventThatNeverCallsBackIsCaughtByTheWatchdog) {
    h.setWatchdog(true);
    throwDice(3);  // the land offer at (4,2); nobody answers it
    const bool passed = h.runUntil([&] { return !play.named("readyToNextTurn").empty(); }, 30);
    EXPECT_FALSE(passed);
    EXPECT_FALSE(h.failure().empty());
    EXPECT_EQ(play.named("upgrade").size(), 1u);
    // Answered, the same walk ends.
    h.setWatchdog(false);
    bg.goOnMove();
    EXPECT_TRUE(h.runUntil([&] { return !play.named("readyToNextTurn").empty(); }, 5));
}

}  // namespace

namespace {

TEST_F(Walk, AFigureCodeWithoutItsFigureDoesNotStallTheWalk) {
    bg.writeMap(game::LAYER_BUILDING, 3, 2, game::MAP_BARRIER);  // no figure object behind it
    throwDice(4);
    h.advance(2);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(walker->seatCell(), at(5, 2)));
    EXPECT_EQ(play.named("readyToNextTurn").size(), 1u);
    EXPECT_TRUE(h.log().contains("has no figure object"));
}

}  // namespace

namespace {

TEST_F(Walk, ArrivingOnAFigureLetsItActFirst) {
    game::NPC& treasure = game::NPC::newNPC(bg, game::MAP_TREASURE);
    treasure.putNPCAt(at(5, 2));
    bg.npcData.push_back(&treasure);
    bg.writeMap(game::LAYER_ICON, 5, 2, game::MAP_DESTINY);
    throwDice(4);
    h.advance(2);
    EXPECT_EQ(walker->goState(), game::_DO_WALK_END_1);
    EXPECT_EQ(walker->cardPoints, 500);
    EXPECT_TRUE(play.named("startDestinyEvent").empty());  // the square waits for the figure
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, 5, 2), 0);
    // The figure's continuation starts a fresh tick, which now raises the square.
    bg.startWalking();
    EXPECT_EQ(play.named("startDestinyEvent").size(), 1u);
    EXPECT_EQ(walker->goState(), game::_DO_WALK_END);
}

}  // namespace
