#pragma once
// Builds WAV files in memory for the audio tests, with every size open to tampering.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct WavLayout {
    int encoding = 1;     // 1 PCM, 3 float, 0xFFFE extensible
    int subEncoding = 1;  // of the extensible header
    int channels = 1;
    int sampleRate = 8000;
    int bits = 16;
    std::optional<int> blockAlign;              // default channels * bits / 8
    std::vector<std::uint8_t> data;             // the sample bytes
    std::optional<std::uint32_t> riffSize;      // default: the true size
    std::optional<std::uint32_t> dataSize;      // default: data.size()
    std::vector<std::uint8_t> chunkBeforeData;  // a whole extra chunk, header included
    bool dataBeforeFormat = false;
};

// Little-endian writers.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v);
void put32(std::vector<std::uint8_t>& b, std::uint32_t v);
void putId(std::vector<std::uint8_t>& b, const char* id);

// A WAV file laid out as `s` says.
std::vector<std::uint8_t> buildWav(const WavLayout& s);

// A 16-bit mono PCM file of `frames` frames at `rate`, samples counting up from 0.
std::vector<std::uint8_t> pcm16(int frames, int rate);

}  // namespace test
