// The settings screen: its rules on their own (steps, snapping, the wrap-around of the
// track and language lists, the cool-down), and the screen over the staged tree: the −
// and + areas, the choice boxes, the language switch with its texts, what leaving stores,
// the refresh of a game held in memory, and the guest switch's question.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MenuScreensFixture.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/MySettings.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockSystem.h"
#include "game/menus/SettingView.h"
#include "game/online/GiftTime.h"
#include "game/online/LoginData.h"
#include "game/shell/BasicView.h"

namespace {

using game::SettingView;
using menutest::MenuScreensTest;

TEST(SettingViewRules, ListsWrapAroundAndAMissingValueCountsAsBeforeTheFirst) {
    const std::vector<int> music(game::MySettings::getBgMusicList().begin(),
                                 game::MySettings::getBgMusicList().end());
    const std::vector<int> languages{1, 2, 4};
    struct Case {
        const std::vector<int>* list;
        int current, dir, expected;
    };
    const Case cases[] = {
        {&music, 0, 1, 1},     {&music, 0, -1, 11},     // 11 is the last track of the list
        {&music, 11, 1, 0},    {&music, 10, 1, 12},     // the list's own order
        {&music, 99, 1, 0},    {&music, 99, -1, 16},    // missing: next is the first,
        {&languages, 4, 1, 1}, {&languages, 1, -1, 4},  // previous the second-to-last
        {&languages, 5, 1, 1}, {&languages, 2, 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingView::stepInList(*c.list, c.current, c.dir), c.expected)
            << c.current << " dir " << c.dir;
}

TEST(SettingViewRules, StepsStayInRangeAndLowVolumesSnapToSilence) {
    EXPECT_FLOAT_EQ(SettingView::stepValue(0.5f, -1, 0.1f), 0.4f);
    EXPECT_FLOAT_EQ(SettingView::stepValue(0.95f, 1, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(SettingView::stepValue(0.05f, -1, 0.1f), 0.0f);
    EXPECT_FLOAT_EQ(SettingView::snapVolume(0.049f), 0.0f);
    EXPECT_FLOAT_EQ(SettingView::snapVolume(0.05f), 0.05f);
    EXPECT_FLOAT_EQ(SettingView::walkSpeedOf(0), 0.4f);
    EXPECT_FLOAT_EQ(SettingView::walkSpeedOf(1), 0.35f);
    EXPECT_NEAR(SettingView::sliderOfWalkSpeed(SettingView::walkSpeedOf(0.7f)), 0.7f, 1e-5);
}

TEST(SettingViewRules, CoolDownCountsWholeSecondsAndForgivesASlightlyLateClock) {
    const std::int64_t t = 1'000'000'000;
    struct Case {
        std::int64_t now;
        bool editor;
        int expected;
    };
    const Case cases[] = {
        {t, false, 30},         {t + 999, false, 30},   {t + 29'999, false, 1},
        {t + 30'000, false, 0}, {t + 90'000, false, 0}, {t - 999, false, 30},
        {t - 1'000, false, 0},  {t, true, 5},           {t + 5'000, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingView::coolDownSeconds(c.now, t, c.editor), c.expected) << c.now - t;
    EXPECT_EQ(SettingView::coolDownText(25), "0:25");
    EXPECT_EQ(SettingView::coolDownText(65), "1:5");
    EXPECT_EQ(SettingView::accountLabel("S123", 70), "ID:S123\nv7.0 (70)");
}

// ---- The screen --------------------------------------------------------------------------

class SettingScreen : public MenuScreensTest {
protected:
    SettingScreen() {
        game::GameStores::plain()->setString(game::GameData::saveSlotKey(0), "a game");
    }
    SettingView& open() {
        EXPECT_TRUE(root->setState(game::SETTING));
        h->advance(0.5);
        SettingView* v = SettingView::delegates();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    void tapAt(float x, float y) {
        h->tap(x, y);
        frames(3);
    }
};

TEST_F(SettingScreen, StepAreasMoveTheVolumesOncePerPressSnapAndTurnTheSoundOn) {
    gd->volMusic = 0.6f;
    gd->volSound = 0.14f;
    SettingView& v = open();
    EXPECT_EQ(v.VersionCode, 70);  // from the platform facts
    // Music −, held for a while: one step only.
    h->press(577, 240);
    frames(5);
    h->release(577, 240);
    frames(2);
    EXPECT_FLOAT_EQ(v.option_vol0, 0.5f);
    EXPECT_FLOAT_EQ(gd->volMusic, 0.5f);
    EXPECT_FLOAT_EQ(game::BasicView::musicVol, 0.5f);
    // Sound −: 0.04 snaps to silence.
    tapAt(577, 382);
    EXPECT_FLOAT_EQ(gd->volSound, 0.0f);
    // With the sound switch off, music + turns it on again.
    game::BasicView::isSound = false;
    gd->_isSound = false;
    tapAt(804, 240);
    EXPECT_FLOAT_EQ(gd->volMusic, 0.6f);
    EXPECT_TRUE(game::BasicView::isSound);
    EXPECT_TRUE(gd->_isSound);
    // Walk speed +: applied only on leaving.
    const float before = gd->walkSpeed;
    tapAt(804, 524);
    EXPECT_FLOAT_EQ(gd->walkSpeed, before);
    EXPECT_GT(v.option_vol2, SettingView::sliderOfWalkSpeed(before));
}

TEST_F(SettingScreen, TheTrackNameStepsForwardAndTheAreaLeftOfItStepsBack) {
    gd->musicId = 11;
    SettingView& v = open();
    tapAt(250, 240);  // the name itself: next
    EXPECT_EQ(gd->musicId, 0);
    EXPECT_EQ(v.songname, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_SETTING_MUSIC_NAME_, 0));
    EXPECT_NE(game::BasicView::musicId, 0);  // "all in turn" picks a real track to play
    tapAt(60, 240);                          // just left of the box: previous
    EXPECT_EQ(gd->musicId, 11);
    tapAt(440, 240);  // the arrow past the box's right edge: next
    EXPECT_EQ(gd->musicId, 0);
}

TEST_F(SettingScreen, ALanguageChangeSwitchesTheTextsAtOnceAndIsKeptOnLeaving) {
    SettingView& v = open();
    const std::string chinese = v.languagename;
    tapAt(250, 388);  // next language: English
    EXPECT_EQ(gd->language, game::LANGUAGE_EN);
    EXPECT_EQ(game::BasicView::language, game::LANGUAGE_EN);
    EXPECT_EQ(v.languagename, "English");
    EXPECT_NE(v.languagename, chinese);
    tapAt(804, 524);  // walk speed one step faster
    const float slider = v.option_vol2;
    ASSERT_TRUE(tapImage("exit"));
    frames(3);
    EXPECT_EQ(root->nowState, game::MENU);
    EXPECT_FLOAT_EQ(gd->walkSpeed, SettingView::walkSpeedOf(slider));
    // A fresh record reads what was stored.
    game::GameData again;
    EXPECT_EQ(again.language, game::LANGUAGE_EN);
    EXPECT_FLOAT_EQ(again.walkSpeed, gd->walkSpeed);
    EXPECT_FLOAT_EQ(again.volMusic, gd->volMusic);
    EXPECT_EQ(again.musicId, gd->musicId);
}

TEST_F(SettingScreen, LeavingAfterALanguageChangeRefreshesAGameHeldInMemory) {
    auto& info = play->addComponent<menutest::MainInfoView>();
    gd->playTurnIds = {1, 2};
    gd->level = game::_LEVEL_MINI_;
    game::MAPS_INFO::loadFromMapID(game::MAPS_INFO::mapWord(game::_LEVEL_MINI_));
    game::StockSystem& market = game::StockSystem::sharedSystem();
    market.stocks.clear();
    market.initWithRandomData();
    ASSERT_FALSE(market.stocks.empty());
    ASSERT_NE(game::MAPS_INFO::LAND_NAME(), nullptr);
    const std::string land = game::MAPS_INFO::LAND_NAME()->front();
    const std::string stock = market.stocks.front().stockName;
    open();
    tapAt(250, 388);  // English
    h->back();        // the back key leaves as "exit" does
    frames(3);
    EXPECT_EQ(root->nowState, game::MENU);
    EXPECT_EQ(info.rounds, 1);  // the information board's date, by name
    ASSERT_NE(game::MAPS_INFO::LAND_NAME(), nullptr);
    EXPECT_NE(game::MAPS_INFO::LAND_NAME()->front(), land);  // the map's names, in English
    EXPECT_NE(market.stocks.front().stockName, stock);       // and the stocks'
    market.stocks.clear();
    game::MAPS_INFO::deleteSelf();
}

TEST_F(SettingScreen, ChangingTheLanguageAndBackRefreshesNothing) {
    auto& info = play->addComponent<menutest::MainInfoView>();
    gd->playTurnIds = {1, 2};
    open();
    tapAt(250, 388);  // English
    tapAt(60, 388);   // and back
    EXPECT_EQ(gd->language, game::LANGUAGE_ZH);
    ASSERT_TRUE(tapImage("exit"));
    frames(3);
    EXPECT_EQ(info.rounds, 0);
}

TEST_F(SettingScreen, TheGuestSwitchOfALinkedAccountAsksFirstAndTheCornerRestsAfterSignIn) {
    game::LoginData::SIDUpDownloadable = true;
    game::LoginData::mysid = "S42";
    game::LoginData::loginTool(2);  // signed in with the identity provider
    gd->musicId = 11;
    game::LoginData::lastLoginDateTime = game::GiftTime::getDateTime(game::GiftTime::now() - 1'000);
    open();
    EXPECT_NE(test::findLabel(drawn(), "ID:S42\nv7.0 (70)"), nullptr);
    EXPECT_NE(test::findLabel(drawn(), "0:29"), nullptr);  // the cool-down shows
    ASSERT_TRUE(tapImage("options_btn_google2"));          // inert: nothing happens
    frames(3);
    EXPECT_FALSE(game::BasicView::sharedDialog.isShowDialog);

    h->wall().advanceMillis(31'000);
    frames(2);
    ASSERT_TRUE(tapImage("options_btn_google2"));
    frames(3);
    ASSERT_TRUE(game::BasicView::sharedDialog.isShowDialog);
    EXPECT_EQ(game::BasicView::sharedDialog.callbackFunctions,
              (std::vector<std::string>{"", "switchToGuest"}));
    EXPECT_FALSE(game::BasicView::sharedDialog.dialogText.empty());  // the "Login" question
    EXPECT_EQ(game::LoginData::getUsingTool(), "Google");            // nothing reset before the yes
    EXPECT_EQ(game::GameStores::plain()->getString(game::GameData::saveSlotKey(0)), "a game");
    EXPECT_EQ(game::LoginData::mysid, "S42");
    // Under the question the screen's areas do nothing.
    const float music = gd->volMusic;
    tapAt(577, 240);
    tapAt(250, 240);
    EXPECT_FLOAT_EQ(gd->volMusic, music);
    EXPECT_EQ(gd->musicId, 11);
    // The yes: the local record is reset.
    ASSERT_TRUE(SettingView::delegates()->callNow("switchToGuest"));
    EXPECT_FALSE(game::GameStores::plain()->hasKey(game::GameData::saveSlotKey(0)));
    EXPECT_EQ(game::LoginData::mysid, "");
}

TEST_F(SettingScreen, TheGuestSwitchOfAGuestAccountKeepsTheLocalRecordWithoutAsking) {
    game::LoginData::SIDUpDownloadable = true;
    game::LoginData::mysid = "S42";
    game::LoginData::loginTool(0);  // no sign-in tool: "DD"
    open();
    ASSERT_TRUE(tapImage("options_btn_google2"));
    frames(3);
    EXPECT_FALSE(game::BasicView::sharedDialog.isShowDialog);
    EXPECT_EQ(game::GameStores::plain()->getString(game::GameData::saveSlotKey(0)), "a game");
    EXPECT_EQ(game::LoginData::mysid, "S42");
}

TEST_F(SettingScreen, OfflineTheSignInButtonSaysSo) {
    game::LoginData::SIDUpDownloadable = false;
    open();
    ASSERT_TRUE(tapImage("options_btn_google"));
    frames(3);
    ASSERT_TRUE(game::BasicView::sharedDialog.isShowDialog);
    EXPECT_EQ(game::BasicView::sharedDialog.dialogText,
              game::SYSTEM_MSG::msgType(game::_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
}

}  // namespace
