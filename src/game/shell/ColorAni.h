#pragma once
// A colour whose alpha fades over time, once or back and forth, a number of times. The owner
// draws with `color` on every GUI pass and runs the fade as a step sequence of its own:
//
//   ColorAni witch{{1, 1, 1, 0}};                             // white, hidden
//   startSteps(witch.fade(0.4f, 1, 1, engine::WrapMode::Once));  // shown after 0.4 s
//
// The sequence refers to this ColorAni, so it must live as long as the owner (a field of
// the view). Two fades started on one colour both step its alpha. Steps and waits are
// single precision, as the design counts them.

#include "engine/core/Task.h"
#include "engine/sprite/FrameClip.h"
#include "game/shell/ViewGeometry.h"

namespace game {

class ColorAni {
public:
    ColorAni() = default;
    explicit ColorAni(Color c) : color(c) {}

    // `time` seconds per forward run (split over there and back for PingPong) to `alpha`,
    // `repeatTimes` runs; PingPong returns to the start alpha after each run, any other
    // mode jumps back to it before the next run. The first step is taken at once.
    engine::Task<> fade(float time, float alpha, int repeatTimes, engine::WrapMode wrapmode);

    Color color;  // the current colour; a fade changes only its alpha
};

}  // namespace game
