#include "synth/SoundCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "Harness.h"
#include "synth/WavFile.h"

namespace {

namespace fs = std::filesystem;
using soundgen::AudioBuffer;
using soundgen::SoundCheck;

// A sine of `seconds` at `amplitude` (1 = full scale), written under root as `path`.
void writeTone(const fs::path& root, const std::string& path, double amplitude,
               double seconds = 0.5, int channels = 1) {
    AudioBuffer b(channels, 22050, static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < b.frames(); ++i) {
        for (int c = 0; c < channels; ++c)
            b.at(i, c) = amplitude * std::sin(2.0 * std::numbers::pi * 440.0 *
                                              static_cast<double>(i) / 22050.0);
    }
    const auto bytes = soundgen::WavFile::encode(b);
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(SoundCheck, PassesAGoodTreeAndNamesEachFault) {
    test::TempDir dir;
    const fs::path& root = dir.path();
    writeTone(root, "Sound/effect/good.wav", 0.3);
    writeTone(root, "Sound/effect/clips.wav", 1.0);
    writeTone(root, "Sound/effect/silent.wav", 0.0);
    writeTone(root, "Sound/effect/stereo.wav", 0.3, 0.5, 2);
    writeTone(root, "Sound/music/dalb01.wav", 0.3, 5.0, 2);
    writeTone(root, "Sound/music/Effect 00062.wav", 0.3, 5.0, 2);
    writeTone(root, "Sound/effect/unlisted.wav", 0.3);
    std::ofstream(root / "Sound/effect/broken.wav") << "not a wave";

    EXPECT_TRUE(SoundCheck::check(root / "Sound/effect/good.wav", "Sound/effect/good.wav").empty());
    EXPECT_TRUE(
        SoundCheck::check(root / "Sound/music/Effect 00062.wav", "Sound/music/Effect 00062.wav")
            .empty());

    const auto problems = SoundCheck::checkTree(
        root, {"Sound/effect/good.wav", "Sound/effect/clips.wav", "Sound/effect/silent.wav",
               "Sound/effect/stereo.wav", "Sound/music/dalb01.wav", "Sound/music/Effect 00062.wav",
               "Sound/effect/broken.wav", "Sound/effect/missing.wav"});
    EXPECT_TRUE(mentions(problems, "Sound/effect/clips.wav: peak"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/silent.wav: peak -200.0 dB is too quiet"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/stereo.wav: 2 channels"));
    EXPECT_TRUE(mentions(problems, "Sound/music/dalb01.wav: a background track of 5.0 s"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/broken.wav: not a RIFF WAVE file"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/missing.wav: missing"));
    EXPECT_TRUE(mentions(problems, "Sound/effect/unlisted.wav: staged but not in the sound list"));
    EXPECT_FALSE(mentions(problems, "good.wav"));
    EXPECT_FALSE(mentions(problems, "Effect 00062"));
}

}  // namespace
