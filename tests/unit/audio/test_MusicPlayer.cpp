/*
 * Checks the music player against the game clock and the recording device: when a track ends, what
 * a replay keeps, and what a refused request leaves alone. Time moves only when a test advances
 * the harness, so ends can be checked to the frame. The event list shows which calls reached the
 * device, and its size proves that some calls sent nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixture.h"

using Kind = engine::AudioEvent::Kind;

TEST(MusicPlayer, ATrackThatDoesNotLoopEndsAfterItsLengthOnTheGameClock) {
    test::AudioScene a;
    a.addClip("Sound/music/dalb01.wav", 0.5);
    a.music().setVolume(0.5f);
    ASSERT_TRUE(a.music().play("Sound/music/dalb01", false));
    EXPECT_EQ(a.music().clipName(), "dalb01");
    EXPECT_FLOAT_EQ(a.music().clip()->length(), 0.5f);
    EXPECT_TRUE(a.music().isPlaying());
    // 29 frames are about 0.483 s, one frame short of the end.
    a.h.frames(29);
    EXPECT_TRUE(a.music().isPlaying());
    a.h.frames(1);  // 30 frames: 0.5 s have passed
    EXPECT_FALSE(a.music().isPlaying());
    EXPECT_EQ(a.music().clipName(), "dalb01");  // the clip stays loaded

    const auto& ev = a.device->events();
    // The volume set before the track and the start itself. The track running out adds no event of
    // its own.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, Kind::MusicVolume);
    EXPECT_EQ(ev[1].kind, Kind::MusicStart);
    EXPECT_EQ(ev[1].clip, "dalb01");
    EXPECT_EQ(ev[1].at, 0);
    EXPECT_FLOAT_EQ(ev[1].volume, 0.5f);
    EXPECT_FALSE(ev[1].loop);

    // Played again, it starts from its start at the current game time.
    a.h.frames(10);
    // Without arguments, play() takes the clip that stayed loaded. 30 + 10 frames have passed, so
    // the new start is stamped at frame 40.
    ASSERT_TRUE(a.music().play());
    EXPECT_EQ(a.music().startedAt(), a.h.rt().clock().now());
    EXPECT_EQ(a.device->events().back().at, engine::kFrameTicks * 40);
    a.h.frames(29);
    EXPECT_TRUE(a.music().isPlaying());
    a.h.frames(1);
    EXPECT_FALSE(a.music().isPlaying());
}

TEST(MusicPlayer, ALoopingTrackPlaysUntilStopped) {
    test::AudioScene a;
    a.addClip("Sound/music/bankruptcy.wav", 0.25);
    ASSERT_TRUE(a.music().play("Sound/music/bankruptcy", true));
    // Forty times the length of the 0.25 s clip, so a track that did not loop would have ended
    // long before.
    a.h.advance(10.0);
    EXPECT_TRUE(a.music().isPlaying());
    EXPECT_TRUE(a.music().loop());
    a.music().stop();
    EXPECT_FALSE(a.music().isPlaying());
    a.music().stop();  // a second stop asks the device for nothing
    EXPECT_EQ(a.device->count(Kind::MusicStart, "bankruptcy"), 1u);
    // One start and one stop: the second stop() left no event.
    ASSERT_EQ(a.device->events().size(), 2u);
    EXPECT_EQ(a.device->events()[1].kind, Kind::MusicStop);
    EXPECT_TRUE(a.device->events()[0].loop);
    ASSERT_TRUE(a.music().play());  // again from the start, looping as before
    EXPECT_TRUE(a.device->events().back().loop);
    EXPECT_TRUE(a.music().isPlaying());
}

TEST(MusicPlayer, AMissingClipIsLoggedAndTheMusicGoesOn) {
    test::AudioScene a;
    a.addClip("Sound/music/dalb02.wav", 60);
    ASSERT_TRUE(a.music().play("Sound/music/dalb02", false));
    a.h.frames(5);
    EXPECT_FALSE(a.music().play("Sound/music/dalb99", false));
    EXPECT_TRUE(a.h.log().contains("Sound/music/dalb99 not found"));
    // Asks for looping with a null clip. The refusal must leave the loop setting alone too, which
    // is why loop() is still expected to be false below.
    EXPECT_FALSE(a.music().play(engine::AudioClipPtr{}, true));
    EXPECT_EQ(a.music().clipName(), "dalb02");
    EXPECT_TRUE(a.music().isPlaying());
    EXPECT_FALSE(a.music().loop());
    EXPECT_EQ(a.device->events().size(), 1u);  // nothing new reached the device

    // Without a clip at all, play() has nothing to play.
    test::AudioScene b;
    // A new scene is needed because the player in `a` still holds a clip that play() could start.
    EXPECT_FALSE(b.music().play());
    EXPECT_FALSE(b.music().isPlaying());
    EXPECT_EQ(b.music().clipName(), "");
}

TEST(MusicPlayer, VolumeIsClampedAndFollowedByTheTrackPlaying) {
    test::AudioScene a;
    a.addClip("Sound/music/dalb03.wav", 1);
    // Started first, so that the volume changes below reach a track that is already playing.
    a.music().play("Sound/music/dalb03", true);
    struct Case {
        float in, out;
    };
    // NaN has a case of its own because it fails every ordering comparison, so a plain clamp could
    // let it through; it has to come out as 0.
    for (Case c :
         {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        a.music().setVolume(c.in);
        EXPECT_FLOAT_EQ(a.music().volume(), c.out);
        // The device must get the clamped value, so an input of 1.5 is recorded as 1.
        EXPECT_EQ(a.device->events().back().kind, Kind::MusicVolume);
        EXPECT_FLOAT_EQ(a.device->events().back().volume, c.out);
    }
    EXPECT_TRUE(a.music().isPlaying());  // volume 0 is still playing
}
