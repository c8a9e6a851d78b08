/*
 * Checks that effects overlap and that each counts as playing until its own length has passed on
 * the game clock, at 60 frames a second. The player's count is compared with the events the
 * recording device received.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"

using Kind = engine::AudioEvent::Kind;

TEST(EffectPlayer, OneShotsPlayOverEachOther) {
    test::AudioScene a;
    a.addClip("Sound/effect/Effect 00001.wav", 0.3);
    a.addClip("Sound/effect/destiny.wav", 0.5);
    a.effects().setVolume(0.7f);
    ASSERT_TRUE(a.effects().play("Sound/effect/Effect 00001"));
    // 6 frames are 0.1 s. The first effect ends at frame 18, and the two started now end at frame
    // 24 (0.3 s) and frame 36 (0.5 s).
    a.h.frames(6);
    ASSERT_TRUE(a.effects().play("Sound/effect/destiny"));
    ASSERT_TRUE(a.effects().play("Sound/effect/Effect 00001"));  // the same clip twice at once
    EXPECT_EQ(a.effects().playingCount(), 3u);
    a.h.frames(12);  // 0.3 s after the first
    EXPECT_EQ(a.effects().playingCount(), 2u);
    a.h.frames(6);  // 0.3 s after the second pair: the short one ended
    EXPECT_EQ(a.effects().playingCount(), 1u);
    a.h.frames(12);
    EXPECT_FALSE(a.effects().isPlaying());

    EXPECT_EQ(a.device->count(Kind::EffectStart, "Effect 00001"), 2u);
    EXPECT_EQ(a.device->count(Kind::EffectStart, "destiny"), 1u);
    // Event 0 is the volume change and event 1 the first start, so "destiny" comes at index 2.
    const auto& ev = a.device->events();
    EXPECT_EQ(ev[2].clip, "destiny");
    EXPECT_EQ(ev[2].at, engine::kFrameTicks * 6);
    EXPECT_FLOAT_EQ(ev[2].volume, 0.7f);
}

TEST(EffectPlayer, MissingClipsPlayNothingAndStopAllSilencesEverything) {
    test::AudioScene a;
    a.addClip("Sound/effect/pay.wav", 2);
    EXPECT_FALSE(a.effects().play("Sound/effect/nothing"));
    EXPECT_TRUE(a.h.log().contains("Sound/effect/nothing not found"));
    EXPECT_FALSE(a.effects().play(engine::AudioClipPtr{}));
    EXPECT_TRUE(a.device->events().empty());
    // No frame passes before stopAll, so both 2 s effects are still playing when it is called.
    a.effects().play("Sound/effect/pay");
    a.effects().play("Sound/effect/pay");
    a.effects().stopAll();
    EXPECT_EQ(a.effects().playingCount(), 0u);
    EXPECT_EQ(a.device->events().back().kind, Kind::EffectsStop);
}
