/*
 * Shows a two-button prompt that either hands storePage to the platform's browser call or quits.
 * create() adds the component once and enables it; no path here disables it again, so it stays up
 * after the store button.
 */
#include "game/menus/UpdateAppView.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

UpdateAppView* UpdateAppView::_staticView = nullptr;
// Static, so it can be set before any prompt exists; the reset below empties it again.
std::string UpdateAppView::storePage;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.UpdateAppView", [] {
        UpdateAppView::_staticView = nullptr;
        UpdateAppView::storePage.clear();
    });
    return true;
}();
}  // namespace

ENGINE_OPS(UpdateAppView) {}

void UpdateAppView::create() {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<UpdateAppView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void UpdateAppView::onAwake() {
    _staticView = this;
    image_folder = "menu";
    backgroundSrc = "00";
}

void UpdateAppView::openStorePage() {
    auto* platform = runtime().services().find<engine::Platform>();
    // openInBrowser may be unset even when the platform service exists, so it is tested before the
    // call. Each failure only logs, and the prompt stays usable.
    if (storePage.empty() || platform == nullptr || !platform->openInBrowser) {
        engine::logWarning("no store page to open");
        return;
    }
    if (!platform->openInBrowser(storePage)) engine::logWarning("the store page was not opened");
}

void UpdateAppView::drawView() {
    const Rect board = drawImage(480, 320, "update_board", TextAnchor::MiddleCenter);
    if (Button(board.x + 52, board.y + 160, "update_btn_1")) {
        playSound("Effect 00002");
        openStorePage();
    }
    if (Button(board.x + 260, board.y + 160, "update_btn_2")) {
        playSound("Effect 00002");
        quit();
    }
}

void UpdateAppView::OnDestroy() {
    // Only the instance that holds the pointer clears it.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
