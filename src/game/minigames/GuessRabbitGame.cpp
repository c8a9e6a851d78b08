/*
 * Runs a shell game as a set of states stepped from the drawing pass. drawGame counts the pass in
 * fc, draws lights and boxes, then runs the step of the current state. After the last swap the
 * base's banners lead to STATE_PLAY, where drawBoxes takes the guess while onUpdate watches the
 * clock. boxesPos is indexed by box and boxesBeginPos by slot, so target_box holds through the
 * swaps and only the reveal turns it into a slot. tp is one shared time mark, set anew by each
 * timed step.
 */
#include "game/minigames/GuessRabbitGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"

namespace game {

int GuessRabbitGame::GAME_MODE = 0;
int GuessRabbitGame::BOX_NUM = 5;
int GuessRabbitGame::LEVEL_MIN = 1;
int GuessRabbitGame::LEVEL_MAX = 5;

namespace {
// The reset repeats the initial values above; the two lists must stay equal, or the modes would
// take turns differently after a reset.
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("minigames.GuessRabbitGame", [] {
        GuessRabbitGame::GAME_MODE = 0;
        GuessRabbitGame::BOX_NUM = 5;
        GuessRabbitGame::LEVEL_MIN = 1;
        GuessRabbitGame::LEVEL_MAX = 5;
    });
    return true;
}();
constexpr float kPi = std::numbers::pi_v<float>;
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}
}  // namespace

ENGINE_OPS(GuessRabbitGame) {}

std::string GuessRabbitGame::AI_PLAY() {
    return std::to_string(LEVEL_SCORE[at(Constants::rand.Next() % 5)]);
}

void GuessRabbitGame::onAwake() {
    setUpGame(GAME_GUESSRABBIT, "lg3_back_1");
    timeLimit = TIME_LIMIT;
    buttonHighLightColor = {1, 0.8f, 0.8f, 1};  // pressed
    buttonDisabledColor = Color::white();       // inactive buttons keep their colour
    initGame();
}

// GAME_MODE is static, so the turn carries over between views. From 0 the first call picks mode 1;
// when onAwake's initGame is followed by the one in init, the second call makes it mode 2, with
// five boxes.
void GuessRabbitGame::decideMode() {
    if (GAME_MODE == 1) {
        GAME_MODE = 2;
        BOX_NUM = 5;
        LEVEL_MIN = 3;
        LEVEL_MAX = 5;
    } else {
        GAME_MODE = 1;
        BOX_NUM = 3;
        LEVEL_MIN = 1;
        LEVEL_MAX = 2;
    }
}

// Leaves state alone: init sets STATE_HINT before the call, and the play-again branch sets
// CHOOSE_LEVEL after it. A target_score of 0 hides the flying prize.
void GuessRabbitGame::initGame() {
    decideMode();
    target_score = 0;
    rabbitInbox = 0;
    isPlaying = true;
    timeStamp = timeLimit;
    isBoxesMoving = false;
    isBingo = false;
    for (int i = 0; i < BOX_NUM; ++i) {
        // Three boxes take the middle three of the five slots: x = 350, 494 and 638, where five
        // boxes run from 206 to 782.
        const float slot = BOX_NUM == 3 ? static_cast<float>(i + 1) : static_cast<float>(i);
        boxesPos[at(i)] = {slot * box_space_x + 206, ground_y};
    }
    boxesBeginPos = boxesPos;
    for (int i = 0; i < 5; ++i) {
        lightAlpha[at(i)] = {1, 1, 1, 0};
        lightTargetAlpha[at(i)] = 0;
    }
}

// timeStamp stays at 0 or less from here, as countDown stops outside STATE_PLAY; the reveal tells
// a timeout from a wrong guess by it.
void GuessRabbitGame::gameOver() {
    state = STATE_TIMEUP;
    fc = 0;
    tp = gameTime();
    isBingo = false;
}

void GuessRabbitGame::onUpdate() {
    if (countDown(TIME_LIMIT)) gameOver();
}

void GuessRabbitGame::pickLevel(int index) {
    level_id = index;
    levelPos = levelsPos[at(index)];
    target_score = LEVEL_SCORE[at(index)];
    state = RABBIT_JUMP;
    tp = gameTime();
    target_box = rand() % BOX_NUM;
    rabbitPos = rabbitBeginPos;
    // In swaps a second: index 0 gives 0.05 * 30 = 1.5, about 0.67 s a swap; index 4 gives 7.5,
    // about 0.13 s.
    moving_speed = LEVEL_SPEED[at(index)] * 30;
    playSound("Effect 00001");
}

void GuessRabbitGame::swapBoxes() {
    playSound("Effect 00007");
    box1_target = rand() % BOX_NUM;
    do {
        box2_target = rand() % BOX_NUM;
    } while (box2_target == box1_target);  // BOX_NUM is 3 or 5
    box1Pos = boxesPos[at(box1_target)];
    box2Pos = boxesPos[at(box2_target)];
    isBoxesMoving = true;
    tp = gameTime();
}

// Places both boxes from their starting points and the time since tp, so errors do not add up over
// frames. v * t is the share of the way done: from 350 and 638, d is -288, and at 0.25 the boxes
// stand at 422 and 566.
void GuessRabbitGame::stepSwap() {
    const float t = static_cast<float>(gameTime() - tp);
    const float d = box1Pos.x - box2Pos.x;
    const float v = moving_speed;
    Vector2& a = boxesPos[at(box1_target)];
    Vector2& b = boxesPos[at(box2_target)];
    const float before = a.x;
    a.x = box1Pos.x - d * v * t;
    b.x = box2Pos.x + d * v * t;
    // The angle runs from pi to 0 as the box crosses, so the arc is flat at both slots and d / 3
    // high halfway; opposite signs keep the boxes apart.
    const float s = std::sin(kPi * (before - box2Pos.x) / d);
    a.y = box1Pos.y + d / 3 * s;
    b.y = box2Pos.y - d / 3 * s;
    // The gap is |d| * |1 - 2 * v * t|, which exceeds |d| only once v * t is over 1, after the
    // boxes have crossed.
    if (std::fabs(a.x - b.x) > std::fabs(d)) {
        // Each swap ends exactly on the two slots, so no error builds up over the swaps.
        a = box2Pos;
        b = box1Pos;
        isBoxesMoving = false;
        if (--swap_count < 0) {
            playSound("Effect 00012");
            initReady();
        }
    }
}

void GuessRabbitGame::drawLights() {
    for (int i = 0; i < BOX_NUM; ++i) {
        Color& c = lightAlpha[at(i)];
        const float target = lightTargetAlpha[at(i)];
        c.a = c.a < target ? std::min(c.a + 0.02f, target) : std::max(c.a - 0.02f, target);
        drawTintImage(boxesBeginPos[at(i)].x, 0, "lg3_light_" + std::to_string(i + 1),
                      TextAnchor::UpperCenter, c);
    }
}

void GuessRabbitGame::drawBoxes() {
    for (int k = 0; k < BOX_NUM; ++k) {
        const Vector2 p = boxesPos[at(k)];
        // Read again for each box: a tap changes state, so a second box cannot be picked in the
        // same pass.
        const bool live = state == STATE_PLAY;
        if (Button(p.x, p.y, "lg3_box", TextAnchor::MiddleCenter, live) && live) {
            playSound("Effect 00028");
            state = STATE_TIMEUP;
            fc = 0;
            tp = gameTime();
            isBingo = k == target_box;
            if (isBingo) score = target_score;
        }
        if (state == STATE_PLAY)
            drawImage(p.x, p.y, "lg3_box_which_1",
                      20 * std::cos(10 * static_cast<float>(sceneTime())), 1,
                      TextAnchor::MiddleCenter);
    }
}

void GuessRabbitGame::drawRabbitJump() {
    const double now = gameTime();
    // Tests the position of the pass before. At 120 px a second, the box at x = 494 is reached
    // after (920 - 494) / 120 = 3.55 s.
    if (rabbitPos.x > boxesPos[at(target_box)].x) {
        const float t = static_cast<float>(now - tp);
        rabbitPos = {920 - 120 * t, 526 - std::fabs(std::sin(kPi * t)) * 120};
        const int frame = 1 + static_cast<int>(std::floor(2 * t)) % 2;
        drawImage(rabbitPos.x, rabbitPos.y, "lg3_rabbit_jump_" + std::to_string(frame),
                  TextAnchor::MiddleCenter);
        if (now >= nextTime) {
            playSound("Effect 00006");
            nextTime = now + 1;
        }
        return;
    }
    if (rabbitInbox < 1) {
        // The lower edge stays at 392 + 73 = 465 while the top comes down, so the rabbit sinks: r
        // = 0.5 gives y = 428.5 and height 36.5.
        const float r = rabbitInbox;
        const Texture2D tex = loadImage("lg3_rabbit_inbox");
        // The upper part of the picture, from r to 1 of its height (v counts up).
        drawRectImage(rabbitPos.x - 50, 392 + 73 * r, tex, Rect{0, r, 1, 1 - r},
                      {115, 73 * (1 - r)}, 0, 1, TextAnchor::UpperLeft);
        rabbitInbox += 0.01f;
    }
    if (rabbitInbox >= 1) {
        state = SWAP_BOXES;
        swap_count = SWAP_TIMES;
    }
}

void GuessRabbitGame::drawReveal() {
    if (fc > kRevealPass) {
        const float x = boxesPos[at(target_box)].x;
        const bool second = (fc / 30) % 2 == 1;
        const char* pic = isBingo ? (second ? "lg3_rabbit_right2" : "lg3_rabbit_right")
                                  : (second ? "lg3_rabbit_wrong2" : "lg3_rabbit_wrong1");
        drawImage(x, 464, pic, TextAnchor::LowerCenter);
    }
    if (fc < kRevealPass) {
        for (Color& c : lightAlpha) c.a = 0;
        lightAlpha[at(static_cast<int>(std::floor(10 * gameTime())) % BOX_NUM)].a = 0.5f;
    } else if (fc == kRevealPass) {
        // Exact comparison works because stepSwap ends each swap by copying the slot positions.
        for (int i = 0; i < BOX_NUM; ++i)
            if (boxesBeginPos[at(i)] == boxesPos[at(target_box)]) target_box_pos = i;
        lightTargetAlpha[at(target_box_pos)] = 1;
        playSound(isBingo ? "Effect 00042" : "Effect 00013");
    } else if (fc < kAskPass) {
        if (isBingo)
            drawNumber(totalPos, target_score, loadImage("total"), 0);
        else if (timeStamp <= 0)
            drawImage(480, 320, "lg3_gameover", TextAnchor::MiddleCenter);
        else
            drawImage(480, 320, "lg3_urwrong", TextAnchor::MiddleCenter);
    } else if (drawAskOrClose("lg3_ask_board", "lg3_ask_exit", "lg3_ask_playagain")) {
        initGame();
        state = CHOOSE_LEVEL;
    }
}

void GuessRabbitGame::drawGame() {
    ++fc;
    drawBackground("lg3_back_1");
    drawTimeBoard(5);
    drawLights();
    drawBoxes();
    switch (state) {
        case STATE_HINT:
            if (drawHowTo("lg3_how")) state = CHOOSE_LEVEL;
            break;
        case CHOOSE_LEVEL:
            for (int i = LEVEL_MIN - 1; i <= LEVEL_MAX - 1; ++i) {
                if (Button(levelsPos[at(i)], "lg3_point_" + std::to_string(LEVEL_SCORE[at(i)]),
                           TextAnchor::UpperRight)) {
                    pickLevel(i);
                    break;
                }
            }
            break;
        case RABBIT_JUMP:
            drawRabbitJump();
            break;
        case SWAP_BOXES:
            if (isBoxesMoving)
                stepSwap();
            else
                swapBoxes();
            break;
        case STATE_TIMEUP:
            drawReveal();
            break;
        // STATE_READY and STATE_PLAY need no step here: the base draws the banners and drawBoxes
        // takes the guess.
        default:
            break;
    }
    if (target_score > 0) {
        drawImage(levelPos.x, levelPos.y, "lg3_point_" + std::to_string(target_score),
                  TextAnchor::UpperRight);
        levelPos.x += (scorePos.x - levelPos.x) * 0.05f;
        levelPos.y += (scorePos.y - levelPos.y) * 0.05f;
    }
}

}  // namespace game
