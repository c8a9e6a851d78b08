#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioClipCache.h"

TEST(AudioClipCache, FindsClipsWithOrWithoutTheirExtensionAndRemembersMisses) {
    test::AudioScene a;
    a.addClip("Sound/speaking/char01/zh-Hant-TW.lproj/hello.wav", 1.25);
    auto& cache = engine::audioClips(a.h.rt());
    auto clip = cache.find("Sound/speaking/char01/zh-Hant-TW.lproj/hello");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "hello");
    EXPECT_FLOAT_EQ(clip->length(), 1.25f);
    EXPECT_EQ(clip->lengthTicks(), 1'250'000);
    // The recording device makes no sound, so only the length was read.
    EXPECT_TRUE(clip->samples().empty());

    const int reads = a.reads;
    EXPECT_EQ(cache.find("Sound/speaking/char01/zh-Hant-TW.lproj/hello"), clip);
    EXPECT_FALSE(cache.exists("Sound/speaking/char01/hello"));
    EXPECT_FALSE(cache.exists("Sound/speaking/char01/hello"));
    EXPECT_EQ(a.reads, reads + 2);  // a miss is looked for once, as given and with ".wav"
    EXPECT_TRUE(cache.exists("Sound/speaking/char01/zh-Hant-TW.lproj/hello.wav"));
}

TEST(AudioClipCache, AFileThatCannotBeReadIsLoggedOnceAndCountsAsMissing) {
    test::AudioScene a;
    a.files["Sound/effect/broken.wav"] = {'R', 'I', 'F', 'F', 0, 0};
    auto& cache = engine::audioClips(a.h.rt());
    EXPECT_EQ(cache.find("Sound/effect/broken"), nullptr);
    EXPECT_EQ(cache.find("Sound/effect/broken"), nullptr);
    std::size_t lines = 0;
    for (const auto& l : a.h.log().lines())
        if (l.text == "sound Sound/effect/broken.wav cannot be read: WAV: not a RIFF WAVE file")
            ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST(AudioClipCache, KeepsSamplesForADeviceThatPlaysThem) {
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    files["a.wav"] = test::pcm16(4, 1000);
    engine::AudioClipCache cache(
        [&](std::string_view p) {
            auto it = files.find(p);
            return it == files.end() ? std::nullopt
                                     : std::optional<std::vector<std::uint8_t>>(it->second);
        },
        true);
    auto clip = cache.find("a");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{0, 1, 2, 3}));
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 1000);
    engine::AudioClipCache none;
    EXPECT_EQ(none.find("a"), nullptr);
}
