/*
 * Fits a pick box to a sprite once, on request, and turns it into scene space whenever asked,
 * using the object's position and scale but not its rotation.
 */
#include "engine/sprite/BoxCollider.h"

#include <cmath>

#include "engine/sprite/SpriteRenderer.h"

namespace engine {

ENGINE_OPS(BoxCollider) {}

void BoxCollider::fitSprite(const SpriteRenderer& sprite) {
    size = {sprite.width() * kSpriteShare, sprite.height() * kSpriteShare, kDepth};
    const AtlasElement* e = sprite.element();
    // Halves are whole pixels, rounded towards zero: an 81x45 top-left picture centres at (40,
    // -22). Without an element the centre is (0, 0).
    const int ow = e ? e->width : 0;
    const int oh = e ? e->height : 0;
    switch (sprite.anchor()) {
        case Anchor::TopLeft:
            setCenter(static_cast<float>(ow / 2), static_cast<float>(-(oh / 2)));
            break;
        case Anchor::TopCenter:
            setCenter(0, static_cast<float>(-(oh / 2)));
            break;
        default:
            setCenter(0, 0);
            break;
    }
}

void BoxCollider::worldBox(Vec3& centre, Vec3& halfExtents) const {
    const GameObject& o = gameObject();
    const Vec3 p = o.worldPosition();
    const Vec3 s = o.worldScale();
    centre = {p.x + center.x * s.x, p.y + center.y * s.y, p.z + center.z * s.z};
    // A mirrored scale is negative; Camera::pick needs positive half extents for its range tests.
    halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                   std::fabs(size.z * s.z) * 0.5f};
}

}  // namespace engine
