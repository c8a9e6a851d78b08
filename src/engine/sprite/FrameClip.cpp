/*
 * Turns elapsed time into a frame index for a named list of pictures. The constructor fixes the
 * length and a rising table of frame start times; the two factories differ only in how they arrive
 * at the length. A query scales the elapsed time by the speed, folds it into the clip according to
 * the wrap mode and searches the table.
 */
#include "engine/sprite/FrameClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameClip::FrameClip(std::string name, std::vector<std::string> frames, float seconds,
                     WrapMode wrap, AtlasPtr atlas)
    : name_(std::move(name)), frames_(std::move(frames)), wrap_(wrap), atlas_(std::move(atlas)) {
    if (frames_.size() > kMaxFrames) frames_.resize(kMaxFrames);
    // A length that is negative, infinite or not a number becomes 0.
    length_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    lengthTicks_ = secondsToTicks(static_cast<double>(length_));
    const double samples = static_cast<double>(length_) * kSampleRate;
    const double n = static_cast<double>(frames_.size());
    starts_.reserve(frames_.size());
    // Four frames in 0.5 s span 30 samples and start at samples 0, 8, 15 and 23, as halves round
    // up.
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // Key times snap to the 60 Hz sample grid, so frames change on frame boundaries.
        const double sample = std::round(static_cast<double>(i) * samples / n);
        // Rounding can pass the end of a very short clip: the third of three frames in 0.015 s
        // rounds from 0.6 to 1 sample, so it is held to the length.
        starts_.push_back(std::min(lengthTicks_, secondsToTicks(sample / kSampleRate)));
    }
}

FrameClip FrameClip::withLength(std::string name, std::vector<std::string> frames, float seconds,
                                WrapMode wrap, AtlasPtr atlas) {
    return FrameClip(std::move(name), std::move(frames), seconds, wrap, std::move(atlas));
}

FrameClip FrameClip::withFrameRate(std::string name, std::vector<std::string> frames,
                                   float framesPerSecond, WrapMode wrap, AtlasPtr atlas) {
    // Counts only the frames the constructor keeps, so the rate holds for a list cut to
    // kMaxFrames. Ten frames at 20 per second last 0.5 s.
    const float n = static_cast<float>(std::min(frames.size(), kMaxFrames));
    const float seconds = framesPerSecond > 0 ? n / framesPerSecond : 0.0f;
    return FrameClip(std::move(name), std::move(frames), seconds, wrap, std::move(atlas));
}

void FrameClip::setSpeed(float s) {
    speed_ = std::isfinite(s) && s > 0 ? s : 0.0f;
}

Ticks FrameClip::scaled(Ticks elapsed) const {
    if (elapsed <= 0) return 0;
    if (speed_ == 1.0f) return elapsed;
    return static_cast<Ticks>(
        std::llround(static_cast<double>(elapsed) * static_cast<double>(speed_)));
}

std::size_t FrameClip::frameAtClipTime(Ticks t) const {
    // The last frame whose start is not after t.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), t);
    return it == starts_.begin() ? 0 : static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::size_t FrameClip::frameAt(Ticks elapsed) const {
    if (frames_.empty()) return 0;
    const Ticks t = scaled(elapsed);
    // Also keeps a zero length out of the remainders below.
    if (lengthTicks_ <= 0) return wrap_ == WrapMode::Once ? frames_.size() - 1 : 0;
    switch (wrap_) {
        case WrapMode::Loop:
            return frameAtClipTime(t % lengthTicks_);
        case WrapMode::PingPong: {
            const Ticks p = t % (2 * lengthTicks_);
            // The second half runs backwards: in a 1 s clip, 1.25 s shows the frame at 0.75 s.
            return frameAtClipTime(p < lengthTicks_ ? p : 2 * lengthTicks_ - p);
        }
        case WrapMode::Once:
        default:
            return t >= lengthTicks_ ? frames_.size() - 1 : frameAtClipTime(t);
    }
}

bool FrameClip::endedAt(Ticks elapsed) const {
    if (wrap_ != WrapMode::Once) return false;
    // Uses the same scaled time as frameAt(), so a Once clip has reached its last frame whenever
    // this is true.
    return scaled(elapsed) >= lengthTicks_;
}

}  // namespace engine
