/*
 * Encodes buffers to WAV bytes and decodes them again, first to compare size and sample values,
 * then with the bytes cut or patched so that decoding must fail with a given reason. The damaged
 * cases start from one valid mono file, which keeps the fault in a row the one being tested.
 */
#include "synth/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using soundgen::AudioBuffer;
using soundgen::WavFile;

TEST(WavFile, RoundTripsSixteenBitStereo) {
    AudioBuffer b(2, 22050, 100);
    for (std::size_t i = 0; i < 100; ++i) {
        b.at(i, 0) = static_cast<double>(i) / 100.0;
        // The right channel mirrors the left, so swapped channels would show up as wrong signs.
        b.at(i, 1) = -static_cast<double>(i) / 100.0;
    }
    b.at(99, 0) = 1.7;  // out of range: clamped, never wrapped
    const auto bytes = WavFile::encode(b);
    // A 44-byte header, then 100 frames of two 2-byte samples.
    EXPECT_EQ(bytes.size(), 44u + 100u * 4u);
    std::string error;
    const auto info = WavFile::decode(bytes, &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->frames, 100u);
    // Samples are interleaved, so frame 50 starts at index 100, left first.
    EXPECT_EQ(info->samples[2 * 50], 16384);  // 0.5 of 32767, rounded
    EXPECT_EQ(info->samples[2 * 50 + 1], -16384);
    EXPECT_EQ(info->samples[2 * 99], 32767);
}

TEST(WavFile, RefusesWhatIsNotPlainSixteenBitPcm) {
    AudioBuffer one(1, 44100, 10);
    const std::vector<std::uint8_t> good = WavFile::encode(one);
    // Overwrites bytes in a copy without changing its length. Offsets follow the 44-byte header:
    // 16 is the fmt size, 20 the format tag, 34 the sample width, 40 the data size. Ten mono
    // frames hold 20 data bytes, so a size of 255 overruns and 3 splits a 2-byte frame.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> b = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    const struct {
        std::vector<std::uint8_t> bytes;
        std::string expected;
    } rows[] = {
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 10), "not a RIFF WAVE file"},
        {patched(20, {3, 0}), "not PCM"},
        {patched(34, {8, 0}), "not 16-bit samples"},
        {patched(16, {0xFF, 0xFF, 0, 0}), "runs past the end"},
        {patched(12, {'d', 'a', 't', 'a'}), "data before the fmt chunk"},
        {patched(40, {0xFF, 0, 0, 0}), "a chunk runs past the end"},
        {patched(40, {3, 0, 0, 0}), "data is not whole frames"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(WavFile::decode(row.bytes, &error));
        EXPECT_NE(error.find(row.expected), std::string::npos) << "got: " << error;
    }
}

}  // namespace
