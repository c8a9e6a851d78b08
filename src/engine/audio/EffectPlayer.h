#pragma once
// The effect player: one-shot clips that play over each other, with one volume for all of
// them. Which effects still sound is counted on the game clock from their lengths. A clip
// that cannot be found is logged and plays nothing.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameClock.h"

namespace engine {

class AudioClipCache;
class AudioDevice;

class EffectPlayer {
public:
    EffectPlayer(const GameClock& clock, AudioDevice& device, AudioClipCache* clips = nullptr)
        : clock_(clock), device_(device), clips_(clips) {}
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    bool play(const AudioClipPtr& clip);  // once, over whatever plays; false (logged) when null
    bool play(std::string_view path);     // the clip at a resource path (see AudioClipCache)
    void stopAll();
    std::size_t playingCount() const;  // effects whose length has not passed yet
    bool isPlaying() const { return playingCount() > 0; }

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1; the effects playing follow

private:
    const GameClock& clock_;
    AudioDevice& device_;
    AudioClipCache* clips_;
    std::vector<Ticks> endsAt_;  // of the effects started, pruned as they end
    float volume_ = 1;
};

}  // namespace engine
