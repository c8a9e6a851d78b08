// The play controller's openings of the land and blast events: the builders, the monster,
// the demolition car and the missile of their cards on the land at the board's selected
// cell, the current seat's demolition vehicle on the land at its cell, and a fire per
// land of a blast. Each event makes its own end call.

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/events/BuildMan.h"
#include "game/events/DestroyCar.h"
#include "game/events/DestroyChar.h"
#include "game/events/Fire.h"
#include "game/events/Monster.h"
#include "game/events/Nuclear.h"
#include "game/play/ViewPlay.h"

namespace game {

BuildData* ViewPlay::selectedLand(const char* who) {
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    if (land == nullptr)
        engine::logError(std::string(who) + ": no land at the board's selected cell");
    return land;
}

void ViewPlay::startBuildManEvent() {
    if (BuildData* land = selectedLand("startBuildManEvent"))
        BuildMan::create(*land);
    else
        conti_go_state_check();
}

void ViewPlay::startMonsterEvent() {
    if (BuildData* land = selectedLand("startMonsterEvent"))
        Monster::create(*land);
    else
        conti_go_state_check();
}

void ViewPlay::startDestroyCarEvent() {
    if (BuildData* land = selectedLand("startDestroyCarEvent"))
        DestroyCar::create(*land);
    else
        conti_go_state_check();
}

void ViewPlay::startNuclearEvent() {
    if (BuildData* land = selectedLand("startNuclearEvent"))
        Nuclear::create(*land);
    else
        conti_go_state_check();
}

void ViewPlay::startDestroyCar(Char&) {
    DestroyChar::create();
}

void ViewPlay::openDestroyChar() {
    engine::logInfo("endOfSystemBoard -> DestroyChar");
    DestroyChar::create();
}

void ViewPlay::startFireHouseEvent(const std::vector<BuildData*>& lands) {
    for (BuildData* land : lands)
        if (land != nullptr) Fire::create(*land);
}

}  // namespace game
