/*
 * Runs a timed tapping round over six holes, each a MovingView that also holds the state of its
 * prey. initGame switches the mode and rebuilds the holes. onUpdate then fills random holes, sends
 * preys back and frees the holes by the clock, while drawGame paints them and tests the tap
 * against the rectangle just drawn. The two meet in isBomb, which marks a hole as occupied; hits
 * is the running total, copied to score.
 */
#include "game/minigames/ShootGodGame.h"

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"

namespace game {

int ShootGodGame::GAME_MODE = 2;
float ShootGodGame::MAX_WAIT_TIME = 1.0f;
float ShootGodGame::MIN_WAIT_TIME = 0.2f;
float ShootGodGame::MOVE_TIME = 0.2f;

namespace {
// The reset repeats the initial values above, so keep the two in step. decideMode stores its
// choice in these statics, which carries it over to the next game.
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("minigames.ShootGodGame", [] {
        ShootGodGame::GAME_MODE = 2;
        ShootGodGame::MAX_WAIT_TIME = 1.0f;
        ShootGodGame::MIN_WAIT_TIME = 0.2f;
        ShootGodGame::MOVE_TIME = 0.2f;
    });
    return true;
}();

Vector2 doubled(Vector2 p) {
    return {p.x * 2, p.y * 2};
}

bool contains(const Rect& rect, Vector2 p) {
    const Rect r = rect.normalized();
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}
}  // namespace

ENGINE_OPS(ShootGodGame) {
    ops.add("preloadImage", &ShootGodGame::preloadImage);
}

// For a non-negative draw, remainder 0 gives 10 and remainder 13 gives 10 + 65 = 75.
std::string ShootGodGame::AI_PLAY() {
    return std::to_string(10 + 5 * (Constants::rand.Next() % 14));
}

void ShootGodGame::onAwake() {
    setUpGame(GAME_SHOOTGOD, "lg2_up_board2_0");
    // Must precede initGame, which copies timeLimit into timeStamp.
    timeLimit = TIME_LIMIT;
    initGame();
    callLater(&ShootGodGame::preloadImage, 1.5);
}

void ShootGodGame::preloadImage() {
    for (const std::string& name : preload_images) loadImage(name);
}

void ShootGodGame::initGame() {
    decideMode();
    initGods();
    isPlaying = true;
    score = 0;
    hits = 0;
    timeStamp = timeLimit;
}

void ShootGodGame::decideMode() {
    // Flips the mode on every call: from the starting value 2 the first call picks mode 1 with the
    // longer times.
    if (GAME_MODE != 1) {
        GAME_MODE = 1;
        MAX_WAIT_TIME = 2.0f;
        MIN_WAIT_TIME = 0.5f;
        MOVE_TIME = 0.4f;
    } else {
        GAME_MODE = 2;
        MAX_WAIT_TIME = 1.0f;
        MIN_WAIT_TIME = 0.2f;
        MOVE_TIME = 0.2f;
    }
}

void ShootGodGame::initGods() {
    for (int i = 0; i < HOLE_NUM; ++i) {
        MovingView hole;
        hole.center = hole.target_center = doubled(HOLE_POS[static_cast<std::size_t>(i)]);
        if (i == 4) hole.rotation = 90;
        targetItems[static_cast<std::size_t>(i)] = hole;
    }
}

void ShootGodGame::showPrey(int hole) {
    if (hole < 0 || hole >= HOLE_NUM) return;
    MovingView& t = targetItems[static_cast<std::size_t>(hole)];
    if (t.isBomb) return;  // busy: this pop is lost
    const int r = rand();
    const float p = randomFloat();
    if (p < ENEMY_PROB && !playerIds.empty()) {
        const int rival = playerIds[static_cast<std::size_t>(rand()) % playerIds.size()];
        t.imageTex = loadImage("lg2_player_" + std::to_string(rival + 1), playerFolder(rival));
        t.image.clear();
        t.scale = 0.7f;
        t.w = HIT_SCORE;
    } else {
        // k picks both picture and score: pictures 1 to 4 carry -5, 5 to 8 carry +5. imageTex is
        // cleared because drawGame prefers it to image.
        const int k = r % GOD_NUM;
        t.image = "lg2_npc_" + std::to_string(k + 1);
        t.imageTex = nullptr;
        t.scale = 1;
        t.w = static_cast<float>(GOD_SCORE[static_cast<std::size_t>(k)]);
    }
    t.tp = static_cast<float>(gameTime());
    t.isBomb = true;
    t.isHit = false;
    // vy holds how long the prey stays up, less as time runs out. In mode 1 that is 0.5 + 2.0 =
    // 2.5 with 30 left and 1.5 with 15 left.
    t.vy = MIN_WAIT_TIME +
           MAX_WAIT_TIME * static_cast<float>(timeStamp) / static_cast<float>(timeLimit);
    t.target_center = doubled(SHOW_POS[static_cast<std::size_t>(hole)]);
    playSound("Effect 00007");
}

void ShootGodGame::hidePrey(int hole) {
    if (hole < 0 || hole >= HOLE_NUM) return;
    targetItems[static_cast<std::size_t>(hole)].target_center =
        doubled(HOLE_POS[static_cast<std::size_t>(hole)]);
}

void ShootGodGame::gameOver() {
    fc = 0;
    tp = gameTime();
    state = STATE_TIMEUP;
    score = hits;
    playSound("Effect 00042");
}

void ShootGodGame::onUpdate() {
    ++fc;
    if (countDown(TIME_LIMIT)) gameOver();
    const double now = gameTime();
    if (state == STATE_PLAY && now >= nextTime) {
        showPrey(rand() % HOLE_NUM);
        // k grows from 0 to 5, so the gap between pops shrinks: 2.1 at the start, about 0.77 with
        // 15 of 30 left (k = 2), about 0.43 at the end.
        const int k = ((timeLimit - timeStamp) * 5) / timeLimit;
        nextTime = now + 0.1 + 2.0 / (k + 1);
    }
    for (int i = 0; i < HOLE_NUM; ++i) {
        MovingView& t = targetItems[static_cast<std::size_t>(i)];
        t.updatePosition();
        if (!t.isBomb) continue;
        // A prey gets MOVE_TIME to rise, vy to stay and MOVE_TIME to sink. With 0.4 and 2.5 it
        // turns back after 2.9 and the hole is free after 3.3.
        const double out = static_cast<double>(t.tp + MOVE_TIME + t.vy);
        if (now > out + static_cast<double>(MOVE_TIME))
            t.isBomb = false;
        else if (now > out)
            hidePrey(i);
    }
}

void ShootGodGame::drawGame() {
    drawBackground("lg2_back_1");
    for (int i = 0; i < HOLE_NUM; ++i) {
        MovingView& t = targetItems[static_cast<std::size_t>(i)];
        if (t.image.empty() && !t.imageTex) continue;  // a fresh hole has no picture yet
        const Rect r = t.imageTex ? drawImage(t.center.x, t.center.y, t.imageTex, t.rotation,
                                              t.scale, TextAnchor::MiddleCenter)
                                  : drawImage(t.center.x, t.center.y, t.image, t.rotation, t.scale,
                                              TextAnchor::MiddleCenter);
        // The first matching hole in index order takes the tap. isHit keeps a prey from scoring
        // twice while its hole is still occupied.
        if (isDown && t.isBomb && !t.isHit && contains(r, tapPos)) {
            isDown = false;  // the touch is used up until the next one
            t.isHit = true;
            hits += static_cast<int>(t.w);
            if (t.w > 0) {
                playSound("Effect 00021");
                redLightTime = 1;
            } else {
                playSound("Effect 00013");
            }
            if (hits < 0) hits = 0;
            score = hits;
        }
        if (t.isHit && t.isBomb)
            drawImage(t.center.x, t.center.y, "lg2_hit", TextAnchor::MiddleCenter);
    }
    // Drawn after the holes so that the scenery covers preys that are down.
    drawImage(54, 450, "lg2_tree_1a");
    drawImage(54, 332, "lg2_tree_2a");
    drawImage(208, 68, "lg2_tree_3a");
    drawImage(430, 40, "lg2_tree_4a");
    drawImage(-88, 0, "lg2_up_board_1");

    drawTimeBoard();
    drawScoreBoard(score, {848, 18});
    drawPlayerPlate("lg2_name_bar");

    if (state == STATE_HINT) {
        if (drawHowTo("lg2_how")) initReady();
    } else if (state == STATE_TIMEUP) {
        if (!endBannerOver()) {
            drawImage(480, 320, "lg_times_up", TextAnchor::MiddleCenter);
        } else if (drawAskOrClose("lg2_ask_board", "lg2_ask_exit", "lg2_ask_playagain")) {
            // A replay runs initGame again, so it also flips the mode and empties the holes.
            initGame();
            initReady();
        }
    }
}

}  // namespace game
