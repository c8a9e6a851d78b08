#pragma once
// DestroyChar: the current seat, driving the demolition vehicle, smashes a floor of the
// land at its cell: its piece is replaced for 1.5 s by the smashing vehicle in a cloud of
// smoke, then the land loses a floor and the seat goes on (or its god acts there).

#include "engine/core/Ref.h"
#include "game/events/BoardEvent.h"

namespace game {

class BuildData;

class DestroyChar : public BoardEvent {
    ENGINE_BEHAVIOUR(DestroyChar, BoardEvent)

public:
    static DestroyChar* _DestroyChar;  // the running scene, or null
    static DestroyChar* delegates() { return _DestroyChar; }
    static void create();

    void expireView();
    void animation1();
    void endDestroyChar();

    BuildData* builddata = nullptr;  // the land at the seat's cell
    engine::ObjectRef imgChar;       // the smashing vehicle
    engine::ObjectRef imgSmoke;
    int charId = -1;  // the seat whose piece is hidden meanwhile

protected:
    void onAwake() override { _DestroyChar = this; }
    void onDestroy() override;
};

}  // namespace game
