/*
 * Shows a two-button prompt that either starts the pack loading of LoadingView and closes, or
 * quits. create() reuses the component that _staticView points to, or adds one whose onAwake()
 * sets that pointer.
 */
#include "game/menus/UpdateSourceView.h"

#include "engine/core/Runtime.h"
#include "game/menus/LoadingView.h"

namespace game {

UpdateSourceView* UpdateSourceView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    // Nulls the pointer on a static reset, so create() adds a new component afterwards.
    engine::Runtime::registerStaticReset("menus.UpdateSourceView",
                                         [] { UpdateSourceView::_staticView = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(UpdateSourceView) {}

void UpdateSourceView::create() {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<UpdateSourceView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void UpdateSourceView::onAwake() {
    _staticView = this;
    image_folder = "menu";
    backgroundSrc = "black";
}

void UpdateSourceView::drawView() {
    const Rect board = drawImage(480, 320, "wifi_board", TextAnchor::MiddleCenter);
    if (Button(board.x + 202, board.y + 250, "board_btn_3")) {
        playSound("Effect 00002");
        // The loading is started before the prompt closes. With no loading view present the press
        // only closes the prompt.
        if (LoadingView* loading = LoadingView::delegates()) loading->startReadyToLoadPacks();
        exitView();
    }
    if (Button(board.x + 460, board.y + 250, "board_btn_4")) {
        playSound("Effect 00002");
        quit();
    }
}

void UpdateSourceView::OnDestroy() {
    // An older instance must not clear a pointer that a newer one has taken.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
