/*
 * Gives drawn events null-tolerant access to the play controller: without one, lookups return null
 * and sounds are skipped. The disable hook clears the running flag that markRunning sets.
 */
#include "game/events/DrawnEvent.h"

#include "game/players/Char.h"

namespace game {

ENGINE_OPS(DrawnEvent) {}

BackGroundView* DrawnEvent::board() {
    return play() != nullptr ? play()->board() : nullptr;
}

Char* DrawnEvent::seat(int charId) {
    return play() != nullptr ? play()->getIdChar(charId) : nullptr;
}

Char* DrawnEvent::currentSeat() {
    return play() != nullptr ? play()->getCurrChar() : nullptr;
}

void DrawnEvent::sound(const std::string& name) {
    if (play() != nullptr) play()->playSound(name);
}

void DrawnEvent::onAwake() {
    // An override of this hook must call it, or the view keeps its default transition.
    defaultTransition = Transition::None;
}

void DrawnEvent::OnDisable() {
    running_ = false;
}

}  // namespace game
