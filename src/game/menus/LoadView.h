#pragma once
// LoadView: the save and load screen (states LOADGAME and SAVEGAME). It shows the player's
// save slots 1 to 3 with a summary of each game (its day, map, seats and whether it can
// still earn its reward). In load mode a tap on a filled slot restores that game through
// the play controller; in save mode a tap writes the running game into the slot, asking
// first when the slot holds a game. The cloud buttons upload or download every slot
// through the online component, each behind a confirmation and a cool-down after the last
// upload (60 s; 5 s only with the developer flag `shortCloudCoolDown`).
//
// Screen slot i (0..2) is save slot i + 1; slot 0, the automatic save, is not shown here.

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ShellScreens.h"

namespace game {

class LoadView : public BasicView, public ScreenView {
    ENGINE_BEHAVIOUR(LoadView, BasicView)

public:
    static constexpr int Data_Num = 3;  // slots shown
    static constexpr std::int64_t kCloudCoolDownSeconds = 60;
    static constexpr std::int64_t kDeveloperCoolDownSeconds = 5;

    static LoadView* _LoadView;
    static LoadView* delegates() { return _LoadView; }
    static LOADVIEW_MODE nowMode;    // the mode of the last opening
    static bool shortCloudCoolDown;  // developer flag: the 5 s cool-down

    static void create(LOADVIEW_MODE mode);
    void openScreen(int mode) override { create(mode == SAVE_MODE ? SAVE_MODE : LOAD_MODE); }
    // Opens the screen in `mode`. A re-opening while the screen shows (the cloud download
    // refreshing the slots) keeps the state the screen was first opened from.
    void expireView(LOADVIEW_MODE mode);
    void reopen();  // "create" by name: the same mode again, slots read anew
    void loadSavedDataImage(int i);
    void pressSave();
    void saveGame();  // also the overwrite dialog's callback by name
    void startLoadGame();
    engine::Task<> loadGame();
    void uploadConfirmed();  // the confirmation board's ok: the cloud upload or download
    void closeHintBoard() { _pageHintClicked = false; }

    // Seconds of the cool-down left at `nowMs` after an upload at `lastUploadMs` (both
    // milliseconds since 1970-01-01); 0 or less when the buttons are enabled.
    static std::int64_t cloudRemaining(std::int64_t nowMs, std::int64_t lastUploadMs,
                                       std::int64_t coolDownSeconds);
    // The buttons are enabled: the cool-down is over, or the last upload lies more than
    // 999 ms in the future (a clock set back).
    static bool cloudEnabled(std::int64_t nowMs, std::int64_t lastUploadMs,
                             std::int64_t coolDownSeconds);
    static std::string coolDownLabel(std::int64_t remaining);  // "m:s", no leading zeros
    std::int64_t coolDownSeconds() const;

    bool Write_Enable = false;
    STATE_ID lastState = SELECTLOAD;
    int _select = -1;
    bool isLoading = false;
    std::string gamedate[Data_Num];
    int mapId[Data_Num] = {-1, -1, -1};
    std::vector<std::vector<int>> playerId;
    std::vector<std::vector<bool>> isAI;
    bool existData[Data_Num] = {false, false, false};
    bool damagedData[Data_Num] = {false, false, false};
    bool dataRewardable[Data_Num] = {true, true, true};
    bool _pageHintClicked = false;
    std::string _pageHintMsg;
    int _pageHintLine = 0;  // 10 upload, 11 download

    Rect _tmp_bg3_Rect;
    Vector2 loadgame_board_pos{74, 120};
    int loadgame_board_yspc = 142;
    Rect loadgame_date_rect{160, 6, 156, 120};
    Vector2 loadgame_char_pos{316, 18};
    float loadgame_char_scale = 0.55f;
    int loadgame_char_xspc = 114;
    Rect uploadRect{0, 0, 224, 30};

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;

private:
    void drawSlots();
    void drawCloudButtons(const Rect& row);
    void drawHintBoard();
    void openHintBoard(int line);
};

}  // namespace game
