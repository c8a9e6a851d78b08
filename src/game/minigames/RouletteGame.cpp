/*
 * Spins an arrow over a wheel and turns the angle where it rests into a figure id. GO in
 * CHOOSE_LEVEL starts STATE_PLAY, in which onUpdate turns and slows the arrow until gameOver sets
 * STATE_TIMEUP; asking for another game leads back to CHOOSE_LEVEL. sectorAt alone maps an angle
 * to a sector, for the result as for the drawing, so the bright figure and npc_id agree.
 */
#include "game/minigames/RouletteGame.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"
#include "game/shell/ViewBase.h"

namespace game {

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;
}  // namespace

ENGINE_OPS(RouletteGame) {}

int RouletteGame::sectorAt(float angle) {
    // An infinite angle would make fmod return not-a-number, and turning that into an int is
    // undefined.
    if (!std::isfinite(angle)) return 0;
    // Cut toward zero, then into 0..11 whatever the sign or size.
    const double cut = std::trunc(static_cast<double>(angle) / static_cast<double>(kSectorDegrees));
    // Reduced while still a double, so a huge angle cannot overflow the int below.
    const double m = std::fmod(cut, static_cast<double>(kSectors));
    int sector = static_cast<int>(m);
    // An angle of -45 is cut to -1 and becomes sector 11; 95 is cut to 3 and stays.
    if (sector < 0) sector += kSectors;
    return sector % kSectors;
}

std::string RouletteGame::AI_PLAY() {
    return std::to_string(obj_ids[static_cast<std::size_t>(Constants::rand.Next() % kSectors)]);
}

std::string RouletteGame::PLAYER_PLAY() {
    if (const auto* game = dynamic_cast<const RouletteGame*>(staticView))
        return std::to_string(game->npc_id);
    return std::to_string(obj_ids[0]);
}

void RouletteGame::onAwake() {
    setUpGame(GAME_ROULETTE, "lg4_back_1");
    // Gives npc_id a real figure before the first spin, so a result read early is not 0.
    npc_id = obj_ids[static_cast<std::size_t>(sectorAt(rotate_angle))];
    initGame();
}

void RouletteGame::initGame() {
    gameId = GAME_ROULETTE;
    timeStamp = 10;
    timeLimit = 15;
}

void RouletteGame::restartGame() {
    state = CHOOSE_LEVEL;
}

void RouletteGame::pressGo() {
    state = STATE_PLAY;
    beginTime = sceneTime() + 0.5;
    timeStamp = timeLimit;
    startAlpha.a = 0;  // no start banner
    // From 50.0 to 99.9 degrees per update.
    rotate_speed = static_cast<float>(rand() % 500 + 500) / 10;
}

void RouletteGame::gameOver() {
    rotate_speed = 0;
    fc = 0;
    state = STATE_TIMEUP;
    timeStamp = 5;
    tp = gameTime();
    // The result is the figure under the arrow where it stopped.
    const int sector = sectorAt(rotate_angle);
    target_angle = 15 + kSectorDegrees * static_cast<float>(sector);
    npc_id = obj_ids[static_cast<std::size_t>(sector)];
}

void RouletteGame::onUpdate() {
    BasicView::onUpdate();
    // Runs in every state, because the GO button's pulse and the result's blinking are timed by
    // it.
    if (++fc > 60) fc = 0;
    if (state != STATE_PLAY) return;
    const float v = rotate_speed;
    rotate_angle += v;
    // One turn off is enough, as a step is always below 100 degrees.
    if (rotate_angle > 360) rotate_angle -= 360;
    if (rotate_angle < -360) rotate_angle += 360;
    // Losing 2 percent per update, the arrow stops after roughly 310 to 340 updates.
    if (v < kStopSpeed)
        gameOver();
    else
        rotate_speed = v * kDecay;
}

void RouletteGame::drawFigure(int id, Vector2 at, Color tint) {
    if (id == 802) {
        drawTintImage(at.x, at.y, "lg5_bomb", TextAnchor::MiddleCenter, tint);
        return;
    }
    // Looked up on first use and kept; while it is null, each call tries again.
    if (!npcAtlas_)
        npcAtlas_ = ViewBase::findAtlas(runtime(), "map_npc_Atlas", std::nullopt, std::nullopt);
    drawAtlasElement(npcAtlas_, "npc_" + std::to_string(id) + "_s@2x", at.x, at.y,
                     TextAnchor::MiddleCenter, tint);
}

void RouletteGame::drawGame() {
    drawBackground("lg4_back_1");
    drawPlayerPlate("lg4_name_bar");
    const Rect wheel =
        drawImage(kWheelCenter.x, kWheelCenter.y, "lg5_turn", TextAnchor::MiddleCenter);
    const Vector2 hub{wheel.x + 245, wheel.y + 248};

    const int under = sectorAt(rotate_angle);
    for (int i = 0; i < kSectors; ++i) {
        const float b = 15 + kSectorDegrees * static_cast<float>(i);
        Color tint{1, 1, 1, 0.5f};
        if (i == under) {
            tint.a = 1;
            if (state == STATE_TIMEUP) {
                tint.a = fc % 20 < 10 ? 1.0f : 0.7f;
                target_angle = b;
                npc_id = obj_ids[static_cast<std::size_t>(i)];
            }
        }
        color_alpha = tint;
        // Sectors count from the top but cosine and sine from the right, hence the 90. Sector 2
        // has b = 75, so its figure sits about 191 right of the hub and 51 above it.
        img_center = {hub.x + kFigureRadius * std::cos((b - 90) * kDegToRad),
                      hub.y + kFigureRadius * std::sin((b - 90) * kDegToRad)};
        drawFigure(obj_ids[static_cast<std::size_t>(i)], img_center, tint);
    }

    drawImage(kArrowPos, loadImage("lg5_arrow"), rotate_angle, {1, 1}, kArrowPivot);

    if (state == CHOOSE_LEVEL) {
        const float pulse = fc % 30 < 4 ? 1.1f : 1.0f;
        if (Button(kWheelCenter.x, kWheelCenter.y, "lg5_go", TextAnchor::MiddleCenter, pulse, 0,
                   Color::white(), true))
            pressGo();
    } else {
        drawImage(kWheelCenter.x, kWheelCenter.y, "lg5_go", TextAnchor::MiddleCenter);
    }

    if (state == STATE_TIMEUP && endBannerOver()) {
        // The angle is kept, so the next spin starts where the arrow stopped.
        if (drawAskOrClose("lg1_ask_board", "lg1_ask_exit", "lg1_ask_playagain"))
            state = CHOOSE_LEVEL;
    } else if (state == STATE_HINT) {
        if (drawHowTo("lg5_how")) state = CHOOSE_LEVEL;
    }
}

}  // namespace game
