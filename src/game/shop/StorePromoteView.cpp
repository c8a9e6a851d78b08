/*
 * Shows one of two boards in a single view kept in _staticView. Both public openers go through
 * open(), which adds the component to the play object if there is no view yet, sets its state and
 * enables it. drawView() then reads that state on each draw to pick the board and its buttons.
 */
#include "game/shop/StorePromoteView.h"

#include "engine/core/Runtime.h"
#include "game/shop/StoreView.h"

namespace game {

StorePromoteView* StorePromoteView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("shop.StorePromoteView",
                                         [] { StorePromoteView::_staticView = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(StorePromoteView) {}

void StorePromoteView::open(int s) {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<StorePromoteView>();
    }
    // onAwake of the component just added sets the pointer; while it is still null there is no
    // view to open.
    if (_staticView == nullptr) return;
    _staticView->state = s;
    _staticView->setEnabled(true);
}

void StorePromoteView::create() {
    open(0);
}

void StorePromoteView::createSelection() {
    open(1);
}

void StorePromoteView::onAwake() {
    _staticView = this;
    image_folder = "store";
    backgroundSrc = "00";
    defaultTransition = Transition::Zoom;
}

void StorePromoteView::drawView() {
    if (state == 0) {
        const Rect event = drawImage(480, 320, "ny_event", TextAnchor::MiddleCenter);
        // Centred on the top right corner of the picture.
        if (Button(event.xMax(), event.y, "exit", TextAnchor::MiddleCenter)) exitView();
        return;
    }
    const Rect board = drawImage(480, 320, "promote_store_bg", TextAnchor::MiddleCenter);
    if (Button(board.x + 152, board.y + 43, "promote_store_btn2")) {
        playSound("Effect 00003");
        StoreView::create();
        exitView();
    } else if (Button(board.x + 26, board.y + 102, "promote_store_btn1")) {
        playSound("Effect 00003");
        exitView();
    }
}

void StorePromoteView::OnDestroy() {
    // A view that is no longer the current one must not clear the pointer to its successor.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
