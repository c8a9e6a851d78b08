// The shared dialog: its layout on the board, the text size, its buttons' callbacks by
// name, and who draws it when the focused view changes.

#include <string>

#include "ShellFixture.h"

namespace shelltest {
namespace {

class BasicViewDialog : public ShellTest {
protected:
    BasicViewDialog() {
        // Root images, reached from every view folder. Board 600 x 300: its group sits at
        // (180, 170) on the design screen.
        png("images/iPhone.lproj/board_c1@2x", 600, 300);
        png("images/iPhone.lproj/exit@2x", 80, 80);
        png("images/iPhone.lproj/ok@2x", 120, 60);
        png("images/iPhone.lproj/yes@2x", 100, 50);
        png("images/iPhone.lproj/no@2x", 100, 50);
        wav("Sound/effect/Effect 00003", 0.2);
    }
    const engine::DrawnButton* button(const std::string& image) {
        return test::findButton(record(), image + "@2x");
    }
    std::size_t clicks() {
        return audio->count(engine::AudioEvent::Kind::EffectStart, "Effect 00003");
    }
};

TEST_F(BasicViewDialog, StandardPairSitsOnTheRightEdgeAndTheBottomEdge) {
    add<ViewA>();
    BasicView::showDialog("Overwrite the slot?", {"", "saveGame"});
    EXPECT_EQ(BasicView::dialogBtns, (std::vector<std::string>{"exit", "ok"}));
    frames(1);
    const auto* board = test::findImage(record(), "board_c1@2x");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->device, (Rect{180, 170, 600, 300}));
    const auto* exit = button("exit");
    const auto* ok = button("ok");
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(exit->rect, (Rect{560, 0, 80, 80}));   // its middle on the right edge
    EXPECT_EQ(ok->rect, (Rect{240, 270, 120, 60}));  // centred across the bottom edge
    const auto* text = test::findLabel(record(), "Overwrite the slot?");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, (Rect{10, 10, 580, 280}));
    EXPECT_EQ(text->color, Color::black());
}

TEST_F(BasicViewDialog, OtherPairsSitAtOneAndTwoThirdsAndOneButtonInTheMiddle) {
    add<ViewA>();
    BasicView::showDialog("Pick", {"yes", "no"}, {"saveGame", ""});
    frames(1);
    ASSERT_NE(button("yes"), nullptr);
    EXPECT_EQ(button("yes")->rect, (Rect{150, 275, 100, 50}));
    EXPECT_EQ(button("no")->rect, (Rect{350, 275, 100, 50}));
    BasicView::showDialog("Notice");  // replaces the first
    frames(1);
    EXPECT_EQ(button("yes"), nullptr);
    EXPECT_EQ(button("ok")->rect, (Rect{240, 270, 120, 60}));
    EXPECT_EQ(test::findLabel(record(), "Pick"), nullptr);
    EXPECT_NE(test::findLabel(record(), "Notice"), nullptr);
}

TEST_F(BasicViewDialog, FiftyUnitsOfTextAreDrawnLargerThanFiftyOne) {
    add<ViewA>();
    const std::string fifty(50, 'x');
    BasicView::showDialog(fifty);
    frames(1);
    EXPECT_EQ(test::findLabel(record(), fifty)->fontSize, 30);
    const std::string longer = fifty + "y";
    BasicView::showDialog(longer);
    frames(1);
    EXPECT_EQ(test::findLabel(record(), longer)->fontSize, 25);
    // Characters count in UTF-16 units: 26 CJK characters are 26 units, not 78 bytes.
    std::string cjk;
    for (int i = 0; i < 26; ++i) cjk += "\xE5\xAD\x97";
    BasicView::showDialog(cjk);
    frames(1);
    EXPECT_EQ(test::findLabel(record(), cjk)->fontSize, 30);
}

TEST_F(BasicViewDialog, OkClosesClicksAndCallsTheFocusedViewOnTheNextFrame) {
    auto& v = add<ViewA>();
    BasicView::showDialog("Save?", {"", "saveGame"});
    frames(1);
    h->tap(480, 470);  // the middle of "ok"
    frames(2);
    EXPECT_FALSE(BasicView::isShowDialog);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(v.saved, 0);  // a timed call with no delay runs on the next frame
    frames(1);
    EXPECT_EQ(v.saved, 1);
}

TEST_F(BasicViewDialog, ExitWithAnEmptyEntryOnlyCloses) {
    auto& v = add<ViewA>();
    BasicView::showDialog("Save?", {"", "saveGame"});
    frames(1);
    h->tap(780, 210);  // the middle of "exit"
    frames(4);
    EXPECT_FALSE(BasicView::isShowDialog);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(v.saved, 0);
}

TEST_F(BasicViewDialog, OneButtonNoticeClosesWithoutCallback) {
    auto& v = add<ViewA>();
    BasicView::showDialog("Network unreachable");
    EXPECT_TRUE(BasicView::callbackFunctions.empty());
    frames(1);
    h->tap(480, 470);
    frames(4);
    EXPECT_FALSE(BasicView::isShowDialog);
    EXPECT_EQ(v.saved, 0);
    EXPECT_EQ(logCount("MYLOG BV showDialog: Network unreachable"), 1u);
}

TEST_F(BasicViewDialog, TwoCallbacksWithOneImageFallBackToOneButton) {
    auto& v = add<ViewA>();
    BasicView::showDialog("Odd", {"ok"}, {"saveGame", ""});
    frames(1);
    ASSERT_NE(button("ok"), nullptr);
    EXPECT_EQ(button("ok")->rect, (Rect{240, 270, 120, 60}));
    h->tap(480, 470);
    frames(4);
    EXPECT_EQ(v.saved, 1);  // the first entry belongs to the one button
}

TEST_F(BasicViewDialog, MissingBoardDrawsNothingAndTheBackKeyStillCloses) {
    std::filesystem::remove(res.path() / "images/iPhone.lproj/board_c1@2x.png");
    add<ViewA>();
    BasicView::showDialog("Hidden");
    frames(1);
    EXPECT_EQ(test::findLabel(record(), "Hidden"), nullptr);
    EXPECT_EQ(button("ok"), nullptr);
    h->back();
    frames(1);
    EXPECT_FALSE(BasicView::isShowDialog);
}

TEST_F(BasicViewDialog, TheViewBelowTakesOverADialogLeftOpen) {
    auto& a = add<ViewA>();
    auto& b = add<ViewB>();
    BasicView::showDialog("Save?", {"", "saveGame"});
    frames(1);
    EXPECT_EQ(button("ok")->view, b.instanceId());
    b.exitViewWithAnimation(Transition::None);
    frames(1);
    EXPECT_EQ(button("ok")->view, a.instanceId());
    h->tap(480, 470);
    frames(4);
    EXPECT_EQ(a.saved, 1);
    EXPECT_EQ(b.saved, 0);
}

TEST_F(BasicViewDialog, ViewButtonsAreInertWhileTheDialogsOwnWork) {
    png("images/iPhone.lproj/btn@2x", 100, 100);
    int fired = 0;
    auto& v = add<ViewA>();
    v.draw = [&](ProbeView& p) {
        if (p.Button(430, 420, "btn")) ++fired;  // under the dialog's "ok"
    };
    BasicView::showDialog("Save?", {"", "saveGame"});
    frames(1);
    h->tap(480, 470);
    frames(4);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(v.saved, 1);
    h->tap(480, 470);  // closed now: the view's button is live again
    frames(2);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {

// The dialog's state is one struct that every runtime teardown puts back, so a dialog a
// test leaves open is gone in the next.
TEST(BasicViewDialogState, TheRuntimeTeardownClearsTheSharedDialog) {
    using game::BasicView;
    {
        test::Harness h;
        BasicView::showDialog("left open", {"exit", "ok"}, {"quit", "resetCount"});
        ASSERT_TRUE(BasicView::sharedDialog.isShowDialog);
        EXPECT_EQ(&BasicView::dialogText, &BasicView::sharedDialog.dialogText);
    }
    EXPECT_FALSE(BasicView::isShowDialog);
    EXPECT_TRUE(BasicView::dialogText.empty());
    EXPECT_TRUE(BasicView::callbackFunctions.empty());
    EXPECT_TRUE(BasicView::dialogBtns.empty());
}

}  // namespace shelltest
