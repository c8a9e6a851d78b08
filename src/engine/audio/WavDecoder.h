#pragma once
// A defensive reader of RIFF WAVE files, the format our sound generator writes. It reads
// the "fmt " chunk and the first "data" chunk and turns the samples into interleaved
// 16-bit PCM.
//
// Accepted: PCM with 8 (unsigned), 16, 24 or 32 bits, IEEE float with 32 or 64 bits,
// and the extensible header holding either; 1 to 8 channels; 1 to 768,000 frames a
// second. Every size is checked against the bytes present:
// - the RIFF size is not trusted (streaming writers leave it wrong); chunks are read up
//   to the end of the file;
// - a chunk before the data that runs past the end of the file is an error;
// - a data chunk that claims more bytes than the file holds is cut to the whole frames
//   present, and `truncated` says so (a cut-off download still plays what it has);
// - a partial frame at the end of the data is dropped.
// Anything else (no RIFF/WAVE header, no fmt before the data, no data, an unknown
// encoding, a block size that does not match) is an error with a reason.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavFormat {
    int encoding = 0;  // 1 PCM, 3 IEEE float (the extensible header is resolved)
    int channels = 0;
    int sampleRate = 0;  // frames a second
    int bitsPerSample = 0;
    int blockAlign = 0;  // bytes of one frame
};

struct WavData {
    WavFormat format;
    std::uint64_t frames = 0;           // whole frames of the data
    bool truncated = false;             // the data chunk claimed more than the file holds
    std::vector<std::int16_t> samples;  // interleaved, frames * channels (empty without samples)

    double seconds() const {
        return format.sampleRate > 0 ? static_cast<double>(frames) / format.sampleRate : 0.0;
    }
};

inline constexpr std::size_t kMaxWavBytes = 256u << 20;  // larger files are refused

// Reads a WAV file held in memory. With `withSamples` false only the format and length
// are read (headless runs need clip lengths, not sound).
std::optional<WavData> decodeWav(std::span<const std::uint8_t> bytes, bool withSamples = true,
                                 std::string* error = nullptr);

}  // namespace engine
