#pragma once
// The music player: one clip at a time, looping or not, with a volume. Whether it plays is
// decided on the game clock: from the start of play() until stop(), or for a clip that
// does not loop until its length has passed. A clip that cannot be found is logged and
// plays nothing; whatever was playing goes on.

#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameClock.h"

namespace engine {

class AudioClipCache;
class AudioDevice;

class MusicPlayer {
public:
    MusicPlayer(const GameClock& clock, AudioDevice& device, AudioClipCache* clips = nullptr)
        : clock_(clock), device_(device), clips_(clips) {}
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Makes `clip` the player's clip and plays it from its start. False (logged, nothing
    // changes) when clip is null.
    bool play(const AudioClipPtr& clip, bool loop);
    // The same with the clip at a resource path (see AudioClipCache).
    bool play(std::string_view path, bool loop);
    // Plays the player's clip again from its start, looping as before; false without one.
    bool play();
    void stop();
    bool isPlaying() const;

    bool hasClip() const { return clip_ != nullptr; }
    const AudioClipPtr& clip() const { return clip_; }
    const std::string& clipName() const;  // "" without a clip
    bool loop() const { return loop_; }
    Ticks startedAt() const { return startedAt_; }  // game time of the last start

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1; the track playing follows

private:
    const GameClock& clock_;
    AudioDevice& device_;
    AudioClipCache* clips_;
    AudioClipPtr clip_;
    bool loop_ = false;
    bool playing_ = false;  // between a start and a stop (a finished clip still says true)
    Ticks startedAt_ = 0;
    float volume_ = 1;
};

}  // namespace engine
