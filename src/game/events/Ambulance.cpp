/*
 * Fills in the hospital's part of a vehicle ride: the sound and sprite, the square, the stay and
 * the closing message. create() starts expireView(), which prepares the seat and begins the base
 * class's steps, and scheduleEnd() leads to endGoToHos().
 */
#include "game/events/Ambulance.h"

#include "engine/core/Runtime.h"
#include "game/data/Enums.h"
#include "game/events/EventFrame.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"

namespace game {

Ambulance* Ambulance::_Ambulance = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.Ambulance", [] { Ambulance::_Ambulance = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(Ambulance) {
    ops.add("endGoToHos", &Ambulance::endGoToHos);
}

void Ambulance::create(int charId) {
    if (Ambulance* a = EventFrame::begin(_Ambulance)) a->expireView(charId);
}

void Ambulance::expireView(int id) {
    start(id, "ambulance", "Effect 00077");
    if (Char* s = seat(id)) s->char_state = NORMAL;  // a hurt seat stands normal in hospital
    animation1();
    setEnabled(true);
}

void Ambulance::carry(Char& s) {
    s.goToHospital(kHospitalDays);
}

int Ambulance::squareCode() const {
    return MAP_HOSPITAL;
}

void Ambulance::scheduleEnd(double delay) {
    // Supplies this class's own last step, with the delay chosen by the caller.
    callLater(&Ambulance::endGoToHos, delay);
}

void Ambulance::endGoToHos() {
    // Removal waits until this step returns, so charId can still be read below; seat 2 gives entry
    // 200.
    exitView();
    if (play() != nullptr)
        play()->startSystemBoardEvent(_SYS_TEXT_INHOSPITAL_WORD_, charId * 100, charId, -1, {});
}

void Ambulance::onAwake() {
    _Ambulance = this;
}

void Ambulance::onDestroy() {
    if (_Ambulance == this) _Ambulance = nullptr;
    Vehicle::onDestroy();
}

}  // namespace game
