/*
 * Checks how the cache turns a name into a clip: which file names are tried and in what order,
 * what it remembers of hits and misses, and when samples are kept. The tests that use an
 * AudioScene reach the cache through the runtime, with a reader that counts its calls; one test
 * builds caches directly, to ask for samples and to go without a reader.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "OggBuilder.h"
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

    // Counted after the first load, so the three reads expected below all belong to the miss. The
    // repeated find and the second exists must add none.
    const int reads = a.reads;
    EXPECT_EQ(cache.find("Sound/speaking/char01/zh-Hant-TW.lproj/hello"), clip);
    EXPECT_FALSE(cache.exists("Sound/speaking/char01/hello"));
    EXPECT_FALSE(cache.exists("Sound/speaking/char01/hello"));
    EXPECT_EQ(a.reads, reads + 3);  // a miss is looked for once: as given, ".ogg", ".wav"
    EXPECT_TRUE(cache.exists("Sound/speaking/char01/zh-Hant-TW.lproj/hello.wav"));
}

TEST(AudioClipCache, AFileThatCannotBeReadIsLoggedOnceAndCountsAsMissing) {
    test::AudioScene a;
    // The tag is right but the file stops after 6 bytes, before the WAVE mark, so it is found and
    // then fails to decode.
    a.files["Sound/effect/broken.wav"] = {'R', 'I', 'F', 'F', 0, 0};
    auto& cache = engine::audioClips(a.h.rt());
    EXPECT_EQ(cache.find("Sound/effect/broken"), nullptr);
    EXPECT_EQ(cache.find("Sound/effect/broken"), nullptr);
    // Counts equal lines instead of looking for one, since a second find that logged again would
    // otherwise go unnoticed.
    std::size_t lines = 0;
    for (const auto& l : a.h.log().lines())
        if (l.text == "sound Sound/effect/broken.wav cannot be read: WAV: not a RIFF WAVE file")
            ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST(AudioClipCache, KeepsSamplesForADeviceThatPlaysThem) {
    // The reader captures this map by reference, so it is declared before the cache and outlives
    // it.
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
    // A cache made without a reader finds nothing, even under a name the other cache has just
    // loaded.
    engine::AudioClipCache none;
    EXPECT_EQ(none.find("a"), nullptr);
}

TEST(AudioClipCache, PrefersTheOggFileAndReadsEitherFormat) {
    test::AudioScene a;
    test::OggLayout stereo;
    stereo.channels = 2;
    stereo.samples = test::sine(2, 22050, 0.5);
    // The two files of this name differ in channels and length, so the clip shows which was read:
    // 2 channels and 0.5 s for the Ogg file, 1 channel and 2 s for the WAV file.
    a.files["Sound/music/dalb01.ogg"] = test::buildOgg(stereo);
    a.addClip("Sound/music/dalb01.wav", 2.0);  // mono, 1000 frames a second
    a.addClip("Sound/effect/pay.wav", 0.25);
    auto& cache = engine::audioClips(a.h.rt());
    const auto music = cache.find("Sound/music/dalb01");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name(), "dalb01");
    EXPECT_EQ(music->channels(), 2);
    EXPECT_DOUBLE_EQ(music->seconds(), 0.5);
    // There is no .ogg file of this name, so the search goes on to the .wav file.
    const auto pay = cache.find("Sound/effect/pay");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->name(), "pay");
    EXPECT_DOUBLE_EQ(pay->seconds(), 0.25);
    // Asked with its extension, a file is read as given.
    EXPECT_EQ(cache.find("Sound/music/dalb01.wav")->channels(), 1);
}
