/*
 * Flies a plane across the view by counting drawing passes instead of using timed calls.
 * expireView() resets the counters and enables the view, drawView() then moves, halts and ends the
 * flight, and animationEnd() gives the turn back to the board. positionx, timer and pausetimer
 * carry the state from pass to pass.
 */
#include "game/events/Airplane.h"

#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"
#include "game/shell/ViewBase.h"

namespace game {

Airplane* Airplane::_Airplane = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.Airplane", [] { Airplane::_Airplane = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(Airplane) {
    ops.add("animation1", &Airplane::animation1);
    ops.add("animationEnd", &Airplane::animationEnd);
}

void Airplane::create(int charId) {
    if (Airplane* a = EventFrame::begin(_Airplane)) a->expireView(charId);
}

void Airplane::expireView(int id) {
    charId = id;
    // The instance is kept between runs, so the counters must go back to their start values here.
    positionx = -100;
    timer = 0;
    pausetimer = 0;
    sound("Effect 00081");
    texture = ViewBase::findAtlas(runtime(), kAtlas, std::nullopt, std::nullopt);
    element = texture ? texture->find(kElement) : nullptr;
    // Added once per instance, as the guard shows. The callback captures this, which is why
    // OnDestroy() removes it.
    if (flying_ == 0) flying_ = runtime().addPendingSource([this] { return isRunning(); });
    setEnabled(true);
}

void Airplane::hidePiece() {
    Char* s = seat(charId);
    if (engine::GameObject* piece = s ? s->piece() : nullptr) piece->setActive(false);
}

void Airplane::animation1() {
    hidePiece();
    callLater(&Airplane::animationEnd, 1.2);
}

void Airplane::animationEnd() {
    exitView();
    if (BackGroundView* bg = board()) bg->goOnMove();
}

void Airplane::drawView() {
    // Needs an exact hit: from -100 in steps of 10, positionx reaches 480 when timer is 58. A
    // start or step that misses 480 would skip the halt.
    if (positionx == screenWidth / 2 && pausetimer == 0) {
        pausetimer = timer;
        hidePiece();
    } else if (positionx > screenWidth + 100 && pausetimer == 0) {
        pausetimer = timer;
        animationEnd();
        return;
    }
    if (pausetimer == 0) {
        positionx += 10;
    } else if (timer - pausetimer > 50) {
        // Moving on in the same pass matters, since staying at the middle with pausetimer at 0
        // would begin the halt again.
        pausetimer = 0;
        positionx += 10;
    }
    timer += 1;
    if (element != nullptr)
        drawAtlasElement(
            texture, kElement, static_cast<float>(element->trimX + screenWidth - positionx),
            static_cast<float>(element->trimY + 320), TextAnchor::MiddleCenter, Color::white());
}

void Airplane::onAwake() {
    DrawnEvent::onAwake();
    image_folder = "card_ani";
    _Airplane = this;
}

void Airplane::OnDestroy() {
    if (flying_ != 0) runtime().removePendingSource(flying_);
    flying_ = 0;
    if (_Airplane == this) _Airplane = nullptr;
    DrawnEvent::OnDestroy();
}

}  // namespace game
