#pragma once
// BombVoodoo: the voodoo curse of its character card. Every other seat on the street and
// in the normal state is hurt, one every second in turn order after the user; the queue
// holds only their records (card 37) and goes on when no one is left.

#include "game/events/DrawnEvent.h"

namespace game {

class BombVoodoo : public DrawnEvent {
    ENGINE_BEHAVIOUR(BombVoodoo, DrawnEvent)

public:
    static BombVoodoo* _BombVoodoo;  // the curse's view while it exists, or null
    static BombVoodoo* delegates() { return _BombVoodoo; }
    static void create(int charid);

    void expireView(int charid);
    void animation1();
    void animation2();
    void endBombVoodoo();

    int whosTurn = 0;  // the turn position last looked at
    int who = -1;      // the user

protected:
    void onAwake() override;
    void OnDestroy() override;
};

}  // namespace game
