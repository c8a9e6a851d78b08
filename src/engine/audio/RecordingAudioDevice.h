#pragma once
// The headless audio device: makes no sound and records what the players asked for, with
// the game time of each request, for tests to read. It keeps the newest maxEvents
// requests (whole-game simulations run for hours of game time).

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameClock.h"

namespace engine {

struct AudioEvent {
    enum class Kind { MusicStart, MusicStop, MusicVolume, EffectStart, EffectVolume, EffectsStop };
    Kind kind = Kind::MusicStart;
    std::string clip;   // the clip's name (starts only)
    Ticks at = 0;       // game time of the request
    float volume = 0;   // the volume asked for, or in force at a start
    bool loop = false;  // music starts only
};

class RecordingAudioDevice : public AudioDevice {
public:
    explicit RecordingAudioDevice(const GameClock& clock, std::size_t maxEvents = 10000)
        : clock_(clock), maxEvents_(maxEvents == 0 ? 1 : maxEvents) {}

    void startMusic(const AudioClipPtr& clip, bool loop, float volume) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void startEffect(const AudioClipPtr& clip, float volume) override;
    void setEffectVolume(float volume) override;
    void stopEffects() override;
    bool wantsSamples() const override { return false; }

    const std::deque<AudioEvent>& events() const { return events_; }  // oldest first
    std::size_t dropped() const { return dropped_; }  // requests pushed out by newer ones
    void clear() {
        events_.clear();
        dropped_ = 0;
    }
    // Starts of that kind of a clip of that name.
    std::size_t count(AudioEvent::Kind kind, std::string_view clip) const;

private:
    void record(AudioEvent e);

    const GameClock& clock_;
    std::size_t maxEvents_;
    std::deque<AudioEvent> events_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
