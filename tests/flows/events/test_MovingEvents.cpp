// The moving and sweeping events on Mini Town: the whirlwind with one, two and six seats
// on the street, the sweeper's ten cells with figures on them, the purifier, the flying
// card with and without its sword, the swap and SuperMan. Each scenario checks what
// changes, the one end call and when it comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "EventFixture.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/events/Cleaner.h"
#include "game/events/Corvel.h"
#include "game/events/FlySword.h"
#include "game/events/PureGod.h"
#include "game/events/SuperMan.h"
#include "game/events/Wind.h"

namespace {

using eventtest::EventTest;
using game::CGPoint;

// Checks events that move seats, sweep figures off the road or turn them into others, comparing
// cells, facings, alpha and figure ids before and after. A test places its pieces on road cells,
// names target and destination through create(), bufferEvent or selectPoint, and looks at the
// board halfway and at the end. How it waits depends on how the event hands control back: by an
// end call, by a goOnMove log line, or by switching itself off while the current seat walks on.
// Waiting for the wrong one would time out or miss the moment being measured.
constexpr double kSlack = 0.1;  // each step of a chain waits up to a frame more

bool same(CGPoint a, CGPoint b) {
    return game::CGPoint::CGPointEqualToPoint(a, b);
}
// Gives cells an order so that they can go into a set. Cell coordinates are whole numbers, so the
// cast loses nothing.
std::pair<int, int> key(CGPoint c) {
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
}
// Returns -1 when there is no piece or renderer. That lies outside the range of an alpha, so a
// missing piece cannot pass for a faded one.
float alphaOf(const game::Char& s) {
    const engine::GameObject* p = s.piece();
    const engine::SpriteRenderer* r = p ? p->getComponent<engine::SpriteRenderer>() : nullptr;
    return r ? r->alpha() : -1;
}

class Moving : public EventTest {
protected:
    // The list is taken once per test, and tests choose cells by index. at() throws when the road
    // has too few, instead of reading past the end.
    Moving() : cells(plainRoadCells()) {}
    std::vector<CGPoint> cells;
};

// ---- the whirlwind ----

TEST_F(Moving, TheWhirlwindWithOneSeatOnTheStreetMovesNobodyAndTheWalkGoesOn) {
    game::Char& a = seat(4, cells.at(0), game::DIR_LEFT);
    game::Char& jailed = seat(9, cells.at(3));
    jailed.setStateCount(game::pJAIL, 2);  // not on the street
    game::Char& dead = seat(11, cells.at(6));
    dead.char_state = game::DIED;
    game::Wind::create();
    game::Wind* wind = game::Wind::delegates();
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->spriteChar.size(), 1u);  // one face: the seat on the street
    ASSERT_NE(sprite("wind"), nullptr);
    EXPECT_EQ(sprite("wind")->parent(), &bg.camera()->gameObject());
    // The whirlwind hands back to the interrupted walk and makes no end call, so the log line
    // marks its end. Ten clips of 0.4 s and a closing 0.35 s give 4.35 s.
    ASSERT_TRUE(untilLog("goOnMove"));
    EXPECT_NEAR(now(), 10 * 0.4 + 0.35, kSlack);
    EXPECT_TRUE(same(a.currPos, cells.at(0)));
    EXPECT_EQ(a.direction, game::DIR_LEFT);
    EXPECT_TRUE(same(jailed.currPos, cells.at(3)));
    EXPECT_EQ(h.log().count("Wind: fewer than two seats on the street, nobody moves"), 1u);
    EXPECT_EQ(game::Wind::delegates(), nullptr);
    EXPECT_EQ(sprite("wind"), nullptr);
}

TEST_F(Moving, TwoSeatsOnTheStreetAlwaysExchangeCellsAndFacings) {
    game::Char& a = seat(4, cells.at(0), game::DIR_LEFT);
    game::Char& b = seat(9, cells.at(5), game::DIR_RIGHT);
    game::Wind::create();
    // A clip lasts 0.4 s and changes layout at 0.2 s. At 0.25 s the faces are in the second
    // layout; 0.2 s later, at 0.45 s, the next clip has put them back in the first.
    h.advance(0.25);  // half a clip: the faces jumped to the second layout
    game::Wind* wind = game::Wind::delegates();
    ASSERT_NE(wind, nullptr);
    ASSERT_EQ(wind->spriteChar.size(), 2u);
    ASSERT_TRUE(wind->spriteChar[1]);
    EXPECT_FLOAT_EQ(wind->spriteChar[1]->localPosition.x, wind->play_wind2_pos[1].x);
    EXPECT_FLOAT_EQ(wind->spriteChar[1]->localScale.x, 0.7f);
    h.advance(0.2);
    EXPECT_FLOAT_EQ(wind->spriteChar[1]->localPosition.x, wind->play_wind1_pos[1].x);
    ASSERT_TRUE(untilLog("goOnMove"));
    // Two seats have one arrangement in which neither keeps his cell, so the exchange is certain
    // whatever is drawn.
    EXPECT_TRUE(same(a.currPos, cells.at(5)));
    EXPECT_TRUE(same(b.currPos, cells.at(0)));
    EXPECT_EQ(a.direction, game::DIR_RIGHT);
    EXPECT_EQ(b.direction, game::DIR_LEFT);
}

TEST_F(Moving, SixSeatsEachTakeAnothersCellAndNobodyKeepsHisOwn) {
    const int ids[] = {0, 4, 9, 11, 17, 20};
    std::vector<game::Char*> seats;
    std::set<std::pair<int, int>> before;
    // Seats take every third cell, 0 to 15, with facings 0, 1, 2, 3, 0, 1. Facings repeat, so a
    // seat's new one is judged by the cell he took.
    for (int i = 0; i < 6; ++i) {
        seats.push_back(&seat(ids[i], cells.at(static_cast<std::size_t>(i) * 3), i % 4));
        before.insert(key(cells.at(static_cast<std::size_t>(i) * 3)));
    }
    game::Wind::create();
    EXPECT_EQ(game::Wind::delegates()->spriteChar.size(), 6u);
    ASSERT_TRUE(untilLog("goOnMove"));
    std::set<std::pair<int, int>> after;
    for (int i = 0; i < 6; ++i) {
        const game::Char& s = *seats[static_cast<std::size_t>(i)];
        EXPECT_FALSE(same(s.currPos, cells.at(static_cast<std::size_t>(i) * 3))) << s._id;
        after.insert(key(s.currPos));
        // His new facing is that of the seat whose cell he took.
        for (int j = 0; j < 6; ++j) {
            if (same(s.currPos, cells.at(static_cast<std::size_t>(j) * 3))) {
                EXPECT_EQ(s.direction, j % 4) << s._id;
            }
        }
    }
    // Two seats on one cell would make this set smaller, so equality also proves that nobody
    // shares a cell.
    EXPECT_EQ(after, before);  // the same cells, shuffled
    // The order is drawn at random, so each size is tried 20 times. For three the valid results
    // are {1,2,0} and {2,0,1}; no entry may equal its index.
    for (const int m : {2, 3, 6}) {
        for (int draw = 0; draw < 20; ++draw) {
            const auto p = game::Wind::derangement(m);
            ASSERT_EQ(static_cast<int>(p.size()), m);
            for (int i = 0; i < m; ++i) EXPECT_NE(p[static_cast<std::size_t>(i)], i);
        }
    }
    // A single seat has nowhere else to go, so the answer is an empty list; callers must not index
    // it by seat.
    EXPECT_TRUE(game::Wind::derangement(1).empty());
    EXPECT_TRUE(game::Wind::derangement(0).empty());
}

// ---- the sweeper ----

TEST_F(Moving, TheSweeperClearsTheTenCellsAheadOneAWalkSpeedApart) {
    game::Char& s = seat(4, roadCells().at(2), game::DIR_RIGHT);
    // The route comes from the seat's own step search, starting with the cell after his, so the
    // test follows the road in his direction.
    const auto ahead = s.checkForNextStep(game::Cleaner::kCells, true);
    ASSERT_EQ(ahead.size(), 10u);
    const auto at = [&](std::size_t i) { return cell(ahead[i].x, ahead[i].y); };
    game::NPC& own = figure(803, s.currPos);  // on his own cell: not swept
    game::NPC& first = figure(803, at(0));
    game::NPC& fifth = figure(811, at(4));
    game::NPC& tenth = figure(803, at(9));
    // Swept figures are destroyed during the test, which leaves the plain references dangling.
    // These turn false instead, so they are what is checked afterwards.
    const engine::Ref<game::NPC> ownRef(own), firstRef(first), fifthRef(fifth), tenthRef(tenth);

    game::Cleaner::create();
    game::Cleaner* c = game::Cleaner::delegates();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(play.sweeper(), nullptr);  // the board's camera follows it
    EXPECT_EQ(play.sweeper(), sprite("cleaner"));
    EXPECT_EQ(play.sounds, std::vector<std::string>{"cleaner"});
    EXPECT_TRUE(same(c->nowPos, at(0)));  // the first cell at once
    // The first cell was swept inside create(), which leaves nine of the ten.
    EXPECT_EQ(c->cleanStep, 9);
    const double speed = static_cast<double>(gd.walkSpeed);
    // Four intervals after the first cell the sweeper is on index 4; the extra 0.02 s carries the
    // clock safely past that step.
    h.advance(speed * 4 + 0.02);
    EXPECT_TRUE(same(c->nowPos, at(4)));
    EXPECT_FALSE(firstRef);  // sent away and released
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"startThisRound"});
    EXPECT_NEAR(play.ends.back().at, speed * 10, kSlack);  // one interval after the tenth
    // A swept figure takes a moment to leave, so the later ones are checked after this extra time.
    h.advance(0.6);
    EXPECT_TRUE(ownRef);
    EXPECT_FALSE(fifthRef);
    EXPECT_FALSE(tenthRef);
    EXPECT_EQ(play.sweeper(), nullptr);
    EXPECT_EQ(sprite("cleaner"), nullptr);
    EXPECT_TRUE(same(bg.currentPos, s.currPos));  // the view back on the seat
}

// ---- the purifier ----

TEST_F(Moving, ThePurifierTurnsEachBadGodGoodOneASecond) {
    seat(4, cells.at(0));
    // The bad figures change id in place, 814 to 810 and 819 to 818, so the same references stay
    // valid. Those already 810 or 818 cost no time: two changes of 1 s and the closing 0.5 s make
    // 2.5 s.
    game::NPC& poor = figure(814, cells.at(2));
    game::NPC& angel = figure(818, cells.at(4));  // good: passed over
    game::NPC& devil = figure(819, cells.at(6));
    game::NPC& rich = figure(810, cells.at(8));
    game::PureGod::create();
    ASSERT_NE(game::PureGod::delegates(), nullptr);
    ASSERT_NE(sprite("puregod"), nullptr);
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"startThisRound"});
    EXPECT_NEAR(play.ends.back().at, 2 * 1.0 + 0.5, kSlack);
    EXPECT_EQ(poor.npcId, 810);
    EXPECT_EQ(devil.npcId, 818);
    EXPECT_EQ(angel.npcId, 818);
    EXPECT_EQ(rich.npcId, 810);
    // The board's own layer stores the figure's id as well and must change with it, or board and
    // figure would disagree.
    EXPECT_EQ(bg.map(2, static_cast<int>(cells.at(6).x), static_cast<int>(cells.at(6).y)), 818);
    EXPECT_EQ(play.sounds, (std::vector<std::string>{"Effect 00019", "Effect 00019"}));
    EXPECT_EQ(sprite("puregod"), nullptr);
    EXPECT_FALSE(game::PureGod::delegates()->enabled());

    // The view was kept, so this start runs it again. The clock moves only when the test advances
    // it, so reading the time after create() still gives the start.
    game::PureGod::create();  // none left: it ends after 0.5 s
    const double start = now();
    ASSERT_TRUE(untilEnd());
    EXPECT_NEAR(play.ends.back().at - start, 0.5, kSlack);
}

// ---- the flying card, the swap, SuperMan ----

TEST_F(Moving, TheFlyingCardCarriesAnotherSeatAndTheRoundStartsAgain) {
    seat(4, cells.at(0));
    game::Char& other = seat(9, cells.at(3));
    bg.selectPoint = cells.at(8);
    // The card carries seat 9 while seat 4 has the turn. Nobody's walk was interrupted, so the
    // event ends by starting the round, after 1.92 s.
    game::FlySword::create(9, game::_CARD_SUPERMAN_);
    game::FlySword* fly = game::FlySword::delegates();
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->enabled());
    h.advance(1.0 + 0.05);  // faded out and moved
    EXPECT_TRUE(same(other.currPos, cells.at(8)));
    EXPECT_FLOAT_EQ(alphaOf(other), 0);
    EXPECT_FLOAT_EQ(fly->char_color.color.a, 0);  // no sword for this card
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"startThisRound"});
    EXPECT_NEAR(play.ends.back().at, 0.5 + 0.5 + 0.42 + 0.5, kSlack);
    EXPECT_FLOAT_EQ(alphaOf(other), 1);
    EXPECT_FALSE(fly->enabled());
}

TEST_F(Moving, TheSwordShowsForCharacter14sCardAndTheWalkGoesOnOnHisNewCell) {
    game::Char& user = seat(14, cells.at(0));
    bg.selectPoint = cells.at(8);
    // Steps left over from the move; the flight must set them to zero, so that the walk on the new
    // cell ends at once.
    gd.step = 3;
    game::FlySword::create(14, game::FlySword::kSwordCard);
    game::FlySword* fly = game::FlySword::delegates();
    ASSERT_NE(fly, nullptr);
    h.advance(1.2);
    EXPECT_FLOAT_EQ(fly->char_color.color.a, 1);
    EXPECT_TRUE(fly->animating);
    const int frame = fly->ani;
    h.advance(0.2);
    EXPECT_NE(fly->ani, frame);  // the sword's two frames alternate
    // The view switches itself off before any end call is made, so the wait watches the view. The
    // end call comes later, from the walk it scheduled.
    ASSERT_TRUE(h.runUntil([&] { return !fly->enabled(); }, 10));
    EXPECT_NEAR(now(), 0.5 + 0.5 + 1.75 + 0.3 + 0.5, kSlack);  // 1.63 s longer
    EXPECT_TRUE(play.ends.empty());                            // the current seat walks on instead
    EXPECT_TRUE(bg.isPending(&game::BackGroundView::startWalking));
    EXPECT_EQ(gd.step, 0);
    EXPECT_TRUE(same(user.currPos, cells.at(8)));
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"board later readyToNextTurn"});
}

TEST_F(Moving, TheSwapExchangesTheCellsStopsTheTargetAndTheUserWalksOn) {
    game::Char& user = seat(4, cells.at(0));
    game::Char& target = seat(9, cells.at(6));
    // The target is passed by id through the user's bufferEvent, as create() takes no arguments.
    user.bufferEvent = 9;
    game::Corvel::create();
    ASSERT_NE(game::Corvel::delegates(), nullptr);
    // Both fades of 0.525 s are over at 1.05 s. The cells change while neither piece can be seen,
    // before the pieces fade in again.
    h.advance(0.525 * 2 + 0.05);
    EXPECT_FLOAT_EQ(alphaOf(user), 0);
    EXPECT_FLOAT_EQ(alphaOf(target), 0);
    EXPECT_TRUE(same(user.currPos, cells.at(6)));
    EXPECT_TRUE(same(target.currPos, cells.at(0)));
    ASSERT_TRUE(h.runUntil([&] { return !game::Corvel::delegates()->enabled(); }, 10));
    EXPECT_NEAR(now(), 0.525 * 2 + 0.35 + 0.7 * 2, kSlack);
    EXPECT_EQ(target.stateCount[game::pSTOP], 2);  // stopped as a victim
    EXPECT_EQ(user.stateCount[game::pSTOP], 0);
    EXPECT_FLOAT_EQ(alphaOf(user), 1);
    EXPECT_FLOAT_EQ(alphaOf(target), 1);
    EXPECT_TRUE(play.ends.empty());
    ASSERT_TRUE(untilEnd());  // the walk on his new cell ends his move: the turn goes on
    EXPECT_EQ(play.calls(), std::vector<std::string>{"board later readyToNextTurn"});
}

TEST_F(Moving, SuperManCarriesTheTargetAndTheRoundStartsAgain) {
    game::Char& user = seat(4, cells.at(0));
    game::Char& target = seat(9, cells.at(6));
    // bufferEvent names the passenger and selectPoint the destination; both must be set before
    // create(). The carrier himself ends on the cell he started from, after 2.1 s.
    user.bufferEvent = 9;
    bg.selectPoint = cells.at(9);
    game::SuperMan::create();
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"startThisRound"});
    EXPECT_NEAR(play.ends.back().at, 0.35 + 0.7 + 0.7 + 0.35, kSlack);
    EXPECT_TRUE(same(target.currPos, cells.at(9)));
    EXPECT_TRUE(same(user.currPos, cells.at(0)));
    EXPECT_FALSE(game::SuperMan::delegates()->enabled());
}

}  // namespace
