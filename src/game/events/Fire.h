#pragma once
// Fire: a land burns for 0.9 s, then its building is gone. Each fire is a component of its
// own (several burn at once after a blast); nothing is called after it.

#include "engine/core/Ref.h"
#include "game/events/BoardEvent.h"

namespace game {

class BuildData;

class Fire : public BoardEvent {
    ENGINE_BEHAVIOUR(Fire, BoardEvent)

public:
    static Fire* create(BuildData& builddata);  // a new fire; null without a play controller

    void expireView(BuildData& land);
    // The fire's end, also its one step: the building destroyed, the sprite gone.
    void exitView() override;

    BuildData* builddata = nullptr;  // the land
    engine::ObjectRef sprite;
};

}  // namespace game
