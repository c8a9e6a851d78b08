/*
 * Maps a sprite's local geometry into scene space, for its bounds and for the quads that the
 * derived kinds append.
 */
#include "engine/sprite/SpriteRenderable.h"

namespace engine {

ENGINE_OPS(SpriteRenderable) {}

SceneRect SpriteRenderable::worldBounds() const {
    const GameObject& o = gameObject();
    return SpriteTransform{o.worldPosition(), o.worldScale()}.mapRect(localBounds());
}

void SpriteRenderable::appendLocalQuad(const SpriteTransform& world, const TexturePtr* tex,
                                       int texW, int texH, float left, float top, float right,
                                       float bottom, float ex, float ey, float ew, float eh,
                                       std::vector<WorldQuad>& out) const {
    // Tested before the transform, so a mirroring scale, which swaps the mapped edges, does not
    // get a quad dropped.
    if (right <= left || top <= bottom) return;
    WorldQuad q;
    q.texture = tex;
    q.x0 = world.mapX(left);
    q.y0 = world.mapY(top);
    q.x1 = world.mapX(right);
    q.y1 = world.mapY(bottom);
    // A texture size of zero gives coordinates of 0 instead of a division by zero. Otherwise pixel
    // 32 of 128 becomes 0.25.
    const float iw = texW > 0 ? 1.0f / static_cast<float>(texW) : 0.0f;
    const float ih = texH > 0 ? 1.0f / static_cast<float>(texH) : 0.0f;
    q.u0 = ex * iw;
    q.v0 = ey * ih;
    q.u1 = (ex + ew) * iw;
    q.v1 = (ey + eh) * ih;
    q.color = color();
    out.push_back(q);
}

}  // namespace engine
