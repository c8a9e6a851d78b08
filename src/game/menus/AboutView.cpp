/*
 * Shows one clickable picture that closes the view, keeping a single shared instance that create()
 * reuses, onAwake() records, and OnDestroy() or the registered static reset clears.
 */
#include "game/menus/AboutView.h"

#include "engine/core/Runtime.h"

namespace game {

AboutView* AboutView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.AboutView",
                                         [] { AboutView::_staticView = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(AboutView) {}

void AboutView::create() {
    (void)kReset;
    // A new view is not taken from addComponent() but through the pointer onAwake() sets, hence
    // the second null test.
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<AboutView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void AboutView::onAwake() {
    _staticView = this;
    image_folder = "menu";
    defaultTransition = Transition::Zoom;
}

void AboutView::drawView() {
    const Texture2D tex = loadImage(imagename);
    if (!tex) return;
    if (Button(getRect(480, 320, tex, TextAnchor::MiddleCenter), tex, true)) exitView();
}

void AboutView::OnDestroy() {
    // Another instance may have taken over the pointer, and destroying this one must not clear it.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
