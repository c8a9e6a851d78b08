#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "OggBuilder.h"
#include "WavBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggDecoder.h"

using test::buildOgg;
using test::OggLayout;
using test::sine;

namespace {

// Root mean square of one channel of decoded samples, full scale 1.
double rms(const engine::OggData& d, int channel) {
    double sum = 0.0;
    for (std::uint64_t f = 0; f < d.frames; ++f) {
        const double v = d.samples[f * static_cast<std::uint64_t>(d.channels) +
                                   static_cast<std::uint64_t>(channel)] /
                         32768.0;
        sum += v * v;
    }
    return d.frames ? std::sqrt(sum / static_cast<double>(d.frames)) : 0.0;
}

// The largest difference between the decoded first channel and the input's, full scale 1.
double worstError(const engine::OggData& d, const std::vector<float>& in, int channels) {
    double worst = 0.0;
    for (std::uint64_t f = 0; f < d.frames; ++f) {
        const std::size_t i = f * static_cast<std::size_t>(channels);
        worst = std::max(worst, std::abs(d.samples[i] / 32768.0 - static_cast<double>(in[i])));
    }
    return worst;
}

// A sine stream; a pure tone fits in very few pages, so `manyPages` puts every packet
// on a page of its own where a test needs pages to lose or a length to lie about.
OggLayout tone(int channels, int rate, double seconds, bool manyPages = false) {
    OggLayout s;
    s.channels = channels;
    s.sampleRate = rate;
    s.samples = sine(channels, rate, seconds);
    s.pagePerPacket = manyPages;
    return s;
}

std::string errorOf(const std::vector<std::uint8_t>& bytes, bool withSamples = true) {
    std::string error;
    if (engine::decodeOgg(bytes, withSamples, &error)) return "(decoded)";
    return error;
}

}  // namespace

TEST(OggDecoder, ReadsFormatLengthAndSamplesOrTheHeadersAlone) {
    for (const auto& [channels, rate] : {std::pair{1, 44100}, std::pair{2, 22050}}) {
        SCOPED_TRACE(std::to_string(channels) + " ch " + std::to_string(rate) + " Hz");
        const OggLayout s = tone(channels, rate, 1.3);
        const auto bytes = buildOgg(s);
        std::string error;
        const auto d = engine::decodeOgg(bytes, true, &error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->channels, channels);
        EXPECT_EQ(d->sampleRate, rate);
        EXPECT_EQ(d->frames * static_cast<std::uint64_t>(channels), s.samples.size());
        EXPECT_NEAR(d->seconds(), 1.3, 1e-4);
        EXPECT_FALSE(d->damaged);
        ASSERT_EQ(d->samples.size(), s.samples.size());
        EXPECT_LT(worstError(*d, s.samples, channels), 0.05);
        EXPECT_NEAR(rms(*d, 0), 0.5 / std::sqrt(2.0), 0.01);
        if (channels == 2) {
            EXPECT_NEAR(rms(*d, 1), 0.25 / std::sqrt(2.0), 0.01);  // kept apart
        }

        const auto header = engine::decodeOgg(bytes, false, &error);
        ASSERT_TRUE(header) << error;
        EXPECT_EQ(header->frames, d->frames);
        EXPECT_EQ(header->channels, channels);
        EXPECT_EQ(header->sampleRate, rate);
        EXPECT_TRUE(header->samples.empty());
    }
}

TEST(OggDecoder, ACutOffStreamPlaysWhatArrivedAndCutHeadersAreAnError) {
    const auto whole = buildOgg(tone(1, 22050, 2.0, true));
    const auto full = engine::decodeOgg(whole);
    ASSERT_TRUE(full);
    const auto pages = test::oggPages(whole);
    ASSERT_GT(pages.size(), 5u);

    auto cut = whole;
    const std::size_t audio = pages[2].at;               // the headers fill the first two pages
    cut.resize(audio + (whole.size() - audio) / 2 + 7);  // in the middle of a page
    const auto half = engine::decodeOgg(cut);
    ASSERT_TRUE(half);
    EXPECT_GT(half->frames, full->frames / 3);
    EXPECT_LT(half->frames, full->frames);
    // What arrived decodes as it would have in the whole file.
    EXPECT_TRUE(std::equal(half->samples.begin(), half->samples.end(), full->samples.begin()));
    const auto halfHeader = engine::decodeOgg(cut, false);
    ASSERT_TRUE(halfHeader);
    EXPECT_LT(halfHeader->frames, full->frames);

    // Cut in the headers, nothing can be decoded.
    for (std::size_t size : {std::size_t{4}, std::size_t{27}, pages[0].size, pages[1].at + 40}) {
        cut.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        for (bool withSamples : {true, false}) {
            const std::string e = errorOf(cut, withSamples);
            EXPECT_EQ(e.rfind("OGG: ", 0), 0u) << size << ": " << e;
        }
    }
}

TEST(OggDecoder, MissingOrCorruptPagesAreSkippedAndFlagged) {
    const auto whole = buildOgg(tone(1, 22050, 6.0, true));
    const auto full = engine::decodeOgg(whole);
    ASSERT_TRUE(full);
    const auto pages = test::oggPages(whole);
    ASSERT_GT(pages.size(), 2u * engine::kMaxOggHoles + 20);

    // One page lost in the middle: a hole, then the rest plays.
    auto lost = whole;
    const auto& mid = pages[pages.size() / 2];
    lost.erase(lost.begin() + static_cast<std::ptrdiff_t>(mid.at),
               lost.begin() + static_cast<std::ptrdiff_t>(mid.at + mid.size));
    const auto holed = engine::decodeOgg(lost);
    ASSERT_TRUE(holed);
    EXPECT_TRUE(holed->damaged);
    EXPECT_GT(holed->frames, full->frames * 9 / 10);

    // A flipped byte fails the page's checksum: the page is dropped the same way.
    auto flipped = whole;
    flipped[mid.at + mid.size - 3] ^= 0x5a;
    const auto corrupt = engine::decodeOgg(flipped);
    ASSERT_TRUE(corrupt);
    EXPECT_TRUE(corrupt->damaged);
    EXPECT_GT(corrupt->frames, full->frames * 9 / 10);

    // Every other page lost: decoding gives up after kMaxOggHoles holes and keeps what it had.
    std::vector<std::uint8_t> sieve(whole.begin(),
                                    whole.begin() + static_cast<std::ptrdiff_t>(pages[3].at));
    for (std::size_t i = 3; i < pages.size(); ++i) {
        if (i % 2 == 0 && i + 1 < pages.size()) continue;
        sieve.insert(sieve.end(), whole.begin() + static_cast<std::ptrdiff_t>(pages[i].at),
                     whole.begin() + static_cast<std::ptrdiff_t>(pages[i].at + pages[i].size));
    }
    const auto sieved = engine::decodeOgg(sieve);
    ASSERT_TRUE(sieved);
    EXPECT_TRUE(sieved->damaged);
    // Half the pages survive, but only those before the last hole allowed are played.
    EXPECT_GT(sieved->frames, full->frames / 6);
    EXPECT_LT(sieved->frames, full->frames / 3);
}

TEST(OggDecoder, RefusesWhatIsNotAVorbisStreamWithAReason) {
    const auto good = buildOgg(tone(1, 22050, 0.2));
    std::vector<std::uint8_t> garbage = good;
    for (std::size_t i = 4; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> fieldOfMagic;
    while (fieldOfMagic.size() < (1u << 20))
        fieldOfMagic.insert(fieldOfMagic.end(), {'O', 'g', 'g', 'S'});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, "OGG: not an Ogg stream"},
        {"a WAV file", test::pcm16(10, 8000), "OGG: not an Ogg stream"},
        {"the magic alone", {'O', 'g', 'g', 'S'}, "OGG: "},
        {"garbage after the magic", garbage, "OGG: "},
        // Every false page start costs a checksum of the page it claims; a field of them
        // is refused rather than searched for ever.
        {"a field of false page starts", fieldOfMagic, "OGG: too many broken pages"},
    };
    for (const Case& c : cases) {
        for (bool withSamples : {true, false}) {
            const std::string e = errorOf(c.bytes, withSamples);
            EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.what << ": " << e;
        }
    }

    std::vector<std::uint8_t> huge(engine::kMaxOggBytes + 1);
    std::memcpy(huge.data(), good.data(), good.size());
    EXPECT_EQ(errorOf(huge), "OGG: the file is larger than 67108864 bytes");
}

TEST(OggDecoder, BoundsChannelsRateAndLength) {
    OggLayout nine = tone(9, 8000, 0.1);
    EXPECT_EQ(errorOf(buildOgg(nine)), "OGG: 9 channels (1 to 8 are read)");

    OggLayout fast = tone(1, 22050, 0.1);
    fast.patchIdHeader = [](std::vector<std::uint8_t>& id) {
        const std::uint32_t rate = 800000;  // the identification header's rate field
        for (int i = 0; i < 4; ++i)
            id[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rate >> (8 * i));
    };
    EXPECT_EQ(errorOf(buildOgg(fast), false), "OGG: sample rate 800000 is out of range");

    // A stream that says it is longer than the limit is refused without decoding it.
    OggLayout endless = tone(1, 22050, 0.5, true);
    endless.lastGranule = std::int64_t{1} << 40;
    for (bool withSamples : {true, false})
        EXPECT_EQ(errorOf(buildOgg(endless), withSamples), "OGG: longer than 67108864 samples");
}

TEST(OggDecoder, RefusesChainedFiles) {
    // Clips are one stream; a second stream after the first, or one page of another
    // stream hidden anywhere, is refused before the library follows the chain.
    OggLayout a = tone(1, 22050, 0.5, true), b = tone(1, 22050, 0.25, true);
    b.serial = 2;
    const auto first = buildOgg(a), second = buildOgg(b);
    auto chain = first;
    chain.insert(chain.end(), second.begin(), second.end());
    const auto pages = test::oggPages(first);
    const test::OggPage stray = test::oggPages(second)[3];
    auto hidden = first;
    hidden.insert(hidden.begin() + static_cast<std::ptrdiff_t>(pages[5].at),
                  second.begin() + static_cast<std::ptrdiff_t>(stray.at),
                  second.begin() + static_cast<std::ptrdiff_t>(stray.at + stray.size));
    for (const auto* bytes : {&chain, &hidden}) {
        for (bool withSamples : {true, false})
            EXPECT_EQ(errorOf(*bytes, withSamples),
                      "OGG: a chained file (several streams) is not read");
    }
    // A broken page of another stream (its checksum wrong) is not a page at all.
    hidden[pages[5].at + 30] ^= 1;
    EXPECT_EQ(errorOf(hidden).find("chained"), std::string::npos);
}

TEST(OggDecoder, AClipTellsOggFromWavByTheirFirstBytes) {
    const auto ogg = engine::AudioClip::fromBytes("dalb01", buildOgg(tone(2, 22050, 0.5)));
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->name(), "dalb01");
    EXPECT_EQ(ogg->channels(), 2);
    EXPECT_EQ(ogg->frames(), 11025u);
    EXPECT_EQ(ogg->samples().size(), 22050u);
    const auto silent =
        engine::AudioClip::fromBytes("dalb01", buildOgg(tone(2, 22050, 0.5)), false);
    ASSERT_NE(silent, nullptr);
    EXPECT_DOUBLE_EQ(silent->seconds(), 0.5);
    EXPECT_TRUE(silent->samples().empty());

    const auto wav = engine::AudioClip::fromBytes("pay", test::pcm16(8, 1000));
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->frames(), 8u);

    std::string error;
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
    EXPECT_EQ(engine::AudioClip::fromBytes("x", png, true, &error), nullptr);
    EXPECT_EQ(error, "neither an Ogg Vorbis nor a RIFF WAVE file");
    EXPECT_EQ(engine::AudioClip::fromBytes("x", {}, true, &error), nullptr);
}
