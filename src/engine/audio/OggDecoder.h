#pragma once
// A defensive reader of Ogg Vorbis files, the format our sound generator writes. Decoding
// is libvorbisfile's, fed from memory through read, seek and tell callbacks over the
// bytes (no file is opened), and the samples become interleaved 16-bit PCM.
//
// Accepted: one Vorbis I stream in Ogg with 1 to 8 channels and 1 to 768,000 frames a
// second. A chained file (streams one after another, told by a second serial number on
// any intact page) is refused before libvorbisfile sees it. Bounds:
// - files up to kMaxOggBytes, and at most kMaxOggSamples samples (frames x channels),
//   whether the length in the stream says so or the decoding finds it;
// - headers that do not read (not Ogg, not Vorbis, a broken header) are an error with a
//   reason;
// - damage after the headers (a missing page, a corrupt packet, a cut-off end) keeps the
//   samples decoded so far, and `damaged` says so: a gap is skipped, up to kMaxOggHoles of
//   them; any other decoding error ends the samples there. A damaged stream that decodes
//   to nothing at all is an error.
// Without samples only the headers and the length (the last granule position) are read,
// so for a damaged file the length may differ from what decodes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct OggData {
    int channels = 0;
    int sampleRate = 0;                 // frames a second
    std::uint64_t frames = 0;           // decoded frames, or the stated length without samples
    bool damaged = false;               // decoding met a gap or an error and kept what it had
    std::vector<std::int16_t> samples;  // interleaved, frames * channels (empty without samples)

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }
};

inline constexpr std::size_t kMaxOggBytes = 64u << 20;  // larger files are refused
inline constexpr std::uint64_t kMaxOggSamples = 1u
                                                << 26;  // 128 MiB of PCM, ~12 min 44.1 kHz stereo
inline constexpr int kMaxOggHoles = 64;                 // gaps skipped before decoding stops

// Reads an Ogg Vorbis file held in memory. With `withSamples` false only the format and
// length are read (headless runs need clip lengths, not sound).
std::optional<OggData> decodeOgg(std::span<const std::uint8_t> bytes, bool withSamples = true,
                                 std::string* error = nullptr);

}  // namespace engine
