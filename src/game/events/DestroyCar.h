#pragma once
// DestroyCar: the demolition car of its card. It works on the land for three lengths of its
// clip and the land loses a level (a floor, or the land itself when it has none); then the
// owner's line about it.

#include "engine/core/Ref.h"
#include "game/events/BoardEvent.h"

namespace game {

class BuildData;

class DestroyCar : public BoardEvent {
    ENGINE_BEHAVIOUR(DestroyCar, BoardEvent)

public:
    static DestroyCar* _DestroyCar;  // the running car, or null
    static DestroyCar* delegates() { return _DestroyCar; }
    static void create(BuildData& builddata);

    void expireView(BuildData& land);
    void animation1();
    void animationEnd1();
    void animationEnd2();
    void endDestroyMan();

    BuildData* builddata = nullptr;  // the land
    engine::ObjectRef sprite;
    // The land's owner as it was before the drop: the end line is his, even when the land
    // was taken from him.
    int ownerBefore = -1;

protected:
    void onAwake() override { _DestroyCar = this; }
    void onDestroy() override;
};

}  // namespace game
