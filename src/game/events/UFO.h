#pragma once
// UFO: the saucer hovers at the screen's centre (a child of the camera) and takes a seat
// away (the play controller has set his kidnap days before it starts); ends with the
// board's goOnMove. Started by the queue's destiny record "alien=".
//
//   expireView   the sprite, "Effect 00058", its clip; animation1 after 2 clip lengths
//   animation1   the clip stops; animation2 after 0.7 s
//   animation2   the seat's piece goes (goToSpace); animationEnd after 0.35 s
//   animationEnd exitView; goOnMove

#include "game/events/BoardEvent.h"

namespace game {

class UFO : public BoardEvent {
    ENGINE_BEHAVIOUR(UFO, BoardEvent)

public:
    static UFO* _UFO;  // the running one
    static UFO* delegates() { return _UFO; }
    static void create(int charId);
    void expireView(int charId);
    void animation1();
    void animation2();
    void animationEnd();

    engine::ObjectRef sprite;  // the saucer
    int charId = -1;           // the seat taken

protected:
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace game
