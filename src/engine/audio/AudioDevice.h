#pragma once
// Where the players send their sound: the window backend mixes it (SDL_mixer), headless
// runs record it. The players keep their own state on the game clock (what plays, until
// when), so a device only makes sound and never answers questions about it.
//
// Two lines: one music track at a time (a new one replaces the old), and any number of
// one-shot effects over each other. Volumes are 0..1.

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

// A volume as the players keep it: clamped to 0..1, and 0 for NaN or infinity.
inline float clampVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual void startMusic(const AudioClipPtr& clip, bool loop,
                            float volume) = 0;  // from its start
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;                         // the track playing too
    virtual void startEffect(const AudioClipPtr& clip, float volume) = 0;  // once, over the others
    virtual void setEffectVolume(float volume) = 0;  // the effects playing too
    virtual void stopEffects() = 0;
    // False when the device makes no sound, so clips need only be read for their length.
    virtual bool wantsSamples() const { return true; }
};

}  // namespace engine
