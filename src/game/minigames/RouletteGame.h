#pragma once
// Game 5, the roulette: a wheel of twelve board figures (eleven gods and the road bomb).
// The player presses GO, the arrow spins and slows to a stop, and the figure under it is
// the result: on the board it is created and acts on the player's seat at once. No
// countdown, no score. The sector under the arrow is always one of the twelve.

#include <array>
#include <string>

#include "engine/sprite/Atlas.h"
#include "game/minigames/LittleGameBase.h"

namespace game {

class RouletteGame : public LittleGameBase {
    ENGINE_BEHAVIOUR(RouletteGame, LittleGameBase)

public:
    static constexpr int kSectors = 12;
    static constexpr float kSectorDegrees = 30;
    // The figure of each sector, clockwise from the top (810..820 gods, 802 the road bomb).
    static constexpr std::array<int, kSectors> obj_ids{810, 814, 811, 815, 812, 816,
                                                       813, 817, 818, 819, 820, 802};
    static constexpr float kStopSpeed = 0.1f;
    static constexpr float kDecay = 0.98f;
    static constexpr Vector2 kWheelCenter{504, 328};
    static constexpr Vector2 kArrowPos{472, 156};
    static constexpr Vector2 kArrowPivot{32, 170};  // in the arrow's picture, on the hub
    static constexpr float kFigureRadius = 198;

    static std::string PLAYER_PLAY();  // npc_id of the current game
    static std::string AI_PLAY();      // obj_ids[r mod 12]
    // The sector under the arrow at `angle` degrees: always 0 to 11 (whatever the angle's
    // sign, size or rounding; not a number counts as 0).
    static int sectorAt(float angle);

    float rotate_angle = 0;
    float rotate_speed = 0;
    float target_angle = 0;
    int npc_id = 0;
    Color color_alpha = Color::white();
    Vector2 img_center;

    void gameOver();     // the stop
    void restartGame();  // back to the wait for GO
    void pressGo();
    void initGame() override;
    std::string resultText() const override { return std::to_string(npc_id); }

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawGame() override;

private:
    void drawFigure(int id, Vector2 at, Color tint);
    engine::AtlasPtr npcAtlas_;
};

}  // namespace game
