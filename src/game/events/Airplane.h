#pragma once
// Airplane: a plane crosses the screen from right to left and takes a seat on a journey
// (the play controller has set his travel days before it starts); his piece vanishes as
// the plane halts over the middle. A drawn event: it moves 10 design units on every GUI
// pass, of which there is exactly one per fixed step in both backends, so its pace is the
// same in a window and headless. Ends with the board's goOnMove. Started by the queue's
// destiny record "tour=".
//
// Each pass: at x 480 (half the view) with no halt running, the halt starts and the piece
// is hidden; past 1060 (the view's width + 100) the plane leaves (animationEnd) and
// draws nothing more; otherwise it moves on, or stands for 51 passes while halted.

#include "engine/core/Runtime.h"
#include "engine/sprite/Atlas.h"
#include "game/events/DrawnEvent.h"

namespace game {

class Airplane : public DrawnEvent {
    ENGINE_BEHAVIOUR(Airplane, DrawnEvent)

public:
    static constexpr const char* kAtlas = "card_ani_Atlas";
    static constexpr const char* kElement = "airplane@2x";
    static Airplane* _Airplane;  // the instance (kept between runs)
    static Airplane* delegates() { return _Airplane; }
    static void create(int charId);
    void expireView(int charId);
    void animation1();    // hides the piece, then animationEnd after 1.2 s; nothing calls it
    void animationEnd();  // exitView; goOnMove

    int positionx = -100;  // how far the plane has come, from the right
    int timer = 0;         // passes drawn
    int pausetimer = 0;    // the pass the halt began, 0 when none runs
    int charId = -1;
    const engine::AtlasElement* element = nullptr;  // the plane's picture
    engine::AtlasPtr texture;                       // the atlas it is in

protected:
    void onAwake() override;
    void OnDestroy() override;
    void drawView() override;

private:
    void hidePiece();
    // While it flies the game is not idle, though no timed call is pending: its moves are
    // the GUI passes'.
    engine::Runtime::HookId flying_ = 0;
};

}  // namespace game
