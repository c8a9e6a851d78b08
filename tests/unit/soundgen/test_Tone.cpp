#include "synth/Tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Recipes.h"
#include "synth/TonePatch.h"

namespace {

using soundgen::AudioBuffer;
using soundgen::Tone;
using soundgen::TonePatch;
using soundgen::test::node;

double signChangesPerSecond(const AudioBuffer& b) {
    int count = 0;
    for (std::size_t i = 1; i < b.frames(); ++i) {
        if ((b.at(i - 1, 0) < 0.0) != (b.at(i, 0) < 0.0)) ++count;
    }
    return count / b.seconds();
}

AudioBuffer render(const std::string& attributes) {
    AudioBuffer out(1, 44100);
    Tone::renderEffect(TonePatch::read(node("layer\n" + attributes)), out, 7);
    return out;
}

TEST(Tone, NoiseIsWhiteUnlessGivenAClock) {
    const std::string held = "  env 0 0 1 0\n  length 0.5\n";
    // White noise changes sign about every other sample; noise clocked at 440 Hz holds each
    // value for a 440th of a second, so it can change sign at most 440 times a second.
    EXPECT_GT(signChangesPerSecond(render("  wave noise\n" + held)), 15000.0);
    EXPECT_LE(signChangesPerSecond(render("  wave noise\n  freq 440\n" + held)), 441.0);
    EXPECT_LE(signChangesPerSecond(render("  wave noise\n  note A4\n" + held)), 441.0);
}

TEST(Tone, EnvelopeEndsWhenTheReleaseIsOver) {
    // Held 0.2 s with a 0.1 s release: 0.3 s of sound, the last sample silent.
    const AudioBuffer b =
        render("  wave sine\n  freq 1000\n  env 0.01 0.05 0.5 0.1\n  length 0.2\n");
    EXPECT_NEAR(b.seconds(), 0.3, 0.001);
    EXPECT_LT(std::abs(b.at(b.frames() - 1, 0)), 1e-3);
    // A note that decays to nothing while held is over when the decay ends.
    EXPECT_NEAR(render("  wave sine\n  env 0.01 0.05 0 0.1\n  length 1\n").seconds(), 0.06, 0.001);
}

}  // namespace
