// The enter and exit transitions: step sequences on the view, one step every TIME_DELTA
// (1/30 s) of game time. Progress, step and values are single precision on purpose: the
// step counts of the design (6 steps for a 0.2 s entry, 3 for a 0.1 s exit) hold in float
// and not in double, where the last step lands just short of its end.

#include <cmath>
#include <numbers>

#include "engine/core/Steps.h"
#include "game/shell/BasicView.h"

namespace game {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The progress step for a duration; a duration of 0 or less finishes at the next step.
float stepFor(float delta, float duration) {
    return duration > 0 ? delta / duration : 1.0f;
}

}  // namespace

engine::Task<> BasicView::flyIn() {
    return enterSequence(Transition::Fly);
}
engine::Task<> BasicView::fadeIn() {
    return enterSequence(Transition::Fade);
}
engine::Task<> BasicView::zoomIn() {
    return enterSequence(Transition::Zoom);
}
engine::Task<> BasicView::flyOut() {
    return exitSequence(Transition::Fly);
}
engine::Task<> BasicView::fadeOut() {
    return exitSequence(Transition::Fade);
}
engine::Task<> BasicView::zoomOut() {
    return exitSequence(Transition::Zoom);
}

void BasicView::setTransitionValue(Transition kind, Phase phase, float a) {
    switch (kind) {
        case Transition::Fly:
            fly_pos_y = 1.0f - std::sin(kPi / 2.0f * a);
            break;
        case Transition::Fade:
            gui_color.a = a;
            break;
        case Transition::Zoom:
            zoom_scale = phase == Phase::Enter ? 1.1f * std::sin(0.6f * kPi * a) : 0.8f * a + 0.2f;
            break;
        case Transition::None:
            break;
    }
}

void BasicView::setTransitionEnd(Transition kind) {
    switch (kind) {
        case Transition::Fly:
            fly_pos_y = 0;
            break;
        case Transition::Fade:
            gui_color = Color::white();
            break;
        case Transition::Zoom:
            zoom_scale = 1;
            break;
        case Transition::None:
            break;
    }
}

engine::Task<> BasicView::enterSequence(Transition kind) {
    isAnimationComplete = false;
    setEnabled(true);
    backgroundAlpha = 0;
    switch (kind) {
        case Transition::Fly:
            fly_pos_y = 1;
            break;
        case Transition::Fade:
            gui_color.a = 0;
            break;
        case Transition::Zoom:
            zoom_scale = 0.01f;
            break;
        case Transition::None:
            break;
    }
    const float d = stepFor(TIME_DELTA, transitionTime);
    for (;;) {
        co_await engine::waitSeconds(static_cast<double>(TIME_DELTA));
        backgroundAlpha += d;
        setTransitionValue(kind, Phase::Enter, backgroundAlpha);
        if (backgroundAlpha >= 1.0f) {
            setTransitionEnd(kind);
            backgroundAlpha = 1;
            isAnimationComplete = true;
            co_return;
        }
    }
}

engine::Task<> BasicView::exitSequence(Transition kind) {
    isAnimationComplete = false;
    const float d = stepFor(TIME_DELTA, transitionTime);
    while (backgroundAlpha > 0) {
        backgroundAlpha -= d;
        setTransitionValue(kind, Phase::Exit, backgroundAlpha);
        co_await engine::waitSeconds(static_cast<double>(TIME_DELTA));
    }
    isAnimating = false;
    setTransitionEnd(kind);
    backgroundAlpha = 1;
    setEnabled(false);  // last: the disable hook may open this view again
}

}  // namespace game
