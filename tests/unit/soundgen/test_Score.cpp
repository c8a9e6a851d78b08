/*
 * Checks the music side: a score is read from recipe text with instruments, patterns and an order,
 * then rendered to samples. Pitch is measured by counting zero crossings of a sine, timing by the
 * score's length in seconds and frames, and looping by looking for sound at the start of the
 * buffer. Mistakes in the text are expected to surface while reading, with the line or pattern at
 * fault.
 */
#include "synth/Score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Recipes.h"
#include "synth/OggFile.h"

namespace {

using soundgen::AudioBuffer;
using soundgen::Score;
using soundgen::test::errorOf;
using soundgen::test::node;

// Zero crossings a second of channel 0 between `from` and `to` seconds: twice the pitch
// of a sine.
double crossingsPerSecond(const AudioBuffer& b, double from, double to) {
    // Converts the times to frame indexes. Counting begins one frame later, since each step looks
    // back at the previous sample.
    const auto start = static_cast<std::size_t>(from * b.sampleRate());
    const auto end = static_cast<std::size_t>(to * b.sampleRate());
    int count = 0;
    for (std::size_t i = start + 1; i < end; ++i) {
        // Zero counts as positive, so a wave passing exactly through zero is counted once, not
        // twice. A 440 Hz sine gives 880 crossings a second.
        if ((b.at(i - 1, 0) < 0.0) != (b.at(i, 0) < 0.0)) ++count;
    }
    return count / (to - from);
}

// The indent places the instrument under a music line. Its four lines also fix the line numbers
// expected in the mistakes test, so adding or removing one here shifts them.
const std::string kSine =
    "  instrument tone\n"
    "    wave sine\n"
    "    env 0.01 0.01 1 0.01\n"
    "    gate 1\n";

TEST(Score, PlaysNotesAtTheirPitchAndTransposes) {
    const Score s = Score::read(node("music t\n  tempo 60\n  steps 4\n  loop no\n" + kSine +
                                     "  pattern A 8\n    tone A4:8\n  order A A+12\n"));
    // At tempo 60 with 4 steps to a beat, a step lasts 0.25 s; the order plays the 8-step pattern
    // twice, which makes 16 steps.
    EXPECT_DOUBLE_EQ(s.seconds(), 4.0);  // 16 steps of a quarter second
    const AudioBuffer b = s.render();
    // The windows stay 0.2 s clear of the change at 2 s and of both ends, so attack and release do
    // not disturb the count. A tolerance of 4 crossings a second is 2 Hz.
    EXPECT_NEAR(crossingsPerSecond(b, 0.2, 1.8), 880.0, 4.0);   // A4
    EXPECT_NEAR(crossingsPerSecond(b, 2.2, 3.8), 1760.0, 4.0);  // A5, the pattern up an octave
}

TEST(Score, RendersTheSameBytesEveryTime) {
    // Combines the parts most likely to vary between runs, noise hits, delay and reverb, and reads
    // the score anew for each render.
    const std::string text =
        "music t\n  tempo 150\n  delay 3 0.3 0.2\n  reverb 0.5 0.5 0.2\n" + kSine +
        "  kit drums\n    hit s\n      wave noise\n      env 0.001 0.1 0 0.05\n      length 0.01\n"
        "  pattern A 16\n    tone C5:4 E5:4 G5:4 C6:4\n    drums s:4 s:4 s:4 s:4\n  order A\n";
    using soundgen::OggFile;
    const auto a = OggFile::encode(Score::read(node(text)).render(), "t", OggFile::kMusicQuality);
    const auto b = OggFile::encode(Score::read(node(text)).render(), "t", OggFile::kMusicQuality);
    EXPECT_EQ(a, b);
}

TEST(Score, ALoopIsExactlyOnePassWithItsTailFoldedToTheStart) {
    // One note on the last step with a long release: looped, its ring is heard at the
    // start; played once, it rings on past the end instead.
    const std::string body =
        "  tempo 120\n  instrument tone\n    wave sine\n    env 0.001 0.01 1 0.8\n    gate 1\n"
        "  pattern A 16\n    tone r:15 A4:1\n  order A\n";
    const Score loop = Score::read(node("music t\n  loop yes\n" + body));
    const AudioBuffer looped = loop.render();
    // The frame count has to match the score's length, rounded to the nearest frame, or repeated
    // passes would drift off the beat.
    EXPECT_EQ(looped.frames(),
              static_cast<std::size_t>(std::llround(loop.seconds() * looped.sampleRate())));
    double startEnergy = 0.0;
    // The first 15 steps are rests, so sound here can only be the release of the last note,
    // wrapped round from the end.
    for (std::size_t i = 0; i < 2000; ++i) startEnergy += std::abs(looped.at(i, 0));
    EXPECT_GT(startEnergy, 1.0);

    const AudioBuffer once = Score::read(node("music t\n  loop no\n" + body)).render();
    EXPECT_GT(once.seconds(), loop.seconds() + 0.3);
    double onceStart = 0.0;
    for (std::size_t i = 0; i < 2000; ++i) onceStart += std::abs(once.at(i, 0));
    // Exact zero is right here: with looping off, nothing has been played yet at the start.
    EXPECT_EQ(onceStart, 0.0);
}

TEST(Score, AuthoringMistakesAreCaughtWithTheirPlace) {
    const std::string head = "music t\n" + kSine;
    // In the second row, 3 + 5 steps do fill the pattern of 8, so only the misplaced bar line is
    // wrong. The last row is valid note by note but repeats 1024 steps 64 times at a slow tempo,
    // so the total length has to be checked while reading.
    const struct {
        std::string body;
        std::string expected;
    } rows[] = {
        {"  pattern A 16\n    tone C5:4 E5:4\n  order A\n",
         "test.recipe:7: pattern \"A\" is 16 steps, but \"tone\" fills 8"},
        {"  bar 4\n  pattern A 8\n    tone C5:3 | E5:5\n  order A\n",
         "the bar line after step 3 is not on a bar of 4 steps"},
        {"  pattern A 4\n    flute C5:4\n  order A\n",
         "test.recipe:7: pattern \"A\": unknown instrument \"flute\""},
        {"  pattern A 4\n    tone H5:4\n  order A\n", "\"H5:4\" is not a note, chord, hit or rest"},
        {"  pattern A 4\n    tone k:4\n  order A\n", "\"tone\" is not a kit"},
        {"  pattern A 4\n    tone C5:4\n  order B\n", "unknown pattern \"B\""},
        {"  pattern A 4\n    tone C5:4@3\n  order A\n", "velocity must be 0 to 2"},
        {"  tempo 30\n  pattern A 1024\n    tone C5:1024\n  order A*64\n",
         "longer than 90 seconds"},
    };
    for (const auto& row : rows) {
        const std::string error = errorOf([&] { Score::read(node(head + row.body)); });
        EXPECT_NE(error.find(row.expected), std::string::npos) << row.body << "got: " << error;
    }
}

}  // namespace
