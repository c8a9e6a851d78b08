#pragma once
// A frame clip: a named list of atlas element names shown one after another over the
// clip's length. Frames are sampled 60 times a second: frame i begins at i x length / n
// seconds rounded to the nearest sample, so on the 60 Hz game clock every change of frame
// lands on a frame boundary and a clip of length L ends on exactly the frame L x 60 after
// it started.
//
// Wrap modes (the platform's values): Once shows the frames once and stays on the last;
// Loop starts again; PingPong plays forwards, then backwards, and again.
//
// The clip's frames come from its own atlas when it has one, else from the atlas of the
// sprite it plays on.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ticks.h"
#include "engine/sprite/Atlas.h"

namespace engine {

enum class WrapMode : int { Once = 1, Loop = 2, PingPong = 4 };

class FrameClip {
public:
    static constexpr int kSampleRate = 60;  // samples a second
    static constexpr std::size_t kMaxFrames = 4096;

    FrameClip() = default;
    // `frames` spread evenly over `seconds` (negative counts as 0).
    static FrameClip withLength(std::string name, std::vector<std::string> frames, float seconds,
                                WrapMode wrap = WrapMode::Once, AtlasPtr atlas = nullptr);
    // `frames` at `framesPerSecond` (the length is frames / rate; a rate of 0 or less gives 0).
    static FrameClip withFrameRate(std::string name, std::vector<std::string> frames,
                                   float framesPerSecond, WrapMode wrap = WrapMode::Once,
                                   AtlasPtr atlas = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::vector<std::string>& frames() const { return frames_; }
    float length() const { return length_; }  // seconds, as given
    Ticks lengthTicks() const { return lengthTicks_; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }
    float speed() const { return speed_; }  // 1: as authored
    void setSpeed(float s);                 // negative counts as 0
    int sampleRate() const { return kSampleRate; }
    const AtlasPtr& atlas() const { return atlas_; }  // null: the sprite's own

    // The frame shown `elapsed` ticks after play began (0 when it has no frames).
    std::size_t frameAt(Ticks elapsed) const;
    // True when a Once clip has run its length by then; other modes never end.
    bool endedAt(Ticks elapsed) const;

private:
    FrameClip(std::string name, std::vector<std::string> frames, float seconds, WrapMode wrap,
              AtlasPtr atlas);
    Ticks scaled(Ticks elapsed) const;           // elapsed at the clip's speed
    std::size_t frameAtClipTime(Ticks t) const;  // t in [0, length]

    std::string name_;
    std::vector<std::string> frames_;
    std::vector<Ticks> starts_;  // when each frame begins, ticks from the clip's start
    float length_ = 0;
    Ticks lengthTicks_ = 0;
    WrapMode wrap_ = WrapMode::Once;
    float speed_ = 1;
    AtlasPtr atlas_;
};

}  // namespace engine
