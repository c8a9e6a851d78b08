// The enter and exit sequences: their values step by step, their step counts in single
// precision, what they switch at their ends, and an exit that starts during an entry.

#include <vector>

#include "ShellFixture.h"

namespace shelltest {
namespace {

class BasicViewTransitions : public ShellTest {
protected:
    // Transition steps (a wait of 1/30 s is two frames) until pred holds.
    int stepsUntil(const std::function<bool()>& pred, int limit = 100) {
        // Returns 0 when pred holds already, since it is tested before the first pair of frames; a
        // pred that never holds ends the loop at limit, and the caller's next check then fails
        // instead of the test hanging.
        int n = 0;
        while (!pred() && n < limit) {
            frames(2);
            ++n;
        }
        return n;
    }
};

TEST_F(BasicViewTransitions, ZoomEntryStepsSixTimesWithItsOvershoot) {
    auto& v = add<ViewA>(Transition::Zoom);
    EXPECT_TRUE(v.enabled());  // enabled at the first step, before any wait
    EXPECT_FLOAT_EQ(v.zoom_scale, 0.01f);
    EXPECT_FLOAT_EQ(v.backgroundAlpha, 0);
    EXPECT_FALSE(v.isAnimationComplete);
    // At 1/30 s a step, the default entry takes six steps, which makes it 0.2 s long. The scale
    // passes its goal at the fifth step (1.1) and is set back to 1.0 by the sixth.
    const float expected[] = {0.3399f, 0.6466f, 0.8899f, 1.0462f, 1.1f, 1.0f};
    for (float e : expected) {
        frames(2);
        // e is a reference into the array, so its address minus the array's start gives the index;
        // a copy in the loop would break this.
        EXPECT_NEAR(v.zoom_scale, e, 1e-3) << "step " << (&e - expected) + 1;
    }
    EXPECT_TRUE(v.isAnimationComplete);
    EXPECT_FLOAT_EQ(v.backgroundAlpha, 1);
}

TEST_F(BasicViewTransitions, StepCountsHoldInSinglePrecision) {
    struct Case {
        float seconds;
        int enterSteps, exitSteps;
    };
    // The counts for the two directions are listed apart because they can differ: at 0.5 s the
    // entry takes 15 steps, the exit 16.
    const Case cases[] = {{0.2f, 6, 6}, {0.1f, 3, 3}, {0.5f, 15, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The hook must be in place before addComponent, because the entry starts inside the add
        // and reads these times. It holds c by reference, so it is cleared right after the view is
        // made.
        ProbeView::wake = [&c](ProbeView& p) {
            p.defaultTransition = Transition::Fade;
            p.defaultEnterTime = p.defaultExitTime = c.seconds;
        };
        auto& v = play->addComponent<ViewA>();
        ProbeView::wake = nullptr;
        EXPECT_EQ(stepsUntil([&] { return v.isAnimationComplete; }), c.enterSteps);
        v.exitView();
        EXPECT_EQ(stepsUntil([&] { return !v.enabled(); }), c.exitSteps);
        v.destroy();
        frames(1);
    }
}

TEST_F(BasicViewTransitions, FadeExitDrawsTwoThirdsOneThirdNearlyNothingThenDisables) {
    auto& v = add<ViewA>(Transition::Fade);
    stepsUntil([&] { return v.isAnimationComplete; });
    EXPECT_EQ(v.gui_color, Color::white());
    v.exitView();
    EXPECT_FALSE(v.isAnimationComplete);
    // The first exit step runs inside exitView, so with no frame passed the alpha has already
    // dropped by a third. The default exit of 0.1 s has three such steps.
    EXPECT_NEAR(v.gui_color.a, 2.0f / 3, 1e-6);
    frames(2);
    EXPECT_NEAR(v.gui_color.a, 1.0f / 3, 1e-6);
    frames(2);
    EXPECT_NEAR(v.gui_color.a, 0, 1e-6);
    // Rounding may leave the last value a hair below zero, but never above it. The view is still
    // enabled here, as disabling takes one more step.
    EXPECT_LE(v.gui_color.a, 0);
    EXPECT_TRUE(v.enabled());
    frames(2);
    EXPECT_FALSE(v.enabled());
    EXPECT_TRUE(v.has("disable"));
    // The exit puts colour and background alpha back to full once the view is disabled, so its
    // faded values do not stay behind.
    EXPECT_EQ(v.gui_color, Color::white());
    EXPECT_FLOAT_EQ(v.backgroundAlpha, 1);
    EXPECT_FALSE(BasicView::isAnimating);
}

TEST_F(BasicViewTransitions, FlyEntryStartsBelowTheScreenAndLands) {
    auto& v = add<ViewA>(Transition::Fly);
    EXPECT_FLOAT_EQ(v.fly_pos_y, 1);
    frames(1);
    EXPECT_FLOAT_EQ(v.frameAdjust.y, 800);  // drawn 800 units lower
    stepsUntil([&] { return v.isAnimationComplete; });
    EXPECT_FLOAT_EQ(v.fly_pos_y, 0);
    v.exitViewWithAnimation(Transition::Fly);
    EXPECT_GT(v.fly_pos_y, 0);  // sinks
    stepsUntil([&] { return !v.enabled(); });
    EXPECT_FLOAT_EQ(v.fly_pos_y, 0);
}

TEST_F(BasicViewTransitions, BlackBackgroundFollowsTheProgress) {
    png("UI/00", 4, 4);
    ProbeView::wake = [](ProbeView& p) {
        p.defaultTransition = Transition::Zoom;
        p.backgroundSrc = "black";
    };
    auto& v = play->addComponent<ViewA>();
    ProbeView::wake = nullptr;
    frames(2);
    const auto* bg = quad("00");
    ASSERT_NE(bg, nullptr);
    EXPECT_FALSE(bg->blend);
    // Two frames make one of the six entry steps, so the background stands at 1/6 of full.
    EXPECT_NEAR(bg->color.a, 1.0f / 6, 1e-5);
    EXPECT_EQ(bg->corners[2], (Vector2{960, 640}));  // the whole device screen
    stepsUntil([&] { return v.isAnimationComplete; });
    frames(1);
    EXPECT_FLOAT_EQ(quad("00")->color.a, 1);
    v.exitView();
    frames(1);
    EXPECT_NEAR(quad("00")->color.a, 2.0f / 3, 1e-5);
}

TEST_F(BasicViewTransitions, AnExitDuringTheEntryTakesOverAndEnds) {
    auto& v = add<ViewA>(Transition::Zoom);
    frames(4);  // two steps into the entry
    v.exitView();
    stepsUntil([&] { return !v.enabled(); }, 20);
    EXPECT_FALSE(v.enabled());
    EXPECT_FALSE(BasicView::isAnimating);
    // Twenty frames are ten steps, more than the four the six-step entry had left, so a surviving
    // entry would show itself here.
    frames(20);  // the entry does not come back to move the zoom or complete
    EXPECT_FLOAT_EQ(v.zoom_scale, 1);
    EXPECT_FALSE(v.isAnimationComplete);
    EXPECT_FALSE(v.enabled());
    EXPECT_EQ(h->rt().steps().count(&v), 0u);
}

TEST_F(BasicViewTransitions, NoneEntersAndLeavesAtOnce) {
    auto& v = add<ViewA>(Transition::None);
    EXPECT_TRUE(v.isAnimationComplete);
    EXPECT_TRUE(v.enabled());
    v.exitView();
    EXPECT_FALSE(v.enabled());
    EXPECT_FALSE(v.isAnimationComplete);
    EXPECT_FALSE(BasicView::isAnimating);
}

TEST_F(BasicViewTransitions, TheFirstExitToEndClearsTheSharedFlag) {
    // The long exit needs 16 steps and the default one 3, so the slow view is still on its way out
    // when the fast one ends and clears the static flag for both.
    ProbeView::wake = [](ProbeView& p) {
        p.defaultTransition = Transition::Fade;
        p.defaultExitTime = 0.5f;
    };
    auto& slow = play->addComponent<ViewA>();
    ProbeView::wake = nullptr;
    auto& fast = add<ViewB>(Transition::Fade);
    stepsUntil([&] { return slow.isAnimationComplete && fast.isAnimationComplete; });
    slow.exitView();
    fast.exitView();  // 0.1 s
    stepsUntil([&] { return !fast.enabled(); });
    EXPECT_TRUE(slow.enabled());
    EXPECT_FALSE(BasicView::isAnimating);  // as the design has it
}

TEST_F(BasicViewTransitions, DisabledDuringItsEntryStaysDisabledAndStillCompletes) {
    auto& w = add<ViewB>(Transition::Zoom);
    frames(2);
    // Disabling does not stop the entry's steps: they run on to completion, and their end must not
    // enable the view again.
    w.setEnabled(false);
    stepsUntil([&] { return w.isAnimationComplete; });
    EXPECT_TRUE(w.isAnimationComplete);
    EXPECT_FALSE(w.enabled());
}

}  // namespace
}  // namespace shelltest
