// Scroll areas (easing, content offsets), image sliders, text and password fields, lines.

#include <string>

#include "ShellFixture.h"
#include "game/shell/DrawLines.h"

namespace shelltest {
namespace {

using BasicViewControls = ShellTest;

// Each pass moves the drawn offset a tenth of the remaining way to scrollPosition. From 0 towards
// -300 the first step gives -30; 270 remain, so the second adds -27 and gives -57. Negative
// offsets move the content up.
TEST_F(BasicViewControls, ScrollContentEasesATenthOfTheWayEachPass) {
    auto& v = add<ViewA>();
    v.draw = [](ProbeView& p) {
        p.BeginScrollView(Rect{100, 100, 400, 300}, {400, 900}, {400, 300});
        p.Label(Rect{0, 0, 100, 20}, "row", Color::white(), TextAnchor::UpperLeft);
        p.EndScrollView();
    };
    // One pass with the target still at zero, so that the easing starts from rest.
    frames(1);
    v.scrollPosition = {0, -300};
    frames(1);
    EXPECT_FLOAT_EQ(v._scrollSmooth.y, -30);
    EXPECT_FLOAT_EQ(test::findLabel(record(), "row")->device.y, 70);  // 100 - 30
    frames(1);
    EXPECT_FLOAT_EQ(v._scrollSmooth.y, -57);
    EXPECT_EQ(v._scrollRect, (Rect{100, 100, 400, 300}));
    EXPECT_EQ(v._itemSize, (Vector2{400, 300}));
}

// Without an item size the page is as large as the frame, here 300 x 200, so the 900 wide content
// holds three pages. A drag of 190 to the left settles on a whole page, -300.
TEST_F(BasicViewControls, PageScrollSnapsByTheFrameAndEntryResetsTheOffsets) {
    auto& v = add<ViewA>();
    v.draw = [](ProbeView& p) {
        p.BeginScrollView(Rect{0, 0, 300, 200}, {900, 200});
        p.EndScrollView();
    };
    frames(1);
    EXPECT_EQ(v._itemSize, (Vector2{300, 200}));
    h->press(250, 100);
    h->moveTo(60, 100);  // -190
    h->release(60, 100);
    frames(3);
    EXPECT_FLOAT_EQ(v.scrollPosition.x, -300);
    // No frame runs between leaving, entering again and the checks, so both offsets are set to
    // zero directly and not eased back.
    v.exitViewWithAnimation(Transition::None);
    v.setEnabled(true);
    EXPECT_EQ(v.scrollPosition, (Vector2{0, 0}));
    EXPECT_EQ(v._scrollSmooth, (Vector2{0, 0}));
}

TEST_F(BasicViewControls, SliderFillsByValueAndMovesEvenUnderTheDialog) {
    png("images/iPhone.lproj/track@2x", 400, 20);
    png("images/iPhone.lproj/fill@2x", 400, 20);
    png("images/iPhone.lproj/thumb@2x", 20, 40);
    float value = 350;
    auto& v = add<ViewA>();
    v.draw = [&](ProbeView& p) {
        // The result is stored back into value, so the next pass draws from the moved position.
        value = p.Slider(Rect{100, 300, 400, 20}, value, 0, 700, p.loadImage("track"),
                         p.loadImage("fill"), p.loadImage("thumb"));
    };
    frames(1);
    const auto* fill = quad("fill@2x");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->corners[0], (Vector2{100, 300}));
    // 350 of 700 is half, so the fill covers 200 of the 400 units and ends at x 300.
    EXPECT_EQ(fill->corners[2], (Vector2{300, 320}));  // the left half ...
    EXPECT_FLOAT_EQ(fill->uv.u1, 0.5f);                // ... of the fill image, cut
    const auto* slider = test::findButton(record(), "thumb@2x");
    ASSERT_NE(slider, nullptr);
    // The thumb is 40 high on a frame 20 high, so the control starts 10 units above it, at 290.
    EXPECT_EQ(slider->rect, (Rect{100, 290, 400, 40}));  // centred on the frame

    BasicView::showDialog("busy");
    h->press(300, 310);  // on the thumb (the middle of 100 .. 480)
    // At half way the 20 wide thumb spans 290 to 310. Pulling it 200 units left is more than the
    // 190 it can travel, so the value ends near its lower limit without going below 0.
    h->moveTo(100, 310);
    frames(3);
    EXPECT_LT(value, 50);
    EXPECT_GE(value, 0);
}

// The tap lands in the first field, so the typing goes there and the password keeps its text.
// "abc" with "defg" added is cut to "abcde" by the limit of 5.
TEST_F(BasicViewControls, TextFieldEditsOnlyWhenFocusedAndNoDialog) {
    std::string text = "abc";
    std::string secret = "pw";
    auto& a = add<ViewA>();
    a.draw = [&](ProbeView& p) {
        text = p.TextField(Rect{100, 100, 300, 40}, text, 5);
        secret = p.PasswordField(Rect{100, 200, 300, 40}, secret, U'*', 8);
    };
    h->tap(150, 120);
    frames(2);
    h->backend().typeText("defg");
    frames(2);
    EXPECT_EQ(text, "abcde");  // at most 5
    add<ViewB>();              // a view above it: a plain label
    frames(1);
    EXPECT_NE(test::findLabel(record(), "abcde"), nullptr);
    EXPECT_EQ(test::findButton(record(), "abcde"), nullptr);
    EXPECT_EQ(test::findLabel(record(), "pw"), nullptr);  // the password draws nothing
    // A field that is not being edited hands its text back unchanged.
    EXPECT_EQ(secret, "pw");
}

// The two helpers use different textures, so each line is found by its texture name. The first
// line is 2 thick and runs from y -0.5 to 1.5, centred on 0.5.
TEST_F(BasicViewControls, LinesStretchAOnePixelTexture) {
    auto& v = add<ViewA>();
    v.draw = [](ProbeView& p) {
        p.drawLine(Vector2{0, 0}, Vector2{100, 0}, 2);
        // The rectangle's width and height give the way from its corner to the far end, so this
        // line runs from (0, 0) to (0, 100).
        game::DrawLines::DrawLine(Rect{0, 0, 0, 100}, Color{0, 1, 0, 1});
    };
    frames(1);
    const auto lines = quads("simpleColor");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->corners[0].x, 0, 1e-4);
    EXPECT_NEAR(lines[0]->corners[0].y, -0.5, 1e-4);
    EXPECT_NEAR(lines[0]->corners[2].x, 100, 1e-4);
    EXPECT_NEAR(lines[0]->corners[2].y, 1.5, 1e-4);
    const auto* down = quad("lineTex");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->color, (Color{0, 1, 0, 1}));
    EXPECT_NEAR(down->corners[1].x, 0, 1e-3);  // turned a quarter: the far end is below
    EXPECT_NEAR(down->corners[1].y, 100, 1e-3);
}

}  // namespace
}  // namespace shelltest
