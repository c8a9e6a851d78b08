// The research centre: the cards its floors offer, starting a development and the line it
// opens, the close button, and the running development's view that closes by itself.

#include "game/dialogs/DevelopCenterView.h"

#include <gtest/gtest.h>

#include "SquareDialogFixture.h"
#include "game/board/BuildData.h"
#include "game/data/SYSTEM_MSG.h"

namespace squaredialogtest {
namespace {

using game::DevelopCenterView;

class DevelopCenterViewTest : public SquareDialogTest {
protected:
    // The seat is added before any test body runs, with the same id 3 that centre() writes as the
    // land's owner.
    DevelopCenterViewTest() : owner(addSeat(3)) {}
    // Call this before open(): it makes the land at (3, 1) the selected point, and then turns that
    // land into seat 3's research centre. The returned reference is the board's own land, so tests
    // see what the view writes to it.
    game::BuildData& centre(int floors) {
        bg->selectPoint = at(3, 1);
        game::BuildData* l = bg->getBuildData(3, 1);
        EXPECT_NE(l, nullptr);
        l->buOwner = 3;
        l->buBuildingId = game::BUILD_DEVELOP;
        l->buFloor = floors;
        return *l;
    }
    // An id of -1 opens the choice of cards; another id shows that development running. The event
    // is set first so that a test can see the view reset it. The 0.3 s spent here counts towards
    // the view's own timing.
    DevelopCenterView& open(int developId) {
        vp.event = game::_EVENT_DEVELOP_;
        DevelopCenterView::create(developId);
        h->advance(0.3);
        return *DevelopCenterView::_DevelopCenterView;
    }

    game::Char& owner;
};

TEST_F(DevelopCenterViewTest, AOneFloorCentreOffersOnlyTheFirstCardForThreeDays) {
    game::BuildData& l = centre(1);
    DevelopCenterView& view = open(-1);
    EXPECT_EQ(view.openDevelop, 1);
    EXPECT_TRUE(view.enableO);
    EXPECT_TRUE(drew("card_invent_board"));
    // The other four cards can be selected but not confirmed. The end event is called directly,
    // past the disabled button, to show that the floor rule holds in the method itself as well.
    for (int i = 1; i < 5; ++i) {
        view.select(i);
        EXPECT_EQ(view._select_, i);
        EXPECT_FALSE(view.enableO);
        view.endDevelopEvent(i);  // not offered: nothing happens
        EXPECT_TRUE(view.enabled());
        EXPECT_EQ(l.buDevelopId, -1);
    }
    view.select(0);
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_EQ(l.buDevelopId, 0);
    EXPECT_EQ(l.buDevelopRound, 3);
    EXPECT_EQ(vp.event, game::_EVENT_NON_);
    ASSERT_EQ(vp.boardValues.size(), 1u);
    EXPECT_EQ(vp.lines.back(), (dialogtest::BoardLine{-1, game::_SYS_TEXT_STR_,
                                                      game::_SYS_STR_BUILD_DEVELOP_ING_, 3}));
    // Card 0 is named by entry 27 and card 4, in the next test, by entry 30 rather than 31. The
    // names therefore go through a table, not a fixed offset from the index.
    EXPECT_EQ(
        vp.boardValues[0].values,
        (std::vector<std::string>{game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_NAME_, 27), "3"}));
    // Starting a development opens a board line and makes no state check, whereas the exit button
    // and the timed closing make exactly one.
    EXPECT_EQ(vp.stateChecks, 0);
}

TEST_F(DevelopCenterViewTest, AFiveFloorCentreStartsTheLastCardForFifteenDays) {
    game::BuildData& l = centre(5);
    DevelopCenterView& view = open(-1);
    view.select(4);
    EXPECT_TRUE(view.enableO);
    view.endDevelopEvent(4);
    EXPECT_EQ(l.buDevelopId, 4);
    EXPECT_EQ(l.buDevelopRound, 15);
    ASSERT_EQ(vp.boardValues.size(), 1u);
    EXPECT_EQ(vp.boardValues[0].values[0],
              game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_NAME_, 30));
}

TEST_F(DevelopCenterViewTest, ABareCentreStartsNothingButItsCloseButtonEndsTheEvent) {
    game::BuildData& l = centre(0);
    DevelopCenterView& view = open(-1);
    // Without floors even the card selected at opening is refused, so exit is the way out tried
    // here.
    EXPECT_FALSE(view.enableO);
    ASSERT_TRUE(tapImage("exit"));
    EXPECT_EQ(l.buDevelopId, -1);
    EXPECT_EQ(vp.event, game::_EVENT_NON_);
    EXPECT_EQ(vp.stateChecks, 1);
    EXPECT_TRUE(vp.boardValues.empty());
}

TEST_F(DevelopCenterViewTest, ARunningDevelopmentIsShownAndClosesAfterAMoment) {
    game::BuildData& l = centre(3);
    l.develop(2);
    DevelopCenterView& view = open(2);
    EXPECT_TRUE(drew("card_invent_board2"));
    EXPECT_FALSE(drew("ok"));
    h->advance(0.8);  // 1.1 s since the opening
    EXPECT_EQ(vp.stateChecks, 0);
    // This reaches 1.3 s. The event ends between 1.1 and 1.3 s, and the view itself may stay
    // enabled a little longer, which is why that is checked after another 0.3 s.
    h->advance(0.2);
    EXPECT_EQ(vp.stateChecks, 1);
    EXPECT_EQ(vp.event, game::_EVENT_NON_);
    EXPECT_EQ(l.buDevelopId, 2);  // still running
    h->advance(0.3);
    EXPECT_FALSE(view.enabled());
}

}  // namespace
}  // namespace squaredialogtest
