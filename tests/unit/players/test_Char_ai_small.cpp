// The computer player's short answers: dice, direction at a fork, counter cards, the magic
// house's item and the god-stick card.

#include <gtest/gtest.h>

#include <set>

#include "SeatFixtures.h"
#include "engine/sprite/Camera.h"
#include "game/board/BuildData.h"
#include "game/play/SystemStringView.h"

using namespace game;
using seattest::SeatTest;

static_assert(Char::kMagicGetCard == MAGIC_GET_CARD && Char::kMagicJail == MAGIC_JAIL &&
              Char::kMagicHos == MAGIC_HOS && Char::kMagicDestroy == MAGIC_DESTROY &&
              Char::kMagicStay == MAGIC_STAY && Char::kMagicTurn == MAGIC_TURN &&
              Char::kMagicSaleCards == MAGIC_SALE_CARDS &&
              Char::kMagicSaveMoney == MAGIC_SAVE_MONEY);

namespace {

// Every answer of `draw` over many draws of the logic stream.
template <class F>
std::set<int> outcomes(F draw, int times = 200) {
    std::set<int> seen;
    for (int i = 0; i < times; ++i) seen.insert(draw());
    return seen;
}

struct AiSmall : SeatTest {
    // The lands of the test loop's top road, as the look-ahead from (1,2) sees them:
    // (2,2) the small land, (3,2) and (4,2) the tall land, (6,2) and (7,2) the street.
    BuildData& landAt(int x, int y) {
        BuildData* land = bg.getBuildData(x, y);
        EXPECT_NE(land, nullptr) << x << "," << y;
        return *land;
    }
};

}  // namespace

TEST_F(AiSmall, DiceWithTheBombFollowItsCount) {
    Char& s = seat(3);
    seattest::FakeBomb& carried = obj.addComponent<seattest::FakeBomb>();
    s.withBomb = true;
    s.imgBomb = &carried;
    struct Case {
        int left, maxdice, dice;
    };
    for (const Case c : {Case{14, 3, 1}, Case{14, 1, 1}, Case{19, 3, 2}, Case{19, 2, 2},
                         Case{15, 3, 2}, Case{20, 3, 3}, Case{20, 2, 2}, Case{38, 1, 1}}) {
        carried.steps = c.left;
        EXPECT_EQ(s.AI_decideDice(c.maxdice), c.dice) << c.left << " left, " << c.maxdice;
    }
}

TEST_F(AiSmall, DiceLookAtTheLandsFiveCellsAhead) {
    Char& s = seat(3);
    seat(5);
    s.currPos = at(1, 2);
    s.direction = DIR_RIGHT;
    BuildData& small = landAt(2, 2);
    BuildData& tall = landAt(3, 2);
    BuildData& street = landAt(6, 2);
    ASSERT_EQ(&tall, bg.getBuildData(4, 2));
    // Two rival lands and the seat's own tall land (two cells): at least two dice.
    small.buOwner = 5;
    street.buOwner = 5;
    tall.buOwner = 3;
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(2); }), (std::set<int>{2}));
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(3); }), (std::set<int>{2, 3}));
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(1); }), (std::set<int>{1}));
    // One rival land and free ones: one die.
    street.buOwner = -1;
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(3); }), (std::set<int>{1}));
    // Three rival cells and one free: any count.
    tall.buOwner = 5;
    street.buOwner = 3;
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(3); }), (std::set<int>{2, 3}));
    street.buOwner = 5;  // no free land at all: still the upper range
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(3); }), (std::set<int>{2, 3}));
    // One rival and one free cell ahead (the street from (4,2)): anything from one up.
    s.currPos = at(4, 2);
    landAt(7, 2).buOwner = 3;
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(3); }), (std::set<int>{1, 2, 3}));
    // No land ahead (down the right side).
    s.currPos = at(8, 3);
    s.direction = DIR_DOWN;
    EXPECT_EQ(outcomes([&] { return s.AI_decideDice(2); }), (std::set<int>{1, 2}));
    EXPECT_EQ(s.AI_decideDice(0), 1);  // never fewer than one die
}

TEST_F(AiSmall, TheSameSeedGivesTheSameDice) {
    Char& s = seat(3);
    s.currPos = at(8, 3);
    s.direction = DIR_DOWN;
    std::vector<int> first, second;
    h.rt().random().reseed(11);
    for (int i = 0; i < 30; ++i) first.push_back(s.AI_decideDice(3));
    h.rt().random().reseed(11);
    for (int i = 0; i < 30; ++i) second.push_back(s.AI_decideDice(3));
    EXPECT_EQ(first, second);
}

TEST_F(AiSmall, TheDirectionIsAnyWayButBack) {
    // A ring of 7 x 4 with a middle road from (3,0) down to (3,3).
    load(seattest::mapOf({"┌──┬──┐", "│..│..│", "│..│..│", "└──┴──┘"},
                         {">>>>>>v", "^..v..v", "^..v..v", "^<<<<<<"}, 7));
    Char& s = seat(3);
    s.currPos = at(3, 0);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        s.direction = DIR_RIGHT;  // back is left
        s.enableSelectDir = true;
        s.AI_decideDirection();
        EXPECT_FALSE(s.enableSelectDir);
        seen.insert(s.direction);
    }
    EXPECT_EQ(seen, (std::set<int>{DIR_RIGHT, DIR_DOWN}));
    // A dead end (only the way back) keeps the facing.
    load(seattest::mapOf({"│", "│", "│"}, {"^", "^", "^"}, 1));
    s.currPos = at(0, 0);
    s.direction = DIR_UP;
    s.AI_decideDirection();
    EXPECT_EQ(s.direction, DIR_UP);
    // Off the road: nothing to choose.
    s.currPos = at(5, 5);
    s.AI_decideDirection();
    EXPECT_EQ(s.direction, DIR_UP);
}

TEST_F(AiSmall, CounterCardsInTheirOrder) {
    Char& me = seat(3);
    Char& attacker = seat(5);
    Char& other = seat(7);
    const std::string hit = R"({"event":"card","event_id":"9","toCharId":"3","fromCharId":"5"})";
    const std::string noFrom = R"({"event":"card","event_id":"47","toCharId":3})";
    const std::vector<int> all{12, 40, 41, 42};
    struct Case {
        const char* what;
        std::vector<int> hand;
        std::vector<int> offered;
        std::vector<std::string> pending;
        int answer;
    };
    const Case cases[] = {
        {"revenge first", {12, 40, 41, 42}, all, {hit}, 40},
        {"revenge needs an attacking seat", {12, 40, 41, 42}, all, {noFrom}, 41},
        {"revenge only when offered", {40, 42}, {42}, {hit}, 42},
        {"impute next", {12, 41, 42}, all, {hit}, 41},
        {"guilty-free next", {12, 42}, all, {hit}, 42},
        {"free pass last", {12}, all, {hit}, 12},
        {"held but not offered", {12}, {40}, {hit}, -1},
        {"nothing held", {}, all, {hit}, -1},
        {"an unreadable record has no attacker", {40, 12}, all, {"not json"}, 12},
    };
    for (const Case& c : cases) {
        me.allCards = c.hand;
        host.pending = c.pending;
        host.hitBacks.clear();
        me.AI_askHitBack(c.offered);
        EXPECT_EQ(host.hitBacks, (std::vector<int>{c.answer})) << c.what;
    }
    // The impute card names a seat on the street that no pending record targets.
    me.allCards = {41};
    host.pending = {hit};
    for (int i = 0; i < 20; ++i) {
        me.bufferEvent = 0;
        host.hitBacks.clear();
        me.AI_askHitBack(all);
        EXPECT_EQ(host.hitBacks, (std::vector<int>{41}));
        EXPECT_TRUE(me.bufferEvent == 5 || me.bufferEvent == 7) << me.bufferEvent;
    }
    // With every other seat targeted or off the street, impute gives way to the next card.
    const std::string hitOther = R"({"event":"card","event_id":"9","toCharId":"7"})";
    host.pending = {hitOther, hit};
    me.allCards = {41, 12};
    me.bufferEvent = 0;
    host.hitBacks.clear();
    me.AI_askHitBack(all);
    EXPECT_EQ(host.hitBacks, (std::vector<int>{41}));
    EXPECT_EQ(me.bufferEvent, 5);
    attacker.setStateCount(pJAIL, 3);
    host.hitBacks.clear();
    me.AI_askHitBack(all);
    EXPECT_EQ(host.hitBacks, (std::vector<int>{12}));
    (void)other;
}

TEST_F(AiSmall, RevengeOnAGuiltyFreeAttackerIsACoinFlip) {
    Char& me = seat(3);
    Char& attacker = seat(5);
    attacker.allCards = {42};
    host.pending = {R"({"event":"card","event_id":"9","toCharId":"3","fromCharId":5})"};
    me.allCards = {40, 12};
    const std::set<int> seen = outcomes([&] {
        host.hitBacks.clear();
        me.AI_askHitBack({12, 40});
        return host.hitBacks.at(0);
    });
    EXPECT_EQ(seen, (std::set<int>{12, 40}));
}

TEST_F(AiSmall, ASleepingOrDreamingSeatPlaysNoCounterCard) {
    Char& me = seat(3);
    seat(5);
    me.allCards = {12, 40, 41, 42};
    host.pending = {R"({"event":"card","toCharId":"3","fromCharId":"5"})"};
    for (const int state : {pSLEEP, pDREAM}) {
        me.clearAllStateCount();
        me.setStateCount(state, 2);
        host.hitBacks.clear();
        me.AI_askHitBack({12, 40, 41, 42});
        EXPECT_EQ(host.hitBacks, (std::vector<int>{-1})) << state;
    }
}

TEST_F(AiSmall, TheMagicItemDependsOnLeading) {
    Char& s = seat(3);
    EXPECT_EQ(outcomes([&] { return s.AI_checkMagicItem({3}); }),
              (std::set<int>{MAGIC_GET_CARD, MAGIC_TURN}));
    EXPECT_EQ(outcomes([&] {
                  return s.AI_checkMagicItem({5, 3});
              }),
              (std::set<int>{MAGIC_GET_CARD, MAGIC_STAY, MAGIC_TURN}));
    const std::set<int> against{MAGIC_JAIL, MAGIC_HOS, MAGIC_DESTROY, MAGIC_SALE_CARDS,
                                MAGIC_SAVE_MONEY};
    EXPECT_EQ(outcomes([&] { return s.AI_checkMagicItem({5}); }), against);
    EXPECT_EQ(outcomes([&] { return s.AI_checkMagicItem({}); }), against);
}

namespace {

struct StickGod : AiSmall {
    StickGod() {
        camObj.addComponent<engine::Camera>();  // the design view: x -480..480, y -320..320
        camObj.localPosition.z = -10;
        atlas = seattest::atlasOf("gods", {"g"}, 40, 40);
    }
    // A figure on a cell with a 40 x 40 picture at the given scene position.
    NPC& figure(int id, CGPoint cell, float px, float py) {
        NPC& n = NPC::newNPC(bg, id);
        n.npcPos = cell;
        engine::GameObject& pic = h.rt().scene().createObject("god" + std::to_string(id));
        pic.localPosition = {px, py, 10};
        pic.addComponent<engine::SpriteRenderer>().setSprite(atlas, "g");
        n.imgNPC = &pic;
        bg.npcData.push_back(&n);
        return n;
    }
    engine::GameObject& camObj = h.rt().scene().createObject("camera");
    engine::AtlasPtr atlas;
};

}  // namespace

TEST_F(StickGod, TheNearestVisibleGodActs) {
    Char& s = seat(3);
    s.currPos = at(5, 5);
    s.allCards = {14, 14};
    figure(812, at(6, 5), 2000, 0);  // nearest but off screen
    figure(805, at(5, 6), 0, 0);     // not a god
    figure(811, at(7, 8), 0, 0);     // distance 3
    figure(813, at(8, 3), 100, 0);   // distance 3 (x)
    figure(814, at(9, 9), 0, 100);   // distance 4
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        host.worked.clear();
        s.allCards = {14, 14};
        s.checkDoStickGod();
        ASSERT_EQ(host.worked.size(), 1u);
        seen.insert(host.worked[0]);
        EXPECT_EQ(s.allCards, (std::vector<int>{14}));
    }
    EXPECT_EQ(seen, (std::set<int>{811, 813}));
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(StickGod, NoGodOnScreenKeepsTheCard) {
    Char& s = seat(3);
    s.allCards = {14};
    figure(812, at(6, 5), 2000, 0);
    figure(801, at(5, 6), 0, 0);
    s.checkDoStickGod();
    EXPECT_TRUE(host.worked.empty());
    EXPECT_EQ(s.allCards, (std::vector<int>{14}));
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].family, _SYS_TEXT_STR_);
    EXPECT_EQ(host.lines[0].entry, _SYS_STR_NO_NPC_INSCREEN_);
    EXPECT_EQ(host.lines[0].speaker, -1);
}
