#pragma once
// Game 1, the angel coin game: an angel flies along the top and drops coins and bombs; the
// player's character runs along the bottom (finger or tilt) and catches coins for 30 s. A
// caught bomb ends the game at once. One game in ten is a devil game: mostly bombs, and
// coins worth far more. The score is the value caught.

#include <string>
#include <vector>

#include "game/minigames/LittleGameBase.h"

namespace game {

class AngelCoinGame : public LittleGameBase {
    ENGINE_BEHAVIOUR(AngelCoinGame, LittleGameBase)

public:
    static constexpr int TIME_LIMIT = 30;
    static constexpr float MODE_PROB = 0.1f;   // chance of a devil game
    static constexpr float kBombCatch = 5600;  // squared distances of a catch
    static constexpr float kCoinCatch = 6500;
    static constexpr float kMaxRun = 600;  // the runner's speed bound, px/s

    // Set by decideMode at every initGame.
    static int GAME_MODE;  // 1 angel, 2 devil
    static float BOMB_PROB;
    static float BIG_COIN_CHANCE;
    static int BIG_COIN_VALUE;
    static int SMALL_COIN_VALUE;

    static std::string AI_PLAY();  // 5 + 5 x (r1 mod 12) + (r2 mod 10)

    MovingView angelSprite;
    MovingView playerSprite;  // its isBomb marks a bomb hit
    std::vector<MovingView> fallingItems;
    int coins = 0;
    int leftBound = -40;
    int rightBound = 1000;
    float angelSpeed = 200;
    float yscale = 60;
    std::vector<std::string> preload_images{"lg1_money",  "lg1_money-s", "lg1_bomb_big",
                                            "lg1_bomb_1", "lg1_bomb_2",  "lg1_bomb_3"};

    void preloadImage();
    void gameOver();
    void decideMode();
    void addCoin();
    void addBomb();
    void initGame() override;

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawGame() override;
};

}  // namespace game
