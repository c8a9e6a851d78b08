/*
 * Steps a die along a curve on which y grows downward, so passing finalY is a hit on the ground.
 * initDice must run before readyRollDice, since it sets the landing line and clears the counters
 * rollDice carries from step to step. The third hit cancels the repeating call and reports to the
 * host.
 */
#include "game/board/Dice.h"

#include <algorithm>

#include "game/data/Constants.h"

namespace game {

ENGINE_OPS(Dice) {
    ops.add("rollDice", &Dice::rollDice);
}

void Dice::expireView(int id, int face) {
    diceId = std::clamp(id, 0, 2);
    dice = face;
    const int w = host ? host->viewWidth() : 960;
    const int h = host ? host->viewHeight() : 640;
    diceOrigin = CGPoint(static_cast<float>(w / 2), static_cast<float>(h / 2));
    initDice();
}

void Dice::initDice() {
    const float screenH = host ? host->screenHeight() : 640.0f;
    finalY = screenH - 17.6f * static_cast<float>(7 + Constants::rand.Next(8));
    rollsp1 = rollsp2 = diceBump = 0;
    rollangle = Constants::rand.Next(4);
    diceV0 = static_cast<float>(play_dice_vy);
    g = play_dice_g;
    Vx = static_cast<float>(play_dice_vx[diceId]) * 0.8f;
    center = diceOrigin;
    diceScale = 0.3f;
    diceAngle = -(static_cast<float>(rollangle) * 90.0f * 3.1415927f / 180.0f);
}

void Dice::readyRollDice() {
    rollsp1 = 0;
    cancelPending(&Dice::rollDice);
    callRepeating(&Dice::rollDice, 0.1 + 0.02 * Constants::rand.Next(3), kStepSeconds);
}

void Dice::rollDice() {
    int n = rollsp1;
    int m = rollsp2;
    int b = diceBump;
    if (center.y > finalY) {
        b += 1;
        // Integer division makes the hops shorter: a first fall of 17 steps gives 17 / 2 = 8, and
        // the next hop's 9 steps give 9 / 4 = 2.
        diceV0 = static_cast<float>((n - m) / (2 * b));
        m = n;
    }
    n += 1;
    rollsp1 = n;
    rollsp2 = m;
    diceBump = b;
    const float drift = Vx / static_cast<float>(b + 1);
    if (b >= 3) {
        center.x += drift;
        center.y = finalY + static_cast<float>(play_dice_final_dy);
        diceScale = 1;
        diceAngle = 0;
        cancelPending(&Dice::rollDice);
        if (host) host->endOfDice(*this);
        return;
    }
    const float d = static_cast<float>(n - m);
    // Until the first bounce the curve's value adds to the current height; afterwards it is
    // measured from finalY.
    const float base = b == 0 ? center.y : finalY;
    center.x += drift;
    center.y = base - (g * diceV0 * d - g * d * d);
    diceScale = n <= 35 ? 0.3f + 0.02f * static_cast<float>(n) : 1.0f;
    diceAngle = -15.0f / (0.3f * static_cast<float>(b) + 1.0f) * static_cast<float>(n % 24);
}

}  // namespace game
