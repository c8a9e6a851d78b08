#pragma once
// LittleGameView: the mini-game menu, the screen of the LITTLEGAME state. Five buttons open
// the games for practice (RootViewController::playGame outside PLAY); "exit" and the back
// key return to the main menu. A game opens above the menu, which stays open beneath it
// and takes input again when the game closes.

#include "game/shell/BasicView.h"

namespace game {

class LittleGameView : public BasicView {
    ENGINE_BEHAVIOUR(LittleGameView, BasicView)

public:
    static LittleGameView* _LittleGameView;
    static LittleGameView* delegates() { return _LittleGameView; }
    static void create();  // adds the view to the play object when missing and enables it
    void expireView() { setEnabled(true); }

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;

private:
    void open(int gameid);
};

}  // namespace game
