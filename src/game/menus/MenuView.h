#pragma once
// MenuView: the title and main menu (state MENU). A 31-step intro at the first opening of
// a run, whose end wakes the online component; then the title art with its wobble and
// pulse, 20 falling decorations, the play area that leads to the mode chooser and the
// corner buttons. No button shows until the sign-in check has ended. The back key asks
// whether to quit (the Android look of the quit box, on every system).

#include <array>

#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"

namespace game {

class MenuView : public BasicView, public ScreenView {
    ENGINE_BEHAVIOUR(MenuView, BasicView)

public:
    enum class CashType { Falling = 0, Spring = 1, Spin = 2 };
    enum class FallItemType { Snow = 1, SnowFlake = 2, Santa = 3 };
    static constexpr int CASH_NUM = 20;

    static MenuView* _MenuView;
    // A collection event runs (the in-game information board's flag, set by the online
    // collection flow): the menu shows the event icon.
    static bool showCollection;
    static MenuView* delegates() { return _MenuView; }
    static void create();
    void openScreen(int mode) override {
        (void)mode;
        expireView();
    }
    void expireView();
    void endSplashAnimation();
    void quit();        // the quit box's yes
    void cancelquit();  // its no: hides the adverts
    void showQuitBox();

    int state = 0;  // 0 intro, 1 menu
    float deltaTime = 0;
    float deltaTimeSet = 0.015f;
    int avi_cnt = 0;
    int p_avi_mode = 0;
    int p_avi_cnt = 0;
    int p_avi_cnt_1 = 0;
    int p_avi_cnt_2 = 0;
    std::string bgName = "menu";
    std::string bgCharName = "menu_player_1";
    std::string bgChar2Name = "menu_player_2";
    std::string iconName;
    float adheight = 80;
    CashType cashType = CashType::Falling;
    std::array<std::array<float, 4>, CASH_NUM> cashInfo{};   // x, y, angle, scale
    std::array<std::array<float, 4>, CASH_NUM> cashSpeed{};  // vx, vy, spin, frames
    std::array<FallItemType, CASH_NUM> itemType{};
    bool isPush = false;
    Rect playFrame{210, 30, 534, 486};
    std::array<float, 4> springSetting{0.02f, 0.2f, 0, 0.002f};

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;

private:
    void createCash(int k);
    void moveCash();
    void drawCash();
    void drawMenuButtons(float f);
    bool online() const;
    void offlineDialog();
    bool cashMade_ = false;
};

}  // namespace game
