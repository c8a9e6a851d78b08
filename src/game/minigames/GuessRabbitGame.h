#pragma once
// Game 3, guess-the-rabbit: a shell game. The player picks a level (its prize and the swap
// speed), a rabbit hops into one of the boxes, the boxes change places ten times, and the
// player has 15 s to tap the box with the rabbit. A right guess scores the level's prize.
// Two modes alternate from game to game: three boxes (levels 1 and 2) or five (levels 3
// to 5); the first game after the app starts has five.
//
// The reveal after a pick is counted in GUI passes (fc, one a frame): 120 passes of the
// running light, then the answer, the ask board or the close from pass 360.

#include <array>
#include <string>

#include "game/minigames/LittleGameBase.h"

namespace game {

class GuessRabbitGame : public LittleGameBase {
    ENGINE_BEHAVIOUR(GuessRabbitGame, LittleGameBase)

public:
    static constexpr int TIME_LIMIT = 15;
    static constexpr int SWAP_TIMES = 9;  // swaps left after the first
    static constexpr float ground_y = 506;
    static constexpr float box_space_x = 144;
    static constexpr int kRevealPass = 120;  // the answer shows after this pass
    static constexpr int kAskPass = 360;     // the ask board or the close from this pass
    static constexpr std::array<int, 5> LEVEL_SCORE{10, 30, 50, 80, 100};
    static constexpr std::array<float, 5> LEVEL_SPEED{0.05f, 0.10f, 0.15f, 0.20f, 0.25f};
    static constexpr std::array<Vector2, 5> levelsPos{Vector2{466, 86}, Vector2{670, 86},
                                                      Vector2{466, 200}, Vector2{670, 200},
                                                      Vector2{667, 306}};

    static int GAME_MODE;  // 0 when the class starts, then 1 (three boxes) and 2 in turn
    static int BOX_NUM;
    static int LEVEL_MIN;
    static int LEVEL_MAX;

    static std::string AI_PLAY();  // LEVEL_SCORE[r mod 5]

    std::array<Vector2, 5> boxesPos{};
    std::array<Vector2, 5> boxesBeginPos{};
    std::array<Color, 5> lightAlpha{};
    std::array<float, 5> lightTargetAlpha{};
    Vector2 levelPos;
    Vector2 scorePos{940, 10};
    Vector2 totalPos{480, 240};
    Vector2 rabbitBeginPos{920, 526};
    Vector2 rabbitPos{920, 526};
    float rabbitInbox = 0;
    int level_id = 0;
    int target_score = 0;
    int target_box = 0;
    int target_box_pos = 0;
    float moving_speed = 0;
    int swap_count = 0;
    bool isBoxesMoving = false;
    int box1_target = 0;
    int box2_target = 0;
    Vector2 box1Pos;
    Vector2 box2Pos;
    bool isBingo = false;

    void decideMode();
    void gameOver();   // the time ran out without a pick
    void swapBoxes();  // starts one swap
    void pickLevel(int index);
    void initGame() override;

protected:
    void onAwake() override;
    void onUpdate() override;  // no back-key step: the back key is not read
    void drawGame() override;

private:
    void drawLights();
    void drawBoxes();
    void drawRabbitJump();
    void stepSwap();
    void drawReveal();
};

}  // namespace game
