#pragma once
// The time bomb a seat carries after its walk ends on a road bomb figure. It rides on top of
// its carrier's piece showing the steps left; each step of the carrier counts it down, it
// jumps to another seat met on the way, and at 0 it goes off: the seats in the three by
// three square around the cell are hurt, the lands there set on fire, and the play
// controller works through the hurt seats.
//
// A sprite component made from the template "bomb" (its sprite's class), with a child
// sprite-font text "count". The carrier holds it (BoardSeat::carriedBomb).

#include <string>

#include "engine/core/Ref.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BoardSeat.h"

namespace engine {
class SpriteText;
}

namespace game {

class BackGroundView;

class Bomb : public engine::SpriteRenderer, public SeatBomb {
    ENGINE_BEHAVIOUR(Bomb, engine::SpriteRenderer)

public:
    static constexpr int kRounds = 38;  // steps from making or resetting to the blast

    int lastRound = kRounds;               // steps left
    int stickPlayerId = 0;                 // character id of the carrier
    engine::Ref<engine::SpriteText> text;  // the count shown above the bomb

    // Registers the class, so that the template's sprite resolves to it.
    static void registerClass(engine::Runtime& rt);
    // A new bomb of the template "bomb" for that character, 38 steps, shown and attached;
    // null (logged) without the template.
    static Bomb* create(BackGroundView& board, int charId);

    void initRound();                 // back to 38, shown and attached
    void updateLastRound() override;  // the text shows lastRound
    void updateBombPoint() override;  // on top of the carrier's piece, digits never mirrored
    bool countDownBomb();             // one step: true when the count is now 0
    void changeStick(int playerid);
    void fireBomb();
    void animationEnd();  // by name, 0.6 s after fireBomb

    engine::Ref<BackGroundView> board;

    // ---- SeatBomb: what the carrier's seat reads and saves ----
    int stepsLeft() const override { return lastRound; }
    void setStepsLeft(int steps) override;  // a restore's saved count, shown
    float spriteHeight() const override { return height(); }
    engine::GameObject* sprite() override { return &gameObject(); }
    void removeBomb() override;  // destroys the figure's object

protected:
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace game
