// The area effects: the blast square at the map's edges and on a tall land, who is hurt
// and which lands burn in it, raising and pulling down a land or a street on the virtual
// clock with the former owners' reactions, the angel card's ending, and the fade's steps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "engine/core/Steps.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"

using namespace playtest;
using game::Char;

namespace {

using AreaEffects = PlayTest;

TEST_F(AreaEffects, TheBlastSquareAtTheEdgesAndOnATallLand) {
    struct Case {
        const char* what;
        int x, y, range;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"a bomb at the left edge keeps columns 0 and 1",
         0,
         5,
         3,
         {"0,4", "1,4", "0,5", "1,5", "0,6", "1,6"}},
        {"a bomb in the top-left corner keeps four cells", 0, 0, 3, {"0,0", "1,0", "0,1", "1,1"}},
        {"a strike inside the map covers 5 x 5", 5, 4, 5, {"3,2", "4,2", "5,2", "6,2", "7,2",
                                                           "3,3", "4,3", "5,3", "6,3", "7,3",
                                                           "3,4", "4,4", "5,4", "6,4", "7,4",
                                                           "3,5", "4,5", "5,5", "6,5", "7,5",
                                                           "3,6", "4,6", "5,6", "6,6", "7,6"}},
        // The tall land's marked cell (3,1): side 6, one cell to the right, rows -2..3 of
        // which the negative ones go.
        {"a strike on a tall land covers 6 x 6 shifted right",
         3,
         1,
         5,
         {"1,0", "2,0", "3,0", "4,0", "5,0", "6,0", "1,1", "2,1", "3,1", "4,1", "5,1", "6,1",
          "1,2", "2,2", "3,2", "4,2", "5,2", "6,2", "1,3", "2,3", "3,3", "4,3", "5,3", "6,3"}},
        // Only negative cells are cut: past the right and bottom edges (10 x 8) the cells
        // stay in the list, where no seat or land is found.
        {"a bomb in the bottom-right corner keeps the cells past the edges",
         9,
         7,
         3,
         {"8,6", "9,6", "10,6", "8,7", "9,7", "10,7", "8,8", "9,8", "10,8"}},
        // A tall land's other footprint cells are not marked: the plain square.
        {"a bomb on a tall land's footprint cell is the plain square",
         4,
         0,
         3,
         {"3,0", "4,0", "5,0", "3,1", "4,1", "5,1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(play.getBurnRange(at(c.x, c.y), c.range), c.cells) << c.what;
    h.log().clear();
    play.getBurnRange(at(0, 0), 3);
    EXPECT_TRUE(h.log().contains("burnArr : 0,0},{1,0},{0,1},{1,1")) << "the debug line";
}

TEST_F(AreaEffects, TheBlastHurtsSeatsOnTheStreetOrInAHotelByCellThenTurnOrder) {
    Char& walking = seat(0);   // on a later cell of the square
    Char& hotel = seat(1);     // a hotel guest on the first cell
    Char& jailed = seat(2);    // in jail on a blast cell
    Char& dead = seat(3);      // dead on a blast cell
    Char& outside = seat(4);   // on the street outside the square
    Char& sameCell = seat(5);  // on the first cell too, later in turn order
    walking.currPos = at(1, 6);
    hotel.currPos = at(0, 4);
    hotel.setStateCount(game::pINHOTEL, 2);
    jailed.currPos = at(0, 5);
    jailed.setStateCount(game::pJAIL, 2);
    dead.currPos = at(1, 5);
    dead.char_state = game::DIED;
    outside.currPos = at(2, 5);
    sameCell.currPos = at(0, 4);
    EXPECT_EQ(play.checkAnyOneHurt(at(0, 5), 3),
              (std::vector<int>{hotel._id, sameCell._id, walking._id}));
    EXPECT_TRUE(play.checkAnyOneHurt(at(8, 1), 1).empty());
}

TEST_F(AreaEffects, EachLandBurnsOnceAndOnlyWhenTheSquareLiesOnIt) {
    game::BuildData& small = land(2, 1);
    game::BuildData& tall = land(3, 1);
    // All four cells of the tall land and the small land's own cell are in this square.
    // Side 4 on the tall land's marked cell: rows 0 to 2 (the tall land's row 0 first).
    EXPECT_EQ(play.checkAnyHouseBurn(at(3, 1), 3), (std::vector<game::BuildData*>{&tall, &small}));
    // Road cells beside the lands (2,2), (1,4) are not on them: nothing burns.
    EXPECT_TRUE(play.checkAnyHouseBurn(at(2, 3), 3).empty());
    EXPECT_TRUE(play.checkAnyHouseBurn(at(9, 7), 5).empty()) << "past the map's corner";
    EXPECT_TRUE(play.checkAnyOneHurt(at(9, 7), 5).empty());
}

TEST_F(AreaEffects, ANewsDestroyOverAStreetQueuesEachFormerOwnerOnceAfterTheBlink) {
    Char& s = seat(0);
    Char& ownerA = seat(1);
    Char& ownerB = seat(2);
    gd.whosTurn = 0;
    s.go_state = game::_DO_WALK_END;
    game::BuildData& a = land(6, 1);
    game::BuildData& b = land(7, 1);
    game::BuildData& small = land(2, 1);
    a.upgradeLand(ownerA._id);
    a.upgradeLand();
    a.upgradeLand();
    b.upgradeLand(ownerB._id);
    b.upgradeLand();
    small.upgradeLand(ownerA._id);
    small.upgradeLand();
    play.tempBufferArr_.push_back(R"({"event":"destiny","event_id":"luck_min","toCharId":"0"})");
    play.startDestroyEvent(a, game::_EVENT_NEWS_, 15, 1, true);
    // The camera, the blink (0.35 + 0.6 s) and the change's own wait (0.25 s) first.
    h.advance(1.1);
    EXPECT_EQ(a.buFloor, 2);
    EXPECT_EQ(b.buFloor, 1);
    EXPECT_EQ(play.tempBufferArr_.size(), 1u);
    h.advance(0.2);
    EXPECT_EQ(a.buFloor, 1);
    EXPECT_EQ(b.buFloor, 0);
    EXPECT_EQ(small.buFloor, 1) << "not on the street";
    EXPECT_EQ(a.buOwner, ownerA._id);
    // The queue started again empty, one reaction per former owner in street order.
    EXPECT_EQ(play.tempBufferArr_,
              (std::vector<std::string>{
                  R"({"event":"destiny","event_id":"badluck_max","toCharId":"1"})",
                  R"({"event":"destiny","event_id":"badluck_max","toCharId":"2"})"}));
    EXPECT_TRUE(play.moods.empty());
    h.advance(0.4);
    // 0.4 s after the change the queue goes on: its head, the first owner's reaction.
    EXPECT_EQ(play.moods, (std::vector<std::string>{"badluck_max"}));
    EXPECT_GE(play.refreshes, 1);
}

TEST_F(AreaEffects, DestroyModesAndWhatTheyQueue) {
    struct Case {
        const char* what;
        int floor;        // the destroy mode
        int startFloor;   // the land's floor before
        int wantFloor;    // and after
        bool wantOwned;   // still owned after
        bool wantRecord;  // a "badluck_max" for the former owner
    };
    const Case cases[] = {
        {"mode 0 takes a floor", 0, 2, 1, true, true},
        {"mode 0 on bare land takes the land", 0, 0, 0, false, true},
        {"mode 1 takes a floor", 1, 2, 1, true, true},
        {"mode 1 on bare land changes nothing", 1, 0, 0, true, false},
        {"mode 5 pulls the building down", 5, 3, 0, true, true},
        {"mode 5 on bare land changes nothing", 5, 0, 0, true, false},
        {"mode -1 takes the land", -1, 2, 0, false, true},
        {"another mode changes nothing", 3, 2, 2, true, false},
    };
    Char& s = seat(0);
    Char& owner = seat(1);
    gd.whosTurn = 0;
    s.go_state = game::_DO_WALK_END;
    game::BuildData& l = land(2, 1);
    for (const Case& c : cases) {
        l.landLost();
        l.upgradeLand(owner._id);
        for (int i = 0; i < c.startFloor; ++i) l.upgradeLand();
        play.tempBufferArr_ = {R"({"event":"destiny","event_id":"luck_min","toCharId":"0"})"};
        play.moods.clear();
        play.startDestroyEvent(l, game::_EVENT_DESTINY_, 0, c.floor, false);
        h.advance(1.25);
        EXPECT_EQ(l.buFloor, c.wantFloor) << c.what;
        EXPECT_EQ(l.buOwner >= 0, c.wantOwned) << c.what;
        EXPECT_EQ(play.tempBufferArr_.size(), c.wantRecord ? 1u : 0u) << c.what;
        h.advance(0.5);
        EXPECT_EQ(play.moods.size(), c.wantRecord ? 1u : 0u) << c.what;
    }
}

TEST_F(AreaEffects, ANewsRaiseOverAStreetQueuesTheOwnersLuck) {
    Char& s = seat(0);
    Char& owner = seat(1);
    gd.whosTurn = 0;
    s.go_state = game::_DO_WALK_END;
    game::BuildData& a = land(6, 1);
    game::BuildData& b = land(7, 1);
    a.upgradeLand(owner._id);
    b.upgradeLand(owner._id);
    b.upgradeLand();
    play.startUpgradeEvent(b, game::_EVENT_NEWS_, 7, 1, true);
    h.advance(0.9);
    EXPECT_EQ(a.buFloor, 0) << "not before the blink and the wait";
    h.advance(0.2);
    EXPECT_EQ(a.buFloor, 1);
    EXPECT_EQ(b.buFloor, 2);
    EXPECT_EQ(
        play.tempBufferArr_,
        (std::vector<std::string>{R"({"event":"destiny","event_id":"luck_max","toCharId":"1"})"}));
    h.advance(0.45);
    EXPECT_EQ(play.moods, (std::vector<std::string>{"luck_max"}));
}

TEST_F(AreaEffects, TheAngelCardOnTheSeatsOwnLandShowsTheTopFloorLine) {
    Char& s = seat(0);
    gd.whosTurn = 0;
    s.go_state = game::_DO_WALK_END;
    game::BuildData& l = land(2, 1);
    l.upgradeLand(s._id);
    play.tempBufferArr_ = {R"({"event":"destiny","event_id":"luck_min","toCharId":"0"})"};
    play.startUpgradeEvent(l, game::_EVENT_CARD_USE_, game::_CARD_ANGLE_, 0, false);
    h.advance(1.5);
    EXPECT_EQ(l.buFloor, 5) << "to the top floor of a small land";
    ASSERT_EQ(play.lines.size(), 1u);
    EXPECT_EQ(play.lines[0], (Line{game::_SYS_TEXT_FULL_BUILD_WORD_, s._id * 100, s._id}));
    EXPECT_TRUE(play.tempBufferArr_.empty());
    EXPECT_TRUE(play.moods.empty()) << "the queue does not go on";
}

TEST_F(AreaEffects, TheAngelCardOnAnotherSeatsLandGoesOnWithTheQueue) {
    Char& s = seat(0);
    Char& other = seat(1);
    gd.whosTurn = 0;
    s.go_state = game::_DO_WALK_END;
    game::BuildData& park = land(3, 1);  // a park: top floor 1
    park.upgradeLand(other._id);
    play.tempBufferArr_ = {R"({"event":"destiny","event_id":"luck_min","toCharId":"0"})"};
    play.startUpgradeEvent(park, game::_EVENT_CARD_USE_, game::_CARD_ANGLE_, 0, false);
    h.advance(1.5);
    EXPECT_EQ(park.buFloor, 1);
    // The queue went on: its record's line, no top-floor line.
    ASSERT_FALSE(play.lines.empty());
    for (const Line& l : play.lines) EXPECT_NE(l.family, game::_SYS_TEXT_FULL_BUILD_WORD_) << l;
}

class FadeSteps : public PlayTest {
protected:
    // Runs a fade and notes the alpha at every frame it changed, and the frames taken.
    std::vector<float> run(float from, float time, float alpha, int repeat, engine::WrapMode mode,
                           int& framesTaken) {
        engine::GameObject& o = h.rt().scene().createObject("faded");
        auto& sprite = o.addComponent<engine::SpriteRenderer>();
        sprite.setAlpha(from);
        const engine::StepHandle s =
            play.startSteps(play.fadeSteps(engine::ObjectRef(&o), time, alpha, repeat, mode));
        std::vector<float> seen{sprite.alpha()};
        framesTaken = 0;
        while (h.rt().steps().isRunning(s) && framesTaken < 1000) {
            h.frames(1);
            ++framesTaken;
            if (std::fabs(sprite.alpha() - seen.back()) > 1e-4f) seen.push_back(sprite.alpha());
        }
        last = sprite.alpha();
        return seen;
    }
    float last = -1;
};

TEST_F(FadeSteps, TheLandBlinkDipsTwiceWithinPointFourSeconds) {
    int n = 0;
    const std::vector<float> seen = run(1, 0.4f, 0.1f, 2, engine::WrapMode::PingPong, n);
    // Steps of 0.225 each 0.025 s; the turn at 0.1 is set and left within one step.
    const std::vector<float> want{0.775f, 0.55f,  0.325f, 0.55f,  0.775f,
                                  0.55f,  0.325f, 0.55f,  0.775f, 1.0f};
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-5) << i;
    EXPECT_EQ(last, 1.0f);
    // Twelve waits of 0.025 s, each ending on a frame boundary of 1/60 s: 0.4 s.
    EXPECT_EQ(n, 24);
}

TEST_F(FadeSteps, LongFadesTakeTenthSteps) {
    int n = 0;
    const std::vector<float> seen = run(1, 1.2f, 0, 1, engine::WrapMode::Once, n);
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_NEAR(seen[0], 0.9f, 1e-5);  // the first step at once
    EXPECT_NEAR(seen[8], 0.1f, 1e-5);
    EXPECT_EQ(last, 0.0f);
    // Nine waits of 0.12 s, each ending on the frame boundary after it (8 frames).
    EXPECT_EQ(n, 9 * 8);
}

TEST_F(FadeSteps, OnceRepeatedStartsEachRunAgainAndSharesTheTime) {
    int n = 0;
    const std::vector<float> seen = run(1, 0.4f, 0, 2, engine::WrapMode::Once, n);
    const std::vector<float> want{0.75f, 0.5f, 0.25f, 0.75f, 0.5f, 0.25f, 0.0f};
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-5) << i;
    EXPECT_EQ(n, 18);  // six waits of 0.05 s (0.2 s a run)
}

TEST_F(FadeSteps, NothingToDoOrASpriteThatGoesEndsTheFade) {
    int n = -1;
    run(0.5f, 0.4f, 0.5f, 2, engine::WrapMode::PingPong, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(last, 0.5f);
    run(0.5f, 0.4f, 0, 0, engine::WrapMode::Once, n);
    EXPECT_EQ(n, 0);
    engine::GameObject& o = h.rt().scene().createObject("gone");
    o.addComponent<engine::SpriteRenderer>();
    const engine::StepHandle s =
        play.startSteps(play.fadeSteps(engine::ObjectRef(&o), 1.2f, 0, 1, engine::WrapMode::Once));
    h.frames(2);
    o.destroy();
    h.advance(0.3);
    EXPECT_FALSE(h.rt().steps().isRunning(s));
}

}  // namespace
