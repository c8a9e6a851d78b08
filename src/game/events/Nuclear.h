#pragma once
// Nuclear: the missile of its card falls on a land. Every land of the 5-cell blast square
// (6 on a tall land) catches fire and every seat on the street or in a hotel in it is
// hurt; the queue holds only their records (card 30), the current seat's last, and runs
// 1 s later, when the fires have destroyed their buildings.

#include "engine/core/Ref.h"
#include "game/events/BoardEvent.h"

namespace game {

class BuildData;

class Nuclear : public BoardEvent {
    ENGINE_BEHAVIOUR(Nuclear, BoardEvent)

public:
    static Nuclear* _Nuclear;  // the running missile, or null
    static Nuclear* delegates() { return _Nuclear; }
    static void create(BuildData& builddata);
    static constexpr int kRange = 5;  // the blast square's side

    void expireView(BuildData& land);
    void animation1();
    void animation2();
    void animation3();
    void endNuclearEvent();
    void exitView() override;

    BuildData* builddata = nullptr;  // the land hit
    engine::ObjectRef imgNuclear;    // the missile, on the camera
    engine::ObjectRef imgSmoke;      // the blast, on the land's building

protected:
    void onAwake() override { _Nuclear = this; }
    void onDestroy() override;
};

}  // namespace game
