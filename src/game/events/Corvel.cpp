/*
 * Swaps the cells of the current seat and a target while their pieces are faded out, then stops
 * the target and starts the user's walk. The stages run as a chain of delayed calls, each fade
 * shown with the view on its own seat. No seat is stored: every stage looks up the user and the
 * target again, so the turn and the user's bufferEvent must stay unchanged until endCorvel.
 */
#include "game/events/Corvel.h"

#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

Corvel* Corvel::_Corvel = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.Corvel", [] { Corvel::_Corvel = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(Corvel) {
    ops.add("animationNew1", &Corvel::animationNew1);
    ops.add("animationNew2", &Corvel::animationNew2);
    ops.add("animationNew3", &Corvel::animationNew3);
    ops.add("animationNew4", &Corvel::animationNew4);
    ops.add("animationNew5", &Corvel::animationNew5);
    ops.add("animationEnd", &Corvel::animationEnd);
    ops.add("endCorvel", &Corvel::endCorvel);
}

void Corvel::create() {
    if (Corvel* c = EventFrame::begin(_Corvel)) c->expireView();
}

void Corvel::expireView() {
    setEnabled(true);
    animationNew1();
}

Char* Corvel::target() {
    const Char* user = currentSeat();
    return user != nullptr ? seat(user->bufferEvent) : nullptr;
}

// One half of a fade for either seat: alpha 0 hides the piece and 1 brings it back. putOnCell
// first snaps the piece to its cell, which the fade-in stages skip because animationNew3 has
// already placed it. A missing seat or board skips the step, but the callers still queue the next
// stage.
void Corvel::showAndFade(Char* s, float alpha, bool putOnCell) {
    BackGroundView* bg = board();
    if (s == nullptr || bg == nullptr) return;
    if (putOnCell && s->piece() != nullptr) bg->moveImageView(*s->piece(), s->currPos);
    bg->moveScreenToPoint(s->currPos);
    if (s->piece() != nullptr && play() != nullptr)
        play()->fade(*s->piece(), kFade, alpha, 1, engine::WrapMode::Once);
}

void Corvel::animationNew1() {
    showAndFade(currentSeat(), 0, true);
    // The fade takes 0.35 s, so 0.525 s leaves 0.175 s with the piece gone before the view moves
    // on.
    callLater(&Corvel::animationNew2, 0.525);
}

void Corvel::animationNew2() {
    showAndFade(target(), 0, true);
    callLater(&Corvel::animationNew3, 0.525);
}

void Corvel::animationNew3() {
    Char* user = currentSeat();
    Char* other = target();
    BackGroundView* bg = board();
    if (user != nullptr && other != nullptr && bg != nullptr) {
        // The target's cell is saved before his card effect changes it. With the user on (3,4) and
        // the target on (7,2), the target is sent to (3,4) and the user to the saved (7,2);
        // reading currPos afterwards would hand the user his own cell.
        const CGPoint targetCell = other->currPos;
        bg->selectPoint = user->currPos;
        other->card(_CARD_CORVEL_, true);
        bg->selectPoint = targetCell;
        user->card(_CARD_CORVEL_, true);
        // The pieces are moved while both are faded out, so the jump between cells is not seen.
        if (user->piece() != nullptr) bg->moveImageView(*user->piece(), user->currPos);
        if (other->piece() != nullptr) bg->moveImageView(*other->piece(), other->currPos);
    }
    callLater(&Corvel::animationNew4, 0.35);
}

void Corvel::animationNew4() {
    showAndFade(currentSeat(), 1, false);
    callLater(&Corvel::animationNew5, 0.7);
}

void Corvel::animationNew5() {
    showAndFade(target(), 1, false);
    callLater(&Corvel::animationEnd, 0.7);
}

void Corvel::animationEnd() {
    if (const Char* user = currentSeat(); user != nullptr && board() != nullptr)
        board()->moveScreenToPoint(user->currPos);
    endCorvel();
}

void Corvel::endCorvel() {
    exitView();
    if (Char* other = target()) other->card(_CARD_STOP_, false);  // he is stopped
    if (RootViewController* root = RootViewController::delegates()) root->adsWithSmall("tr");
    if (GameData* gd = GameData::current()) {
        // Both step counters are zeroed before startWalking, so nothing left from an earlier roll
        // carries the user past the swapped cell.
        gd->step = 0;
        gd->steps = 0;
    }
    if (BackGroundView* bg = board()) bg->startWalking();
}

void Corvel::onAwake() {
    // The base hook switches off the view transition, so it has to be called from this override.
    DrawnEvent::onAwake();
    _Corvel = this;
}

void Corvel::OnDestroy() {
    if (_Corvel == this) _Corvel = nullptr;
    DrawnEvent::OnDestroy();
}

}  // namespace game
