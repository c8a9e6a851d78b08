/*
 * Carries one seat to jail by filling in the steps of Vehicle: carry jails the seat, squareCode
 * names the jail square and scheduleEnd picks endGoToJail as the last step. create goes through
 * EventFrame::begin, so a start during a run is refused. The run closes by opening the message
 * board.
 */
#include "game/events/PoliceCar.h"

#include "engine/core/Runtime.h"
#include "game/data/Enums.h"
#include "game/events/EventFrame.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"

namespace game {

PoliceCar* PoliceCar::_PoliceCar = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.PoliceCar", [] { PoliceCar::_PoliceCar = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(PoliceCar) {
    ops.add("endGoToJail", &PoliceCar::endGoToJail);
}

void PoliceCar::create(int charId) {
    if (PoliceCar* a = EventFrame::begin(_PoliceCar)) a->expireView(charId);
}

void PoliceCar::expireView(int id) {
    start(id, "policecar", "Effect 00079");
    animation1();
    setEnabled(true);
}

void PoliceCar::carry(Char& s) {
    s.goToJail();
}

int PoliceCar::squareCode() const {
    return MAP_JAIL;
}

void PoliceCar::scheduleEnd(double delay) {
    callLater(&PoliceCar::endGoToJail, delay);
}

void PoliceCar::endGoToJail() {
    exitView();
    // The entry is the seat's id times 100, so seat 3 opens entry 300.
    if (play() != nullptr)
        play()->startSystemBoardEvent(_SYS_TEXT_JAIL_WORD_, charId * 100, charId, -1, {});
}

void PoliceCar::onAwake() {
    _PoliceCar = this;
}

void PoliceCar::onDestroy() {
    if (_PoliceCar == this) _PoliceCar = nullptr;
    Vehicle::onDestroy();
}

}  // namespace game
