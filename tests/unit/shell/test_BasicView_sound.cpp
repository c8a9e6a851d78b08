// Sound and music: where clips are found, the sound switch and volumes, the music rules
// (volume 0, the same track, the end timer), the background rotation and the effect queue.

#include <memory>

#include "ShellFixture.h"
#include "engine/audio/Audio.h"
#include "game/data/GameData.h"
#include "game/shell/BasicViewStatics.h"

namespace shelltest {
namespace {

using Kind = engine::AudioEvent::Kind;

class BasicViewSound : public ShellTest {
protected:
    // These helpers count starts over the whole test, not what sounds now, so a clip played twice
    // counts two even after it has ended.
    std::size_t effects(const std::string& clip) { return audio->count(Kind::EffectStart, clip); }
    std::size_t musicStarts(const std::string& clip) {
        return audio->count(Kind::MusicStart, clip);
    }
    engine::MusicPlayer& music() { return engine::musicPlayer(h->rt()); }
};

// A pack "sound" holding one clip by name.
class SoundPack : public game::ViewPack {
public:
    engine::AudioClipPtr clip;
    engine::TexturePtr texture(std::string_view) override { return nullptr; }
    engine::AudioClipPtr audioClip(std::string_view asset) override {
        // An unset clip or a different name gives null, so the lookup can go on to the files.
        return clip && asset == clip->name() ? clip : nullptr;
    }
};

TEST_F(BasicViewSound, EffectsComeFromTheFolderThenItsLanguageFolder) {
    wav("Sound/effect/Effect 00001", 0.1);
    wav("Sound/speaking/system/en.lproj/bid", 0.1);
    wav("Sound/speaking/system/zh-Hant-TW.lproj/bid_tw", 0.1);
    auto& v = add<ViewA>();
    // Without a folder argument the clip is looked for in "effect/".
    v.playSound("Effect 00001");
    EXPECT_EQ(effects("Effect 00001"), 1u);

    BasicView::language = game::LANGUAGE_EN;
    // The clip isn't in the given folder itself, so the language folder is tried next:
    // "speaking/system/" and then "en.lproj/".
    v.playSound("bid", "speaking/system/");
    EXPECT_EQ(effects("bid"), 1u);
    v.playSound("bid_tw", "speaking/system/");  // English looks in en.lproj only
    EXPECT_EQ(effects("bid_tw"), 0u);
    EXPECT_EQ(logCount("MYLOG BV playSound: bid_tw is null"), 1u);

    BasicView::language = game::LANGUAGE_JP;  // every other language: zh-Hant-TW
    v.playSound("bid_tw", "speaking/system/");
    EXPECT_EQ(effects("bid_tw"), 1u);
    EXPECT_EQ(BasicView::getText_forder(game::LANGUAGE_EN), "en.lproj/");
    EXPECT_EQ(BasicView::getText_forder(game::LANGUAGE_ZH), "zh-Hant-TW.lproj/");
}

TEST_F(BasicViewSound, TheSoundPackAnswersFirst) {
    wav("Sound/effect/Effect 00002", 0.1);
    auto p = std::make_shared<SoundPack>();
    // The clip has the same name as the file but another length, 500 / 1000 = 0.5 s, so the time
    // it sounds tells which of the two was played.
    p->clip = std::make_shared<engine::AudioClip>("Effect 00002", 1000, 1, 500);  // 0.5 s
    BasicView::packs["sound"] = p;
    auto& v = add<ViewA>();
    v.playSound("Effect 00002");
    ASSERT_EQ(effects("Effect 00002"), 1u);
    EXPECT_EQ(engine::effectPlayer(h->rt()).playingCount(), 1u);
    // By now the file's clip would have ended, so an effect still playing must be the one from the
    // pack.
    frames(20);  // 0.33 s: the pack's 0.5 s clip still sounds (the file's is 0.1 s)
    EXPECT_TRUE(engine::effectPlayer(h->rt()).isPlaying());
}

TEST_F(BasicViewSound, SwitchOffMuteAndVolumes) {
    wav("Sound/effect/Effect 00003", 0.1);
    wav("Sound/music/dalb01", 5);
    // Volumes are set before the view is added, because it is the entry of a view that hands them
    // to the players.
    BasicView::soundVol = 0.3f;
    BasicView::musicVol = 0.7f;
    auto& v = add<ViewA>();  // every entry applies the volumes
    EXPECT_FLOAT_EQ(engine::effectPlayer(h->rt()).volume(), 0.3f);
    EXPECT_FLOAT_EQ(music().volume(), 0.7f);
    v.playMusic("dalb01", true);
    EXPECT_TRUE(music().isPlaying());
    // Muting stops the music at once, clears the switch and sets the music volume to 0. The switch
    // is what keeps the effect below from starting.
    BasicView::mute();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(BasicView::isSound);
    EXPECT_FLOAT_EQ(music().volume(), 0);
    v.playSound("Effect 00003");
    EXPECT_EQ(effects("Effect 00003"), 0u);
}

TEST_F(BasicViewSound, MusicAtVolumeZeroChangesNothing) {
    wav("Sound/music/dalb01", 5);
    wav("Sound/music/dalb02", 5);
    auto& v = add<ViewA>();
    v.playMusic("dalb01", true);
    // With the volume at 0 playMusic returns before it touches the player, so the old track plays
    // on and the new one is never loaded.
    BasicView::musicVol = 0;
    v.playMusic("dalb02", true);
    EXPECT_EQ(music().clipName(), "dalb01");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(musicStarts("dalb02"), 0u);
}

TEST_F(BasicViewSound, TheSameTrackPlayingIsLeftAloneWithItsTimer) {
    wav("Sound/music/dalb01", 1);
    auto& v = add<ViewA>();
    v.playMusic("dalb01", false);
    EXPECT_TRUE(v.isPending("musicEnd"));
    // Thirty frames are half of the 1 s track, so it is still playing when the second call comes.
    frames(30);
    v.playMusic("dalb01", false);  // playing: nothing happens
    EXPECT_EQ(musicStarts("dalb01"), 1u);
    EXPECT_TRUE(v.isPending("musicEnd"));
}

TEST_F(BasicViewSound, WithoutTheCallbackATrackPlaysOnceThenSilence) {
    wav("Sound/music/dalb01", 0.5);
    wav("Sound/music/dalb02", 0.5);
    auto& v = add<ViewA>();
    // The last argument turns off the end callback, so no timer is set to start another track.
    v.playMusic("dalb01", false, false);
    EXPECT_FALSE(v.isPending("musicEnd"));
    // Sixty frames are 1 s, twice the length of the clip. Silence here means that it ran out and
    // nothing followed.
    frames(60);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(musicStarts("dalb02"), 0u);
    v.playMusic("dalb01", false, false);  // loaded but silent: played again from its start
    EXPECT_EQ(musicStarts("dalb01"), 2u);
}

TEST_F(BasicViewSound, TheEndTimerRotatesThroughTheListPassingOverMissingTracks) {
    wav("Sound/music/dalb01", 0.5);
    wav("Sound/music/dalb03", 0.5);  // 2 is missing
    auto& v = add<ViewA>();
    // The id moves on before the track is played, and the file name is "dalb" with the id in two
    // digits: 0 becomes 1, then "dalb01".
    v.playBgSound();  // after 0 comes 1
    EXPECT_EQ(BasicView::musicId, 1);
    EXPECT_EQ(music().clipName(), "dalb01");
    // Background tracks don't loop. The end timer brings the next one.
    EXPECT_FALSE(music().loop());
    // At 60 frames a second 30 frames make up the 0.5 s, and one more lets the timer fire. The
    // rotation then steps to 2, finds no file and goes on to 3 in the same call.
    frames(31);  // past 0.5 s: musicEnd
    EXPECT_EQ(BasicView::musicId, 3);
    EXPECT_EQ(music().clipName(), "dalb03");
}

TEST_F(BasicViewSound, TenMissingTracksEndTheRotationQuietly) {
    auto& v = add<ViewA>();
    // No music files exist here, so each step misses. The search stops after ten steps, which
    // takes the id from 0 to 10 and keeps an empty folder from causing an endless loop.
    v.playBgSound();
    EXPECT_EQ(BasicView::musicId, 10);  // ten steps along the list
    EXPECT_EQ(logCount("MYLOG BV playMusic: dalb10 is null"), 1u);
    // A track that couldn't be loaded sets no timer, so the rotation doesn't start over by itself.
    EXPECT_FALSE(v.isPending("musicEnd"));
    EXPECT_FALSE(music().hasClip());
}

TEST_F(BasicViewSound, CheckStartsTheMusicOnlyWhenNothingPlays) {
    wav("Sound/music/dalb01", 5);
    wav("Sound/music/dalb02", 5);
    auto& v = add<ViewA>();
    v.checkBgSound();
    EXPECT_EQ(music().clipName(), "dalb01");
    // The music is playing, so this call must leave the track and the rotation as they are. Only
    // after stopSound does the check move on, to "dalb02".
    v.checkBgSound();
    EXPECT_EQ(music().clipName(), "dalb01");
    BasicView::stopSound();
    v.checkBgSound();
    EXPECT_EQ(music().clipName(), "dalb02");
}

TEST_F(BasicViewSound, AChosenTrackComesBackAfterAnotherClipEnds) {
    wav("Sound/music/dalb01", 5);
    wav("Sound/music/dalb07", 5);
    wav("Sound/music/god", 0.5);
    // The statics are installed before the record is made, because constructing GameData already
    // fills the shared fields of BasicView, as the settings test below shows.
    game::BasicViewStatics::install(h->rt());
    game::GameData data;
    data.musicId = 7;  // a fixed track, not the rotation
    auto& v = add<ViewA>();
    // Kept before the clip starts, to compare with the id once the chosen track has come back.
    const int rotation = BasicView::musicId;
    v.playMusic("god", false);  // a clip on the music channel with the end callback
    frames(31);
    EXPECT_EQ(music().clipName(), "dalb07");  // the settings' track, not the next in the list
    // A chosen track loops, unlike the tracks of the rotation, since no other is meant to follow
    // it.
    EXPECT_TRUE(music().loop());
    EXPECT_EQ(BasicView::musicId, rotation);  // the rotation did not move
    BasicView::stopSound();
    // Starting from silence obeys the chosen track too and doesn't step the rotation.
    v.checkBgSound();
    EXPECT_EQ(music().clipName(), "dalb07");
}

TEST_F(BasicViewSound, TheSettingsRecordFillsTheSharedFields) {
    game::BasicViewStatics::install(h->rt());
    engine::PrefStore& prefs = h->stores().plain();
    // The stored values must be in place before GameData is constructed, since the checks follow
    // directly on its constructor with no call to load them.
    prefs.setBool("firstLaunch", true);  // not a first start: the stored settings stand
    prefs.setBool("isSound", false);
    prefs.setFloat("volMusic", 0.25f);
    prefs.setFloat("volSound", 0.75f);
    prefs.setInt("language", game::LANGUAGE_EN);
    game::GameData data;
    EXPECT_FALSE(BasicView::isSound);
    EXPECT_FLOAT_EQ(BasicView::musicVol, 0.25f);
    EXPECT_FLOAT_EQ(BasicView::soundVol, 0.75f);
    EXPECT_EQ(BasicView::language, game::LANGUAGE_EN);
}

TEST_F(BasicViewSound, QueuedEffectsFollowEachOther) {
    wav("Sound/effect/long", 0.5);
    auto& v = add<ViewA>();
    // The queue takes the path below "Sound/" with its folder and adds no "effect/" of its own.
    // The clip itself is still named "long".
    v.playSoundQueue("effect/long");
    v.playSoundQueue("effect/long");
    EXPECT_EQ(effects("long"), 1u);
    EXPECT_FALSE(BasicView::isSoundEnd());
    // After 29 frames, about 0.48 s, the first clip still sounds and the second must wait. Two
    // more frames pass 0.5 s and let it start.
    frames(29);
    EXPECT_EQ(effects("long"), 1u);
    frames(2);
    EXPECT_EQ(effects("long"), 2u);
    // Another 31 frames outlast the second clip, and isSoundEnd is true only once the queue has
    // run dry.
    frames(31);
    EXPECT_TRUE(BasicView::isSoundEnd());
    v.playSoundQueue("effect/none");
    EXPECT_EQ(logCount("MYLOG BV playSound: effect/none NOT found."), 1u);
}

}  // namespace
}  // namespace shelltest
