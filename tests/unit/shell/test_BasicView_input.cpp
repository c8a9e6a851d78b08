// Screen scaling (both kinds of view), touch routing to the focused view, the 20-unit drag
// rule, scroll clamping and snapping on release, and the back key.

#include <cmath>

#include "ShellFixture.h"

namespace shelltest {

// A view with the base hooks only.
class Plain : public BasicView {
    ENGINE_BEHAVIOUR(Plain, BasicView)
};
ENGINE_OPS(Plain) {}

namespace {

using BasicViewInput = ShellTest;

struct Fit {
    int w, h;
    float scale;
    float offX, offY;  // UI view
    float nonUiScale;  // non-UI view (offsets always 0)
    bool setsScale2;
};

TEST_F(BasicViewInput, ScaleTableForEveryScreenShape) {
    const Fit fits[] = {
        {960, 640, 1.0f, 0, 0, 1.0f, false},                      // 3:2 falls in the last row
        {1920, 1080, 1.6875f, 88.8889f, 0, 2.0f, false},          // 16:9
        {2400, 1080, 1.6875f, 231.111f, 0, 1.6875f, true},        // wider than 2:1
        {1024, 768, 1024.0f / 960, 0, 40, 1024.0f / 960, false},  // 4:3
        {2160, 1080, 1.6875f, 160, 0, 1.6875f, true},             // exactly 2:1
        {1441, 960, 1.5f, 0.333f, 0, 1441.0f / 960, false},       // just wider than 3:2
    };
    auto& ui = add<ViewA>();
    auto& flat = add<ViewB>();
    flat.isUIView = false;
    for (const Fit& f : fits) {
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
        ui.windowScale_2 = flat.windowScale_2 = -1;
        h->backend().setScreenSize(f.w, f.h);
        frames(1);
        EXPECT_NEAR(ui.windowScale, f.scale, 1e-4);
        EXPECT_NEAR(ui.frameAdjust.x, f.offX, 1e-3);
        EXPECT_NEAR(ui.frameAdjust.y, f.offY, 1e-3);
        EXPECT_NEAR(flat.windowScale, f.nonUiScale, 1e-4);
        EXPECT_EQ(flat.frameAdjust, (Vector2{0, 0}));
        EXPECT_EQ(ui.windowScale_2 == ui.windowScale, f.setsScale2);
        EXPECT_EQ(ui.fullscreenWidth,
                  static_cast<int>(static_cast<float>(f.w) / ui.windowScale) + 1);
        EXPECT_EQ(ui.fullscreenHeight,
                  static_cast<int>(static_cast<float>(f.h) / ui.windowScale) + 1);
        EXPECT_EQ(ui.screenHeight, static_cast<int>(static_cast<float>(f.h) / ui.windowScale));
        EXPECT_EQ(ui.screenWidth, 960);
    }
}

TEST_F(BasicViewInput, DesignScreenIsUnscaledWithOneExtraUnitOfFullscreen) {
    auto& v = add<ViewA>();
    frames(1);
    EXPECT_EQ(v.windowScale, 1.0f);
    EXPECT_EQ(v.fullscreenWidth, 961);
    EXPECT_EQ(v.fullscreenHeight, 641);
    EXPECT_EQ(v.screenHeight, 640);
}

TEST_F(BasicViewInput, FlyMovesOnlyUiViewsDown) {
    auto& ui = add<ViewA>();
    auto& flat = add<ViewB>();
    flat.isUIView = false;
    ui.fly_pos_y = flat.fly_pos_y = 1;
    frames(1);
    EXPECT_FLOAT_EQ(ui.frameAdjust.y, 800);
    EXPECT_FLOAT_EQ(flat.frameAdjust.y, 0);
}

TEST_F(BasicViewInput, TouchAtTheScreenCentreReachesTheDesignCentre) {
    h->backend().setScreenSize(1920, 1080);
    auto& v = add<ViewA>();
    frames(1);  // the conversion uses the previous pass's scale
    h->backend().pressAt(960, 540);
    frames(1);
    ASSERT_EQ(v.events.size(), 1u);
    const std::string& e = v.events[0];
    ASSERT_EQ(e.rfind("press ", 0), 0u);
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(e.c_str(), "press %f,%f", &x, &y), 2);
    EXPECT_NEAR(x, 480, 1e-3);
    EXPECT_NEAR(y, 320, 1e-3);
    EXPECT_EQ(v.originTouchPos, (Vector2{960, 540}));
}

TEST_F(BasicViewInput, OnlyTheFocusedViewRoutesTouches) {
    auto& a = add<ViewA>();
    auto& b = add<ViewB>();
    h->press(100, 100);
    h->moveTo(110, 100);
    h->release(110, 100);
    frames(4);
    EXPECT_TRUE(a.events.empty());
    EXPECT_FALSE(a.isDown);
    EXPECT_EQ(b.events.front(), "press 100,100");
    EXPECT_TRUE(b.has("move"));
    EXPECT_EQ(b.events.back(), "release 110,100");
    EXPECT_FALSE(b.isDown);
    EXPECT_TRUE(b.isUp);
    EXPECT_EQ(b.tapPos, (Vector2{0, 0}));
}

TEST_F(BasicViewInput, AMoveOfExactlyTwentyIsNoDragButTwentyPointZeroOneIs) {
    auto& v = add<ViewA>();
    h->press(100, 100);
    h->moveTo(112, 116);  // distance 20
    frames(2);
    EXPECT_FALSE(v.isMove);
    h->moveTo(100, 120.01f);
    frames(1);
    EXPECT_TRUE(v.isMove);
    h->moveTo(100, 100);  // coming back does not clear it
    frames(1);
    EXPECT_TRUE(v.isMove);
    h->release(100, 100);
    h->press(100, 100);  // only the next press does
    frames(2);
    EXPECT_FALSE(v.isMove);
}

struct Snap {
    float released;  // scrollPosition.y at release
    float frameH, contentH, itemH;
    float expected;
};

TEST_F(BasicViewInput, ReleaseClampsThenSnapsHalfToEven) {
    const Snap cases[] = {
        {-150, 300, 2000, 100, -200},  // -1.5 -> -2
        {-250, 300, 2000, 100, -200},  // -2.5 -> -2
        {-640, 300, 900, 300, -600},   // clamped to 300 - 900, then a whole item
        {-450, 300, 900, 300, -600},   // -1.5 -> -2
        {-150, 300, 900, 300, 0},      // -0.5 -> 0
        {-160, 300, 200, 100, -200},   // content fits: not clamped, still snapped
        {50, 300, 900, 300, 0},        // clamped to 0
    };
    auto& v = add<ViewA>();
    for (const Snap& c : cases) {
        SCOPED_TRACE(c.released);
        v._scrollRect = {0, 0, 400, c.frameH};
        v._contentSize = {400, c.contentH};
        v._itemSize = {400, c.itemH};
        v._scrollGesture = true;
        v.scrollPosition = {0, c.released};
        v.released({10, 10});
        EXPECT_FLOAT_EQ(v.scrollPosition.y, c.expected);
        EXPECT_FLOAT_EQ(v.scrollPosition.x, 0);
        EXPECT_FALSE(v._scrollGesture);
    }
}

TEST_F(BasicViewInput, DragScrollsOnlyAnAxisWithMoreContentThanFrame) {
    auto& v = add<ViewA>();
    v._scrollRect = {100, 100, 400, 300};
    v._contentSize = {400, 900};  // taller than its frame, not wider
    v._itemSize = {400, 300};
    h->press(200, 300);
    h->moveTo(260, 130);
    frames(2);
    EXPECT_TRUE(v._scrollGesture);
    EXPECT_FLOAT_EQ(v.scrollPosition.x, 0);
    EXPECT_FLOAT_EQ(v.scrollPosition.y, -170);
    h->release(260, 130);
    frames(1);
    EXPECT_FLOAT_EQ(v.scrollPosition.y, -300);  // -0.57 items round to -1
}

// A scroll area drawn under a transform of the view's own (a table laid out for 1280 x 720
// and stretched over the screen, or inside a group) follows the finger in its own units.
struct SpaceCase {
    const char* name;
    int screenW, screenH;
    float groupX, groupY;  // a group around the area (design units)
    bool tableSpace;       // the area drawn in a 1280 x 720 space stretched over the screen
    float pressX, pressY, moveX, moveY;  // design points
    float expectedY;                     // scrollPosition.y after the move
};

TEST_F(BasicViewInput, DragFollowsTheFingerInTheScrollAreasOwnSpace) {
    const SpaceCase cases[] = {
        // 1280 x 720: a design unit is 1.125 pixels and a table unit one pixel.
        {"table at 1280x720", 1280, 720, 0, 0, true, 400, 300, 400, 100, -225},
        // 960 x 640: a design unit is one pixel, a table unit 0.75 by 0.889 pixels.
        {"table at 960x640", 960, 640, 0, 0, true, 400, 300, 400, 100, -225},
        // A group at (300, 200): a press at design (350, 250) is inside the area at (0, 0).
        {"area in a group", 960, 640, 300, 200, false, 350, 250, 350, 150, -100},
        // The same press without the group misses the area (it starts at 400, 400 then).
        {"plain design space", 960, 640, 400, 400, false, 350, 250, 350, 150, 0},
    };
    auto& v = add<ViewA>();
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        h->backend().setScreenSize(c.screenW, c.screenH);
        v.scrollPosition = v._scrollSmooth = {0, 0};
        v.draw = [&c](ProbeView& p) {
            engine::Gui& g = p.gui();
            const engine::GuiMatrix saved = g.matrix();
            if (c.tableSpace)
                g.setMatrix(engine::GuiMatrix::scaling(static_cast<float>(c.screenW) / 1280.0f,
                                                       static_cast<float>(c.screenH) / 720.0f));
            g.beginGroup({c.groupX, c.groupY, 1200, 1200});
            p.BeginScrollView({0, 0, 600, 400}, {600, 2000}, {600, 1});
            p.EndScrollView();
            g.endGroup();
            g.setMatrix(saved);
        };
        frames(1);  // the first pass records the area and its space
        h->press(c.pressX, c.pressY);
        h->moveTo(c.moveX, c.moveY);
        frames(2);
        EXPECT_NEAR(v.scrollPosition.y, c.expectedY, 1e-3);
        h->release(c.moveX, c.moveY);
        frames(1);
    }
}

TEST_F(BasicViewInput, DialogStopsScrollGesturesButNotTheTouchHooks) {
    auto& v = add<ViewA>();
    v._scrollRect = {100, 100, 400, 300};
    v._contentSize = {400, 900};
    BasicView::showDialog("notice");
    h->press(200, 300);
    h->moveTo(200, 200);
    h->release(200, 200);
    frames(3);
    EXPECT_FALSE(v._scrollGesture);
    EXPECT_FLOAT_EQ(v.scrollPosition.y, 0);
    EXPECT_TRUE(v.has("press 200,300"));
    EXPECT_TRUE(v.has("move"));
    EXPECT_TRUE(v.has("release 200,200"));
}

TEST_F(BasicViewInput, BackKeyClosesTheDialogFirstThenReachesTheFocusedView) {
    auto& a = add<ViewA>();
    auto& b = add<ViewB>();
    BasicView::showDialog("notice", {"", "saveGame"});
    frames(1);
    h->back();
    frames(1);
    EXPECT_FALSE(BasicView::isShowDialog);
    EXPECT_FALSE(b.has("back"));
    EXPECT_EQ(b.saved, 0);  // no callback
    h->back();
    frames(1);
    EXPECT_EQ(b.count("back"), 1u);
    EXPECT_FALSE(a.has("back"));
}

TEST_F(BasicViewInput, BaseBackKeyHookWritesItsLine) {
    play->addComponent<Plain>();
    frames(1);
    h->back();
    frames(1);
    EXPECT_EQ(logCount("MYLOG BV Plain: OnPressKeyBack "), 1u);
}

}  // namespace
}  // namespace shelltest
