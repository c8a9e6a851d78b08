// The least of the first two groups of the dialogs' view of the controller (information
// board, dice prompt, land dialog; bank, month end, bankruptcy, victory) that the play
// controller does not have yet. They are wired with those dialogs; this file and the
// declarations marked for it in ViewPlay.h go then.

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

void ViewPlay::addDialogOps(engine::OpTableBuilder<ViewPlay>& ops) {
    ops.add("startDevelopEvent", &ViewPlay::startDevelopEvent);
}

bool ViewPlay::npcWorking() const {
    return npcWorking_;
}

void ViewPlay::setNpcWorking(bool on) {
    npcWorking_ = on;
}

void ViewPlay::callPlayLater(const std::string& op, double delaySeconds) {
    engine::Behaviour::callLater(std::string_view(op), delaySeconds);
}

void ViewPlay::startDevelopEvent() {
    openDevelopEvent();
}

// No cell choice is opened before card targeting; a stray tap goes on with the round.
void ViewPlay::doSelectLandEvent() {
    engine::logWarning("doSelectLandEvent: no cell choice runs");
    conti_go_state_check();
}

void ViewPlay::endSelectLandEvent() {
    engine::logWarning("endSelectLandEvent: no cell choice runs");
    conti_go_state_check();
}

// The builders raise the land at the selected cell at once and the walk goes on.
void ViewPlay::startBuildManEvent() {
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    if (land != nullptr && land->isUpGradable()) land->upgradeLand();
    callLater(&ViewPlay::waitForUpdateLandImage, 0.175);
    if (imgBG != nullptr) imgBG->callLater(&BackGroundView::goOnMove, 0.35);
}

int ViewPlay::AI_decideDice(Char& seat, int maxdice) {
    return seat.AI_decideDice(maxdice);
}

}  // namespace game
