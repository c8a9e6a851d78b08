#pragma once
// RIFF WAVE in and out. Out: 16-bit PCM, which every player reads. In: the same plain
// PCM form back, for the checks of the staged tree; anything else is refused with a
// reason, and every size in the header is checked against the bytes present.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "synth/AudioBuffer.h"

namespace soundgen {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::size_t frames = 0;
    std::vector<std::int16_t> samples;  // interleaved

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }
};

class WavFile {
public:
    static constexpr std::size_t kMaxBytes = 64u << 20;  // larger files are refused

    // The file's bytes: samples rounded and clamped to 16 bits.
    static std::vector<std::uint8_t> encode(const AudioBuffer& buffer);
    // Reads 16-bit PCM WAV bytes; nothing (and `error` set) when they are not that.
    static std::optional<WavInfo> decode(std::span<const std::uint8_t> bytes, std::string* error);
    // The decoded samples as a buffer of doubles, -1 to 1.
    static AudioBuffer toBuffer(const WavInfo& info);
};

}  // namespace soundgen
