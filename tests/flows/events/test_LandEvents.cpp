// The land and blast events on Mini Town, on the virtual clock: what each changes in seats,
// lands and figures, the records it queues, its one end call and when it comes.
//
// The lands used: the small lands (7,2) to (10,2) above the top road (row 3), the tall
// land marked at (4,2) (footprint (4..5, 1..2)).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventFixture.h"
#include "game/board/BuildData.h"
#include "game/events/BombVoodoo.h"
#include "game/events/BuildMan.h"
#include "game/events/DestroyCar.h"
#include "game/events/DestroyChar.h"
#include "game/events/EventFrame.h"
#include "game/events/Fire.h"
#include "game/events/Monster.h"
#include "game/events/Nuclear.h"

namespace {

using eventtest::EventTest;
using game::EventFrame;

// Plays single events against real lands and seats and checks the outcome by time. A test places
// its seats, prepares lands with owned(), starts the event through its static create and stops the
// clock partway to see that nothing has changed too early. It then waits for the recorded end call
// and compares its time with the sum of the event's steps, within three frames (0.05 s). Floors,
// owners, queued records, sounds and log lines are read after that. Some effects, such as sprite
// removal and fires, settle later, so those tests advance the clock again before looking.
constexpr double kFrame = 1.0 / 60;

class LandEvents : public EventTest {
protected:
    // A gtest ASSERT needs a void function, so a missing land is only reported here and the
    // dereference still follows. Ask for marked cells of lands that exist on the map.
    game::BuildData& land(int x, int y) {
        game::BuildData* l = bg.getBuildData(x, y);
        EXPECT_NE(l, nullptr) << x << "," << y;
        return *l;
    }
    // The land owned by `owner` at `floor`, drawn.
    game::BuildData& owned(int x, int y, int owner, int floor) {
        // Losing the land first lets a loop prepare the same cell again, whatever the previous
        // case left there. The call with an owner takes the bare land and adds no floor; the calls
        // without one add a floor each, so floor 2 means three calls and floor 0 means owned bare
        // land.
        game::BuildData& l = land(x, y);
        l.landLost();
        l.upgradeLand(owner);
        for (int i = 0; i < floor; ++i) l.upgradeLand();
        l.updateLandBuildImage(true);
        EXPECT_EQ(l.buFloor, floor);
        return l;
    }
    // Stands for a record already waiting when an event starts. Tests put it in the queue to show
    // that the event drops it, and the log line must quote this exact text.
    const std::string earlier = R"({"event":"landfee","event_id":"2","toCharId":"1"})";
};

// ---- the builders ----

TEST_F(LandEvents, TheBuildersRaiseTheCurrentSeatsLandToTheTopFloorWithItsFanfare) {
    // The first seat made holds the turn unless whosTurn is changed, so this land belongs to the
    // current seat. That ownership is what brings the second sound and the "board" end call below.
    game::Char& me = seat(4, cell(7, 3));
    game::BuildData& l = owned(7, 2, me._id, 4);
    const double t0 = now();
    game::BuildMan::create(l);
    // At 0.6 s the 0.5 s wait is over and the 0.7 s walk has begun, so the sprite shows while the
    // floor is still the old one.
    h.advance(0.6);  // the builders are walking in
    const engine::GameObject* man = sprite("buildman");
    ASSERT_NE(man, nullptr);
    EXPECT_TRUE(man->activeSelf());
    EXPECT_EQ(l.buFloor, 4);
    ASSERT_TRUE(untilEnd(10));
    EXPECT_EQ(l.buFloor, 5);
    // 0.5 s, 0.7 s of walking, five smoke clips of 0.4 s, 0.5 s.
    EXPECT_NEAR(play.ends.back().at - t0, 0.5 + 0.7 + 2.0 + 0.5, 3 * kFrame);
    // The last number is the seat the line belongs to, here me._id.
    EXPECT_EQ(play.calls(), std::vector<std::string>{"board 42 400 4"});
    EXPECT_EQ(play.sounds, (std::vector<std::string>{"Effect 00082", "Effect 00075"}));
    // The event and its sprites go at the end of a frame, not inside the end call, so one more
    // frame must run before they can be found missing.
    h.frames(1);
    EXPECT_EQ(game::BuildMan::delegates(), nullptr);
    EXPECT_EQ(sprite("buildman"), nullptr);
    EXPECT_EQ(sprite("buildsmoke"), nullptr);
}

TEST_F(LandEvents, TheBuildersOnAnotherSeatsLandNeverPlayTheFanfare) {
    seat(4, cell(7, 3));
    game::Char& other = seat(9, cell(20, 8));
    struct Case {
        const char* what;
        int owner;
        int floor, want;
    };
    // The first case rises from 4 to 5 and the second is already at 5 and must stay there. Both
    // end by starting the round and play one sound, because the land is not the current seat's.
    for (const Case c : {Case{"another seat's land at 4", other._id, 4, 5},
                         Case{"another seat's land at the top", other._id, 5, 5}}) {
        game::BuildData& l = owned(8, 2, c.owner, c.floor);
        // Calls and sounds pile up in the fixture, so they are emptied before each case; otherwise
        // the second would also list those of the first.
        play.ends.clear();
        play.sounds.clear();
        h.log().clear();
        game::BuildMan::create(l);
        ASSERT_TRUE(untilEnd(10)) << c.what;
        EXPECT_EQ(l.buFloor, c.want) << c.what;
        EXPECT_EQ(play.calls(), std::vector<std::string>{"startThisRound"}) << c.what;
        EXPECT_EQ(play.sounds, std::vector<std::string>{"Effect 00082"}) << c.what;
        h.frames(1);
    }
    // The log was emptied at the start of each pass, so this counts the last case alone: the
    // refused sixth floor.
    EXPECT_EQ(h.log().count("floor explode!! over 5 floors"), 1u);
}

TEST_F(LandEvents, ADevelopmentCentreRaisedByTheBuildersOpensTheResearchCentre) {
    game::Char& me = seat(4, cell(4, 3));
    game::Char& other = seat(9, cell(20, 8));
    game::BuildData& centre = land(4, 2);
    centre.upgradeLand(other._id);
    centre.changeBuildType(game::BUILD_DEVELOP);
    centre.upgradeLand();
    // Read from the land instead of written as a number, so the test does not depend on what the
    // change of type does to the floors.
    const int before = centre.buFloor;
    bg.selectPoint = centre.buPos;
    me.isAI = false;
    game::BuildMan::create(centre);
    // This path makes no end call, so waiting for one would run out. The wait watches the opened
    // event instead, for at most 10 s, and the check below reports a timeout.
    h.runUntil([&] { return play.happendEvent_ == game::_EVENT_DEVELOP_; }, 10);
    EXPECT_EQ(play.happendEvent_, game::_EVENT_DEVELOP_) << "whoever owns it";
    EXPECT_EQ(centre.buFloor, before + 1);
    EXPECT_TRUE(play.ends.empty());
}

// ---- the demolition car ----

TEST_F(LandEvents, TheDemolitionCarTakesALevelAndTheLineIsTheFormerOwners) {
    seat(4, cell(7, 3));
    game::Char& owner = seat(9, cell(20, 8));
    struct Case {
        const char* what;
        int floor, wantFloor;
        bool wantOwned;
    };
    // A land with two floors drops to one and stays owned. A land without floors has nothing left
    // to lose but its owner, and buOwner turns negative.
    for (const Case c : {Case{"a floor", 2, 1, true}, Case{"bare land: the land", 0, 0, false}}) {
        game::BuildData& l = owned(9, 2, owner._id, c.floor);
        play.ends.clear();
        const double t0 = now();
        game::DestroyCar::create(l);
        // One second falls inside the three clips, which take 1.5 s, so the car is visible and the
        // level must still be there.
        h.advance(1.0);
        ASSERT_NE(sprite("destroycar"), nullptr) << c.what;
        EXPECT_EQ(l.buFloor, c.floor) << c.what;
        ASSERT_TRUE(untilEnd(10)) << c.what;
        EXPECT_EQ(l.buFloor, c.wantFloor) << c.what;
        EXPECT_EQ(l.buOwner >= 0, c.wantOwned) << c.what;
        // Three car clips of 0.5 s, 0.1 s, 0.5 s; the owner as he was before the drop.
        EXPECT_NEAR(play.ends.back().at - t0, 1.5 + 0.1 + 0.5, 3 * kFrame) << c.what;
        EXPECT_EQ(play.calls(), std::vector<std::string>{"board 41 908 9"}) << c.what;
        h.frames(1);
        EXPECT_EQ(sprite("destroycar"), nullptr) << c.what;
    }
}

// ---- the smashing seat ----

TEST_F(LandEvents, TheSeatInTheDemolitionVehicleSmashesAFloorOfTheLandAtItsCell) {
    // create() is given no land here: the event finds it from the current seat's cell, so (8,3)
    // has to lie beside the land at (8,2).
    game::Char& me = seat(4, cell(8, 3), game::DIR_RIGHT);
    engine::GameObject* piece = me.piece();
    ASSERT_NE(piece, nullptr);
    // Two floors become one, while bare land stays at zero and keeps owner 9. This differs from
    // the demolition car, which takes bare land away from its owner.
    for (const int floor : {2, 0}) {
        game::BuildData& l = owned(8, 2, 9, floor);
        play.ends.clear();
        const double t0 = now();
        game::DestroyChar::create();
        h.advance(0.5);
        EXPECT_FALSE(piece->activeSelf()) << "the vehicle stands in for the piece";
        ASSERT_NE(sprite("Char"), nullptr);
        EXPECT_NE(sprite("destroysmoke"), nullptr);
        ASSERT_TRUE(untilEnd(10));
        EXPECT_TRUE(piece->activeSelf());
        EXPECT_EQ(l.buFloor, floor > 0 ? floor - 1 : 0) << floor;
        EXPECT_EQ(l.buOwner, 9) << floor;
        // Three lengths of the 0.5 s smashing clip; then the seat goes on 0.1 s later.
        EXPECT_NEAR(play.ends.back().at - t0, 1.5, 3 * kFrame);
        // The "later" prefix marks a call that was scheduled rather than made at once, so the time
        // checked above is that of the scheduling.
        EXPECT_EQ(play.calls(), std::vector<std::string>{"later conti_go_state_check"});
        h.frames(1);
        EXPECT_EQ(sprite("Char"), nullptr);
    }
}

// ---- the monster ----

TEST_F(LandEvents, TheMonsterPullsTheBuildingDownAndLeavesOnlyItsOwnRecord) {
    seat(4, cell(7, 3));
    game::Char& owner = seat(9, cell(20, 8));
    game::BuildData& l = owned(10, 2, owner._id, 3);
    // The waiting record must be gone at the end, leaving the owner's own record as the one entry.
    // It has to be in the queue before the end call, since goOnBufferEvent carries on with that
    // queue.
    play.tempBufferArr_ = {earlier};
    const double t0 = now();
    game::Monster::create(l);
    // Still within the 1.6 s stomp, so all three floors must be standing.
    h.advance(1.0);
    ASSERT_NE(sprite("monster"), nullptr);
    EXPECT_EQ(l.buFloor, 3);
    ASSERT_TRUE(untilEnd(10));
    EXPECT_EQ(l.buFloor, 0);
    EXPECT_EQ(l.buOwner, owner._id);
    // One stomp of 1.6 s, 0.1 s, 0.5 s.
    EXPECT_NEAR(play.ends.back().at - t0, 1.6 + 0.1 + 0.5, 3 * kFrame);
    EXPECT_EQ(play.calls(), std::vector<std::string>{"goOnBufferEvent"});
    EXPECT_EQ(play.tempBufferArr_, std::vector<std::string>{EventFrame::usecardRecord(9, 7)});
    EXPECT_EQ(h.log().count("Monster drops the pending events: " + earlier), 1u);
    EXPECT_EQ(play.sounds, std::vector<std::string>{"monster"});
}

// ---- fires ----

TEST_F(LandEvents, SeveralFiresBurnAtOnceAndEachDestroysItsBuilding) {
    seat(4, cell(7, 3));
    game::BuildData& a = owned(7, 2, 4, 2);
    game::BuildData& b = owned(4, 2, 4, 1);
    // Unlike the other events here, a second start is not refused: each call returns its own
    // component, which the different pointers prove.
    game::Fire* fa = game::Fire::create(a);
    game::Fire* fb = game::Fire::create(b);
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    EXPECT_NE(fa, fb);
    h.advance(0.5);
    // The fires share one name, so they are counted among the container's children. A child
    // reference may outlive its object, hence the null test before the name is read.
    std::size_t burning = 0;
    for (const engine::ObjectRef& c : bg.scrollView().children)
        if (c.get() != nullptr && c->name() == "fire") ++burning;
    EXPECT_EQ(burning, 2u) << "in the board's container";
    EXPECT_EQ(a.buFloor, 2);
    // At 0.95 s in total both buildings must be down. The missile test relies on this, as its
    // queue goes on 1 s after the end call.
    h.advance(0.45);
    EXPECT_EQ(a.buFloor, 0);
    EXPECT_EQ(b.buFloor, 0);
    // Without floors the building id falls back to the plain type, while the owner stays.
    EXPECT_EQ(b.buBuildingId, b.buType);
    EXPECT_EQ(a.buOwner, 4);
    h.frames(1);
    EXPECT_EQ(sprite("fire"), nullptr);
    EXPECT_EQ(obj.getComponent<game::Fire>(), nullptr);
    EXPECT_TRUE(play.ends.empty()) << "nothing is called after a fire";
}

// ---- the missile ----

TEST_F(LandEvents, TheMissileBurnsTheSquareHurtsWhoIsInItAndCarriesTheCurrentSeatLast) {
    game::Char& me = seat(4, cell(7, 3));       // in the square, current
    game::Char& near = seat(9, cell(10, 3));    // in the square
    game::Char& jailed = seat(14, cell(9, 3));  // in the square, in jail: safe
    game::Char& far = seat(19, cell(20, 8));    // outside
    jailed.setStateCount(game::pJAIL, 2);
    // The square reaches two columns to either side of the land, so a hit at x 8 covers 6 to 10.
    // The land and the seat at x 10 test its last column.
    game::BuildData& hit = owned(8, 2, 9, 2);
    game::BuildData& beside = owned(10, 2, 4, 1);
    game::BuildData& outside = owned(12, 2, 4, 1);  // x 12: outside x 6..10
    play.tempBufferArr_ = {earlier};
    const double t0 = now();
    game::Nuclear::create(hit);
    h.advance(0.6);
    const engine::GameObject* missile = sprite("nuclear");
    ASSERT_NE(missile, nullptr);
    EXPECT_TRUE(missile->activeSelf());
    ASSERT_TRUE(untilEnd(10));
    // 0.5 s, the fall 0.5 s, 0.2 s, 0.2 s; the queue goes on 1 s later.
    EXPECT_NEAR(play.ends.back().at - t0, 1.4, 3 * kFrame);
    EXPECT_EQ(play.calls(), std::vector<std::string>{"later goOnBufferEvent"});
    // Seat 4 was made first, yet its record comes second: the current seat is put behind the other
    // victims. The jailed seat has no record although its cell is in the square.
    EXPECT_EQ(play.tempBufferArr_, (std::vector<std::string>{EventFrame::usecardRecord(9, 30),
                                                             EventFrame::usecardRecord(4, 30)}));
    EXPECT_EQ(me.char_state, game::HURT);
    EXPECT_EQ(near.char_state, game::HURT);
    EXPECT_EQ(jailed.char_state, game::NORMAL);
    EXPECT_EQ(far.char_state, game::NORMAL);
    EXPECT_EQ(h.log().count("Nuclear drops the pending events: " + earlier), 1u);
    EXPECT_EQ(play.sounds, std::vector<std::string>{"Effect 00067"});
    h.advance(0.95);  // the fires are out before the queue runs
    EXPECT_EQ(hit.buFloor, 0);
    EXPECT_EQ(beside.buFloor, 0);
    EXPECT_EQ(outside.buFloor, 1);
    EXPECT_EQ(sprite("nuclear"), nullptr);
    EXPECT_EQ(sprite("smoke"), nullptr);
}

TEST_F(LandEvents, AMissileOnATallLandBurnsTheWiderSquareAndOnNobodyLeavesAnEmptyQueue) {
    seat(4, cell(20, 8));
    // The reach is counted from the whole footprint: columns 4 and 5, two more on either side,
    // give 2 to 7. The only seat stands at x 20, so no record replaces the dropped one.
    game::BuildData& tall = owned(4, 2, 4, 1);
    game::BuildData& edge = owned(7, 2, 4, 1);    // x 7: the square's last column (2..7)
    game::BuildData& beyond = owned(8, 2, 4, 1);  // x 8: outside
    play.tempBufferArr_ = {earlier};
    game::Nuclear::create(tall);
    ASSERT_TRUE(untilEnd(10));
    EXPECT_TRUE(play.tempBufferArr_.empty());
    h.advance(1.0);
    EXPECT_EQ(tall.buFloor, 0);
    EXPECT_EQ(edge.buFloor, 0);
    EXPECT_EQ(beyond.buFloor, 1);
}

// ---- the curse ----

TEST_F(LandEvents, TheCurseHurtsTheOtherSeatsOnTheStreetInTurnOrderAfterTheUser) {
    game::Char& a = seat(4, cell(3, 3));
    game::Char& user = seat(9, cell(7, 3));
    game::Char& jailed = seat(14, cell(2, 11));
    game::Char& c = seat(19, cell(20, 8));
    game::Char& hurt = seat(24, cell(12, 3));
    // The turn index points at the user, the second seat made. Looking onward from there gives 14
    // (jailed, skipped), 19 (hit), 24 (already hurt, skipped) and, after wrapping round, 4 (hit),
    // which is the record order expected below.
    gd.whosTurn = 1;
    jailed.setStateCount(game::pJAIL, 2);
    hurt.char_state = game::HURT;
    play.tempBufferArr_ = {earlier};
    const double t0 = now();
    game::BombVoodoo::create(user._id);
    // The old record goes at the start, before the first victim, so everything in the queue
    // afterwards comes from the curse itself.
    EXPECT_TRUE(play.tempBufferArr_.empty()) << "the queue starts again empty";
    ASSERT_TRUE(untilEnd(10));
    // Two victims, a second each, then 0.5 s after the last look finds none.
    EXPECT_NEAR(play.ends.back().at - t0, 2.5, 3 * kFrame);
    EXPECT_EQ(play.calls(), std::vector<std::string>{"goOnBufferEvent"});
    EXPECT_EQ(play.tempBufferArr_, (std::vector<std::string>{EventFrame::usecardRecord(19, 37),
                                                             EventFrame::usecardRecord(4, 37)}));
    EXPECT_EQ(c.char_state, game::HURT);
    EXPECT_EQ(a.char_state, game::HURT);
    EXPECT_EQ(user.char_state, game::NORMAL);
    EXPECT_EQ(jailed.char_state, game::NORMAL) << "off the street: out of reach";
    EXPECT_EQ(play.sounds, (std::vector<std::string>{"Effect 00067", "Effect 00067"}));
    h.frames(1);
    // The view is switched off but kept, so delegates() still returns it after the end.
    EXPECT_FALSE(game::BombVoodoo::delegates()->enabled());
}

TEST_F(LandEvents, ACurseWithNoVictimEndsAfterHalfASecondWithAnEmptyQueue) {
    game::Char& user = seat(4, cell(3, 3));
    game::Char& away = seat(9, cell(20, 8));
    // A seat in the hotel is off the street like a jailed one, and the user never counts as his
    // own victim. The first look therefore finds nobody and just the closing 0.5 s remains.
    away.setStateCount(game::pINHOTEL, 2);
    play.tempBufferArr_ = {earlier};
    const double t0 = now();
    game::BombVoodoo::create(user._id);
    ASSERT_TRUE(untilEnd(5));
    EXPECT_NEAR(play.ends.back().at - t0, 0.5, 3 * kFrame);
    EXPECT_TRUE(play.tempBufferArr_.empty());
    EXPECT_EQ(away.char_state, game::NORMAL);
}

}  // namespace
