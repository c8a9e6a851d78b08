/*
 * Turns playback requests into AudioEvent entries in a queue instead of making sound. The start,
 * stop and volume methods only fill in the fields that apply and hand the event to record, which
 * stamps the time and keeps the queue within its limit, so the entries stay in request order.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

namespace engine {

void RecordingAudioDevice::record(AudioEvent e) {
    e.at = clock_.now();
    // The constructor raises a limit of 0 to 1, so a full queue has at least one entry to pop.
    if (events_.size() >= maxEvents_) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(e));
}

void RecordingAudioDevice::startMusic(const AudioClipPtr& clip, bool loop, float volume) {
    // The 0 only holds the place of the time, which record overwrites; a null clip is recorded
    // with an empty name.
    record({AudioEvent::Kind::MusicStart, clip ? clip->name() : std::string(), 0, volume, loop});
}

void RecordingAudioDevice::stopMusic() {
    record({AudioEvent::Kind::MusicStop, {}, 0, 0, false});
}

void RecordingAudioDevice::setMusicVolume(float volume) {
    record({AudioEvent::Kind::MusicVolume, {}, 0, volume, false});
}

void RecordingAudioDevice::startEffect(const AudioClipPtr& clip, float volume) {
    record({AudioEvent::Kind::EffectStart, clip ? clip->name() : std::string(), 0, volume, false});
}

void RecordingAudioDevice::setEffectVolume(float volume) {
    record({AudioEvent::Kind::EffectVolume, {}, 0, volume, false});
}

void RecordingAudioDevice::stopEffects() {
    record({AudioEvent::Kind::EffectsStop, {}, 0, 0, false});
}

std::size_t RecordingAudioDevice::count(AudioEvent::Kind kind, std::string_view clip) const {
    // The name must match exactly, so stops and volume changes, which carry no name, are counted
    // only when `clip` is empty.
    return static_cast<std::size_t>(
        std::count_if(events_.begin(), events_.end(),
                      [&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }));
}

}  // namespace engine
