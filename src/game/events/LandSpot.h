#pragma once
// Where the land and blast events put their sprites: the rectangle of a land's ground tile
// in the board's coordinates (its top-left corner x, y, y up, and its size), and the clip
// suffix of the land's kind.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BuildData.h"
#include "game/shell/ViewBase.h"

namespace game {

struct LandSpot {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    // The ground tile of the land, or a rectangle of no size at the origin without one.
    static LandSpot of(const BuildData& land) {
        LandSpot spot;
        engine::GameObject* tile = land.imgLand.get();
        if (tile == nullptr) return spot;
        spot.x = tile->localPosition.x;
        spot.y = tile->localPosition.y;
        if (const engine::SpriteRenderer* s = ViewBase::getSprite(*tile)) {
            spot.w = s->width();
            spot.h = s->height();
        }
        return spot;
    }
};

// A clip of a template by the land's kind: name + "_l" on a tall land, + "_s" on a small.
inline std::string kindClip(const std::string& name, const BuildData& land) {
    return name + (land.buType != 0 ? "_l" : "_s");
}

}  // namespace game
