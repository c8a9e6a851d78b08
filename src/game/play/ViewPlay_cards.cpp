// The play controller's part in the cards and the board's information bubble: the land and
// road-item bubbles (opened only while no other event runs).

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/dialogs/LandInfoView.h"
#include "game/play/ViewPlay.h"

namespace game {

// ---- the information bubble ----

void ViewPlay::startLandInfo(BuildData& land) {
    endLandInfo();
    if (happendEvent_ != _EVENT_NON_ || imgBG == nullptr) return;
    happendEvent_ = _EVENT_LAND_INFO_;
    if (LandInfoView* bubble = LandInfoView::create(*imgBG)) bubble->expireView(land);
}

void ViewPlay::startRoadItemInfo(const std::string& info) {
    endLandInfo();
    if (happendEvent_ != _EVENT_NON_ || imgBG == nullptr) return;
    happendEvent_ = _EVENT_LAND_INFO_;
    if (LandInfoView* bubble = LandInfoView::create(*imgBG)) bubble->expireViewInfo(info);
}

void ViewPlay::endLandInfo() {
    if (happendEvent_ != _EVENT_LAND_INFO_) return;
    happendEvent_ = _EVENT_NON_;
    if (LandInfoView* bubble = LandInfoView::delegates()) bubble->exitView();
}

}  // namespace game
