#pragma once
// A sound clip: its name (the file's name without folder and extension, "dalb03"), its
// length, and its samples as interleaved 16-bit PCM. A clip read for its length only
// (headless) has no samples. Lengths and end times count on the game clock.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ticks.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::uint64_t frames,
              std::vector<std::int16_t> samples = {});

    // A clip from an Ogg Vorbis or a WAV file in memory, told apart by their first bytes
    // ("OggS", "RIFF"); null with the reason in `error` when it cannot be read. Without
    // samples only the format and length are read.
    static std::shared_ptr<AudioClip> fromBytes(std::string name,
                                                std::span<const std::uint8_t> bytes,
                                                bool withSamples = true,
                                                std::string* error = nullptr);
    // The same for bytes known to be WAV.
    static std::shared_ptr<AudioClip> fromWav(std::string name, std::span<const std::uint8_t> bytes,
                                              bool withSamples = true,
                                              std::string* error = nullptr);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(seconds_); }  // seconds, as the game reads it
    double seconds() const { return seconds_; }
    Ticks lengthTicks() const { return secondsToTicks(seconds_); }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::uint64_t frames() const { return frames_; }
    const std::vector<std::int16_t>& samples() const {
        return samples_;
    }  // frames * channels, or empty
    bool hasSamples() const { return !samples_.empty() || frames_ == 0; }
    std::uint64_t id() const { return id_; }  // unique in the process

    // The backend's own form of the clip (a mixer chunk), made when it first plays it.
    mutable std::shared_ptr<void> backendHandle;

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::uint64_t frames_;
    double seconds_;
    std::vector<std::int16_t> samples_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
