#pragma once
// The flight of one die: it rises, falls, bounces three times and comes to rest showing its
// face. The dice view adds one per die to the play object, prepares it (expireView), starts
// it (readyRollDice) and draws it from the fields below; a repeating timed call steps the
// flight about 86 times a second and reports the landing to the dice view.

#include "engine/core/Behaviour.h"
#include "game/data/CGPoint.h"

namespace game {

class Dice;

// What a die uses of the dice view.
class DiceHost {
public:
    virtual ~DiceHost() = default;
    virtual int viewWidth() const = 0;       // the view's design width
    virtual int viewHeight() const = 0;      // the view's design height
    virtual float screenHeight() const = 0;  // the landing heights count from its bottom
    virtual void endOfDice(Dice& die) = 0;   // the die has landed

protected:
    DiceHost() = default;
    DiceHost(const DiceHost&) = default;
    DiceHost& operator=(const DiceHost&) = default;
};

class Dice : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Dice, engine::Behaviour)

public:
    static constexpr int play_dice_vx[3] = {-12, 9, -3};
    static constexpr int play_dice_vy = 10;
    static constexpr float play_dice_g = 0.9f;
    static constexpr int play_dice_final_dy = 20;
    static constexpr double kStepSeconds = 0.011666667;  // the flight's step

    int diceId = 0;  // 0..2
    int dice = 1;    // the face, 1..6
    int rollangle = 0;
    int rollsp1 = 0;
    int rollsp2 = 0;
    int diceBump = 0;
    CGPoint diceOrigin;
    float finalY = 0;
    float diceV0 = 0;
    float g = 0;
    float Vx = 0;
    CGPoint center;  // the die's centre (the origin point itself: the flight moves it)
    float diceScale = 0.3f;
    float diceAngle = 0;
    DiceHost* host = nullptr;

    void expireView(int id, int face);
    void initDice();
    void readyRollDice();
    void rollDice();
};

}  // namespace game
