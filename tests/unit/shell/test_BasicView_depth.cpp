// The depth stack: depths given on entry, the message box kept on top, focus through enters
// and exits, and what a view disabled without an exit does to the views below it.

#include "ShellFixture.h"

namespace shelltest {
namespace {

using BasicViewDepth = ShellTest;

TEST_F(BasicViewDepth, EntriesStackFromElevenAndOnlyTheTopIsFocused) {
    auto& a = add<ViewA>();
    EXPECT_EQ(a.viewDepth, 11);
    EXPECT_EQ(BasicView::staticDepth, 11);
    auto& b = add<ViewB>();
    EXPECT_EQ(b.viewDepth, 12);
    EXPECT_EQ(BasicView::staticDepth, 12);
    EXPECT_EQ(a.guiDepth(), 489);  // drawn first (larger GUI depth) ...
    EXPECT_EQ(b.guiDepth(), 488);  // ... the top view last
    frames(1);
    EXPECT_FALSE(a.isFocused);
    EXPECT_TRUE(b.isFocused);
}

TEST_F(BasicViewDepth, MessageBoxStaysOneAboveEveryViewEnteringUnderIt) {
    auto& a = add<ViewA>();
    auto& box = add<SystemMsgView>();
    EXPECT_EQ(box.viewDepth, 12);
    auto& b = add<ViewB>();
    EXPECT_EQ(b.viewDepth, 12);  // the largest depth of the others + 1
    EXPECT_EQ(box.viewDepth, 13);
    EXPECT_EQ(BasicView::depths.at("SystemMsgView"), 13);
    EXPECT_EQ(BasicView::staticDepth, 13);
    frames(1);
    EXPECT_TRUE(box.isFocused);
    EXPECT_FALSE(b.isFocused);
    EXPECT_FALSE(a.isFocused);
}

TEST_F(BasicViewDepth, ExitFocusesTheViewBelowFromTheNextPassAndBlocksButtonsUntilItEnds) {
    auto& a = add<ViewA>();
    auto& b = add<ViewB>(Transition::Zoom);
    frames(12);  // the entry is over: six waits of 1/30 s
    ASSERT_TRUE(b.isAnimationComplete);
    b.exitView();  // zoom out, 0.1 s
    EXPECT_FALSE(BasicView::depths.contains("ViewB"));
    EXPECT_EQ(BasicView::staticDepth, 11);
    EXPECT_TRUE(BasicView::isAnimating);
    EXPECT_TRUE(b.enabled());  // still draws its exit
    frames(1);
    EXPECT_TRUE(a.isFocused);
    EXPECT_FALSE(b.isFocused);
    EXPECT_TRUE(BasicView::isAnimating);
    frames(6);  // three waits of 1/30 s
    EXPECT_FALSE(b.enabled());
    EXPECT_TRUE(b.has("disable"));
    EXPECT_FALSE(BasicView::isAnimating);
}

TEST_F(BasicViewDepth, AViewEnabledAgainEntersAboveItsOldDepth) {
    auto& a = add<ViewA>();
    auto& b = add<ViewB>();
    a.setEnabled(false);  // without an exit: its entry 11 stays
    a.setEnabled(true);
    EXPECT_EQ(a.viewDepth, 13);
    EXPECT_EQ(BasicView::staticDepth, 13);
    frames(1);
    EXPECT_TRUE(a.isFocused);
    EXPECT_FALSE(b.isFocused);
}

TEST_F(BasicViewDepth, WithAnEmptyTableNoViewTakesTouchesOrTheBackKey) {
    auto& a = add<ViewA>();
    a.exitViewWithAnimation(Transition::None);
    a.setEnabled(true);         // enters again: depth 11 ...
    BasicView::depths.clear();  // ... and the table is emptied behind its back
    BasicView::staticDepth = BasicView::sortDepth();
    EXPECT_EQ(BasicView::staticDepth, 10);
    a.events.clear();
    h->tap(100, 100);
    h->back();
    frames(3);
    EXPECT_FALSE(a.isFocused);
    EXPECT_TRUE(a.events.empty());
}

TEST_F(BasicViewDepth, DisabledWithoutExitKeepsTheViewsBelowUnfocusedAndIsLogged) {
    BasicView::warnLostDepth = true;
    auto& a = add<ViewA>();
    auto& b = add<ViewB>();
    b.setEnabled(false);
    EXPECT_TRUE(h->log().contains("ViewB was disabled without exitView"));
    h->tap(100, 100);
    frames(3);
    EXPECT_FALSE(a.isFocused);
    EXPECT_TRUE(a.events.empty());
    auto& c = add<ViewC>();  // a new view above it takes the focus
    EXPECT_EQ(c.viewDepth, 13);
    frames(1);
    EXPECT_TRUE(c.isFocused);
}

TEST_F(BasicViewDepth, AnExitLeavesNoWarning) {
    BasicView::warnLostDepth = true;
    auto& a = add<ViewA>();
    a.exitViewWithAnimation(Transition::None);
    EXPECT_FALSE(h->log().contains("without exitView"));
    EXPECT_FALSE(a.enabled());
}

TEST_F(BasicViewDepth, BaseDestroyHookLeavesTheStack) {
    auto& a = add<ViewA>();
    auto& b = add<ViewB>();
    b.destroy();
    EXPECT_FALSE(BasicView::depths.contains("ViewB"));
    EXPECT_EQ(BasicView::staticDepth, 11);
    frames(1);
    EXPECT_TRUE(a.isFocused);
}

TEST_F(BasicViewDepth, CreateRunsWakeAndEntryInsideTheAdd) {
    bool wokeFirst = false;
    ProbeView::wake = [&](ProbeView& v) {
        wokeFirst = v.viewDepth == 0;  // no entry yet
        v.defaultTransition = Transition::Zoom;
    };
    auto& v = play->addComponent<ViewA>();
    ProbeView::wake = nullptr;
    EXPECT_TRUE(wokeFirst);
    EXPECT_EQ(v.viewDepth, 11);
    EXPECT_FLOAT_EQ(v.zoom_scale, 0.01f);  // the first step of the entry ran
}

TEST_F(BasicViewDepth, OpenViewEnablesOrAddsByClassName) {
    h->rt().classes().add<ViewA>();
    auto& b = add<ViewB>();
    BasicView* a = b.openView("ViewA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->viewDepth, 12);
    EXPECT_EQ(b.getView("ViewA"), a);
    a->exitViewWithAnimation(Transition::None);
    EXPECT_EQ(b.openView("ViewA"), a);  // the same component, enabled again
    EXPECT_TRUE(a->enabled());
    EXPECT_EQ(b.getView("NoSuchView"), nullptr);
    EXPECT_EQ(logCount("MYLOG BV openView: ViewA"), 2u);
}

TEST_F(BasicViewDepth, LogLineAndRandomRange) {
    BasicView::NSLog("hello");
    EXPECT_EQ(logCount("MYLOG BV hello"), 1u);
    for (int i = 0; i < 200; ++i) {
        const int r = BasicView::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 99'999'999);
    }
}

TEST_F(BasicViewDepth, SharedFieldsStartCleanInEveryRuntime) {
    // The previous test of this process (if any) changed them; a new runtime resets them.
    BasicView::isShowDialog = true;
    BasicView::depths["X"] = 40;
    h.reset();
    EXPECT_FALSE(BasicView::isShowDialog);
    EXPECT_TRUE(BasicView::depths.empty());
    EXPECT_EQ(BasicView::staticDepth, 10);
    EXPECT_EQ(BasicView::playObject(), nullptr);
}

}  // namespace
}  // namespace shelltest
