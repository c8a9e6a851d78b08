/*
 * Burns one land: flames play over its tile and, when the timer ends, the building is destroyed
 * and the fire exits. create adds a component and hands it the land; expireView sets up the flames
 * and schedules exitView. The land is held by plain pointer, so it has to outlive the fire.
 */
#include "game/events/Fire.h"

#include <string>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/myUIScrollView.h"
#include "game/events/EventFrame.h"
#include "game/events/LandSpot.h"

namespace game {

ENGINE_OPS(Fire) {
    ops.add("exitView", &Fire::exitView);
}

Fire* Fire::create(BuildData& builddata) {
    // Goes round EventFrame::begin, which refuses a second start, so the fire is marked running
    // here.
    engine::GameObject* host = EventFrame::host(kClassName);
    if (host == nullptr) return nullptr;
    Fire& fire = host->addComponent<Fire>();
    fire.markRunning();
    fire.expireView(builddata);
    return &fire;
}

void Fire::expireView(BuildData& land) {
    builddata = &land;
    const LandSpot spot = LandSpot::of(land);
    engine::GameObject* flames = makeSprite("fire");
    sprite = flames;
    BackGroundView* bg = board();
    if (flames != nullptr) {
        engine::SpriteRenderer* s = getSprite(*flames);
        const engine::GameObject* building = land.imgBuild.get();
        const float z = (building != nullptr ? building->localPosition.z : 0.0f) - 0.001f;
        if (s != nullptr) {
            s->setAnchor(engine::Anchor::BottomCenter);
            // In the board's container, just before the land's building: it sorts and
            // scrolls with the board.
            flames->localPosition = {spot.x + spot.w / 2, spot.y - 1.2f * spot.h, z};
            if (bg != nullptr) bg->scrollView().addChild(*s);
            engine::logInfo("Fire " + std::to_string(s->width()));
        }
        playClip(flames, kindClip("fire", land));
    }
    // Outside the sprite check, so the building goes even when no flames could be made.
    callLater(&Fire::exitView, 0.9);
    setEnabled(true);
}

void Fire::exitView() {
    if (builddata != nullptr) builddata->destroyBuild();
    // Cleared so that a second call does not destroy the building again.
    builddata = nullptr;
    BoardEvent::exitView();  // the clip stopped, the sprite out of the container, the fire gone
}

}  // namespace game
