/*
 * Steps the runtime without a window and feeds it scripted input. The input calls queue events in
 * script_, and a hook on the Input phase runs sample(), which passes at most one of them per frame
 * to the runtime's shared engine::Input. Tilt and screen size skip the queue and apply at once.
 * The hook holds a pointer to this object, so the destructor removes it and the Runtime must
 * outlive the backend.
 */
#include "backend/headless/HeadlessBackend.h"

namespace backend {

HeadlessBackend::HeadlessBackend(engine::Runtime& rt, int screenWidth, int screenHeight)
    : rt_(rt), width_(screenWidth), height_(screenHeight) {
    rt_.input().screenWidth = width_;
    rt_.input().screenHeight = height_;
    hook_ = rt_.addPhaseHook(engine::Phase::Input, [this] { sample(); });
}

HeadlessBackend::~HeadlessBackend() {
    rt_.removePhaseHook(hook_);
}

void HeadlessBackend::runFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) rt_.step();
}

// The end is counted from the current clock, so repeated calls add up. Only whole frames are
// stepped: the last may pass the end a little, and zero seconds steps none.
std::uint64_t HeadlessBackend::runSeconds(double seconds) {
    const engine::Ticks end = rt_.clock().now() + engine::secondsToTicks(seconds);
    std::uint64_t n = 0;
    while (rt_.clock().now() < end) {
        rt_.step();
        ++n;
    }
    return n;
}

void HeadlessBackend::pressAt(float x, float y) {
    script_.push_back({Event::Press, x, y, {}});
}
void HeadlessBackend::moveTo(float x, float y) {
    script_.push_back({Event::Move, x, y, {}});
}
void HeadlessBackend::releaseAt(float x, float y) {
    script_.push_back({Event::Release, x, y, {}});
}
void HeadlessBackend::tapAt(float x, float y) {
    pressAt(x, y);
    releaseAt(x, y);
}
void HeadlessBackend::pressBack() {
    script_.push_back({Event::Back, 0, 0, {}});
}
void HeadlessBackend::typeText(const std::string& utf8) {
    script_.push_back({Event::Text, 0, 0, utf8});
}

void HeadlessBackend::setTilt(float x, float y) {
    rt_.input().tiltX = x;
    rt_.input().tiltY = y;
}

// The size is also kept in the members because sample() writes them over the input every frame; a
// change to the input alone would be lost.
void HeadlessBackend::setScreenSize(int w, int h) {
    width_ = w;
    height_ = h;
    rt_.input().screenWidth = w;
    rt_.input().screenHeight = h;
}

void HeadlessBackend::leaveForeground() {
    script_.push_back({Event::FocusLost, 0, 0, {}});
}

void HeadlessBackend::returnForeground() {
    script_.push_back({Event::FocusGained, 0, 0, {}});
}

void HeadlessBackend::sample() {
    engine::Input& in = rt_.input();
    in.screenWidth = width_;
    in.screenHeight = height_;
    if (script_.empty()) return;
    // Moved out first, since pop_front() destroys the element.
    Event e = std::move(script_.front());
    script_.pop_front();
    auto& p = in.pointer;
    if (e.kind == Event::FocusLost || e.kind == Event::FocusGained) {
        (e.kind == Event::FocusLost ? in.focusLost : in.focusGained) = true;
        return;
    }
    if (e.kind == Event::Press || e.kind == Event::Move || e.kind == Event::Release) {
        // Scripts count y from the top, the engine from the bottom: at height 640, y 100 becomes
        // 540. The height is the one at delivery, not at queuing.
        const float yUp = static_cast<float>(height_) - e.y;
        // The deltas need the old position, so they are worked out before it is overwritten.
        p.dx = e.x - p.x;
        p.dy = yUp - p.y;
        p.x = e.x;
        p.y = yUp;
    }
    switch (e.kind) {
        case Event::Press:
            p.wentDown = true;
            p.held = true;
            break;
        case Event::Move:
            break;
        case Event::Release:
            p.wentUp = true;
            p.held = false;
            break;
        case Event::Back:
            in.backReleased = true;
            break;
        case Event::Text:
            in.text = e.text;
            break;
        case Event::FocusLost:
        case Event::FocusGained:
            break;
    }
}

}  // namespace backend
