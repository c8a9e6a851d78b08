// Colour fades: step size and wait by length, exact landing, PingPong there and back,
// repeats, and the cases that change nothing.

#include <algorithm>
#include <cmath>
#include <vector>

#include "ShellFixture.h"
#include "game/shell/ColorAni.h"

namespace shelltest {
namespace {

using engine::WrapMode;

class ColorAniTest : public ShellTest {
protected:
    // Runs the fade on a view and samples the alpha once a frame until it ends.
    std::vector<float> run(game::ColorAni& ani, float time, float alpha, int repeat, WrapMode mode,
                           int* framesTaken = nullptr) {
        auto& v = add<ViewA>();
        std::vector<float> seen{};
        const engine::StepHandle s = v.startSteps(ani.fade(time, alpha, repeat, mode));
        seen.push_back(ani.color.a);
        int n = 0;
        while (h->rt().steps().isRunning(s) && n < 1000) {
            frames(1);
            ++n;
            if (seen.back() != ani.color.a) seen.push_back(ani.color.a);
        }
        if (framesTaken != nullptr) *framesTaken = n;
        return seen;
    }
};

TEST_F(ColorAniTest, ShortFadeStepsAQuarterEveryTenthOfASecond) {
    game::ColorAni ani{{1, 1, 1, 0}};
    int n = 0;
    const auto seen = run(ani, 0.4f, 1, 1, WrapMode::Once, &n);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(n, 18);  // three waits of 0.1 s (6 frames each)
    EXPECT_EQ(ani.color.r, 1);
}

TEST_F(ColorAniTest, LongPingPongGoesThereAndBackTwiceAndEndsAtTheStart) {
    game::ColorAni ani{{1, 1, 1, 0}};
    int n = 0;
    const auto seen = run(ani, 1.2f, 1, 2, WrapMode::PingPong, &n);
    // Up, down, up, down: three turns, steps of 0.1 (a turn's top or bottom is set and left
    // within one step, so the samples turn at 0.9 and 0.1).
    int turns = 0;
    float last = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const float d = seen[i] - seen[i - 1];
        if (std::fabs(d) < 1e-3f) continue;
        EXPECT_NEAR(std::fabs(d), 0.1f, 1e-3) << i;
        if (last != 0 && (d > 0) != (last > 0)) ++turns;
        last = d;
    }
    EXPECT_EQ(turns, 3);
    EXPECT_NEAR(seen.front(), 0.1f, 1e-6);
    EXPECT_NEAR(*std::max_element(seen.begin(), seen.end()), 0.9f, 1e-3);
    EXPECT_EQ(ani.color.a, 0);
    EXPECT_EQ(n % 4, 0);                   // waits of 0.06 s: four frames each
    EXPECT_NEAR(n / 60.0, 2 * 1.2, 0.15);  // two runs of about 1.2 s
}

TEST_F(ColorAniTest, TheLastStepLandsExactlyOnTheTarget) {
    game::ColorAni ani{{1, 1, 1, 0.3f}};
    const auto seen = run(ani, 0.4f, 1, 1, WrapMode::Once);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_NEAR(seen.front(), 0.3f + 0.175f, 1e-6);
}

TEST_F(ColorAniTest, OnceRepeatedJumpsBackBeforeEachRun) {
    game::ColorAni ani{{1, 1, 1, 1}};
    const auto seen = run(ani, 0.4f, 0, 2, WrapMode::Once);
    // The second run starts from 1 again within the step that ends the first.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.75f, 0.5f, 0.25f, 0.0f}));
}

TEST_F(ColorAniTest, NoRunsOrNoDistanceChangeNothingAndDoNotWait) {
    game::ColorAni ani{{1, 1, 1, 0.5f}};
    int n = -1;
    run(ani, 0.4f, 1, 0, WrapMode::Once, &n);
    EXPECT_EQ(ani.color.a, 0.5f);
    EXPECT_EQ(n, 0);
    run(ani, 0.4f, 0.5f, 3, WrapMode::PingPong, &n);
    EXPECT_EQ(ani.color.a, 0.5f);
    EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace shelltest
