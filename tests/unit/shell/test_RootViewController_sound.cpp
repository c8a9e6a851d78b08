/*
 * Checks how sound requests made on the root object reach the audio engine. The fixture stages
 * short files and adds the information board, which the root needs as a relay; the tests then set
 * the sound flag, volume or track and read the audio events and the log. Time has to be advanced
 * before a looping or finished track shows its effect.
 */
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "game/data/MySettings.h"

namespace roottest {
namespace {

using Kind = engine::AudioEvent::Kind;

class RootSound : public RootTest {
public:
    RootSound() {
        wav("Sound/effect/Effect 00001", 0.1);
        for (int id : {11, 1, 2, 7}) wav("Sound/music/" + game::BasicView::bgMusicName(id), 0.5);
        board = &addLive<MainInfoView>();
        root->gamedata->_isSound = true;
        root->gamedata->volMusic = 0.6f;
        game::BasicView::isSound = true;
        game::BasicView::musicVol = 0.6f;
    }
    MainInfoView* board = nullptr;
};

TEST_F(RootSound, RelaysLogWhyNothingPlays) {
    root->gamedata->_isSound = false;
    root->playSound("Effect 00001");
    root->playSound("Effect 00001", "effect/");
    root->playMusic("dalb01", true);
    EXPECT_EQ(logCount("-- 1 -- _isSound is false"), 1u);
    EXPECT_EQ(logCount("-- 2 -- _isSound is false"), 1u);
    EXPECT_EQ(logCount("-- 3 -- _isSound is false"), 1u);
    root->gamedata->_isSound = true;
    // Sound is back on here, so the request gets past the flag check and stops at the volume.
    root->gamedata->volMusic = 0;
    root->playMusic("dalb01", true);
    EXPECT_EQ(logCount("-- 4 -- volMusic is 0"), 1u);
    EXPECT_EQ(audio->count(Kind::MusicStart, "dalb01"), 0u);
    EXPECT_EQ(audio->count(Kind::EffectStart, "Effect 00001"), 0u);
}

TEST_F(RootSound, RelaysPlayThroughTheInformationBoard) {
    root->playSound("Effect 00001");
    root->playMusic("dalb01", true);
    EXPECT_EQ(audio->count(Kind::EffectStart, "Effect 00001"), 1u);
    EXPECT_EQ(audio->count(Kind::MusicStart, "dalb01"), 1u);
}

TEST_F(RootSound, WithoutTheInformationBoardNothingPlays) {
    board->destroy();
    frames(1);
    root->playMusic("dalb01", true);
    EXPECT_EQ(audio->count(Kind::MusicStart, "dalb01"), 0u);
    EXPECT_TRUE(h->log().contains("no information board"));
}

TEST_F(RootSound, AChosenTrackLoops) {
    root->gamedata->musicId = 7;
    root->playBgSound();
    h->advance(2);
    // Two seconds are four lengths of the 0.5 s file, yet one start is counted: looping raises no
    // further start events.
    EXPECT_EQ(audio->count(Kind::MusicStart, "dalb07"), 1u);
    for (const auto& e : audio->events()) {
        if (e.kind == Kind::MusicStart) {
            EXPECT_TRUE(e.loop);
        }
    }
}

TEST_F(RootSound, TrackZeroRotatesThroughTheEditionsList) {
    root->gamedata->musicId = 0;
    game::BasicView::musicId = 11;  // the list goes on 11 -> 1 -> 2 (missing ones passed over)
    ASSERT_EQ(game::MySettings::nextBgMusicId(11), 1);
    root->playBgSound();
    EXPECT_EQ(audio->count(Kind::MusicStart, "dalb01"), 1u);
    // The 0.5 s file has ended after 0.6 s, and the next would end at about 1.0 s, so one change
    // falls in this span.
    h->advance(0.6);  // the end of the track plays the next one, once
    EXPECT_EQ(audio->count(Kind::MusicStart, "dalb02"), 1u);
}

}  // namespace
}  // namespace roottest
