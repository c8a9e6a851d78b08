#pragma once
// Game 2, shoot-the-god: a whack-a-mole game of 30 s. Gods pop out of six holes behind
// trees and a fence and the player taps them: four gods give 5 points, four take 5 away,
// and rarely a rival's portrait pops up, worth 25. The score never falls below 0. One touch
// hits at most one prey: the touch is used up until the finger is lifted. Two modes
// alternate from game to game; the first after the app starts is mode 2 (faster).

#include <array>
#include <string>
#include <vector>

#include "game/minigames/LittleGameBase.h"

namespace game {

class ShootGodGame : public LittleGameBase {
    ENGINE_BEHAVIOUR(ShootGodGame, LittleGameBase)

public:
    static constexpr int TIME_LIMIT = 30;
    static constexpr int GOD_NUM = 8;
    static constexpr int HOLE_NUM = 6;
    static constexpr float ENEMY_PROB = 0.01f;
    static constexpr int HIT_SCORE = 25;
    static constexpr std::array<int, GOD_NUM> GOD_SCORE{-5, -5, -5, -5, 5, 5, 5, 5};
    // Positions in half units (doubled before use).
    static constexpr std::array<Vector2, HOLE_NUM> HOLE_POS{Vector2{140, 105}, Vector2{265, 75},
                                                            Vector2{425, 137}, Vector2{125, 320},
                                                            Vector2{249, 247}, Vector2{425, 280}};
    static constexpr std::array<Vector2, HOLE_NUM> SHOW_POS{Vector2{90, 105},  Vector2{320, 35},
                                                            Vector2{375, 137}, Vector2{125, 247},
                                                            Vector2{325, 247}, Vector2{380, 245}};

    static int GAME_MODE;  // 2 when the class starts, then 1 and 2 in turn
    static float MAX_WAIT_TIME;
    static float MIN_WAIT_TIME;
    static float MOVE_TIME;

    static std::string AI_PLAY();  // 10 + 5 x (r mod 14)

    std::array<MovingView, 7> targetItems;  // one per hole, six used
    int hits = 0;
    std::vector<std::string> preload_images{"lg2_hit",   "lg2_npc_1", "lg2_npc_2",
                                            "lg2_npc_3", "lg2_npc_4", "lg2_npc_5",
                                            "lg2_npc_6", "lg2_npc_7", "lg2_npc_8"};

    void preloadImage();
    void gameOver();
    void decideMode();
    void initGods();
    void showPrey(int hole);
    void hidePrey(int hole);
    void initGame() override;

protected:
    void onAwake() override;
    void onUpdate() override;  // no back-key step: the back key is not read
    void drawGame() override;
};

}  // namespace game
