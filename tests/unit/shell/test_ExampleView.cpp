// The worked example of docs/views.md, end to end: create, the entry, a button, the shared
// dialog's callback by name, the exit, the disable hook and the static instance.

#include "ExampleView.h"
#include "ShellFixture.h"

namespace shelltest {
namespace {

class ExampleViewTest : public ShellTest {
protected:
    ExampleViewTest() {
        png("images/example/iPhone.lproj/board@2x", 500, 300);
        png("images/example/iPhone.lproj/btn_ok@2x", 120, 60);     // (420, 390) .. (540, 450)
        png("images/example/iPhone.lproj/btn_reset@2x", 120, 60);  // (620, 390) .. (740, 450)
        png("images/iPhone.lproj/board_c1@2x", 600, 300);
        png("images/iPhone.lproj/exit@2x", 80, 80);
        png("images/iPhone.lproj/ok@2x", 120, 60);
        png("UI/00", 4, 4);
        wav("Sound/effect/Effect 00003", 0.1);
    }
    void settle() { frames(14); }  // an entry or exit of 0.2 s and a frame more
};

TEST_F(ExampleViewTest, CreateShowsItOnTopWithItsData) {
    ExampleView::create("Hello");
    ExampleView* v = ExampleView::delegates();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->image_folder, "example");  // the wake step ran inside the add
    EXPECT_EQ(v->viewDepth, 11);            // and so did the entry
    settle();
    EXPECT_TRUE(v->isAnimationComplete);
    EXPECT_NE(test::findLabel(record(), "Hello"), nullptr);
    EXPECT_NE(test::findImage(record(), "board@2x"), nullptr);

    ExampleView::create("Again");  // shown already: the same view, no new entry
    EXPECT_EQ(ExampleView::delegates(), v);
    EXPECT_EQ(v->viewDepth, 11);
    frames(1);
    EXPECT_NE(test::findLabel(record(), "Again"), nullptr);
}

TEST_F(ExampleViewTest, OkExitsAndTheDisableHookDestroysIt) {
    ExampleView::create("Hello");
    settle();
    h->tap(480, 420);
    frames(2);
    EXPECT_EQ(audio->count(engine::AudioEvent::Kind::EffectStart, "Effect 00003"), 1u);
    ASSERT_NE(ExampleView::delegates(), nullptr);  // its exit is running
    EXPECT_TRUE(BasicView::isAnimating);
    settle();
    EXPECT_EQ(ExampleView::delegates(), nullptr);
    EXPECT_TRUE(BasicView::depths.empty());
    EXPECT_FALSE(BasicView::isAnimating);
    ExampleView::create("Back");  // a new one
    ASSERT_NE(ExampleView::delegates(), nullptr);
    EXPECT_EQ(ExampleView::delegates()->title, "Back");
}

TEST_F(ExampleViewTest, ResetAsksFirstAndTheDialogCallsItsOperationByName) {
    ExampleView::create("Hello");
    settle();
    h->tap(680, 420);
    frames(3);
    ASSERT_TRUE(BasicView::isShowDialog);
    h->tap(480, 420);  // the view's "ok" under the dialog is inert
    frames(3);
    EXPECT_TRUE(BasicView::isShowDialog);
    EXPECT_NE(ExampleView::delegates(), nullptr);
    h->tap(480, 470);  // the dialog's "ok"
    frames(3);
    EXPECT_FALSE(BasicView::isShowDialog);
    EXPECT_EQ(ExampleView::delegates()->count, 0);
}

TEST_F(ExampleViewTest, BackKeyClosesIt) {
    ExampleView::create("Hello");
    settle();
    h->back();
    frames(1);
    settle();
    EXPECT_EQ(ExampleView::delegates(), nullptr);
}

}  // namespace
}  // namespace shelltest
