#pragma once
// Shared set-up of the audio tests: a harness whose runtime has the recording device and
// a reader over WAV files held in memory.

#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "WavBuilder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace test {

struct AudioScene {
    Harness h;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    int reads = 0;
    engine::RecordingAudioDevice* device = nullptr;

    AudioScene() {
        auto& dev = engine::installAudio(h.rt(), nullptr, [this](std::string_view path) {
            ++reads;
            auto it = files.find(path);
            return it == files.end() ? std::nullopt
                                     : std::optional<std::vector<std::uint8_t>>(it->second);
        });
        device = dynamic_cast<engine::RecordingAudioDevice*>(&dev);
    }
    // A clip of `seconds` at 1000 frames a second.
    void addClip(const std::string& path, double seconds) {
        files[path] = pcm16(static_cast<int>(seconds * 1000 + 0.5), 1000);
    }
    engine::MusicPlayer& music() { return engine::musicPlayer(h.rt()); }
    engine::EffectPlayer& effects() { return engine::effectPlayer(h.rt()); }
    std::uint64_t frame() { return h.rt().clock().frame(); }
};

}  // namespace test
