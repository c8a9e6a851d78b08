/*
 * Runs a catching game: a figure sweeping along the top drops coins and bombs, and the runner
 * below gathers coins until time runs out or a bomb hits. onUpdate() moves everything, spawns
 * items and tests catches; drawGame() paints and handles the boards before and after a round.
 * initGame() starts each round by emptying fallingItems and picking one of two value sets into
 * statics that spawning and drawing read. gameOver() ends a round from either cause and copies
 * coins to score.
 */
#include "game/minigames/AngelCoinGame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"

namespace game {

// These values equal mode 1 in decideMode() and are repeated in the reset below; keep the three in
// step.
int AngelCoinGame::GAME_MODE = 1;
float AngelCoinGame::BOMB_PROB = 0.1f;
float AngelCoinGame::BIG_COIN_CHANCE = 0.25f;
int AngelCoinGame::BIG_COIN_VALUE = 5;
int AngelCoinGame::SMALL_COIN_VALUE = 1;

namespace {
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("minigames.AngelCoinGame", [] {
        AngelCoinGame::GAME_MODE = 1;
        AngelCoinGame::BOMB_PROB = 0.1f;
        AngelCoinGame::BIG_COIN_CHANCE = 0.25f;
        AngelCoinGame::BIG_COIN_VALUE = 5;
        AngelCoinGame::SMALL_COIN_VALUE = 1;
    });
    return true;
}();
constexpr float kDesignHeight = 640;
constexpr float kDesignWidth = 960;
}  // namespace

ENGINE_OPS(AngelCoinGame) {
    ops.add("preloadImage", &AngelCoinGame::preloadImage);
}

std::string AngelCoinGame::AI_PLAY() {
    const int r1 = Constants::rand.Next();
    const int r2 = Constants::rand.Next();
    // Gives 5 to 69 for non-negative draws: 25 and 37 make 5 + 5 * 1 + 7 = "17".
    return std::to_string(5 + 5 * (r1 % 12) + r2 % 10);
}

void AngelCoinGame::onAwake() {
    setUpGame(GAME_ANGELCOIN, "lg1_back_1");
    // Must come before initGame(), which copies timeLimit into timeStamp.
    timeLimit = TIME_LIMIT;
    rightBound = 1000;
    coins = 0;
    leftBound = -40;
    angelSprite.center = {60, 128};
    angelSpeed = 200;
    angelSprite.vx = angelSpeed;
    playerSprite.center = playerSprite.target_center = {480, 512};
    initGame();
    callLater(&AngelCoinGame::preloadImage, 1.5);
}

void AngelCoinGame::preloadImage() {
    for (const std::string& name : preload_images) loadImage(name);
}

void AngelCoinGame::initGame() {
    isPlaying = true;
    score = 0;
    coins = 0;
    timeStamp = timeLimit;
    // Without this the runner would stay frozen in the bomb picture when a new round starts.
    playerSprite.isBomb = false;
    fallingItems.clear();
    decideMode();
}

void AngelCoinGame::decideMode() {
    // Mode 2 trades many more bombs (0.9 instead of 0.1) for coins worth 50 and 25 instead of 5
    // and 1.
    if (randomFloat() < MODE_PROB) {
        GAME_MODE = 2;
        BOMB_PROB = 0.9f;
        BIG_COIN_VALUE = 50;
        SMALL_COIN_VALUE = 25;
    } else {
        GAME_MODE = 1;
        BOMB_PROB = 0.1f;
        BIG_COIN_VALUE = 5;
        SMALL_COIN_VALUE = 1;
    }
    BIG_COIN_CHANCE = 0.25f;
}

void AngelCoinGame::addCoin() {
    MovingView coin;
    coin.center = angelSprite.center;
    int factor = 0;
    if (randomFloat() < BIG_COIN_CHANCE) {
        coin.image = "lg1_money";
        // w carries the coin's value, which onUpdate() adds on a catch. Big coins also fall
        // faster: factor 5 to 8 against 2 to 5.
        coin.w = static_cast<float>(BIG_COIN_VALUE);
        factor = 5 + rand() % 4;
    } else {
        coin.image = "lg1_money-s";
        coin.w = static_cast<float>(SMALL_COIN_VALUE);
        factor = 2 + rand() % 4;
    }
    coin.vy = yscale * static_cast<float>(factor);
    fallingItems.push_back(coin);
}

void AngelCoinGame::addBomb() {
    playSound("Effect 00027");
    MovingView bomb;
    bomb.center = angelSprite.center;
    bomb.image = "lg1_bomb_big";
    bomb.isBomb = true;
    bomb.vy = 60.0f * static_cast<float>(3 + rand() % 4);
    fallingItems.push_back(bomb);
}

void AngelCoinGame::gameOver() {
    fc = 0;
    tp = gameTime();
    state = STATE_TIMEUP;
    score = coins;
    // The time-up sound is skipped after a bomb, so isBomb must be set before this is called.
    if (!playerSprite.isBomb) playSound("Effect 00042");
}

void AngelCoinGame::onUpdate() {
    BasicView::onUpdate();
    ++fc;
    const float dt = frameTime();
    const double now = gameTime();
    if (countDown(TIME_LIMIT)) {
        gameOver();
        return;
    }

    angelSprite.applyVelocity(dt, now);
    if (angelSprite.center.x >= static_cast<float>(rightBound)) {
        angelSprite.vx = -angelSpeed;
        // Each turn draws a new limit for the opposite side, so the sweep varies: left -50 to 69,
        // right 890 to 1009.
        leftBound = rand() % 120 - 50;
    } else if (angelSprite.center.x <= static_cast<float>(leftBound)) {
        angelSprite.vx = angelSpeed;
        rightBound = rand() % 120 + 890;
    }

    if (!playerSprite.isBomb) {
        if (state >= STATE_PLAY) {
            // The distance to the finger serves as the speed, so the runner slows as it gets near:
            // at 480 with a tap at 600 it wants 120. Tilt 0.2 wants 200.
            const float want =
                isDown ? tapPos.x - playerSprite.center.x : runtime().input().tiltX * 1000;
            playerSprite.vx = std::clamp(want, -kMaxRun, kMaxRun);
        }
        playerSprite.applyVelocity(dt, now);
        playerSprite.center.x = std::clamp(playerSprite.center.x, 100.0f, kDesignWidth - 100);
    }

    if (state == STATE_PLAY && now >= nextTime) {
        if (randomFloat() < BOMB_PROB)
            addBomb();
        else
            addCoin();
        // The next drop follows 0.3 later plus up to 0.5; a draw of 0.5 gives 0.55.
        nextTime = now + 0.3 + static_cast<double>(randomFloat()) * 0.5;
    }

    // Caught and finished items are only marked during the loop, which keeps indexes and
    // references valid until the compaction below.
    std::vector<bool> gone(fallingItems.size(), false);
    for (std::size_t i = 0; i < fallingItems.size(); ++i) {
        MovingView& item = fallingItems[i];
        const float dx = item.center.x - playerSprite.center.x;
        const float dy = item.center.y - playerSprite.center.y;
        // Squared distance, so kBombCatch and kCoinCatch are squared radii and no root is needed.
        const float d2 = dx * dx + dy * dy;
        if (state == STATE_PLAY && item.isBomb && !item.isHit && d2 < kBombCatch) {
            playerSprite.isBomb = true;
            // This changes state, so items later in this same loop can no longer be caught.
            gameOver();
            playSound("Effect 00067");
            item.isHit = true;
            item.tp = 0;
            item.frame = 1;
            continue;
        }
        if (state == STATE_PLAY && !item.isBomb && d2 < kCoinCatch) {
            coins += static_cast<int>(item.w);
            playSound("ding");
            redLightTime = 1;
            gone[i] = true;
            continue;
        }
        if (item.center.y > kDesignHeight + 100) {
            gone[i] = true;
        } else if (item.isHit) {
            item.tp += 1;
            // Each blast picture lasts four updates; pictures 1 to 3 take twelve, and the item
            // goes when frame reaches 4.
            if (item.tp > 3) {
                item.tp = 0;
                item.frame += 1;
            }
            if (item.frame >= 4) gone[i] = true;
        } else {
            item.applyVelocity(dt, now);
        }
    }
    // Moves the kept items forward in their old order, then cuts off the rest.
    std::size_t k = 0;
    for (std::size_t i = 0; i < fallingItems.size(); ++i)
        if (!gone[i]) fallingItems[k++] = fallingItems[i];
    fallingItems.resize(k);
}

void AngelCoinGame::drawGame() {
    drawBackground("lg1_back_1");
    const std::string angel = GAME_MODE == 2 ? "lg1_devil_" : "lg1_angel_";
    drawImage(angelSprite.center.x, angelSprite.center.y,
              angel + std::to_string(std::clamp(angelSprite.frame, 1, 2)),
              TextAnchor::MiddleCenter);

    const int frame = playerSprite.isBomb ? 3 : std::clamp(playerSprite.frame, 1, 2);
    const Texture2D runner =
        loadImage("lg1_player_" + std::to_string(playerId + 1) + "_" + std::to_string(frame),
                  playerFolder(playerId));
    // The mirrored picture is placed by its corner, 85 left of and 102 above the centre, where the
    // normal one is anchored by its middle.
    if (playerSprite.scale < 0)
        drawMirrorImage(playerSprite.center.x - 85, playerSprite.center.y - 102, runner);
    else
        drawImage(playerSprite.center.x, playerSprite.center.y, runner, TextAnchor::MiddleCenter);

    for (const MovingView& item : fallingItems) {
        if (item.isHit)
            drawImage(item.center.x, item.center.y, "lg1_bomb_" + std::to_string(item.frame),
                      TextAnchor::MiddleCenter);
        else if (item.isBomb)
            drawImage(item.center.x, item.center.y, item.image, 0,
                      1 + 0.1f * std::sin(0.1f * item.tp), TextAnchor::MiddleCenter);
        else
            drawImage(item.center.x, item.center.y, item.image, TextAnchor::MiddleCenter);
    }

    drawTimeBoard();
    // Shows coins because score stays 0 until gameOver().
    drawScoreBoard(coins, {760, 18});

    if (state == STATE_HINT) {
        if (drawHowTo("lg1_how")) initReady();
    } else if (state == STATE_TIMEUP) {
        if (!endBannerOver()) {
            drawImage(480, 320, playerSprite.isBomb ? "lg_gameover" : "lg_times_up",
                      TextAnchor::MiddleCenter);
        } else if (drawAskOrClose("lg1_ask_board", "lg1_ask_exit", "lg1_ask_playagain")) {
            // initGame() resets the round but not state; initReady() has to follow it.
            initGame();
            initReady();
        }
    }
}

}  // namespace game
