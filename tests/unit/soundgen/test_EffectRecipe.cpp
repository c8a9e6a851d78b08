/*
 * Checks that effect recipes render repeatably, reach their requested loudness and are refused
 * when malformed. Recipe text is parsed into a node, EffectRecipe::read turns the node into a
 * recipe, and render produces the samples. Faults are expected at the read step, before any sound
 * is made. Since the effect's name influences its noise, tests that compare two renders control
 * the name deliberately.
 */
#include "synth/EffectRecipe.h"

#include <gtest/gtest.h>

#include <string>

#include "Recipes.h"
#include "synth/OggFile.h"
#include "synth/OutputFormat.h"

namespace {

using soundgen::EffectRecipe;
using soundgen::OggFile;
using soundgen::test::errorOf;
using soundgen::test::node;

// A little of everything that draws random numbers: noise, jittered repeats, echo, reverb.
std::string rattle(const std::string& name) {
    // Only the name varies between calls, so two rattles with different names differ in nothing
    // else. The indentation carries the structure: two spaces for the effect's own attributes,
    // four for those of a layer.
    return "effect " + name +
           "\n"
           "  level -18\n"
           "  layer\n"
           "    wave noise\n"
           "    env 0.001 0.02 0 0.01\n"
           "    length 0.002\n"
           "    bandpass 3000 1\n"
           "    repeat 10 0.03 jitter 0.01 pitch 4 level 0.5\n"
           "  layer\n"
           "    wave fm 3.5 2 0.1\n"
           "    note E6\n"
           "    env 0.001 0.2 0 0.1\n"
           "    length 0.02\n"
           "  echo 0.1 0.3 0.2\n"
           "  reverb 0.4 0.5 0.1\n";
}

TEST(EffectRecipe, RendersTheSameBytesEveryTime) {
    // Parses and reads the recipe again on each call, so no random state can carry over from one
    // render to the next.
    const auto render = [] { return EffectRecipe::read(node(rattle("rolldice"))).render(); };
    const auto first = OggFile::encode(render(), "rolldice", OggFile::kEffectQuality);
    const auto again = OggFile::encode(render(), "rolldice", OggFile::kEffectQuality);
    EXPECT_EQ(first, again);
    // Compares the samples before encoding too, since lossy coding could hide a very small
    // difference.
    EXPECT_EQ(render().samples(), render().samples());
}

TEST(EffectRecipe, TheNameSeedsTheNoise) {
    // Another sound with the same recipe gets its own noise, so no two rattles are alike.
    const auto a = EffectRecipe::read(node(rattle("one"))).render();
    // The name is the only change in the text, so unequal samples can only come from it.
    const auto b = EffectRecipe::read(node(rattle("two"))).render();
    EXPECT_NE(a.samples(), b.samples());
}

TEST(EffectRecipe, MeetsItsLevelUnderTheCeiling) {
    // A steady tone held at full sustain for half a second gives a stable RMS to measure, which is
    // why a tolerance of 0.2 dB is enough.
    const auto quiet =
        EffectRecipe::read(node("effect hum\n  level -24\n  layer\n    wave sine\n    freq 440\n   "
                                " env 0.01 0.1 1 0.05\n    length 0.5\n"));
    const auto sound = quiet.render();
    EXPECT_NEAR(sound.activeRmsDb(), -24.0, 0.2);
    EXPECT_EQ(sound.channels(), 1);
    EXPECT_EQ(sound.sampleRate(), 44100);
    // A pure sine at -6 dB RMS would peak at -3 dB: the ceiling wins.
    const auto loud =
        EffectRecipe::read(node("effect hum\n  level -6\n  layer\n    wave sine\n    freq 440\n    "
                                "env 0.01 0.1 1 0.05\n    length 0.5\n"));
    // Only the peak is checked here: where the ceiling and the requested level conflict, the level
    // gives way.
    EXPECT_LE(loud.render().peakDb(), soundgen::OutputFormat::kCeilingDb + 1e-9);
}

TEST(EffectRecipe, RejectsWhatCannotBeRendered) {
    // The expected text is a fragment of the message. In the length row, a layer starting at 2 and
    // lasting 11 ends at 13 seconds or later, past the limit of 12. In the pulse row, the word
    // "pulse" itself counts as the one value given.
    const struct {
        std::string text;
        std::string expected;
    } rows[] = {
        {"effect ../up\n  layer\n", "cannot be a file name"},
        {"effect a\n  level -18\n", "needs at least one layer"},
        {"effect a\n  layer\n    wobble 3\n", "test.recipe:3: unrecognised attribute \"wobble\""},
        {"effect a\n  layer\n    wave sine\n    length 11\n    at 2\n", "runs past 12 seconds"},
        {"effect a\n  layer\n    wave pulse\n", "\"wave\" takes 2 values, not 1"},
        {"effect a\n  layer\n    lowpass 800 2 to 400\n", "expected \"to CUTOFF SECONDS\""},
        {"effect a\n  rate 48000\n  layer\n", "use 22050 or 44100"},
        {"effect a\n  folder ../../etc\n  layer\n", "not a plain relative folder"},
    };
    for (const auto& row : rows) {
        // Nothing is rendered, so the error has to come from reading. If nothing is thrown,
        // errorOf returns an empty string, which contains none of the fragments, and the row
        // fails.
        const std::string error = errorOf([&] { EffectRecipe::read(node(row.text)); });
        EXPECT_NE(error.find(row.expected), std::string::npos) << row.text << "got: " << error;
    }
}

}  // namespace
