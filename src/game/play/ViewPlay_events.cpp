// The play controller's openings of the animated board events: the transport events (the
// police car, the saucer, the plane, the dog and the ambulance), the moving and sweeping
// events it starts (the whirlwind; the sweeper's sprite the board follows), and the flying
// card and the curse of the cards.

#include <string>

#include "engine/core/Log.h"
#include "game/data/Enums.h"
#include "game/events/Airplane.h"
#include "game/events/Ambulance.h"
#include "game/events/BombVoodoo.h"
#include "game/events/Cleaner.h"
#include "game/events/Dog.h"
#include "game/events/FlySword.h"
#include "game/events/PoliceCar.h"
#include "game/events/UFO.h"
#include "game/events/Wind.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

void ViewPlay::startPoliceCar(Char& target) {
    PoliceCar::create(target._id);  // the jail counter is set; its line ends the event
}

void ViewPlay::startUFO(Char& target) {
    UFO::create(target._id);  // the kidnap counter is set; the walk goes on at its end
}

void ViewPlay::startAirplane(Char& target) {
    Airplane::create(target._id);  // the travel counter is set; the walk goes on at its end
}

void ViewPlay::startDogEvent(int charId) {
    Dog::create(charId);  // its end sends the seat to hospital
}

// Every trip to hospital runs through here: the queue's hits and hospital records, the
// landmine, the magic house and the dog.
void ViewPlay::startSendToHospital(int charId) {
    engine::logInfo("startSendToHospital : " + std::to_string(charId));
    if (!tempBufferArr_.empty()) removeTempBuffer1st();
    Ambulance::create(charId);
}

// The whirlwind swaps the cells of the seats on the street and resumes the walk itself.
void ViewPlay::startWindEvent() {
    Wind::create();
}

// The curse hurts, one after another, the seats on the street after the user in turn order.
void ViewPlay::startBombVoodooEvent() {
    if (const Char* c = getCurrChar()) BombVoodoo::create(c->_id);
}

// The seat the superman card chose (kept in the user's bufferEvent) flies to the cell.
void ViewPlay::startSuperManEvent() {
    if (const Char* c = getCurrChar()) FlySword::create(c->bufferEvent, _CARD_SUPERMAN_);
}

// The sword card's user flies to the cell.
void ViewPlay::startSwordEvent() {
    if (const Char* c = getCurrChar()) FlySword::create(c->_id, _CARD_DORNEVAL_);
}

// While the sweeper runs the board's camera follows it.
engine::GameObject* ViewPlay::sweeper() {
    const Cleaner* c = Cleaner::delegates();
    return c != nullptr ? c->sprite.get() : nullptr;
}

}  // namespace game
