#pragma once
// Dog: the dog bites a seat on his cell; its end is the ambulance, through the play
// controller's startSendToHospital. Started by the dog figure meeting a seat who drives
// no car or motorbike, and by the queued hit of the dog card.
//
//   expireView  the sprite at the piece, "Effect 00078", animation1 at once
//   animation1  the clip plays; the piece is put on its cell; endDog after 4 clip lengths
//   endDog      exitView; startSendToHospital

#include "game/events/BoardEvent.h"

namespace game {

class Dog : public BoardEvent {
    ENGINE_BEHAVIOUR(Dog, BoardEvent)

public:
    static Dog* _Dog;  // the running one
    static Dog* delegates() { return _Dog; }
    static void create(int charId);
    void expireView(int charId);
    void animation1();
    void endDog();

    int charId = -1;           // the seat bitten
    engine::ObjectRef sprite;  // the dog

protected:
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace game
