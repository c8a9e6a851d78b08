#pragma once
// Builds Ogg Vorbis files in memory for the audio tests with libvorbisenc, with the parts
// a damaged or hostile file would change open to tampering: the identification header,
// the final granule position, and the page layout.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace test {

struct OggLayout {
    int channels = 1;
    int sampleRate = 22050;
    std::vector<float> samples;  // interleaved, -1..1
    float quality = 0.4f;
    int serial = 1;
    bool pagePerPacket = false;               // one small page for every audio packet
    std::optional<std::int64_t> lastGranule;  // stated instead of the true length
    std::function<void(std::vector<std::uint8_t>&)> patchIdHeader;  // edits the first packet
};

// An Ogg Vorbis file laid out as `s` says.
std::vector<std::uint8_t> buildOgg(const OggLayout& s);

// A sine of `hz` at `amplitude` on the first channel; further channels carry the same
// sine at half the amplitude and an octave up, so the channel order can be told.
std::vector<float> sine(int channels, int rate, double seconds, double hz = 440.0,
                        double amplitude = 0.5);

// Where each Ogg page of `bytes` begins and how long it is, walking the page headers.
struct OggPage {
    std::size_t at = 0;
    std::size_t size = 0;
};
std::vector<OggPage> oggPages(const std::vector<std::uint8_t>& bytes);

}  // namespace test
