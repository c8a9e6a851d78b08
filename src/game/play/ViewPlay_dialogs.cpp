// The in-game dialogs' side of the play controller (DialogPlay): what the information
// board, the dice prompt, the land dialog, the bank, the month end, the bankruptcy and the
// victory ask of it. Most of it is declared with the turn flow's own operations; here are
// the rest.

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

void ViewPlay::addDialogOps(engine::OpTableBuilder<ViewPlay>& ops) {
    ops.add("startDevelopEvent", &ViewPlay::startDevelopEvent);
}

void ViewPlay::callPlayLater(const std::string& op, double delaySeconds) {
    engine::Behaviour::callLater(std::string_view(op), delaySeconds);
}

// The development centre's choice (DevelopCenterView), called by name by the board when
// a seat stops on its own centre and by the land dialog after a purchase there.
void ViewPlay::startDevelopEvent() {
    openDevelopEvent();
}

// Char.AI_decideDice: how many of its dice a computer seat throws.
int ViewPlay::AI_decideDice(Char& seat, int maxdice) {
    return seat.AI_decideDice(maxdice);
}

}  // namespace game
