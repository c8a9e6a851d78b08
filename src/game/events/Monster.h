#pragma once
// Monster: the monster of its card stomps the land's building down; the queue is emptied
// for the owner's record (card 7), which the play controller runs at once.

#include "engine/core/Ref.h"
#include "game/events/BoardEvent.h"

namespace game {

class BuildData;

class Monster : public BoardEvent {
    ENGINE_BEHAVIOUR(Monster, BoardEvent)

public:
    static Monster* _Monster;  // the running monster, or null
    static Monster* delegates() { return _Monster; }
    static void create(BuildData& builddata);

    void expireView(BuildData& land);
    void animation1();
    void animationEnd1();
    void animationEnd2();
    void endMonster();

    BuildData* builddata = nullptr;  // the land
    engine::ObjectRef sprite;

protected:
    void onAwake() override { _Monster = this; }
    void onDestroy() override;
};

}  // namespace game
