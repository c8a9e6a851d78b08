#pragma once
// The common base of everything the sprite kit draws in the scene: a visible flag, a
// colour with alpha, an anchor and a size. The kinds a game uses are SpriteRenderer,
// SpriteBorder and SpriteText; this base is never a kind of its own. Each kind turns
// itself into axis-aligned quads in scene space when the render list is built (a negative
// scale of the object, or of a parent, mirrors the quads).

#include <algorithm>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/SpriteTypes.h"

namespace engine {

// An object's place in the scene: its world position and its world scale.
struct SpriteTransform {
    Vec3 position;
    Vec3 scale{1, 1, 1};
    // A local point through this transform.
    float mapX(float x) const { return position.x + x * scale.x; }
    float mapY(float y) const { return position.y + y * scale.y; }
    // A local rectangle through this transform (a mirroring scale swaps its edges back).
    SceneRect mapRect(const SceneRect& r) const {
        const float xa = mapX(r.left), xb = mapX(r.right), ya = mapY(r.bottom), yb = mapY(r.top);
        return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
    }
};

// One textured quad in scene space. (x0, y0) is where the picture's top-left corner goes
// and (u0, v0) its texture coordinate; (x1, y1) and (u1, v1) the bottom-right. Mirroring
// makes x0 > x1. Texture coordinates are 0..1 with v growing downwards in the texture.
struct WorldQuad {
    const TexturePtr* texture = nullptr;  // the atlas's texture slot (may hold null)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    SpriteColor color;
};

class SpriteRenderable : public Behaviour {
    ENGINE_BEHAVIOUR(SpriteRenderable, Behaviour)

    bool visible() const { return visible_; }  // hidden sprites draw nothing
    void setVisible(bool on) { visible_ = on; }
    const SpriteColor& color() const { return color_; }  // multiplies the texture
    void setColor(const SpriteColor& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    Anchor anchor() const { return anchor_; }  // the point that sits on the position
    void setAnchor(Anchor a) { anchor_ = a; }

    virtual float width() const = 0;  // scene units, before the object's scale
    virtual float height() const = 0;

    // The whole picture (untrimmed) around the object's origin, before its scale.
    SceneRect localBounds() const { return anchoredRect(anchor_, width(), height()); }
    // The same through the object's world position and scale, as the camera sees it.
    SceneRect worldBounds() const;
    // True when it would be drawn: enabled and visible on an active object.
    bool isShown() const { return visible_ && isActiveAndEnabled(); }

    // Appends the quads of this sprite at `world`; the render list calls it.
    virtual void appendQuads(const SpriteTransform& world, std::vector<WorldQuad>& out) const = 0;

protected:
    // Appends the quad of atlas rectangle (ex, ey, ew, eh) of a texture texW x texH drawn
    // over local rectangle [left, right] x [bottom, top].
    void appendLocalQuad(const SpriteTransform& world, const TexturePtr* tex, int texW, int texH,
                         float left, float top, float right, float bottom, float ex, float ey,
                         float ew, float eh, std::vector<WorldQuad>& out) const;

private:
    bool visible_ = true;
    SpriteColor color_;
    Anchor anchor_ = Anchor::MiddleCenter;
};

}  // namespace engine
