/*
 * Shows the mini-game menu and hands each tap on to RootViewController: a game button ends in
 * playGame, while the exit button and the back key share OnPressKeyBack, which sets the state
 * MENU. The one live view is held in a static pointer that onAwake sets and OnDestroy clears, and
 * create reads it to choose between adding the component and only enabling it again.
 */
#include "game/minigames/LittleGameView.h"

#include "engine/core/Runtime.h"
#include "game/shell/RootViewController.h"

namespace game {

LittleGameView* LittleGameView::_LittleGameView = nullptr;

namespace {
const bool kInstanceReset = [] {
    // The pointer is static, so a static reset has to clear it too; otherwise create would find it
    // set and enable a stale view.
    engine::Runtime::registerStaticReset("minigames.LittleGameView",
                                         [] { LittleGameView::_LittleGameView = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(LittleGameView) {}

void LittleGameView::create() {
    if (_LittleGameView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<LittleGameView>();
    }
    // Relies on onAwake having set the pointer by the time addComponent returns.
    _LittleGameView->expireView();
}

void LittleGameView::onAwake() {
    image_folder = "menu";
    backgroundSrc = "menu_bg2";
    _LittleGameView = this;
}

void LittleGameView::open(int gameid) {
    playSound("Effect 00002");
    if (RootViewController* root = RootViewController::shareDelegate) root->playGame(gameid);
}

void LittleGameView::drawView() {
    const Texture2D first = loadImage("menu_gamebtn1");
    const float w = first ? static_cast<float>(first->width()) : 100;
    const float h = first ? static_cast<float>(first->height()) : 100;
    // Column step, cut to whole pixels: a picture 200 wide gives 170, so the columns stand at 310,
    // 480 and 650. Without the picture the width counts as 100 and the step is 85.
    const float a = static_cast<float>(static_cast<int>(w * 0.85f));
    const float top = static_cast<float>(screenHeight) / 2 - 20;
    const float low = static_cast<float>(static_cast<int>(top + h * 0.9f));
    const Color plain = Color::white();
    const auto button = [&](float x, float y, const char* name, TextAnchor anchor) {
        return Button(x, y, name, anchor, 0.9f, 0, plain, true);
    };
    if (button(480 - a, top, "menu_gamebtn1", TextAnchor::MiddleRight)) open(1);
    if (button(480, top, "menu_gamebtn2", TextAnchor::MiddleCenter)) open(2);
    if (button(480 + a, top, "menu_gamebtn3", TextAnchor::MiddleLeft)) open(3);
    if (button(480 - a, low, "menu_gamebtn4", TextAnchor::MiddleCenter)) open(4);
    if (button(480 + a, low, "menu_gamebtn5", TextAnchor::MiddleCenter)) {
        open(5);
        if (RootViewController* root = RootViewController::shareDelegate) root->adsWithSmart("tc");
    }
    if (Button(static_cast<float>(screenWidth), 0, "exit", TextAnchor::UpperRight))
        OnPressKeyBack();
}

void LittleGameView::OnPressKeyBack() {
    playSound("Effect 00002");
    if (RootViewController* root = RootViewController::shareDelegate) root->setState(MENU);
}

void LittleGameView::OnDestroy() {
    _LittleGameView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
