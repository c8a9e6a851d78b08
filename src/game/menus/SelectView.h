#pragma once
// SelectView: the game set-up screen (state SELECT), one view with three states:
//   0 the rules page: win target, starting money, time limit, seats, human seats, and the
//     map carousel (SelectView.cpp);
//   1 the seats page: the human seats' characters and costumes, the character strip and
//     the new-character reveal (SelectView_chars.cpp);
//   2 the launch: the online check of the server record, the computer seats filled one by
//     one in view, and the hand-over to play (SelectView_launch.cpp).
// Every opening resets the rules, the map, the seats and the advert. The loops that step
// through rules and characters are bounded, and a seat never takes a locked character or
// one another seat holds.

#include <array>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/sprite/Atlas.h"
#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"

namespace game {

class SelectView : public BasicView, public ScreenView {
    ENGINE_BEHAVIOUR(SelectView, BasicView)

public:
    static constexpr int kSeats = 6;
    static constexpr int kChars = 42;
    static constexpr const char* kUnlockKey = "INCREASE_TOTAL_PLAYER_NUM_TIME_KEY";
    static constexpr const char* kUnlockDayKey = "INCREASE_TOTAL_PLAYER_NUM_DAY_KEY";
    static constexpr const char* kVersionCodeKey = "lastUpdateVersionCode";
    // The installed build's version code, which the new-map hint compares with the one it
    // last saw (the data version 7.0 as 70; tests may change it).
    static int appVersionCode;
    // The advert unit of the screen's own full-screen advert (configuration).
    static std::string adUnit;

    static SelectView* _SelectView;
    static SelectView* delegates() { return _SelectView; }
    static void create();
    void openScreen(int mode) override {
        (void)mode;
        expireView();
    }
    void expireView();     // opens the screen (every opening resets it)
    bool CheckPageHint();  // the app was updated since the screen last looked
    static void updateValidMaps();
    static void updateDisableChars();
    void pressNext(bool button);
    void pressBack(bool button);
    void gotoinapp();  // the shop; no road of this edition calls it

    // The screen's own full-screen advert.
    static void initAds();
    void RequestInterstitial();
    void showInterstitialAd();

    // ---- rules page ----
    void stepRule(int row);  // a tap on rule row 0..4
    void refreshRuleTexts();
    void closeHint(bool ok);  // the hint board's exit (false) or OK (true)
    int totalSeats() const;   // from SetPlayNum_Total
    int humanSeats() const;   // from SetPlayNum
    int mapIndex() const;     // SetMap_ID's place in maps, 0 when absent

    // ---- seats page (SelectView_chars.cpp) ----
    void firstInitData();
    std::vector<int> getPlayerIds() const;  // the last game's humans; empty when none
    void switch_to_state_setting_char();
    void nextChar(int index);
    void nextSuit(int charindex);
    void updateSelectChar();
    void drawSelectChar();
    void animation_showing_up_new_char();
    void animation_showing_up_new_char_1_mask_fadein();
    void animation_showing_up_new_char_2_find_char();
    void animation_showing_up_new_char_3_char_fadein();
    void animation_showing_up_new_char_4_mask_fadeout();
    void animation_showing_up_new_char_5_finish();
    bool isLocked(int c) const;                   // in disableCharsArr
    bool heldByOtherSeat(int c, int seat) const;  // a seat that is not none holds it
    void tapStripChar(int c);                     // the strip's tap on a character

    // ---- launch (SelectView_launch.cpp) ----
    static void checkServerRecordIsNewest();
    static void checkServerRecordIsPass();
    static void checkServerRecordIsModify();
    void choseAI();
    void goPlay();
    void doGoPlay();
    void setGameConditions();
    int filledSeats() const;  // seats that are not none and have a character

    // ---- the record, in the design's order ----
    bool interstitial = false;  // the screen's full-screen advert is loaded
    int SetCondition = 0;
    int SetInitCash = 1;
    int SetGameTime = 1;
    int SetPlayNum_Total = 1;
    int SetPlayNum = 0;
    int SetMap_ID = 2;
    int origin_level = 2;
    int sale_suit_type = 7;
    std::string wincondition, gametime, initmoney, totalnum, playernum;
    int sel = 0;
    std::array<int, kSeats> lastPlayerChar{};
    std::array<int, kSeats> selectChar{};
    std::array<int, kSeats> selectPlayer{};  // 0 human, 1 computer, 2 none
    std::array<bool, kChars> cha_chosen{};
    std::array<bool, kChars> suit_btn{};  // per seat (0..5 used)
    std::vector<int> validchars;
    std::vector<int> disableCharsArr;
    std::vector<int> maps;
    engine::AtlasPtr atlas;                      // "ui_menu_Atlas"
    std::array<engine::AtlasPtr, 7> atlas_char;  // "ui_char_menu_Atlas" per costume
    Color animate_color = Color::white();
    Color animate_mask_color{0, 0, 0, 0};
    int showing_sp = -1;
    float deltaTime = 0;
    float deltaTimeSet = 0.3f;
    int avi_cnt = 0;
    int state = 0;
    bool _pageHintClicked = false;
    std::string _pageHintMsg;
    Rect _tmp_bg3_Rect;
    bool _pageHintClicked_2 = false;
    std::string _pageHintMsg_2;
    float _fontSize = 30;
    float _spc = 90;
    static constexpr Rect rect{216, 160, 170, 54};
    Rect scrollFrame{491, 243, 420, 302};
    Vector2 contentSize{28 * 420.0f, 302};
    Rect scrollCharsFrame;
    Vector2 contentSizeChars;

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void drawSelectSetting();
    void drawFrameButtons();
    void drawHintBoards();
    void scrollToChosenMap();
    void resetUnlockDaily();
    engine::AtlasPtr charAtlas(int suit);
    // Draws one element of an atlas; false (nothing drawn) when the atlas lacks it.
    int unlockKey() const;
    engine::AdService* adverts() const;  // the platform's, or null
    bool adShown_ = false;               // the screen's advert was shown and may be up
};

}  // namespace game
