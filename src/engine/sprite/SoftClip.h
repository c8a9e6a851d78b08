#pragma once
// A clipping rectangle, centred on its object: the sprites on its object and below it are
// cut to the rectangle when the render list is built. The cut is made on the CPU, on the
// quads themselves (their texture coordinates follow), so a backend needs no scissor;
// edges are exact, with no feathering. Nested clips intersect. A disabled clip cuts
// nothing.

#include "engine/core/Behaviour.h"
#include "engine/sprite/SpriteTypes.h"

namespace engine {

class SoftClip : public Behaviour {
    ENGINE_BEHAVIOUR(SoftClip, Behaviour)

    void setSize(float w, float h) {
        width_ = w;
        height_ = h;
    }
    float width() const { return width_; }
    float height() const { return height_; }
    // The rectangle around the object's origin, before its scale.
    SceneRect localRect() const { return anchoredRect(Anchor::MiddleCenter, width_, height_); }

private:
    float width_ = 0;
    float height_ = 0;
};

}  // namespace engine
