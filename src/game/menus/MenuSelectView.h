#pragma once
// MenuSelectView: the mode chooser (state SELECTLOAD): a new game, resume the automatic
// save (slot 0), the load screen, the shop, and back to the main menu.

#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"

namespace game {

class MenuSelectView : public BasicView, public ScreenView {
    ENGINE_BEHAVIOUR(MenuSelectView, BasicView)

public:
    static MenuSelectView* _MenuSelectView;
    static void create();
    void openScreen(int mode) override {
        (void)mode;
        expireView();
    }
    void expireView();  // reads slot 0's summary, then shows the view
    // The resume road: at most once per opening; nothing without a play controller.
    engine::Task<> loadGame();
    void startLoadGame();

    bool isLoading = false;
    bool existData = false;
    bool dataRewardable = true;
    int contiMapid = -1;

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;
};

}  // namespace game
