/*
 * Steps an alpha value towards a target in equal parts, with a wait after each step, and sets the
 * exact end value once less than a step remains.
 */
#include "game/shell/ColorAni.h"

#include <cmath>

#include "engine/core/Steps.h"

namespace game {

engine::Task<> ColorAni::fade(float time, float alpha, int repeatTimes, engine::WrapMode wrapmode) {
    const bool pingPong = wrapmode == engine::WrapMode::PingPong;
    const float f = time * 0.25f > 0.2f ? 0.1f : 0.25f;  // finer steps for fades over 0.8 s
    float wait = time * f;
    if (pingPong) wait *= 0.5f;
    const double waitSeconds = static_cast<double>(wait);
    const float start = color.a;
    const float d = f * (alpha - start);
    for (int runs = repeatTimes; runs > 0; --runs) {
        color.a = start;
        // From 0 to 1 with d 0.25, alpha takes 0.25, 0.5 and 0.75, and the line after the loop
        // sets 1. If start equals alpha, d is 0 and nothing waits.
        while (std::fabs(alpha - color.a) > std::fabs(d)) {
            color.a += d;
            co_await engine::waitSeconds(waitSeconds);
        }
        color.a = alpha;
        if (pingPong) {
            while (std::fabs(start - color.a) > std::fabs(d)) {
                color.a -= d;
                co_await engine::waitSeconds(waitSeconds);
            }
            color.a = start;
        }
    }
}

}  // namespace game
