// The developer panel's buttons, acting on the seat whose turn it is: cash and deposit
// (never below 0), the switch between the player and the computer, a day added, a card
// given up to the hand limit. The panel opens only with the platform's developer switch.

#include <gtest/gtest.h>

#include <string>

#include "MenuScreensFixture.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/DebugView.h"
#include "game/players/Char.h"

namespace {

using game::DebugView;

// Sets up two seats, characters 7 and 4, with the turn on the second. A button that acted on the
// first seat would therefore show up as a change to `other`.
class DebugPanel : public menutest::MenuScreensTest {
protected:
    DebugPanel() {
        // whosTurn is an index into playTurnIds, not a character id: 1 means character 4.
        gd->playTurnIds = {7, 4};
        gd->whosTurn = 1;
        seat = &game::Char::initWithId(*play, 4, nullptr);
        other = &game::Char::initWithId(*play, 7, nullptr);
    }
    // Finds a button by its drawn text and taps its centre, then runs three frames so the press
    // takes effect before the caller checks. A missing label is reported by name, and false lets
    // the caller's ASSERT_TRUE stop the test.
    bool tapLabel(const std::string& text) {
        const engine::DrawnLabel* l = test::findLabel(drawn(), text);
        if (l == nullptr) {
            ADD_FAILURE() << "no label " << text;
            return false;
        }
        h->backend().tapAt(l->device.x + l->device.width / 2, l->device.y + l->device.height / 2);
        frames(3);
        return true;
    }
    game::Char* seat = nullptr;
    game::Char* other = nullptr;
};

TEST_F(DebugPanel, OpensOnlyWithTheDeveloperSwitch) {
    DebugView::create();
    frames(2);
    EXPECT_EQ(DebugView::_staticView, nullptr);
    platform->facts.isEditor = true;
    DebugView::create();
    frames(2);
    ASSERT_NE(DebugView::_staticView, nullptr);
    EXPECT_TRUE(DebugView::_staticView->enabled());
    ASSERT_TRUE(tapLabel("exit"));
    // Leaving disables the panel but keeps the view object, so the pointer can still be read.
    EXPECT_FALSE(DebugView::_staticView->enabled());
}

TEST_F(DebugPanel, ItsButtonsActOnTheSeatWhoseTurnItIs) {
    platform->facts.isEditor = true;
    DebugView::create();
    frames(2);
    ASSERT_NE(DebugView::_staticView, nullptr);
    EXPECT_EQ(DebugView::_staticView->currentSeat(), seat);
    seat->money = 5'000;
    seat->bank = 0;
    other->money = 777;
    ASSERT_TRUE(tapLabel("cash+1W"));
    EXPECT_EQ(seat->money, 15'000);
    // 15,000 less 10,000 leaves 5,000; the second press would reach -5,000 and stops at 0.
    ASSERT_TRUE(tapLabel("cash-1W"));
    ASSERT_TRUE(tapLabel("cash-1W"));
    EXPECT_EQ(seat->money, 0) << "never below 0";
    ASSERT_TRUE(tapLabel("bank+100W"));
    EXPECT_EQ(seat->bank, 1'000'000);
    ASSERT_TRUE(tapLabel("bank-1W"));
    EXPECT_EQ(seat->bank, 990'000);
    ASSERT_TRUE(tapLabel("cash+100W"));
    EXPECT_EQ(seat->money, 1'000'000);
    EXPECT_EQ(other->money, 777) << "only the seat whose turn it is";

    // Both flags start false, so one press must turn both on and the next both off.
    seat->isAI = seat->useAI = false;
    ASSERT_TRUE(tapLabel("use AI"));
    EXPECT_TRUE(seat->isAI && seat->useAI);
    ASSERT_TRUE(tapLabel("use AI"));
    EXPECT_FALSE(seat->isAI || seat->useAI);

    const int day = gd->roundCount;
    const int turns = gd->round;
    ASSERT_TRUE(tapLabel("Add day"));
    EXPECT_EQ(gd->roundCount, day + 1);
    EXPECT_EQ(gd->round, turns + 2) << "one turn for each seat";

    // The hand starts one card short of the limit, so the first tap adds card 3 and the second is
    // refused. Filling it with card 0 makes the added card recognisable at the back.
    seat->allCards.assign(static_cast<std::size_t>(gd->cardMax - 1), 0);
    const std::string card = game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_NAME_, 3);
    ASSERT_TRUE(tapLabel(card));
    ASSERT_TRUE(tapLabel(card));
    EXPECT_EQ(static_cast<int>(seat->allCards.size()), gd->cardMax) << "up to the hand limit";
    EXPECT_EQ(seat->allCards.back(), 3);
}

}  // namespace
