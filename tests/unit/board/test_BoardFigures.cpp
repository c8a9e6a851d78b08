// The board figures (placement, top-up rules of a new game, what each figure does, the
// gods' attach and bonuses) and the dice flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardFakes.h"
#include "engine/sprite/Camera.h"
#include "game/board/Dice.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/map/MapCodes.h"

using namespace boardtest;
using game::CGPoint;
using game::NPC;

namespace {

// Drives the board's figures and the dice directly and checks the traces they leave on fake seats,
// a recording play controller and a presenter. The figure tests share three seats: 1 is the one
// the figures act on, 2 is alive and 3 is dead. A figure is built, written into the building layer
// and listed in npcData before its work runs, since the checks read all of these afterwards.
// Effects that wait for an animation appear only once the harness clock has been advanced. The
// dice tests use a small host in place of the board and count how often each die reports its
// landing.
class Figures : public BoardTest {
protected:
    Figures() {
        me = &play.add(1, at(1, 2));
        you = &play.add(2, at(8, 6));
        ghost = &play.add(3, at(1, 6));
        ghost->dead = true;
        gd.playTurnIds = {1, 2, 3};
        gd.totalPlayers = 3;
    }
    // Sets a figure up as the board would hold it: putNPCAt gives it a cell, and the entry in
    // npcData is what work() is later expected to remove. Tests that read npcData or the building
    // layer depend on both steps.
    NPC& figureAt(int id, CGPoint cell) {
        NPC& n = NPC::newNPC(bg, id);
        n.putNPCAt(cell);
        bg.npcData.push_back(&n);
        return n;
    }
    FakeSeat* me = nullptr;
    FakeSeat* you = nullptr;
    FakeSeat* ghost = nullptr;
};

TEST_F(Figures, ANewGamePlacesTheGoodGodsATreasureAndAGift) {
    struct Case {
        int level;
        int day;
        std::size_t count;  // gods up to the map's count, then the items
        bool dog;
    };
    for (const Case c :
         {Case{game::_LEVEL_MINI_, 1, 8, false}, Case{game::_LEVEL_WATER_, 1, 8, false},
          Case{game::_LEVEL_USA_, 1, 8, false}, Case{game::_LEVEL_MINI_, 32, 9, true},
          Case{game::_LEVEL_USA_, 40, 11, true}}) {
        // Loops over a copy because releaseSelf takes the figure out of bg.npcData, which would
        // invalidate iterators over the original. The list must be empty before the next case, or
        // the count would include leftovers.
        for (const auto& ref : std::vector<engine::Ref<NPC>>(bg.npcData))
            if (NPC* n = ref.get()) n->releaseSelf();
        ASSERT_TRUE(bg.npcData.empty());
        gd.level = static_cast<game::LEVEL_ID>(c.level);
        gd.roundCount = c.day;
        bg.loadNPCData();
        EXPECT_EQ(bg.npcData.size(), c.count) << c.level << " day " << c.day;
        std::set<int> ids;
        for (const auto& ref : bg.npcData) {
            NPC* n = ref.get();
            ASSERT_NE(n, nullptr);
            ids.insert(n->npcId);
            // A figure's id is also its code in the building layer, so the list and the map have
            // to agree on every cell.
            EXPECT_EQ(bg.map(game::LAYER_BUILDING, static_cast<int>(n->npcPos.x),
                             static_cast<int>(n->npcPos.y)),
                      n->npcId);
            EXPECT_TRUE(game::isRoadCode(bg.map(game::LAYER_ROAD, static_cast<int>(n->npcPos.x),
                                                static_cast<int>(n->npcPos.y))));
            EXPECT_FALSE(CGPoint::CGPointEqualToPoint(n->npcPos, me->seatCell()));
        }
        EXPECT_EQ(ids.size(), c.count);  // one of each
        EXPECT_TRUE(ids.count(game::MAP_TREASURE) && ids.count(game::MAP_GIFT));
        EXPECT_EQ(ids.count(game::MAP_DOG) == 1, c.dog);
        // The five ids here must not turn up in the cases for day 1; the cases for days 32 and 40
        // leave them unchecked.
        if (c.day < 32) {
            for (const int bad : {814, 815, 816, 817, 819}) EXPECT_FALSE(ids.count(bad));
        }
    }
}

TEST_F(Figures, TreasureGiftAndLandmineActOnTheCurrentSeat) {
    NPC& treasure = figureAt(game::MAP_TREASURE, at(4, 2));
    treasure.work();
    EXPECT_EQ(me->cardPoints, 500);
    ASSERT_EQ(play.named("waitBoard").size(), 1u);
    const auto args = play.named("waitBoard")[0].args;
    // Compares the first five arguments only, so anything after them is left open. The gift below
    // is checked in full, with the card id as sixth argument.
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5),
              (std::vector<std::string>{"0", "13", "11", "1", "20"}));
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, 4, 2), 0);
    EXPECT_TRUE(bg.npcData.empty());
    EXPECT_EQ(presenter.sounds, std::vector<std::string>{"destiny"});

    NPC& gift = figureAt(game::MAP_GIFT, at(5, 2));
    gift.work();
    ASSERT_EQ(me->cards.size(), 1u);
    const int card = me->cards[0];
    // The gift may hand out one of three cards, so the expected code follows from the card
    // received. Any other card gives "?", which makes the comparison below fail.
    const std::string code = card == game::_CARD_ASSIGN_DICE_   ? "21"
                             : card == game::_CARD_CLEAN_       ? "22"
                             : card == game::_CARD_GUILTY_FREE_ ? "23"
                                                                : "?";
    // Index 1, because the treasure's call is still recorded at index 0.
    EXPECT_EQ(play.named("waitBoard")[1].args,
              (std::vector<std::string>{"0", "13", "11", "1", code, std::to_string(card)}));

    NPC& mine = figureAt(game::MAP_LANDMINE, at(6, 2));
    mine.work();
    EXPECT_TRUE(me->hurt);
    EXPECT_EQ(me->zeroed, (std::vector<int>{14, 26}));
    EXPECT_EQ(play.named("hospital").size(), 1u);
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, 6, 2), 0);
    h.frames(1);
}

TEST_F(Figures, AGodAttachesForSevenTurnsAndTheLargeGodOfWealthCollects) {
    // The amount varies between runs of the effect, so four rounds test its range. The records are
    // cleared each time except godPictures, which therefore has to equal round + 1.
    for (int round = 0; round < 4; ++round) {
        me->god = -1;
        me->states.clear();
        you->pays.clear();
        ghost->pays.clear();
        play.calls.clear();
        NPC& god = figureAt(811, at(4, 2));
        god.work();
        // The state is the figure's id less 810, so 811 gives 1 and, in the next test, 818 gives
        // 8; the second number is the turns. With no god attached before, it is set at once,
        // without advancing the clock.
        EXPECT_EQ(me->states, (std::vector<std::pair<int, int>>{{1, 7}}));
        EXPECT_EQ(bg.map(game::LAYER_BUILDING, 4, 2), 0);
        ASSERT_EQ(play.named("music").size(), 1u);
        EXPECT_EQ(play.named("music")[0].args[0], "Effect 00088");
        h.advance(3.5);
        ASSERT_EQ(you->pays.size(), 1u);
        const auto [amount, way, to] = you->pays[0];
        EXPECT_GE(amount, 1001);
        EXPECT_LE(amount, 2999);
        EXPECT_EQ(to, 1);
        EXPECT_TRUE(ghost->pays.empty());  // the dead neither pay nor receive
        ASSERT_EQ(play.named("board").size(), 1u);
        EXPECT_EQ(play.named("board")[0].args[0], "13");
        EXPECT_EQ(play.named("board")[0].args[1], "13");
        EXPECT_EQ(play.named("board")[0].args[3], "4");
        EXPECT_EQ(me->godPictures, round + 1);
        EXPECT_EQ(play.named("bgSound").size(), 1u);
        EXPECT_EQ(play.speakIndex, -1);
        EXPECT_TRUE(bg.npcData.empty());
    }
}

TEST_F(Figures, AGodMeetingAnotherGodReplacesItAfterItsFlight) {
    me->god = 2;
    NPC& god = figureAt(818, at(4, 2));
    god.work();
    EXPECT_EQ(me->godReleases, 1);
    // While the old god is leaving the seat has no god at all: the new state must not be set until
    // the flight is over.
    EXPECT_EQ(me->stickState(), -1);
    EXPECT_TRUE(me->states.empty());
    h.advance(1.3);
    EXPECT_EQ(me->states, (std::vector<std::pair<int, int>>{{8, 7}}));
}

TEST_F(Figures, TheLargeGodOfMisfortuneThrowsHalfTheHand) {
    struct Case {
        std::vector<int> hand;
        std::size_t left;
        bool mood;
    };
    // Half is rounded down but is at least one card: from five cards two go and three stay, and a
    // single card is lost. An empty hand leads to a different board message.
    for (const Case& c :
         {Case{{1, 2, 3, 4, 5}, 3, false}, Case{{1}, 0, false}, Case{{}, 0, true}}) {
        me->cards = c.hand;
        me->god = -1;
        play.calls.clear();
        NPC& god = figureAt(817, at(4, 2));
        god.work();
        h.advance(3.5);
        EXPECT_EQ(me->cards.size(), c.left);
        ASSERT_EQ(play.named("board").size(), 1u);
        const auto args = play.named("board")[0].args;
        if (c.mood) {
            EXPECT_EQ(args[0], "38");
            EXPECT_EQ(args[1], "102");  // the bad-mood line of the fake + seat 1 x 100
        } else {
            EXPECT_EQ(args[0], "13");
            EXPECT_EQ(args[1], "19");
            // Three fixed arguments are followed by one for each card thrown: 3 + 5 - 3 = 5 for
            // the first hand, 3 + 1 - 0 = 4 for the second.
            EXPECT_EQ(args.size(), 3 + c.hand.size() - c.left);
        }
    }
}

TEST_F(Figures, BadGodsTurnGoodAndTheRestStayAsTheyAre) {
    NPC& poor = figureAt(815, at(4, 2));
    poor.becomeGoodGod();
    EXPECT_EQ(poor.npcId, 811);
    // The map code has to change along with npcId, otherwise the cell would still name the old
    // god.
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, 4, 2), 811);
    NPC& angel = figureAt(818, at(5, 2));
    angel.becomeGoodGod();
    EXPECT_EQ(angel.npcId, 818);
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, 5, 2), 818);
}

TEST_F(Figures, ADeclinedGodLeavesAndTheTurnGoesOn) {
    // Made without a cell or an entry in npcData, so refusing must work for a figure that is not
    // on the board.
    NPC& god = NPC::newNPC(bg, 812);
    god.refuseWork();
    EXPECT_EQ(play.named("conti_go_state_check").size(), 1u);
    h.frames(1);
}

TEST_F(Figures, ACardFigureDropsIntoItsSpot) {
    obj.addComponent<engine::Camera>();
    bg.loadMapImage();
    // The map picture is loaded first, so the bomb gets its own picture as it is placed.
    bg.useBomb(at(5, 2));
    NPC* bomb = bg.getNPC(game::MAP_BOMB, at(5, 2));
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->imgNPC, nullptr);
    EXPECT_EQ(bomb->imgNPC->name(), "npc_802_2 (5,2)");  // a left-right road
    const auto p = bg.getMapPosWithPoint(at(5, 2));
    h.frames(2);
    // Local y grows upwards while board y grows downwards, hence 320 - p.y, and a greater value
    // means higher on the screen.
    EXPECT_GT(bomb->imgNPC->localPosition.y, 320 - p.y);  // still above its spot
    h.advance(0.35);
    EXPECT_FLOAT_EQ(bomb->imgNPC->localPosition.y, 320 - p.y);
    EXPECT_FLOAT_EQ(bomb->imgNPC->localPosition.x, p.x + 92 - 480);
    // Priority 4 adds 0.004 to the depth, so the bomb lies behind a seat's piece on the same cell,
    // which has priority 0.
    EXPECT_FLOAT_EQ(bomb->imgNPC->localPosition.z, game::BackGroundView::mapDepth(2, 5, 2, 4));
    // Its work takes the picture off the board.
    bomb->work();
    h.frames(1);
    EXPECT_EQ(bg.getNPC(game::MAP_BOMB, at(5, 2)), nullptr);
    for (const auto& ref : bg.imgBG->children) {
        if (engine::GameObject* o = ref.get()) {
            EXPECT_NE(o->name(), "npc_802_2 (5,2)");
        }
    }
}

// ---- the dice flight ----

class DiceView : public game::DiceHost {
public:
    // Odd sizes make the halving visible: 961 / 2 is 480 in whole numbers, where a float division
    // would give 480.5.
    int viewWidth() const override { return 961; }
    int viewHeight() const override { return 641; }
    float screenHeight() const override { return 640; }
    void endOfDice(game::Dice& die) override { landed.push_back(&die); }
    std::vector<game::Dice*> landed;
};

TEST(DiceFlight, ThreeDiceStartCentredDriftAndLandAfterThreeBounces) {
    test::Harness h;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    DiceView view;
    std::vector<game::Dice*> dice;
    for (int i = 0; i < 3; ++i) {
        auto& d = obj.addComponent<game::Dice>();
        d.host = &view;
        d.expireView(i, i + 2);
        dice.push_back(&d);
    }
    const float vx[] = {-9.6f, 7.2f, -2.4f};
    for (int i = 0; i < 3; ++i) {
        game::Dice& d = *dice[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(d.center.x, 480);  // whole-number halves of 961 x 641
        EXPECT_FLOAT_EQ(d.center.y, 320);
        EXPECT_FLOAT_EQ(d.Vx, vx[i]);
        // Solves finalY = 640 - 17.6 * (r + 7) for r, which must be a whole number from 0 to 7. So
        // finalY runs from 516.8 at r = 0 down to 393.6 at r = 7.
        const float r = (640 - d.finalY) / 17.6f - 7;
        EXPECT_NEAR(r, std::round(r), 1e-3);
        EXPECT_GE(r, -1e-3);
        EXPECT_LE(r, 7 + 1e-3);
        EXPECT_FLOAT_EQ(d.diceScale, 0.3f);
        // The starting angle is rollangle quarter turns, negated; it has to be back at 0 on
        // landing.
        EXPECT_NEAR(d.diceAngle, -d.rollangle * 1.5707964f, 1e-4);
        d.readyRollDice();
    }
    EXPECT_TRUE(h.runUntil([&] { return view.landed.size() == 3; }, 10));
    for (game::Dice* d : dice) {
        EXPECT_EQ(d->diceBump, 3);
        EXPECT_FLOAT_EQ(d->center.y, d->finalY + 20);
        EXPECT_FLOAT_EQ(d->diceScale, 1);
        EXPECT_FLOAT_EQ(d->diceAngle, 0);
        EXPECT_FALSE(d->isPending("rollDice"));
    }
    h.advance(0.5);
    EXPECT_EQ(view.landed.size(), 3u);  // each reports once
}

TEST(DiceFlight, BouncesSetTheSpeedFromTheStepsSinceTheLastAndTheScaleCapsAtOne) {
    test::Harness h;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    DiceView view;
    auto& d = obj.addComponent<game::Dice>();
    d.host = &view;
    d.expireView(1, 6);
    int bounces = 0;
    int lastBounceAt = 0;
    for (int step = 0; step < 2000 && view.landed.empty(); ++step) {
        const int before = d.diceBump;
        const int n = d.rollsp1;
        // Steps the die by hand, without readyRollDice, so that the step counter can be read on
        // both sides of every step.
        d.rollDice();
        if (d.diceBump != before && view.landed.empty()) {
            ++bounces;
            // If the first bounce came at step 40, the speed would be 40 / 2 = 20; a second at
            // step 80 would give (80 - 40) / 4 = 10. Both sides drop the fraction.
            EXPECT_EQ(static_cast<int>(d.diceV0), (n - lastBounceAt) / (2 * bounces)) << bounces;
            lastBounceAt = n;
        }
        if (!view.landed.empty()) continue;
        // The scale grows by 0.02 a step from 0.3: 0.5 after 10 steps and 1 after 35, where it
        // stays.
        const float scale = d.rollsp1 >= 36 ? 1.0f : 0.3f + 0.02f * static_cast<float>(d.rollsp1);
        EXPECT_FLOAT_EQ(d.diceScale, scale) << d.rollsp1;
    }
    EXPECT_EQ(bounces, 2);  // the third bounce is the landing
    EXPECT_EQ(view.landed.size(), 1u);
}

}  // namespace
