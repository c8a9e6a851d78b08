#pragma once
// ViewPlay: the play controller, one component on the shared play object. It holds the
// seats of the running game in turn order, the modal event in progress, the charge due,
// the queue of pending events and whether the game may start its turns, and it runs the
// turn flow: set-up and restore, the turn loop and its day tasks, the round start, the
// dice end and walk start, the squares and their fees, victory, the message board's
// closing dispatcher and the pending-event queue.
//
// The declarations below are grouped by the part of the turn flow they belong to; each
// group's operations live in the ViewPlay_<group>.cpp file named in its heading.

#include <array>
#include <string>
#include <vector>

#include "game/shell/ViewBase.h"

namespace game {

class Char;

class ViewPlay : public ViewBase {
    ENGINE_BEHAVIOUR(ViewPlay, ViewBase)

public:
    // ---- set-up, restore, turn loop, round start, dice end, victory ----
    // (ViewPlay.cpp, ViewPlay_setup.cpp, ViewPlay_restore.cpp, ViewPlay_turn.cpp,
    //  ViewPlay_round.cpp, ViewPlay_victory.cpp)

    // ---- squares, land fee and cash shortfall (ViewPlay_squares.cpp) ----

    // ---- message board closing dispatcher (ViewPlay_dispatch.cpp) ----

    // ---- pending-event queue and counter cards (ViewPlay_pending.cpp) ----
};

}  // namespace game
