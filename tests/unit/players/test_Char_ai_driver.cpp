// The computer player's turn driver: the dice at the turn start, the squares' choices and
// the mini-game reward.

#include <gtest/gtest.h>

#include "../board/BoardFakes.h"
#include "SeatFixtures.h"
#include "game/board/BoardPlay.h"
#include "game/map/MapCodes.h"

using namespace game;
using seattest::SeatTest;

namespace {

// The board's side of the play controller, walking the seat under test.
struct WalkingPlay : boardtest::FakePlay {
    BoardSeat* getCurrChar() override { return walking; }
    BoardSeat* walking = nullptr;
};

struct Driver : SeatTest {
    Char& computer() {
        Char& s = seat(3);
        s.isAI = true;
        s.currPos = at(3, 6);
        return s;
    }
};

}  // namespace

TEST_F(Driver, AComputerWithNothingToDoThrowsAtOnce) {
    Char& s = computer();
    s.go_state = _DO_STAND;
    s.enableBuyStock = true;
    s.enableBuyLotto = true;
    s.enableUseCard = true;
    s.AI();
    EXPECT_EQ(host.diceStarts, 1);
    EXPECT_EQ(s.go_state, _DO_DICE);
    EXPECT_FALSE(s.enableBuyStock);
    EXPECT_FALSE(s.enableBuyLotto);
    EXPECT_FALSE(s.enableUseCard);  // the card announcement is closed
    EXPECT_TRUE(host.lines.empty());
    // Called again while throwing: only the dice prompt again, whatever the modal event.
    for (const int event : {_EVENT_NON_, _EVENT_BANK_, _EVENT_GAME_}) {
        host.event = event;
        s.AI();
    }
    EXPECT_EQ(host.diceStarts, 4);
    EXPECT_EQ(s.go_state, _DO_DICE);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(Driver, TheStepIsCalledByName) {
    Char& s = computer();
    s.go_state = _DO_DICE;
    ASSERT_NE(s.ops().find("AI"), nullptr);
    s.callLater("AI", 0.35);
    h.advance(0.3);
    EXPECT_EQ(host.diceStarts, 0);
    h.advance(0.1);
    EXPECT_EQ(host.diceStarts, 1);
}

TEST_F(Driver, EventsWithoutAChoiceDoNothing) {
    Char& s = computer();
    s.go_state = _DO_WALK;
    const int before = s.cardPoint;
    for (const int event : {int{_EVENT_NON_}, int{_EVENT_NPC_WORK_}, 99}) {
        host.event = event;
        s.AI();
    }
    EXPECT_EQ(host.diceStarts, 0);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(s.cardPoint, before);
    EXPECT_EQ(s.go_state, _DO_WALK);
}

TEST_F(Driver, TheSquaresWithAChoiceRunTheirDecisionAndGoOn) {
    // Each square's decision ends as its dialog would: a line on the message board, a timed
    // call of the play controller or the walk going on; none leaves the turn standing.
    Char& s = computer();
    WalkingPlay play;
    play.walking = &s;
    bg.play = &play;
    for (const int event : {_EVENT_UPGRADE_LAND_, _EVENT_BANK_, _EVENT_CARD_STORE_}) {
        gd.step = 0;
        s.go_state = _DO_WALK;
        host.event = event;
        host.lines.clear();
        play.calls.clear();
        bg.cancelPending();
        s.AI();
        EXPECT_TRUE(bg.isPending("endOfWalking") || bg.isPending("goOnMove") ||
                    !host.lines.empty() || !play.calls.empty())
            << event;
    }
    bg.cancelPending();
    bg.play = nullptr;
}

TEST_F(Driver, AtTheMiniGameTheComputerTakesItsReward) {
    Char& s = computer();
    s.go_state = _DO_WALK;
    host.event = _EVENT_GAME_;
    // The coin game: card points and the line of the win.
    bg.writeMap(LAYER_ICON, 3, 6, MAP_GAME);
    const int before = s.cardPoint;
    s.AI();
    EXPECT_GT(s.cardPoint, before);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].entry, _SYS_STR_GAME_EARN_);
    EXPECT_EQ(host.lines[0].speaker, 3);
    EXPECT_EQ(host.lines[0].values,
              (std::vector<std::string>{std::to_string(s.cardPoint - before)}));
    // The match game: cards, and the excess over the limit given up.
    host.lines.clear();
    bg.writeMap(LAYER_ICON, 3, 6, MAP_GAME + 3);
    s.allCards = {1, 2};
    s.cardMax = 2;
    s.AI();
    const int won = static_cast<int>(s.allCards.size()) - 2;
    EXPECT_GE(won, 1);
    ASSERT_EQ(host.discards.size(), 1u);
    EXPECT_EQ(host.discards[0], std::make_pair(3, won));
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].entry, _SYS_STR_GET_CARDS_);
    EXPECT_EQ(host.lines[0].values.size(), static_cast<std::size_t>(won));
    // The roulette: a figure acts at once, no line.
    host.lines.clear();
    bg.writeMap(LAYER_ICON, 3, 6, MAP_GAME + 4);
    s.AI();
    ASSERT_EQ(host.worked.size(), 1u);
    EXPECT_GE(host.worked[0], 801);
    EXPECT_TRUE(host.lines.empty());
    // A cell without a mini-game gives nothing.
    bg.writeMap(LAYER_ICON, 3, 6, 0);
    const int points = s.cardPoint;
    s.AI();
    EXPECT_EQ(s.cardPoint, points);
    EXPECT_TRUE(host.lines.empty());
}
