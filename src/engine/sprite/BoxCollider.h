#pragma once
// A box the camera's ray pick can hit: a centre and a size in the object's local units,
// scaled by the object's world scale (a mirrored object mirrors its centre too).
//
// fitSprite() gives the box of a touch sprite: 0.8 of the sprite's width and height and
// 0.2 deep, centred by the sprite's anchor on its untrimmed picture of ow x oh pixels:
// top-left (ow div 2, -(oh div 2)), top-centre (0, -(oh div 2)), any other anchor (0, 0).
// The centre's depth stays the collider's own.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

class SpriteRenderer;

class BoxCollider : public Behaviour {
    ENGINE_BEHAVIOUR(BoxCollider, Behaviour)

    static constexpr float kSpriteShare = 0.8f;  // of the sprite's width and height
    static constexpr float kDepth = 0.2f;        // the box's depth along z

    Vec3 center;              // local, before the object's scale
    Vec3 size{1, 1, kDepth};  // local, before the object's scale

    void setCenter(float x, float y) {  // keeps the centre's depth
        center.x = x;
        center.y = y;
    }
    // The box of a touch sprite (see above); the sprite's current element gives ow and oh.
    void fitSprite(const SpriteRenderer& sprite);

    // The box in the scene at the object's current place: its centre and half extents.
    void worldBox(Vec3& centre, Vec3& halfExtents) const;
};

}  // namespace engine
