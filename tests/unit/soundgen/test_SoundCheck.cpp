/*
 * Encodes short synthetic sounds into a temporary folder, then runs the checker on single files
 * and on the whole tree against a list of expected paths. The two good files must yield no
 * problems; the rest are spoiled in one way apiece. A match needs the file's path and the fault in
 * the same string, so a fault blamed on the wrong file fails. The files must be on disk before the
 * tree check runs.
 */
#include "synth/SoundCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "Harness.h"
#include "synth/OggFile.h"

namespace {

namespace fs = std::filesystem;
using soundgen::AudioBuffer;
using soundgen::SoundCheck;

// `path` serves both as the name given to the encoder and as the place under root. The folders
// come first because an ofstream does not create them. The stream is a temporary that closes at
// the end of its statement, so a caller can resize or check the file at once.
void writeSound(const fs::path& root, const std::string& path, const AudioBuffer& b) {
    const auto bytes = soundgen::OggFile::encode(b, path, soundgen::OggFile::kEffectQuality);
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A sine of `seconds` at `amplitude` (1 = full scale), written under root as `path`.
void writeTone(const fs::path& root, const std::string& path, double amplitude,
               double seconds = 0.5, int channels = 1) {
    // The cast drops a fraction of a frame: 0.5 s gives 11025 frames, 5 s gives 110250.
    AudioBuffer b(channels, 22050, static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < b.frames(); ++i) {
        for (int c = 0; c < channels; ++c)
            b.at(i, c) = amplitude * std::sin(2.0 * std::numbers::pi * 440.0 *
                                              static_cast<double>(i) / 22050.0);
    }
    writeSound(root, path, b);
}

// Matches a substring of a single problem, so a path and its fault have to stand together; an
// empty list gives false.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(SoundCheck, PassesAGoodTreeAndNamesEachFault) {
    test::TempDir dir;
    const fs::path& root = dir.path();
    writeTone(root, "Sound/effect/good.ogg", 0.3);
    writeTone(root, "Sound/effect/clips.ogg", 1.0);
    writeTone(root, "Sound/effect/silent.ogg", 0.0);
    writeTone(root, "Sound/effect/stereo.ogg", 0.3, 0.5, 2);
    writeTone(root, "Sound/music/dalb01.ogg", 0.3, 5.0, 2);
    // Same length and channels as dalb01.ogg, yet expected to pass: the name decides whether 5 s
    // is too short.
    writeTone(root, "Sound/music/Effect 00062.ogg", 0.3, 5.0, 2);
    writeTone(root, "Sound/effect/unlisted.ogg", 0.3);
    std::ofstream(root / "Sound/effect/broken.ogg") << "not a sound";
    // A hard-edged square peaking at -1.4 dBFS: under the limit as rendered, over it as
    // decoded, since the encoder rounds its edges off and they ring.
    AudioBuffer square(1, 22050, 11025);
    // The sign flips after 25 frames, a 441 Hz square, and 20 * log10(0.85) is about -1.4 dB.
    for (std::size_t i = 0; i < square.frames(); ++i) square.at(i, 0) = (i / 25) % 2 ? 0.85 : -0.85;
    // Without this guard the overshoot case could pass on a buffer that was too loud before
    // encoding.
    ASSERT_LT(square.peakDb(), SoundCheck::kMaxPeakDb);
    writeSound(root, "Sound/effect/overshoot.ogg", square);
    writeTone(root, "Sound/effect/cut.ogg", 0.3);
    std::filesystem::resize_file(root / "Sound/effect/cut.ogg", 2000);  // inside the headers

    EXPECT_TRUE(SoundCheck::check(root / "Sound/effect/good.ogg", "Sound/effect/good.ogg").empty());
    EXPECT_TRUE(
        SoundCheck::check(root / "Sound/music/Effect 00062.ogg", "Sound/music/Effect 00062.ogg")
            .empty());

    // unlisted.ogg is on disk but not named here, and missing.ogg is named but not on disk, so
    // both directions of the comparison are tested.
    const auto problems = SoundCheck::checkTree(
        root, {"Sound/effect/good.ogg", "Sound/effect/clips.ogg", "Sound/effect/silent.ogg",
               "Sound/effect/stereo.ogg", "Sound/music/dalb01.ogg", "Sound/music/Effect 00062.ogg",
               "Sound/effect/overshoot.ogg", "Sound/effect/broken.ogg", "Sound/effect/cut.ogg",
               "Sound/effect/missing.ogg"});
    EXPECT_TRUE(mentions(problems, "Sound/effect/clips.ogg: peak"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/overshoot.ogg: peak"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/silent.ogg: peak -200.0 dB is too quiet"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/stereo.ogg: 2 channels"));
    EXPECT_TRUE(mentions(problems, "Sound/music/dalb01.ogg: a background track of 5.0 s"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/broken.ogg: OGG: not an Ogg stream"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/cut.ogg: OGG: "));
    EXPECT_TRUE(mentions(problems, "Sound/effect/missing.ogg: missing"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/unlisted.ogg: staged but not in the sound list"));
    EXPECT_FALSE(mentions(problems, "good.ogg"));
    EXPECT_FALSE(mentions(problems, "Effect 00062"));
}

}  // namespace
