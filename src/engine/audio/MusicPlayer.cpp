/*
 * Keeps the current clip, its loop flag and its start time, and passes starts, stops and volume to
 * the device. The path overload looks up the clip, the clip overload stores it, and play() without
 * arguments does the starting. A failed lookup returns before any state changes.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

bool MusicPlayer::play(const AudioClipPtr& clip, bool loop) {
    if (!clip) {
        logInfo("MusicPlayer: no clip to play; the music goes on");
        return false;
    }
    clip_ = clip;
    loop_ = loop;
    return play();
}

bool MusicPlayer::play(std::string_view path, bool loop) {
    AudioClipPtr clip = clips_ ? clips_->find(path) : nullptr;
    if (!clip) {
        logInfo("MusicPlayer: " + std::string(path) + " not found; the music goes on");
        return false;
    }
    return play(clip, loop);
}

bool MusicPlayer::play() {
    if (!clip_) return false;
    playing_ = true;
    startedAt_ = clock_.now();
    device_.startMusic(clip_, loop_, volume_);
    return true;
}

void MusicPlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    device_.stopMusic();
}

// playing_ stays true after a clip runs out, so the elapsed time decides: started at 100 with
// length 50, it plays through 149.
bool MusicPlayer::isPlaying() const {
    if (!playing_ || !clip_) return false;
    return loop_ || clock_.now() - startedAt_ < clip_->lengthTicks();
}

// The static empty string gives the returned reference something lasting to refer to.
const std::string& MusicPlayer::clipName() const {
    static const std::string none;
    return clip_ ? clip_->name() : none;
}

void MusicPlayer::setVolume(float volume) {
    volume_ = clampVolume(volume);
    device_.setMusicVolume(volume_);
}

}  // namespace engine
