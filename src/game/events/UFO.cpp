/*
 * Shows the saucer in front of the camera for two lengths of its clip, then has the chosen seat
 * leave and hands control back to the board. The seat travels between steps as an id in charId and
 * is looked up when it is needed. Each step books the next, and exitView comes before goOnMove.
 */
#include "game/events/UFO.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/Camera.h"
#include "game/board/BackGroundView.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

UFO* UFO::_UFO = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.UFO", [] { UFO::_UFO = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(UFO) {
    ops.add("animation1", &UFO::animation1);
    ops.add("animation2", &UFO::animation2);
    ops.add("animationEnd", &UFO::animationEnd);
}

void UFO::create(int charId) {
    engine::logInfo("UFO create");
    if (UFO* u = EventFrame::begin(_UFO)) u->expireView(charId);
}

void UFO::expireView(int id) {
    charId = id;
    BackGroundView* bg = board();
    engine::Camera* cam = bg ? bg->camera() : nullptr;
    sprite = makeSprite("ufo", cam ? &cam->gameObject() : nullptr);
    if (sprite) sprite->localPosition = {0, 20, 10};
    sound("Effect 00058");
    playClip(sprite.get());
    const float length = clipLength(sprite.get());
    engine::logInfo("UFO clip length " + std::to_string(length));
    setEnabled(true);
    // The wait follows the clip: one of 1.5 s gives 3 s of hovering before animation1 stops it.
    callLater(&UFO::animation1, static_cast<double>(length) * 2);
}

void UFO::animation1() {
    stopClip(sprite.get());
    callLater(&UFO::animation2, 0.7);
}

void UFO::animation2() {
    // An id with no seat skips the departure, yet the end step is still booked.
    if (Char* s = seat(charId)) s->goToSpace();
    callLater(&UFO::animationEnd, 0.35);
}

void UFO::animationEnd() {
    exitView();
    if (BackGroundView* bg = board()) bg->goOnMove();
}

void UFO::onAwake() {
    _UFO = this;
}

void UFO::onDestroy() {
    if (_UFO == this) _UFO = nullptr;
    BoardEvent::onDestroy();
}

}  // namespace game
