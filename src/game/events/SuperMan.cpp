/*
 * Plays a chain of timed steps that moves one seat's piece to the board's selected cell. No step
 * stores the seat: each looks it up again through the current seat's bufferEvent, so that value
 * and the current seat must hold until the end. A missing seat, piece or board skips the drawing
 * but still books the next step, so the chain goes on to its end step.
 */
#include "game/events/SuperMan.h"

#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

SuperMan* SuperMan::_SuperMan = nullptr;

namespace {
// The constant exists for its initializer, which registers the reset at program start; without it
// the static pointer could outlive a runtime reset.
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.SuperMan", [] { SuperMan::_SuperMan = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(SuperMan) {
    ops.add("animationNew1", &SuperMan::animationNew1);
    ops.add("animationNew2", &SuperMan::animationNew2);
    ops.add("animationNew3", &SuperMan::animationNew3);
    ops.add("animationNew4", &SuperMan::animationNew4);
    ops.add("endSuperMan", &SuperMan::endSuperMan);
}

void SuperMan::create() {
    if (SuperMan* s = EventFrame::begin(_SuperMan)) s->expireView();
}

void SuperMan::expireView() {
    animationNew1();
    defaultTransition = Transition::None;
    setEnabled(true);
}

Char* SuperMan::target() {
    const Char* user = currentSeat();
    return user != nullptr ? seat(user->bufferEvent) : nullptr;
}

void SuperMan::animationNew1() {
    Char* t = target();
    BackGroundView* bg = board();
    if (t != nullptr && bg != nullptr) {
        if (engine::GameObject* piece = t->piece()) {
            piece->setActive(true);
            bg->moveImageView(*piece, t->currPos);
        }
        bg->moveScreenToPoint(t->currPos);
    }
    callLater(&SuperMan::animationNew2, 0.35);
}

void SuperMan::animationNew2() {
    Char* t = target();
    // The third argument, 0 here and 1 in animationNew4, is all that separates the fade out from
    // the fade in.
    if (t != nullptr && t->piece() != nullptr && play() != nullptr)
        play()->fade(*t->piece(), kFade, 0, 1, engine::WrapMode::Once);
    // The wait is twice kFade, so the piece stays unseen for 0.35 s before it is moved.
    callLater(&SuperMan::animationNew3, 0.7);
}

void SuperMan::animationNew3() {
    Char* t = target();
    BackGroundView* bg = board();
    if (t != nullptr && bg != nullptr) {
        // This places only the picture; the landing itself is left to the card call below.
        if (t->piece() != nullptr) bg->moveImageView(*t->piece(), bg->selectPoint);
        bg->moveScreenToPoint(bg->selectPoint);
        t->card(_CARD_SUPERMAN_, true);
    }
    callLater(&SuperMan::animationNew4, 0.7);
}

void SuperMan::animationNew4() {
    Char* t = target();
    if (t != nullptr && t->piece() != nullptr && play() != nullptr)
        play()->fade(*t->piece(), kFade, 1, 1, engine::WrapMode::Once);
    callLater(&SuperMan::endSuperMan, 0.35);
}

void SuperMan::endSuperMan() {
    exitView();
    const Char* t = target();
    const Char* current = currentSeat();
    // With a current seat present, a null target also differs from it and restarts the round.
    if (t != current) {
        if (play() != nullptr) play()->startThisRound();
        return;
    }
    // Both counters are cleared before startWalking, so the walk finds no count from an earlier
    // move.
    if (GameData* gd = GameData::current()) {
        gd->step = 0;
        gd->steps = 0;
    }
    if (BackGroundView* bg = board()) bg->startWalking();
}

void SuperMan::onAwake() {
    DrawnEvent::onAwake();
    _SuperMan = this;
}

void SuperMan::OnDestroy() {
    if (_SuperMan == this) _SuperMan = nullptr;
    DrawnEvent::OnDestroy();
}

}  // namespace game
