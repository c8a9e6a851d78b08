#pragma once
// The game clock: advanced by one fixed step at the start of every frame.

#include <cstdint>

#include "engine/core/Ticks.h"

namespace engine {

class GameClock {
public:
    Ticks now() const { return now_; }                       // game time of the running frame
    double seconds() const { return ticksToSeconds(now_); }  // the same, in seconds
    std::uint64_t frame() const { return frame_; }           // frames run so far (1 in the first)
    float deltaTime() const { return kFrameSeconds; }        // the fixed step, as a float

    void advanceFrame() {  // called by the runtime only
        now_ += kFrameTicks;
        ++frame_;
    }

private:
    Ticks now_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
