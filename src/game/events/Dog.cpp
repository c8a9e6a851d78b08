/*
 * Shows a dog on a seat's piece for a few loops of its clip, then sends that seat to hospital. The
 * id given at the start is kept and used by each stage, because the bitten seat need not be the
 * one whose turn it is.
 */
#include "game/events/Dog.h"

#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

Dog* Dog::_Dog = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.Dog", [] { Dog::_Dog = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(Dog) {
    ops.add("animation1", &Dog::animation1);
    ops.add("endDog", &Dog::endDog);
}

void Dog::create(int charId) {
    if (Dog* d = EventFrame::begin(_Dog)) d->expireView(charId);
}

void Dog::expireView(int id) {
    charId = id;
    sprite = makeSprite("dog");
    const Char* s = seat(id);
    const engine::GameObject* piece = s ? s->piece() : nullptr;
    // The position is copied once, so the dog does not follow later moves of the piece. Without a
    // piece it stays where makeSprite put it.
    if (sprite && piece)
        sprite->localPosition = {piece->localPosition.x, piece->localPosition.y, 1};
    sound("Effect 00078");
    animation1();
    setEnabled(true);
}

void Dog::animation1() {
    playClip(sprite.get());
    // Four loops of the clip: at 0.4 s each the ambulance is called after 1.6 s.
    callLater(&Dog::endDog, static_cast<double>(clipLength(sprite.get())) * 4);
    Char* s = seat(charId);
    // Sets the piece on its logical cell, in case it was still drawn between two cells when
    // bitten.
    if (s != nullptr && s->piece() != nullptr && board() != nullptr)
        board()->moveImageView(*s->piece(), s->currPos);
}

void Dog::endDog() {
    exitView();
    if (play() != nullptr) play()->startSendToHospital(charId);
}

void Dog::onAwake() {
    _Dog = this;
}

void Dog::onDestroy() {
    if (_Dog == this) _Dog = nullptr;
    BoardEvent::onDestroy();
}

}  // namespace game
