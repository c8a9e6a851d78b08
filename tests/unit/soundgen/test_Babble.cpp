/*
 * Checks the babbled voice lines for repeatability, variety, format, loudness and pace. A small
 * helper writes a voice recipe as text and reads it into a profile; the tests pass that profile to
 * Babble::render with a clip name and a mood, then measure the returned buffer. Only the
 * repeatability test goes on to Ogg bytes, where the name given to the encoder matters as well.
 */
#include "synth/Babble.h"

#include <gtest/gtest.h>

#include <string>

#include "Recipes.h"
#include "synth/OggFile.h"
#include "synth/OutputFormat.h"

namespace {

using soundgen::Babble;
using soundgen::Mood;
using soundgen::VoiceClip;
using soundgen::VoiceProfile;
using soundgen::test::node;

// Builds the recipe as text, so the profile goes through the real parser. The two-space indent
// makes the attributes children of the voice line, and std::to_string writes a pitch of 180 as
// "180.000000".
VoiceProfile voice(const std::string& name, int character, double pitch) {
    return VoiceProfile::read(node("voice " + name + "\n  character " + std::to_string(character) +
                                   "\n  pitch " + std::to_string(pitch) +
                                   "\n  consonants p t s m\n  breath 0.1\n"));
}

TEST(Babble, TheSameClipRendersTheSameBytes) {
    const VoiceProfile v = voice("char01", 0, 180);
    using soundgen::OggFile;
    const auto a = OggFile::encode(Babble::render(v, {"Y-1a44a", Mood::Happy}), "Y-1a44a",
                                   OggFile::kVoiceQuality);
    // The profile is read afresh here, so equal bytes also show that nothing left in the first one
    // by rendering affects the result.
    const auto b =
        OggFile::encode(Babble::render(voice("char01", 0, 180), {"Y-1a44a", Mood::Happy}),
                        "Y-1a44a", OggFile::kVoiceQuality);
    EXPECT_EQ(a, b);
}

// Compares samples, not encoded bytes, because the stream also depends on the name given to the
// encoder. The two speakers share a pitch of 180, so pitch alone cannot account for the
// difference.
TEST(Babble, EachClipAndEachSpeakerSoundsDifferent) {
    const VoiceProfile v = voice("char01", 0, 180);
    const auto a = Babble::render(v, {"Y-1a44a", Mood::Happy});
    const auto b = Babble::render(v, {"Y-1a45a", Mood::Happy});
    const auto c = Babble::render(voice("char02", 1, 180), {"Y-1a44a", Mood::Happy});
    EXPECT_NE(a.samples(), b.samples());
    EXPECT_NE(a.samples(), c.samples());
}

TEST(Babble, LinesAreShortMonoAndLevelled) {
    const VoiceProfile v = voice("char05", 4, 300);
    // The recipe names no folder, so this one is derived from the voice's name.
    EXPECT_EQ(v.output.folder, "speaking/char05");
    for (Mood mood : {Mood::Neutral, Mood::Cheer, Mood::Wail, Mood::Sleepy}) {
        const auto line = Babble::render(v, {"Y-1e01a", mood});
        EXPECT_EQ(line.channels(), 1);
        EXPECT_EQ(line.sampleRate(), 22050);
        EXPECT_GT(line.seconds(), 0.1);
        EXPECT_LE(line.seconds(), Babble::kMaxSeconds);
        // The tiny margin allows for floating-point rounding when a line sits exactly at the
        // ceiling.
        EXPECT_LE(line.peakDb(), soundgen::OutputFormat::kCeilingDb + 1e-9);
        EXPECT_GT(line.activeRmsDb(), -25.0);
    }
}

TEST(Babble, SadLinesAreSlowerThanHappyOnes) {
    // Over many clips, so the random syllable counts even out.
    const VoiceProfile v = voice("char09", 8, 250);
    double happy = 0.0, sad = 0.0;
    for (int i = 0; i < 20; ++i) {
        // Runs from "Y-1i10a" to "Y-1i29a". Both moods get the same twenty names, so the mood is
        // the only input that differs between the two sums.
        const std::string name = "Y-1i" + std::to_string(10 + i) + "a";
        happy += Babble::render(v, {name, Mood::Happy}).seconds();
        sad += Babble::render(v, {name, Mood::Sad}).seconds();
    }
    EXPECT_GT(sad, happy * 1.15);
}

}  // namespace
