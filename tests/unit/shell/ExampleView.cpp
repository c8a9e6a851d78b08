#include "ExampleView.h"

#include "engine/core/Runtime.h"

namespace shelltest {

using game::Color;
using game::Rect;
using game::TextAnchor;

// The static instance, reset with every runtime like every static of the game.
ExampleView* ExampleView::_ExampleView = nullptr;
namespace {
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("shelltest.ExampleView",
                                         [] { ExampleView::_ExampleView = nullptr; });
    return true;
}();
}  // namespace

// The operations other code may call by name on this view (timed calls, dialog buttons,
// message-box callbacks); the base's ("exitView", "musicEnd", ...) come along.
ENGINE_OPS(ExampleView) {
    ops.add("resetCount", &ExampleView::resetCount);
}

void ExampleView::create(const std::string& title) {
    if (_ExampleView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;  // no play controller yet: nowhere to show it
        play->addComponent<ExampleView>();
    }
    _ExampleView->expireView(title);
}

void ExampleView::expireView(const std::string& newTitle) {
    title = newTitle;
    setEnabled(true);
}

void ExampleView::onAwake() {
    (void)kInstanceReset;
    image_folder = "example";
    backgroundSrc = "black";
    defaultTransition = Transition::Zoom;
    _ExampleView = this;
}

void ExampleView::drawView() {
    drawImage(480, 320, "board", TextAnchor::MiddleCenter);
    Label(Rect{280, 200, 400, 60}, title, Color::black(), TextAnchor::MiddleCenter);
    Label(Rect{280, 260, 400, 60}, std::to_string(count), Color::black(), TextAnchor::MiddleCenter);
    if (Button(480, 420, "btn_ok", TextAnchor::MiddleCenter)) {
        playSound("Effect 00003");
        exitView();
    }
    if (Button(680, 420, "btn_reset", TextAnchor::MiddleCenter)) {
        playSound("Effect 00003");
        showDialog("Reset the count?", {"", "resetCount"});
    }
}

void ExampleView::resetCount() {
    count = 0;
}

void ExampleView::OnPressKeyBack() {
    exitView();
}

void ExampleView::OnDisable() {
    destroy();
}  // gone for good once its exit has ended

void ExampleView::OnDestroy() {
    _ExampleView = nullptr;
    BasicView::OnDestroy();  // leaves the depth stack if it is destroyed while shown
}

}  // namespace shelltest
