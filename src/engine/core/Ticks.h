#pragma once
// Game time is whole microseconds. The frame step is rounded up to 16,667 us so that a wait
// of k/60 s always ends on exactly the k-th frame after it began, with no float drift.

#include <cmath>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;  // microseconds of game time

inline constexpr Ticks kTicksPerSecond = 1'000'000;
inline constexpr Ticks kFrameTicks = 16'667;          // the fixed step, 1/60 s rounded up
inline constexpr int kFramesPerSecond = 60;           // the design frame rate
inline constexpr float kFrameSeconds = 1.0f / 60.0f;  // deltaTime as the game reads it

// Seconds to ticks, rounded to the nearest microsecond; negative and NaN become 0.
inline Ticks secondsToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;
    if (seconds > 1e12) return Ticks{1'000'000'000'000'000'000};
    return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

inline double ticksToSeconds(Ticks t) {
    return static_cast<double>(t) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine
