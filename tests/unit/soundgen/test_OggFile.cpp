/*
 * Checks the Ogg Vorbis encoder by decoding its output with the engine's own decoder and by
 * comparing encoded bytes. A synthetic melody serves as input, and a signal-to-error measure tells
 * how close the decoded samples are, since the coding is lossy and exact equality cannot be
 * expected. Further tests cover the stream serial derived from the name, samples that are not
 * valid audio, and a format the encoder refuses.
 */
#include "synth/OggFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/OggDecoder.h"

namespace {

using soundgen::AudioBuffer;
using soundgen::OggFile;

// Two notes and a little vibrato under a soft attack and release, at `amplitude`; the
// second channel, when there is one, plays a fifth higher so the channels differ.
AudioBuffer melody(int channels, int rate, double seconds, double amplitude = 0.5) {
    // The frame count is cut to a whole number: 0.5 seconds at 22050 Hz gives 11025 frames.
    AudioBuffer b(channels, rate, static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Rises over the first 20 ms and falls over the last 50 ms, the smallest term winning: at
        // t = 0.01 the gain is 0.5. The sound thus starts and ends near zero, without a click that
        // would be hard to code.
        const double env = std::min({1.0, t / 0.02, (seconds - t) / 0.05});
        for (int c = 0; c < channels; ++c) {
            // The pitch changes halfway through. Channel 0 plays 440 then 523.25 Hz, channel 1
            // plays 660 then 784.875 Hz, so swapped channels would show up as a large error.
            const double f = (t < seconds / 2 ? 440.0 : 523.25) * (c == 0 ? 1.0 : 1.5);
            b.at(i, c) = amplitude * env *
                         std::sin(2.0 * std::numbers::pi * f * t + 0.3 * std::sin(30.0 * t));
        }
    }
    return b;
}

// The error of the decoded samples against the original, in dB below the original's
// level, per channel (the worse one).
double signalToErrorDb(const AudioBuffer& in, const engine::OggData& out) {
    // Starts at infinity so that the first channel's figure replaces it.
    double worst = std::numeric_limits<double>::infinity();
    for (int c = 0; c < in.channels(); ++c) {
        double signal = 0.0, error = 0.0;
        for (std::size_t i = 0; i < in.frames(); ++i) {
            // Decoded samples are interleaved 16-bit integers: in stereo, frame 3 of channel 1 is
            // at index 3 * 2 + 1 = 7. Dividing by 32768 brings them to the scale of the input.
            const double d = out.samples[i * static_cast<std::size_t>(in.channels()) +
                                         static_cast<std::size_t>(c)] /
                             32768.0;
            signal += in.at(i, c) * in.at(i, c);
            error += (d - in.at(i, c)) * (d - in.at(i, c));
        }
        // The floor on the error avoids a division by zero when the samples match exactly.
        worst = std::min(worst, 10.0 * std::log10(signal / std::max(error, 1e-20)));
    }
    return worst;
}

TEST(OggFile, DecodesToTheSameLengthFormatAndCloseSamples) {
    struct Case {
        int channels, rate;
        float quality;
    };
    for (const Case& k :
         {Case{1, 44100, OggFile::kEffectQuality}, Case{1, 22050, OggFile::kVoiceQuality},
          Case{2, 22050, OggFile::kMusicQuality}}) {
        SCOPED_TRACE(std::to_string(k.channels) + " ch " + std::to_string(k.rate) + " Hz");
        const AudioBuffer in = melody(k.channels, k.rate, 0.77);
        const std::vector<std::uint8_t> bytes =
            OggFile::encode(in, "Sound/effect/t.ogg", k.quality);
        std::string error;
        const auto out = engine::decodeOgg(bytes, true, &error);
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(out->channels, k.channels);
        EXPECT_EQ(out->sampleRate, k.rate);
        EXPECT_EQ(out->frames, in.frames());  // to the frame: loops keep their length
        EXPECT_FALSE(out->damaged);
        // 20 dB means that the error has less than a hundredth of the signal's energy, in the
        // worse channel.
        EXPECT_GT(signalToErrorDb(in, *out), 20.0);
        // Far smaller than the 16-bit samples it stands for.
        EXPECT_LT(bytes.size() * 4, in.samples().size() * 2);
    }
}

TEST(OggFile, TheSameSoundGivesTheSameBytesAndItsNameSetsTheSerial) {
    const AudioBuffer in = melody(2, 22050, 0.5);
    const auto a = OggFile::encode(in, "Sound/music/dalb01.ogg", OggFile::kMusicQuality);
    EXPECT_EQ(a, OggFile::encode(melody(2, 22050, 0.5), "Sound/music/dalb01.ogg",
                                 OggFile::kMusicQuality));
    // Guards the reads below, which go up to index 17.
    ASSERT_GT(a.size(), 18u);
    // An Ogg page header keeps the stream serial in bytes 14 to 17, lowest byte first.
    const std::uint32_t serial = std::uint32_t{a[14]} | (std::uint32_t{a[15]} << 8) |
                                 (std::uint32_t{a[16]} << 16) | (std::uint32_t{a[17]} << 24);
    EXPECT_EQ(serial, OggFile::serialFor("Sound/music/dalb01.ogg"));
    EXPECT_NE(OggFile::serialFor("Sound/music/dalb01.ogg"),
              OggFile::serialFor("Sound/music/dalb02.ogg"));
    EXPECT_NE(a, OggFile::encode(in, "Sound/music/dalb02.ogg", OggFile::kMusicQuality));
}

TEST(OggFile, OutOfRangeAndNotANumberSamplesDoNotSpoilTheStream) {
    AudioBuffer in = melody(1, 22050, 0.5, 0.4);
    // Copied before the damage, so it holds the values the decoded sound should still be close to.
    const AudioBuffer clean = in;
    in.at(5000, 0) = std::numeric_limits<double>::quiet_NaN();
    // Full scale is 1.0, so this sample is seven times too large.
    in.at(6000, 0) = 7.0;
    const auto out = engine::decodeOgg(OggFile::encode(in, "x", OggFile::kEffectQuality));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->frames, in.frames());
    // Away from the two bad samples the sound is as it would have been.
    double worst = 0.0;
    // Vorbis codes overlapping blocks, so a bad sample can disturb its neighbours. Checking starts
    // 2000 frames after the second one and runs to the end at frame 11025.
    for (std::size_t i = 8000; i < in.frames(); ++i)
        worst = std::max(worst, std::abs(out->samples[i] / 32768.0 - clean.at(i, 0)));
    EXPECT_LT(worst, 0.1);
}

TEST(OggFile, AFormatVorbisHasNoModeForIsAnError) {
    // The buffer itself is well formed, with 40000 frames of mono; it is the sample rate of 400000
    // Hz that the encoder has to turn down with an exception.
    EXPECT_THROW(OggFile::encode(melody(1, 400000, 0.1), "x", 0.4f), std::runtime_error);
}

}  // namespace
