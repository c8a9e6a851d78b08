/*
 * Decodes WAV files built in memory from a WavLayout, whose fields a test changes so that the
 * headers and the data can disagree. One group of tests checks what is read from sound files:
 * format, length and samples turned into 16 bits. Another checks that wrong sizes and foreign
 * chunks do not stop the decoder, and the last that broken files are refused with a fitting
 * reason. Most calls go through a small helper that asks for the samples as well as the length.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "WavBuilder.h"
#include "engine/audio/WavDecoder.h"

using test::buildWav;
using test::put16;
using test::put32;
using test::WavLayout;

namespace {

std::optional<engine::WavData> decode(const std::vector<std::uint8_t>& b,
                                      std::string* err = nullptr) {
    return engine::decodeWav(b, true, err);
}

}  // namespace

TEST(WavDecoder, ReadsPcm16AndItsLength) {
    WavLayout s;
    s.channels = 2;
    s.sampleRate = 22050;
    // The values are interleaved: even ones are channel 0 with 1000, odd ones channel 1 with
    // 0xFFFF, which is -1 as a signed 16-bit number. 44100 values over 2 channels are 22050
    // frames, one second at this rate.
    for (int i = 0; i < 2 * 22050; ++i)
        put16(s.data, static_cast<std::uint32_t>(i % 2 ? 0xFFFF : 1000));
    std::string err;
    auto w = decode(buildWav(s), &err);
    ASSERT_TRUE(w) << err;
    EXPECT_EQ(w->format.encoding, 1);
    EXPECT_EQ(w->format.channels, 2);
    EXPECT_EQ(w->format.sampleRate, 22050);
    EXPECT_EQ(w->frames, 22050u);
    EXPECT_DOUBLE_EQ(w->seconds(), 1.0);
    EXPECT_FALSE(w->truncated);
    ASSERT_EQ(w->samples.size(), 44100u);
    EXPECT_EQ(w->samples[0], 1000);
    EXPECT_EQ(w->samples[1], -1);

    auto lengthOnly = engine::decodeWav(buildWav(s), false, &err);
    ASSERT_TRUE(lengthOnly);
    EXPECT_EQ(lengthOnly->frames, 22050u);
    EXPECT_TRUE(lengthOnly->samples.empty());
}

TEST(WavDecoder, ConvertsOtherEncodingsTo16Bits) {
    // With encoding 0xFFFE the real encoding stands in sub: 1 for PCM, 3 for float.
    struct Case {
        const char* what;
        int encoding, sub, bits;
        std::vector<std::uint8_t> bytes;  // two samples
        std::int16_t first, second;
    };
    std::vector<std::uint8_t> f32(8), f64(16);
    const float fa = 0.5f, fb = -2.0f;  // the second clips
    std::memcpy(f32.data(), &fa, 4);
    std::memcpy(f32.data() + 4, &fb, 4);
    const double da = -0.25, db = 1.0;
    std::memcpy(f64.data(), &da, 8);
    std::memcpy(f64.data() + 8, &db, 8);
    // Wider integers keep their top 16 bits: 00 34 12 is 0x123400 and gives 0x1234. Unsigned 8-bit
    // has its middle at 0x80, so 0xFF gives (255 - 128) x 256. Floats are clipped to -1..1, scaled
    // by 32767 and rounded: 0.5 gives 16383.5, so 16384, and -2.0 gives -32767.
    const Case cases[] = {
        {"8-bit unsigned", 1, 1, 8, {0x80, 0xFF}, 0, 127 * 256},
        {"24-bit", 1, 1, 24, {0x00, 0x34, 0x12, 0x00, 0x00, 0x80}, 0x1234, -32768},
        {"32-bit",
         1,
         1,
         32,
         {0, 0, 0xCD, 0xAB, 0xFF, 0xFF, 0xFF, 0x7F},
         static_cast<std::int16_t>(0xABCD),
         32767},
        {"float", 3, 1, 32, f32, 16384, -32767},
        {"double", 3, 1, 64, f64, -8192, 32767},
        {"extensible PCM", 0xFFFE, 1, 16, {0x01, 0x00, 0xFF, 0x7F}, 1, 32767},
        {"extensible float", 0xFFFE, 3, 32, f32, 16384, -32767},
    };
    for (const Case& c : cases) {
        WavLayout s;
        s.encoding = c.encoding;
        s.subEncoding = c.sub;
        s.bits = c.bits;
        s.data = c.bytes;
        std::string err;
        auto w = decode(buildWav(s), &err);
        ASSERT_TRUE(w) << c.what << ": " << err;
        ASSERT_EQ(w->samples.size(), 2u) << c.what;
        EXPECT_EQ(w->samples[0], c.first) << c.what;
        EXPECT_EQ(w->samples[1], c.second) << c.what;
    }
}

TEST(WavDecoder, TruncatedOrLyingDataPlaysWhatIsThere) {
    // The data chunk claims a second of sound; the file holds 1000 frames and half a frame.
    WavLayout s;
    s.sampleRate = 8000;
    s.channels = 2;
    // A frame is 2 channels of 2 bytes, so 4002 bytes are 1000 frames and 2 bytes over. The
    // claimed 32000 bytes would be 8000 frames.
    s.data.assign(4 * 1000 + 2, 0);
    s.dataSize = 8000 * 4;
    std::string err;
    auto w = decode(buildWav(s), &err);
    ASSERT_TRUE(w) << err;
    EXPECT_TRUE(w->truncated);
    EXPECT_EQ(w->frames, 1000u);
    EXPECT_EQ(w->samples.size(), 2000u);

    // A streaming writer's sizes: RIFF and data left at 0xFFFFFFFF.
    s.dataSize = 0xFFFFFFFFu;
    s.riffSize = 0xFFFFFFFFu;
    w = decode(buildWav(s), &err);
    ASSERT_TRUE(w) << err;
    EXPECT_EQ(w->frames, 1000u);

    // A RIFF size that is too small is not trusted either.
    s.dataSize.reset();
    s.riffSize = 4;
    w = decode(buildWav(s), &err);
    ASSERT_TRUE(w) << err;
    EXPECT_EQ(w->frames, 1000u);
    // The 2 spare bytes are still there: part of a frame at the end does not by itself count as
    // truncation.
    EXPECT_FALSE(w->truncated);
}

TEST(WavDecoder, SkipsOtherChunksWithTheirPadding) {
    WavLayout s;
    for (int i = 0; i < 10; ++i) put16(s.data, 7);
    // An odd-sized LIST chunk is followed by one pad byte.
    test::putId(s.chunkBeforeData, "LIST");
    put32(s.chunkBeforeData, 5);
    // The size 5 covers "INFOx"; the final 0 is the pad. Without skipping it, the next chunk id
    // would be read one byte early.
    s.chunkBeforeData.insert(s.chunkBeforeData.end(), {'I', 'N', 'F', 'O', 'x', 0});
    std::string err;
    auto w = decode(buildWav(s), &err);
    ASSERT_TRUE(w) << err;
    EXPECT_EQ(w->frames, 10u);
    EXPECT_EQ(w->samples[9], 7);
}

TEST(WavDecoder, RefusesBrokenFilesWithAReason) {
    // The cuts below follow the layout: the RIFF header fills bytes 0 to 11, the fmt chunk's id
    // and size 12 to 19, its 16-byte body 20 to 35. So 30 ends inside fmt and 36 just after it.
    const auto good = test::pcm16(100, 8000);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a RIFF WAVE"});
    cases.push_back({"cut in the header", {good.begin(), good.begin() + 10}, "not a RIFF WAVE"});
    cases.push_back(
        {"cut in the fmt chunk", {good.begin(), good.begin() + 30}, "chunk runs past the end"});
    cases.push_back({"no chunks", {good.begin(), good.begin() + 12}, "no fmt chunk"});
    cases.push_back({"only fmt", {good.begin(), good.begin() + 36}, "no data chunk"});
    auto wrongId = good;
    std::memcpy(wrongId.data() + 8, "AVI ", 4);
    cases.push_back({"not WAVE", wrongId, "not a RIFF WAVE"});
    auto hugeFmt = good;
    // Bytes 16 to 19 are the fmt chunk's size, low byte first: 0x7FFFFFFF.
    hugeFmt[16] = 0xFF;
    hugeFmt[17] = 0xFF;
    hugeFmt[18] = 0xFF;
    hugeFmt[19] = 0x7F;
    cases.push_back({"fmt size lies", hugeFmt, "runs past the end"});
    WavLayout s;
    s.data = {0, 0};
    s.dataBeforeFormat = true;
    cases.push_back({"data before fmt", buildWav(s), "before the fmt"});
    // Starting from a fresh layout leaves each case with one fault, so the reason found belongs to
    // it.
    s = {};
    s.data = {0, 0};
    s.blockAlign = 3;
    cases.push_back({"block align", buildWav(s), "block align"});
    s = {};
    s.channels = 9;
    cases.push_back({"channels", buildWav(s), "channels"});
    s = {};
    s.sampleRate = 0;
    cases.push_back({"rate", buildWav(s), "sample rate"});
    s = {};
    s.bits = 12;
    // Twelve bits need two bytes; setting this by hand keeps the block align from being the
    // complaint.
    s.blockAlign = 2;
    cases.push_back({"bits", buildWav(s), "bits"});
    s = {};
    s.encoding = 2;  // ADPCM
    cases.push_back({"encoding", buildWav(s), "not PCM or float"});
    s = {};
    s.encoding = 3;
    s.bits = 16;
    cases.push_back({"16-bit float", buildWav(s), "bits"});
    auto shortExt = test::pcm16(4, 8000);
    shortExt[20] = 0xFE;  // extensible tag in a 16-byte fmt chunk
    shortExt[21] = 0xFF;
    cases.push_back({"short extensible", shortExt, "shorter than 40"});

    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(decode(c.bytes, &err)) << c.what;
        // The reason is a fragment of the message, so the rest of the wording may change freely.
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": \"" << err << "\"";
    }
}
