/*
 * Feeds the GUI hand-made pointer and keyboard input and checks what a pass leaves behind: a draw
 * list in device pixels and a record that keeps local rects beside the device ones. The fixture
 * sets the input first and then runs the views between beginPass and endPass. A tap takes at least
 * two passes, because the press pass settles which control is hot and the release pass gives the
 * click, so the same Gui object has to live through both. The closing tests do the same through
 * the runtime with a real view component, and try the lookup helpers on a record filled by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Drawn.h"
#include "Harness.h"
#include "Textures.h"
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"

using engine::DrawKind;
using engine::Gui;
using engine::GuiColor;
using engine::GuiRect;
using engine::GuiVec2;

namespace {

// The tolerance absorbs float rounding from the transform, and the letter in the message tells
// which axis failed.
void expectPoint(GuiVec2 got, GuiVec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

// Drives the GUI directly, one pass per call, with the pointer in device pixels (y down).
class GuiTest : public ::testing::Test {
protected:
    // The id comes back as the view number of each recorded item. The depth decides which view
    // gets the pointer, and the smaller one wins.
    struct View {
        std::uint64_t id;
        int depth;
        std::function<void(Gui&)> draw;
    };

    // The press sets both the edge and the held flag, as a real button does. The release sets its
    // own edge with held already off, so the release pass is not a held pass.
    void press(float x, float y) { pointer(true, false, true, x, y); }
    void hold(float x, float y) { pointer(false, false, true, x, y); }
    void release(float x, float y) { pointer(false, true, false, x, y); }
    // Leaves the position where it was and clears only the button flags.
    void idle() { in.pointer.wentDown = in.pointer.wentUp = in.pointer.held = false; }

    // One pass; the views draw in the order given (the runtime gives larger depths first).
    void pass(const std::vector<View>& views) {
        gui.beginPass(kW, kH, in);
        for (const View& v : views) {
            gui.beginView(v.id, v.depth);
            v.draw(gui);
            gui.endView();
        }
        gui.endPass();
        // An edge counts for one pass only. Without this, a second pass run without new input
        // would see the same press or release again.
        in.clearEdges();
    }
    void pass(const std::function<void(Gui&)>& draw) { pass({{1, 0, draw}}); }

    // A button in one view through a whole tap: press, the given holds, release.
    int clicksOver(const std::function<bool(Gui&)>& control, GuiVec2 down,
                   std::vector<GuiVec2> moves, GuiVec2 up) {
        // Adds up the clicks of all passes, so a click given too early or twice shows in the total
        // as well. With no moves the tap is two passes, and the release may be at another point
        // than the press.
        int clicks = 0;
        auto frame = [&] { pass([&](Gui& g) { clicks += control(g) ? 1 : 0; }); };
        press(down.x, down.y);
        frame();
        for (const GuiVec2& m : moves) {
            hold(m.x, m.y);
            frame();
        }
        release(up.x, up.y);
        frame();
        return clicks;
    }

    static constexpr int kW = 960;
    static constexpr int kH = 640;
    Gui gui;
    engine::Input in;

private:
    void pointer(bool down, bool up, bool held, float x, float y) {
        in.pointer.wentDown = down;
        in.pointer.wentUp = up;
        in.pointer.held = held;
        in.pointer.x = x;
        // Tests give y downward from the top; a y of 120 is stored as 640 - 120 = 520.
        in.pointer.y = static_cast<float>(kH) - y;  // the input counts y up from the bottom
    }
};

// ---- Drawing --------------------------------------------------------------------------------

TEST_F(GuiTest, StretchedTextureThroughTheTransform) {
    const auto tex = test::solidTexture("images/menu/btn@2x.png", 40, 20);
    pass([&](Gui& g) {
        g.setScaleOffset(2, 10, 5);
        // The return value stays in local units, although the quad is placed in device pixels.
        const GuiRect r = g.drawTexture({100, 50, 40, 20}, tex);
        EXPECT_EQ(r, (GuiRect{100, 50, 40, 20}));
    });
    ASSERT_EQ(gui.drawList().size(), 1u);
    const auto& c = gui.drawList().commands()[0];
    EXPECT_EQ(c.kind, DrawKind::Quad);
    EXPECT_TRUE(c.blend);
    EXPECT_FALSE(c.clipped);
    EXPECT_EQ(c.texture, tex);
    EXPECT_EQ(c.uv, (engine::DrawUv{0, 0, 1, 1}));
    expectPoint(c.corners[0], {220, 110});  // 2 * (100 + 10), 2 * (50 + 5)
    // Corner 2 is the one opposite corner 0: 2 * (140 + 10) = 300 and 2 * (70 + 5) = 150. The
    // device rect in the record is thus 80 x 40, twice the local size.
    expectPoint(c.corners[2], {300, 150});
    ASSERT_EQ(gui.record().images.size(), 1u);
    const auto& im = gui.record().images[0];
    EXPECT_EQ(im.texture, "images/menu/btn@2x.png");
    EXPECT_EQ(im.rect, (GuiRect{100, 50, 40, 20}));
    EXPECT_EQ(im.device, (GuiRect{220, 110, 80, 40}));
    EXPECT_EQ(im.view, 1u);
}

TEST_F(GuiTest, NegativeWidthDrawsMirroredOverTheSpanToItsLeft) {
    const auto tex = test::solidTexture("t", 40, 20);
    pass([&](Gui& g) { g.drawTexture({120, 40, -40, 20}, tex); });
    const auto& c = gui.drawList().commands()[0];
    // The texture's left edge is at x 120 and its right edge at x 80: flipped.
    expectPoint(c.corners[0], {120, 40});
    expectPoint(c.corners[1], {80, 40});
    expectPoint(c.corners[2], {80, 60});
    const auto& im = gui.record().images[0];
    EXPECT_TRUE(im.mirrored);
    // The draw list keeps the flip in the order of the corners. The record instead turns the rect
    // into one with a positive width, starting at 120 - 40 = 80, and notes the flip in a flag.
    EXPECT_EQ(im.rect, (GuiRect{80, 40, 40, 20}));
}

TEST_F(GuiTest, TexCoordsCountVUpwardFromTheBottom) {
    const auto sheet = test::solidTexture("sheet", 200, 100);
    pass([&](Gui& g) {
        g.drawTextureWithTexCoords({0, 0, 50, 50}, sheet,
                                   {0.25f, 0, 0.25f, 0.5f});  // frame 5 of 4 x 2
        g.drawTextureWithTexCoords({0, 0, 50, 50}, sheet,
                                   {0, 0.5f, 0.25f, 0.5f});  // frame 0: top row
    });
    // The input rect gives v from the bottom, the draw list from the top. A v of 0 with height 0.5
    // becomes 1 - 0.5 = 0.5 to 1, the lower half; a v of 0.5 with the same height becomes 0 to
    // 0.5, the upper half.
    EXPECT_EQ(gui.drawList().commands()[0].uv, (engine::DrawUv{0.25f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(gui.drawList().commands()[1].uv, (engine::DrawUv{0, 0, 0.25f, 0.5f}));
}

TEST_F(GuiTest, ScaleAndCropCoversWithBlendingOff) {
    const auto bg = test::solidTexture("bg", 200, 100);
    pass([&](Gui& g) {
        g.drawTexture({0, 0, 100, 100}, bg, engine::ScaleMode::ScaleAndCrop,
                      false);  // crop the sides
        g.drawTexture({0, 0, 400, 100}, bg, engine::ScaleMode::ScaleAndCrop,
                      false);  // crop top and bottom
    });
    const auto& a = gui.drawList().commands()[0];
    EXPECT_FALSE(a.blend);
    // The 200 x 100 texture fills the square at its full height and is then twice too wide, so the
    // middle half of u remains, 0.25 to 0.75. In the 400 x 100 rect it doubles to 400 x 200 and
    // the middle half of v remains.
    EXPECT_EQ(a.uv, (engine::DrawUv{0.25f, 0, 0.75f, 1}));
    EXPECT_EQ(gui.drawList().commands()[1].uv, (engine::DrawUv{0, 0.25f, 1, 0.75f}));
}

TEST_F(GuiTest, NullTextureDrawsNothingAndStillReturnsTheRect) {
    // The rect is returned even without a texture, so a caller that lays out by the result is not
    // affected by a missing image.
    pass([&](Gui& g) { EXPECT_EQ(g.drawTexture({1, 2, 3, 4}, nullptr), (GuiRect{1, 2, 3, 4})); });
    EXPECT_TRUE(gui.drawList().empty());
    EXPECT_TRUE(gui.record().images.empty());
}

// ---- Tints ----------------------------------------------------------------------------------

TEST_F(GuiTest, TintMultipliesDrawsAndIsSavedAndRestoredByValue) {
    const auto tex = test::solidTexture("t", 10, 10);
    engine::GuiStyle style;
    style.textColor = {0.5f, 1, 1, 1};
    style.background = tex;
    pass([&](Gui& g) {
        // The saved colour is a copy; the setColor calls that follow do not change it, which is
        // what makes handing it back a restore.
        const GuiColor saved = g.color();
        g.setColor({1, 0.5f, 0.5f, 0.8f});
        g.setContentColor({0.5f, 1, 1, 1});
        g.drawTexture({0, 0, 10, 10}, tex);
        g.label({0, 0, 100, 30}, "x", style);
        g.setColor(saved);
        g.setContentColor(GuiColor::white());
        g.drawTexture({0, 0, 10, 10}, tex);
    });
    const auto& cmds = gui.drawList().commands();
    // Four commands: the first texture, the label's background, the label's text and the last
    // texture.
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].color, (GuiColor{1, 0.5f, 0.5f, 0.8f}));  // texture: the tint only
    EXPECT_EQ(cmds[1].color,
              (GuiColor{1, 0.5f, 0.5f, 0.8f}));  // a style background: not the content tint
    EXPECT_EQ(cmds[2].kind, DrawKind::Text);
    // Red is 0.5 * 1 * 0.5 = 0.25, green 1 * 0.5 * 1 = 0.5, and alpha 1 * 0.8 * 1 = 0.8.
    EXPECT_EQ(cmds[2].color, (GuiColor{0.25f, 0.5f, 0.5f, 0.8f}));  // text x tint x content tint
    EXPECT_EQ(cmds[3].color, GuiColor::white());                    // restored
}

TEST_F(GuiTest, EachViewStartsWithIdentityTransformAndWhiteTints) {
    const auto tex = test::solidTexture("t", 10, 10);
    // The first view leaves its transform and both tints changed on purpose. The second checks
    // them before drawing, so a view needs no clean-up for the sake of the next.
    pass({{1, 10,
           [&](Gui& g) {
               g.setScaleOffset(3, 7, 7);
               g.setColor({1, 0, 0, 1});
               g.setContentColor({0, 1, 0, 1});
               g.drawTexture({0, 0, 10, 10}, tex);
           }},
          {2, 5, [&](Gui& g) {
               EXPECT_EQ(g.matrix(), engine::GuiMatrix::identity());
               EXPECT_EQ(g.color(), GuiColor::white());
               EXPECT_EQ(g.contentColor(), GuiColor::white());
               g.drawTexture({0, 0, 10, 10}, tex);
           }}});
    const auto& second = gui.drawList().commands()[1];
    expectPoint(second.corners[0], {0, 0});
    EXPECT_EQ(second.color, GuiColor::white());
    EXPECT_EQ(gui.record().images[1].view, 2u);
}

// ---- Groups ---------------------------------------------------------------------------------

TEST_F(GuiTest, GroupsOffsetNestAndClip) {
    const auto tex = test::solidTexture("t", 10, 10);
    pass([&](Gui& g) {
        g.setScaleOffset(2, 0, 0);
        g.beginGroup({100, 100, 200, 100});
        g.drawTexture({10, 10, 10, 10}, tex);
        g.beginGroup({-50, 50, 400, 400});  // a content group larger than its frame
        g.drawTexture({60, 0, 10, 10}, tex);
        EXPECT_EQ(g.groupDepth(), 2u);
        g.endGroup();
        g.endGroup();
        g.drawTexture({0, 0, 10, 10}, tex);
    });
    const auto& cmds = gui.drawList().commands();
    ASSERT_EQ(cmds.size(), 3u);
    // Offsets add up before the scale is applied: 2 * (100 + 10) = 220.
    expectPoint(cmds[0].corners[0], {220, 220});
    EXPECT_TRUE(cmds[0].clipped);
    EXPECT_EQ(cmds[0].clip, (engine::GuiIRect{200, 200, 400, 200}));
    // The inner group starts at 100 - 50 = 50 across and 100 + 50 = 150 down. In device pixels it
    // spans x 100 to 900 and y 300 to 1100. Cut by the outer clip of x 200 to 600 and y 200 to
    // 400, that leaves 400 x 100 at (200, 300).
    expectPoint(cmds[1].corners[0], {2 * (100 - 50 + 60), 2 * (100 + 50)});
    EXPECT_EQ(cmds[1].clip,
              (engine::GuiIRect{200, 300, 400, 100}));  // the inner group within the outer
    EXPECT_FALSE(cmds[2].clipped);
    EXPECT_EQ(gui.record().images[1].rect, (GuiRect{60, 0, 10, 10}));  // local to the groups
}

TEST_F(GuiTest, GroupBackgroundAtNaturalSizeAndHiddenDrawsAreRecordedInvisible) {
    const auto board = test::solidTexture("board", 300, 50);
    const auto tex = test::solidTexture("t", 10, 10);
    pass([&](Gui& g) {
        g.beginGroup({10, 20, 100, 100}, board);
        // Its left edge lies at 10 + 500 = 510, while the group ends at 110.
        g.drawTexture({500, 0, 10, 10}, tex);  // entirely outside the group's clip
        g.endGroup();
    });
    const auto& cmds = gui.drawList().commands();
    ASSERT_EQ(cmds.size(), 1u);  // the hidden draw is not sent to the backend
    expectPoint(cmds[0].corners[0], {10, 20});
    expectPoint(cmds[0].corners[2], {310, 70});  // natural size, clipped by the backend
    // The record lists the hidden draw too, so a test can tell an image that was drawn out of
    // sight from one that was never drawn.
    ASSERT_EQ(gui.record().images.size(), 2u);
    EXPECT_TRUE(gui.record().images[0].visible);
    EXPECT_FALSE(gui.record().images[1].visible);
}

TEST_F(GuiTest, APressOutsideAGroupsVisibleClipReachesNoControlInside) {
    // A 100 x 100 button whose lower half sticks out of a 60-high group.
    auto inGroup = [](Gui& g) {
        // The group shows y 100 to 160 while the button reaches down to 200. A press at 130 is
        // inside both, one at 180 only inside the button.
        g.beginGroup({100, 100, 200, 60});
        const bool c = g.invisibleButton({0, 0, 100, 100});
        g.endGroup();
        return c;
    };
    EXPECT_EQ(clicksOver(inGroup, {150, 130}, {}, {150, 130}), 1);  // inside both
    EXPECT_EQ(clicksOver(inGroup, {150, 180}, {}, {150, 180}),
              0);  // inside the button, outside the clip
    // A scrolled-away item: the content group moves the button above the frame.
    auto scrolled = [](Gui& g) {
        g.beginGroup({100, 100, 200, 100});
        // The inner group begins at y 0, so the button covers 0 to 100 and the outer clip only
        // starts at 100. The press at y 50 is on the button but in no visible part of it.
        g.beginGroup({0, -100, 200, 300});
        const bool c = g.invisibleButton({0, 0, 200, 100});  // device y 0 .. 100: hidden
        g.endGroup();
        g.endGroup();
        return c;
    };
    EXPECT_EQ(clicksOver(scrolled, {150, 50}, {}, {150, 50}), 0);
}

TEST_F(GuiTest, ControlsInGroupsTestThePressInLocalCoordinates) {
    GuiVec2 local{};
    auto control = [&](Gui& g) {
        g.setScaleOffset(2, 0, 0);
        g.beginGroup({100, 100, 200, 200});
        // The result is optional, so it is tested before use; local keeps the last point that was
        // given.
        if (auto p = g.pointerLocal()) local = *p;
        const bool c = g.invisibleButton({10, 10, 20, 20});
        g.endGroup();
        return c;
    };
    // Device 230 divided by the scale of 2 is 115, and less the group's origin of 100 it is 15,
    // inside the button's 10 to 30.
    EXPECT_EQ(clicksOver(control, {2 * 115, 2 * 115}, {}, {2 * 115, 2 * 115}), 1);
    expectPoint(local, {15, 15});
    EXPECT_EQ(clicksOver(control, {2 * 15, 2 * 15}, {}, {2 * 15, 2 * 15}),
              0);  // the rect as if ungrouped
}

// ---- The hot control ------------------------------------------------------------------------

TEST_F(GuiTest, ClickOnReleaseInsideOnly) {
    // The rect holds its left and top edges but not its right and bottom ones. It covers x from
    // 100 up to, not including, 200, so 199 clicks and 200 does not.
    auto button = [](Gui& g) { return g.invisibleButton({100, 100, 100, 50}); };
    EXPECT_EQ(clicksOver(button, {150, 120}, {}, {150, 120}), 1);
    EXPECT_EQ(clicksOver(button, {150, 120}, {{160, 125}}, {199, 149}),
              1);                                                  // the far corner is inside
    EXPECT_EQ(clicksOver(button, {150, 120}, {}, {250, 120}), 0);  // released outside
    // A control stays hot while the pointer is away; only the position at the release decides. A
    // press that began outside makes nothing hot, so sliding in afterwards gives no click.
    EXPECT_EQ(clicksOver(button, {150, 120}, {{400, 400}, {150, 120}}, {150, 120}),
              1);  // away and back
    EXPECT_EQ(clicksOver(button, {90, 120}, {{150, 120}}, {150, 120}),
              0);                                                  // pressed outside, slid in
    EXPECT_EQ(clicksOver(button, {200, 120}, {}, {200, 120}), 0);  // the right edge is outside
}

// A run that shows nothing turns drawing and the record off: the pass lists nothing, and
// its controls still answer the pointer.
TEST_F(GuiTest, WithDrawingAndRecordOffControlsStillClick) {
    // Recording and drawing are separate switches, and both must be off for the draw list and the
    // record to stay empty.
    gui.setRecording(false);
    gui.setDrawing(false);
    auto control = [](Gui& g) {
        g.label({0, 0, 300, 40}, "a long label that would be laid out");
        g.fillRect({0, 50, 10, 10}, {1, 0, 0, 1});
        return g.button({100, 100, 100, 50}, engine::GuiContent("OK"));
    };
    EXPECT_EQ(clicksOver(control, {150, 120}, {}, {150, 120}), 1);
    EXPECT_TRUE(gui.drawList().empty());
    EXPECT_TRUE(gui.record().labels.empty());

    gui.setDrawing(true);  // drawing back on: the same pass lists the label, fill and button
    pass([&](Gui& g) { control(g); });
    // A lower bound, because the long label may be laid out as more than one text command.
    EXPECT_GE(gui.drawList().size(), 3u);
}

TEST_F(GuiTest, TheClickComesOnlyOnTheReleasePass) {
    // One entry for each pass, so the list shows when the click came and not just that it came.
    // The idle pass at the end shows that it is not given again.
    std::vector<int> clicks;
    auto frame = [&] {
        pass([&](Gui& g) { clicks.push_back(g.invisibleButton({0, 0, 50, 50}) ? 1 : 0); });
    };
    press(10, 10);
    frame();
    hold(10, 10);
    frame();
    release(10, 10);
    frame();
    idle();
    frame();
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(GuiTest, OverlappingButtonsInOneViewTheFirstCalledWins) {
    int first = 0, second = 0;
    auto frame = [&] {
        pass([&](Gui& g) {
            first += g.invisibleButton({0, 0, 100, 100}) ? 1 : 0;
            second += g.invisibleButton({50, 50, 100, 100}) ? 1 : 0;
        });
    };
    // The two buttons share the square from 50 to 100, and 75 lies in it. The button called first
    // takes the press, and the second stays at zero until it is pressed at 125, outside the first.
    press(75, 75);
    frame();
    release(75, 75);
    frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    press(125, 125);  // only the second holds this point
    frame();
    release(125, 125);
    frame();
    EXPECT_EQ(second, 1);
}

TEST_F(GuiTest, AcrossViewsTheSmallestGuiDepthWins) {
    int low = 0, top = 0;
    // As the runtime orders them: the larger depth draws first, the top view last.
    const std::vector<View> views = {
        {1, 490,
         [&](Gui& g) {
             low += g.invisibleButton({0, 0, 200, 200}) ? 1 : 0;
         }},
        {2, 480,
         [&](Gui& g) {
             top += g.invisibleButton({100, 100, 200, 200}) ? 1 : 0;
         }},
    };
    // The point lies in both buttons. The view with depth 490 is called first in the pass, yet it
    // must not take a press that belongs to the view with 480.
    press(150, 150);
    pass(views);
    release(150, 150);
    pass(views);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(low, 0);
    // The depth decides, not the drawing order.
    const std::vector<View> reversed = {views[1], views[0]};
    press(150, 150);
    pass(reversed);
    release(150, 150);
    pass(reversed);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(low, 0);
    // Outside the top view's button the lower view gets the press.
    press(50, 50);
    pass(views);
    release(50, 50);
    pass(views);
    EXPECT_EQ(low, 1);
}

TEST_F(GuiTest, OnEqualDepthsTheViewDrawnLastWins) {
    int a = 0, b = 0;
    const std::vector<View> views = {
        {1, 480,
         [&](Gui& g) {
             a += g.invisibleButton({0, 0, 100, 100}) ? 1 : 0;
         }},
        {2, 480,
         [&](Gui& g) {
             b += g.invisibleButton({0, 0, 100, 100}) ? 1 : 0;
         }},
    };
    // With nothing to choose between the depths, the later view is the one seen on top, and so it
    // gets the press.
    press(10, 10);
    pass(views);
    release(10, 10);
    pass(views);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(GuiTest, ExplicitIdsSurviveAChangeOfCallOrder) {
    bool extra = false;
    int clicks = 0;
    auto frame = [&] {
        pass([&](Gui& g) {
            // Automatic ids are numbered by call order, so this new button takes "#0" in the
            // release pass. A control known only by its number would no longer match the one that
            // was pressed; "ok" does.
            if (extra) g.invisibleButton({500, 500, 10, 10});  // appears between press and release
            clicks += g.invisibleButton({0, 0, 100, 100}, engine::GuiId("ok")) ? 1 : 0;
        });
    };
    press(10, 10);
    frame();
    extra = true;
    release(10, 10);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gui.record().buttons[1].id, "ok");
    EXPECT_EQ(gui.record().buttons[0].id, "#0");
}

TEST_F(GuiTest, UseTouchTakesThePressAtThatPoint) {
    int lowClicks = 0, ownLater = 0, ownEarlier = 0;
    const std::vector<View> views = {
        {1, 490,
         [&](Gui& g) {
             lowClicks += g.invisibleButton({0, 0, 100, 100}) ? 1 : 0;
         }},
        {2, 480,
         [&](Gui& g) {
             ownEarlier += g.invisibleButton({200, 200, 10, 10}) ? 1 : 0;  // not under the press
             // Taking the touch affects later controls of this view and also the view below, even
             // though no control of this view is under the pointer.
             g.useTouch();
             ownLater += g.invisibleButton({0, 0, 100, 100}) ? 1 : 0;
         }},
    };
    press(10, 10);
    pass(views);
    EXPECT_TRUE(gui.touchUsed());
    release(10, 10);
    pass(views);
    EXPECT_EQ(lowClicks, 0);
    EXPECT_EQ(ownLater, 0);
    // A view below that uses the touch does not stop the view above.
    int topClicks = 0;
    const std::vector<View> below = {
        {1, 490, [&](Gui& g) { g.useTouch(); }},
        {2, 480,
         [&](Gui& g) {
             topClicks += g.invisibleButton({0, 0, 100, 100}) ? 1 : 0;
         }},
    };
    press(10, 10);
    pass(below);
    // The touch counts as used only if the view that wins the pointer used it. Here that view is
    // the upper one, and its button still clicks.
    EXPECT_FALSE(gui.touchUsed());
    release(10, 10);
    pass(below);
    EXPECT_EQ(topClicks, 1);
}

// The press pass makes the button hot and the middle pass takes the touch. The release pass looks
// quite ordinary, but the button is no longer hot, so there is no click.
TEST_F(GuiTest, UseTouchAfterThePressDropsTheHotControl) {
    int clicks = 0;
    bool use = false;
    auto frame = [&] {
        pass([&](Gui& g) {
            if (use) g.useTouch();
            clicks += g.invisibleButton({0, 0, 100, 100}) ? 1 : 0;
        });
    };
    press(10, 10);
    frame();
    use = true;
    hold(10, 10);
    frame();
    use = false;
    release(10, 10);
    frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(GuiTest, ASingularTransformShowsNoControlToThePointer) {
    auto zeroZoom = [](Gui& g) {
        // A zoom of zero puts all points on the pivot, so the matrix has no inverse and the
        // pointer has no local position. The button spans the screen and the press is at the
        // pivot, so only the transform can be the reason for the missing click.
        g.scaleAroundPivot({0, 0}, {480, 320});
        return g.invisibleButton({0, 0, 960, 640});
    };
    EXPECT_EQ(clicksOver(zeroZoom, {480, 320}, {}, {480, 320}), 0);
}

TEST_F(GuiTest, RepeatButtonIsTrueOnEveryHeldPassInside) {
    std::vector<int> seen;
    auto frame = [&] {
        pass([&](Gui& g) { seen.push_back(g.repeatButton({0, 0, 50, 50}, {}) ? 1 : 0); });
    };
    press(10, 10);
    frame();  // the press frame decides the hot control
    hold(10, 10);
    frame();
    hold(20, 20);
    frame();
    hold(80, 80);  // held outside
    frame();
    hold(20, 20);
    frame();
    release(20, 20);
    frame();
    // The press pass gives 0 because the hot control is only being settled. Leaving at (80, 80)
    // gives 0 without ending the hold, so coming back gives 1 again, and the release pass gives 0.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 0, 1, 0}));
}

// ---- Slider -----------------------------------------------------------------------------------

TEST_F(GuiTest, SliderMapsTheThumbPositionBetweenMinAndMax) {
    engine::GuiStyle track, thumb;
    track.background = test::solidTexture("track", 300, 20);
    thumb.background = test::solidTexture("thumb", 20, 30);
    thumb.fixedWidth = 20;
    thumb.fixedHeight = 30;
    float value = 350;  // of 0 .. 700: the thumb's left edge at 100 + 0.5 * 280 = 240
    auto frame = [&] {
        pass([&](Gui& g) {
            value = g.horizontalSlider({100, 0, 300, 30}, value, 0, 700, track, thumb);
        });
    };
    // The grab point stays 5 units into the thumb. Pointer 385 puts the thumb's left edge at 380,
    // the end of its 280 units of travel, for 700. Pointer 175 puts it at 170, and 70 / 280 of 700
    // is 175. Positions beyond either end stop at 0 or 700.
    struct Step {
        float x;
        float want;
    };
    press(245, 10);  // on the thumb, 5 units from its left edge
    frame();
    EXPECT_FLOAT_EQ(value, 350);  // the press frame does not move it
    for (const Step& s :
         {Step{385, 700}, Step{600, 700}, Step{105, 0}, Step{0, 0}, Step{175, 175}}) {
        hold(s.x, 10);
        frame();
        EXPECT_FLOAT_EQ(value, s.want) << "at x " << s.x;
    }
    release(175, 10);
    frame();
    EXPECT_FLOAT_EQ(value, 175);
    // The thumb is drawn where the value puts it, centred on the track's height.
    const auto& thumbDraw = gui.drawList().commands()[1];
    // The track is command 0 and the thumb is command 1, so the thumb lies over the track.
    EXPECT_EQ(thumbDraw.texture, thumb.background);
    expectPoint(thumbDraw.corners[0], {170, 0});

    // A press beside the thumb brings its centre under the pointer.
    press(150, 10);
    frame();
    hold(150, 10);
    frame();
    // The centre under pointer 150 puts the left edge of the 20 wide thumb at 140. As with a grab,
    // the press pass alone does not move the value; the held pass does.
    EXPECT_FLOAT_EQ(value, 100);  // thumb at 140: 40 / 280 of 700
    release(150, 10);
    frame();

    // Not dragged: the value comes back unchanged, even outside the range.
    idle();
    // Limits apply to dragging only. A slider that is merely shown must not change a value its
    // caller set outside the range.
    value = 900;
    frame();
    EXPECT_FLOAT_EQ(value, 900);
}

TEST_F(GuiTest, SliderWithoutAThumbIsAProgressBarThatStillMaps) {
    float value = 0.f;
    auto frame = [&] {
        pass([&](Gui& g) { value = g.horizontalSlider({0, 0, 200, 10}, value, 10, 20); });
    };
    press(50, 5);
    frame();
    hold(50, 5);
    frame();
    // Without a thumb the whole width is travel: 50 / 200 is a quarter, and a quarter of the way
    // from 10 to 20 is 12.5.
    EXPECT_FLOAT_EQ(value, 12.5f);
    release(50, 5);
    frame();
    EXPECT_TRUE(gui.drawList().empty());  // the built-in skin has no slider textures
}

// ---- Text fields ------------------------------------------------------------------------------

TEST_F(GuiTest, TextFieldTakesTheKeyboardOnPressAndHoldsAtMostMaxUnits) {
    // The limit counts UTF-16 units, not bytes or characters: a letter is one unit and the
    // four-byte character below is a pair, which makes two.
    std::string text = "ab";
    auto frame = [&] { pass([&](Gui& g) { text = g.textField({0, 0, 300, 40}, text, 5); }); };
    in.text = "ignored";  // typing before the field has the keyboard
    frame();
    EXPECT_EQ(text, "ab");
    press(10, 10);
    frame();
    EXPECT_TRUE(gui.wantsTextInput());
    release(10, 10);
    in.text = "c\xF0\x9F\x8E\xB2";  // one unit, then a pair: 2 + 1 + 2 = 5
    frame();
    EXPECT_EQ(text, "abc\xF0\x9F\x8E\xB2");
    in.text = "d";  // full
    frame();
    EXPECT_EQ(text, "abc\xF0\x9F\x8E\xB2");
    in.backspace = true;  // removes the pair whole
    frame();
    EXPECT_EQ(text, "abc");
    // After "abc" two units are free, so the first pair fits and the second is dropped whole; a
    // pair is never cut in half.
    in.text = "\xF0\x9F\x8E\xB2\xF0\x9F\x8E\xB2";  // only one pair fits in the 2 units left
    frame();
    EXPECT_EQ(text, "abc\xF0\x9F\x8E\xB2");
    in.text = "\n";
    // Both arrive in one pass. The line break is dropped, so the backspace removes the pair and
    // not a break just typed.
    in.backspace = true;
    frame();
    EXPECT_EQ(text, "abc");  // no line breaks in a one-line field
    // Enter gives up the keyboard, and the text typed in the next pass no longer reaches the
    // field.
    in.enter = true;
    frame();
    EXPECT_FALSE(gui.wantsTextInput());
    in.text = "x";
    frame();
    EXPECT_EQ(text, "abc");
}

TEST_F(GuiTest, TextFieldCutsALongerTextAndLosesFocusToAPressElsewhere) {
    std::string text = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";  // three units
    auto frame = [&] {
        pass([&](Gui& g) {
            text = g.textField({0, 0, 300, 40}, text, 2);
            g.invisibleButton({0, 100, 100, 100});
        });
    };
    frame();
    // Nine bytes become six: the cut falls between characters. It happens on the first pass,
    // before the field has the keyboard.
    EXPECT_EQ(text, "\xE4\xB8\xAD\xE6\x96\x87");
    press(10, 10);
    frame();
    release(10, 10);
    frame();
    EXPECT_TRUE(gui.wantsTextInput());
    // The focus goes at the press, not at the release. This point is on the button below the
    // field, so pressing another control is enough.
    press(10, 150);
    frame();
    EXPECT_FALSE(gui.wantsTextInput());
}

TEST_F(GuiTest, PasswordFieldShowsTheMaskPerUnit) {
    std::string text = "ab\xF0\x9F\x8E\xB2";
    pass([&](Gui& g) { text = g.passwordField({0, 0, 300, 40}, text, U'*', 10); });
    // The mask is for display only. The caller gets its real text back, while the record shows two
    // stars for the letters and two for the pair.
    EXPECT_EQ(text, "ab\xF0\x9F\x8E\xB2");
    ASSERT_EQ(gui.record().buttons.size(), 1u);
    EXPECT_EQ(gui.record().buttons[0].label, "****");
    EXPECT_EQ(gui.record().buttons[0].kind, engine::DrawnButton::Kind::PasswordField);
    bool sawMask = false;
    for (const auto& c : gui.drawList().commands())
        sawMask |= c.kind == DrawKind::Text && c.text == "****";
    EXPECT_TRUE(sawMask);
}

// ---- Labels -----------------------------------------------------------------------------------

TEST_F(GuiTest, LabelLaysOutLinesByAlignmentAndRecordsTheText) {
    engine::GuiStyle style;
    style.fontSize = 20;  // Latin 11 units, lines 25 high
    style.wordWrap = true;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.textColor = {1, 0, 0, 1};
    pass([&](Gui& g) {
        g.setScaleOffset(2, 0, 0);
        // At 11 units a character the whole text is 121 wide and does not fit in 60, so it breaks
        // at the space into two lines of 55.
        g.label({0, 0, 60, 100}, "Hello world", style);
    });
    const auto& cmds = gui.drawList().commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].text, "Hello");
    EXPECT_EQ(cmds[1].text, "world");
    EXPECT_EQ(cmds[0].fontSize, 20);
    // The font size stays as the style gives it; the pixel size is that times the scale, 20 * 2 =
    // 40.
    EXPECT_FLOAT_EQ(cmds[0].pixelSize, 40);
    EXPECT_EQ(cmds[0].color, (GuiColor{1, 0, 0, 1}));
    // Two lines of 25 in a 100-high box: the block starts at 25; each line of 55 starts at 2.5.
    expectPoint(cmds[0].corners[0], {5, 50});
    // The second line ends at 2.5 + 55 = 57.5 across and 25 + 50 = 75 down, both doubled for the
    // device.
    expectPoint(cmds[1].corners[2], {2 * 57.5f, 2 * 75});
    // The record keeps the label as one entry with its unbroken text, however many lines were
    // drawn, so a test can look for the whole sentence.
    ASSERT_EQ(gui.record().labels.size(), 1u);
    const auto& l = gui.record().labels[0];
    EXPECT_EQ(l.text, "Hello world");
    EXPECT_EQ(l.rect, (GuiRect{0, 0, 60, 100}));
    EXPECT_EQ(l.device, (GuiRect{0, 0, 120, 200}));
}

TEST_F(GuiTest, LabelTextOverflowsBelowUnlessClipped) {
    engine::GuiStyle style;
    style.fontSize = 20;
    style.wordWrap = true;
    pass([&](Gui& g) {
        g.label({0, 0, 60, 25}, "aaaa bbbb cccc", style);  // three lines in a one-line box
        // The style is changed between the two calls inside the same pass. The first label has
        // been laid out by then and keeps its overflow.
        style.clipping = engine::TextClipping::Clip;
        g.label({0, 100, 60, 25}, "aaaa bbbb cccc", style);
    });
    const auto& cmds = gui.drawList().commands();
    ASSERT_EQ(cmds.size(), 4u);  // three overflowing lines, then the one line that shows
    EXPECT_FALSE(cmds[2].clipped);
    // Each word is 44 wide and two with a space are 99, too much for 60. The three lines therefore
    // start at y 0, 25 and 50, the last two below the box. In the clipped label such lines are not
    // listed at all.
    expectPoint(cmds[2].corners[0], {0, 50});
    EXPECT_TRUE(cmds[3].clipped);
    EXPECT_EQ(cmds[3].clip, (engine::GuiIRect{0, 100, 60, 25}));
}

TEST_F(GuiTest, ColourMarkupSplitsALineIntoRuns) {
    engine::GuiStyle style;
    style.fontSize = 20;
    style.richText = true;
    pass([&](Gui& g) {
        g.setColor({1, 1, 1, 0.5f});
        g.label({0, 0, 500, 30}, "ab<color=yellow>cd</color>", style);
    });
    const auto& cmds = gui.drawList().commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].text, "ab");
    EXPECT_EQ(cmds[1].text, "cd");
    // The markup colour takes the place of the text colour and is then multiplied by the tint, so
    // yellow keeps the alpha of 0.5.
    EXPECT_EQ(cmds[1].color, (GuiColor{1, 1, 0, 0.5f}));
    // The second run starts where the first ends: two characters of 11 make 22.
    expectPoint(cmds[1].corners[0], {22, 0});
    EXPECT_EQ(gui.record().labels[0].text, "ab<color=yellow>cd</color>");
}

TEST_F(GuiTest, StyledButtonShowsItsTextureFittedInTheStyle) {
    const auto tex = test::solidTexture("images/ok.png", 80, 40);
    engine::GuiStyle style;  // upper-left, no padding
    style.alignment = engine::TextAnchor::MiddleCenter;
    pass([&](Gui& g) {
        g.button({0, 0, 80, 40}, tex);           // the skin's button style
        g.button({100, 0, 40, 40}, tex, style);  // shrunk to fit, centred
        g.button({200, 0, 100, 40}, "OK", engine::GuiId("ok"));
    });
    const auto& cmds = gui.drawList().commands();
    ASSERT_EQ(cmds.size(), 3u);
    expectPoint(cmds[0].corners[0], {0, 0});
    expectPoint(cmds[0].corners[2], {80, 40});
    // The 80 x 40 picture must be halved to fit a width of 40. That makes it 20 high, and centring
    // leaves (40 - 20) / 2 = 10 above it.
    expectPoint(cmds[1].corners[0], {100, 10});
    expectPoint(cmds[1].corners[2], {140, 30});
    EXPECT_EQ(cmds[2].text, "OK");
    const auto& b = gui.record().buttons;
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].texture, "images/ok.png");
    // The number comes from the call order, as no id was given. The third button has its own id,
    // which the record shows in place of a number.
    EXPECT_EQ(b[0].id, "#0");
    EXPECT_EQ(b[2].label, "OK");
    EXPECT_EQ(b[2].id, "ok");
    EXPECT_TRUE(gui.record().labels.empty());  // a control's text is the control's
}

TEST_F(GuiTest, UnbalancedGroupsAreAContractViolationAndAreClosed) {
    std::vector<std::string> broken;
    // The handler writes into a local vector, so the previous one has to be put back before the
    // test ends. Collecting the messages lets the pass run on to its end.
    auto previous = engine::setContractHandler([&](std::string_view m) { broken.emplace_back(m); });
    pass([&](Gui& g) {
        g.beginGroup({0, 0, 10, 10});
        g.endGroup();
        g.endGroup();
        g.beginGroup({0, 0, 10, 10});
    });
    engine::setContractHandler(std::move(previous));
    // One message is for the second endGroup, which has no group to close, and one for the group
    // still open when the drawing ends.
    EXPECT_EQ(broken.size(), 2u);
    EXPECT_EQ(gui.groupDepth(), 0u);
}

// ---- Through the runtime ----------------------------------------------------------------------

// A view with one labelled button; it leaves its transform and tint changed on purpose.
class ButtonView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(ButtonView, engine::Behaviour)

    ButtonView(int depth, GuiRect rect, std::string text)
        : depth_(depth), rect_(rect), text_(std::move(text)) {}
    int guiDepth() const override { return depth_; }
    // This view asks for a GUI pass, so that the runtime calls onGui for it.
    bool hasGuiPass() const override { return true; }

    int clicks = 0;
    // Once false it stays false, so a single pass that began with a leftover transform or tint is
    // still visible after many frames.
    bool startedClean = true;

protected:
    void onGui() override {
        // The pointer is used without a test, so a GUI has to be attached to the runtime before
        // this view gets a pass.
        Gui& g = *Gui::find(runtime());
        startedClean = startedClean && g.matrix() == engine::GuiMatrix::identity() &&
                       g.color() == GuiColor::white();
        g.label(rect_, text_);
        if (g.invisibleButton(rect_)) ++clicks;
        // Left changed for the next view, and for this view's own next pass, where startedClean
        // would catch it.
        g.setScaleOffset(5, 5, 5);
        g.setColor({0, 0, 0, 1});
    }

private:
    int depth_;
    GuiRect rect_;
    std::string text_;
};
ENGINE_OPS(ButtonView) {}

TEST(GuiRuntime, ViewsByDepthTakeTapsAndTheRecordShowsTheLastPass) {
    test::Harness h;
    Gui& gui = Gui::attach(h.rt());
    EXPECT_EQ(&Gui::attach(h.rt()), &gui);  // one GUI per runtime
    auto& obj = h.rt().scene().createObject("play");
    auto& low = obj.addComponent<ButtonView>(490, GuiRect{0, 0, 200, 200}, "low");
    auto& top = obj.addComponent<ButtonView>(480, GuiRect{100, 100, 200, 200}, "1/28");
    // The point is in both rects, and the view with depth 480 takes the tap. The second tap at
    // (50, 50) is only in the lower one.
    h.tap(150, 150);
    h.frames(3);
    EXPECT_EQ(top.clicks, 1);
    EXPECT_EQ(low.clicks, 0);
    h.tap(50, 50);
    h.frames(3);
    EXPECT_EQ(low.clicks, 1);
    EXPECT_TRUE(low.startedClean);
    EXPECT_TRUE(top.startedClean);

    const engine::GuiRecord& r = test::drawn(h.rt());
    const engine::DrawnLabel* label = test::findLabel(r, "1/28");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, (GuiRect{100, 100, 200, 200}));
    EXPECT_EQ(label->device, (GuiRect{100, 100, 200, 200}));
    EXPECT_EQ(label->view, top.instanceId());
    // One lookup accepts a part of the text and the other wants all of it: "/2" is found within
    // "1/28", but "1/2" is not taken for it.
    EXPECT_NE(test::findLabelContaining(r, "/2"), nullptr);
    EXPECT_EQ(test::findLabel(r, "1/2"), nullptr);
    ASSERT_EQ(r.buttons.size(), 2u);
    EXPECT_EQ(r.buttons[0].view, low.instanceId());  // the larger depth draws first
    // The pass's draw list stays readable after the frame for the backend's render.
    EXPECT_FALSE(gui.drawList().empty());
}

TEST(GuiRuntime, DisabledViewsDrawNothingAndARuntimeWithoutAGuiRecordsNothing) {
    test::Harness h;
    // Asked before a GUI is attached, the helper gives an empty record, so a test may call it at
    // any time.
    EXPECT_TRUE(test::drawn(h.rt()).labels.empty());
    Gui::attach(h.rt());
    auto& v = h.rt().scene().createObject("play").addComponent<ButtonView>(
        480, GuiRect{0, 0, 10, 10}, "x");
    h.frames(1);
    EXPECT_NE(test::findLabel(test::drawn(h.rt()), "x"), nullptr);
    // The record is made anew with each pass, so one frame after the view is disabled its label is
    // gone.
    v.setEnabled(false);
    h.frames(1);
    EXPECT_EQ(test::findLabel(test::drawn(h.rt()), "x"), nullptr);
}

TEST(GuiRuntime, FindImageAndButtonByTextureName) {
    engine::GuiRecord r;
    engine::DrawnImage im;
    im.texture = "images/iPhone.lproj/btn_ok@2x.png";
    r.images.push_back(im);
    engine::DrawnButton b;
    b.texture = im.texture;
    b.id = "#3";
    r.buttons.push_back(b);
    // A texture is found by its full path, by its file name, or by the file name without the
    // extension. Shortening it further, or giving only part of the path, finds nothing, which
    // keeps similar names apart.
    for (const char* name : {"images/iPhone.lproj/btn_ok@2x.png", "btn_ok@2x.png", "btn_ok@2x"}) {
        EXPECT_NE(test::findImage(r, name), nullptr) << name;
        EXPECT_NE(test::findButton(r, name), nullptr) << name;
    }
    EXPECT_EQ(test::findImage(r, "btn_ok"), nullptr);
    EXPECT_EQ(test::findImage(r, "lproj/btn_ok@2x.png"), nullptr);
    // A button also answers to its id, which helps when a picture is used more than once.
    EXPECT_NE(test::findButton(r, "#3"), nullptr);
    EXPECT_EQ(test::findButton(r, ""), nullptr);
}

}  // namespace
