/*
 * Shows a box whose two page buttons hand a configured address to the system browser. create adds
 * the view to the play object when there is none and then enables it; from then on drawView
 * handles the presses, with both page buttons going through openPage.
 */
#include "game/menus/CServiceView.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

CServiceView* CServiceView::_staticView = nullptr;
std::string CServiceView::fanPage;
std::string CServiceView::privacyPage;

namespace {
// A runtime reset drops the pointer and both addresses, so the next create adds a new view instead
// of enabling one that is gone.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.CServiceView", [] {
        CServiceView::_staticView = nullptr;
        CServiceView::fanPage.clear();
        CServiceView::privacyPage.clear();
    });
    return true;
}();
}  // namespace

ENGINE_OPS(CServiceView) {}

void CServiceView::create() {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<CServiceView>();
    }
    // The pointer is set by onAwake, not by addComponent's result, hence the second test.
    if (_staticView != nullptr) _staticView->expireView();
}

void CServiceView::onAwake() {
    _staticView = this;
    image_folder = "menu";
    defaultTransition = Transition::Zoom;
}

bool CServiceView::openPage(const std::string& url) {
    auto* platform = runtime().services().find<engine::Platform>();
    // openInBrowser is a callable that may be unset, so it is tested before the call below.
    if (url.empty() || platform == nullptr || !platform->openInBrowser) {
        engine::logWarning("customer service: no page to open");
        return false;
    }
    if (!platform->openInBrowser(url)) {
        engine::logWarning("customer service: the page was not opened");
        return false;
    }
    return true;
}

void CServiceView::drawView() {
    const Rect board = drawImage(480, 320, "cs_board", TextAnchor::MiddleCenter);
    if (Button(board.x + 535, board.y + 245, "menu_btn_6_fb")) {
        playSound("Effect 00002");
        openPage(fanPage);
    }
    if (Button(board.x + 200, board.y + 220, "cs_board_btn1")) {
        playSound("Effect 00002");
        openPage(privacyPage);
    }
    if (Button(board.x + board.width, board.y, "cs_x", TextAnchor::MiddleCenter)) {
        playSound("Effect 00002");
        exitView();
    }
}

void CServiceView::OnDestroy() {
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
