#pragma once
// BuildMan: the builders of the build-up card. Two builders walk in from the screen's
// sides to the land, hammer in a cloud of smoke, and the land gains a floor; then the
// development dialog for a development centre, the top-floor fanfare for the current
// seat's own land at floor 5, else the round goes on.

#include <array>

#include "engine/core/Ref.h"
#include "game/events/BoardEvent.h"

namespace game {

class BuildData;

class BuildMan : public BoardEvent {
    ENGINE_BEHAVIOUR(BuildMan, BoardEvent)

public:
    static BuildMan* _BuildMan;  // the running builders, or null
    static BuildMan* delegates() { return _BuildMan; }
    static void create(BuildData& builddata);

    void expireView(BuildData& land);
    void animation1();
    void animation2();
    void animation3();
    void endBuildMan();

    engine::ObjectRef imgHammer;              // the smoke and hammers
    std::array<engine::ObjectRef, 2> imgHat;  // the two builders
    BuildData* builddata = nullptr;           // the land

protected:
    void onAwake() override { _BuildMan = this; }
    void onDestroy() override;
};

}  // namespace game
