/*
 * Starts one-shot effects on the device and keeps just their end times. Both play overloads meet
 * in the clip one, which records the end before starting the sound. The device is not asked what
 * still sounds.
 */
#include "engine/audio/EffectPlayer.h"

#include <algorithm>

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

bool EffectPlayer::play(const AudioClipPtr& clip) {
    if (!clip) {
        logInfo("EffectPlayer: no clip to play");
        return false;
    }
    const Ticks now = clock_.now();
    // Ended entries are dropped here, so the list does not grow with every effect ever played.
    std::erase_if(endsAt_, [now](Ticks t) { return t <= now; });
    endsAt_.push_back(now + clip->lengthTicks());
    device_.startEffect(clip, volume_);
    return true;
}

bool EffectPlayer::play(std::string_view path) {
    AudioClipPtr clip = clips_ ? clips_->find(path) : nullptr;
    if (!clip) {
        logInfo("EffectPlayer: " + std::string(path) + " not found");
        return false;
    }
    return play(clip);
}

void EffectPlayer::stopAll() {
    endsAt_.clear();
    device_.stopEffects();
}

// Filters again, because entries may have ended since the last play. An effect started at tick 100
// with length 50 counts at 149, not at 150.
std::size_t EffectPlayer::playingCount() const {
    const Ticks now = clock_.now();
    return static_cast<std::size_t>(
        std::count_if(endsAt_.begin(), endsAt_.end(), [now](Ticks t) { return t > now; }));
}

void EffectPlayer::setVolume(float volume) {
    volume_ = clampVolume(volume);
    device_.setEffectVolume(volume_);
}

}  // namespace engine
