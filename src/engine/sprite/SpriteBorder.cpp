/*
 * Builds a sprite from a three by three grid of quads cut from one atlas element. setBorder() only
 * stores the four widths, and appendQuads() fits them to the element and the drawn size each time
 * it runs. The inherited appendLocalQuad() turns each cell into a scene quad and drops cells
 * without area.
 */
#include "engine/sprite/SpriteBorder.h"

#include <algorithm>

namespace engine {

ENGINE_OPS(SpriteBorder) {}

void SpriteBorder::setBorder(float left, float right, float top, float bottom) {
    left_ = std::max(0.0f, left);
    right_ = std::max(0.0f, right);
    top_ = std::max(0.0f, top);
    bottom_ = std::max(0.0f, bottom);
}

void SpriteBorder::appendQuads(const SpriteTransform& world, std::vector<WorldQuad>& out) const {
    const AtlasElement* e = element();
    if (e == nullptr) return;
    const float w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    const SceneRect r = anchoredRect(anchor(), w, h);
    // Source borders cannot exceed the element; drawn borders cannot exceed the size.
    const float ew = static_cast<float>(e->w), eh = static_cast<float>(e->h);
    // Left and top are served first, right and bottom get what remains: on an element 16 wide,
    // borders 10 and 10 become 10 and 6.
    float sl = std::min(left_, ew), sr = std::min(right_, ew - sl);
    float st = std::min(top_, eh), sb = std::min(bottom_, eh - st);
    float dl = sl, dr = sr, dt = st, db = sb;
    // Only the drawn widths shrink, the source widths stay whole. With borders 20 and 20 on a
    // width of 30, f is 0.75 and both are drawn 15 wide, which leaves the middle column empty.
    if (dl + dr > w) {
        const float f = w / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (dt + db > h) {
        const float f = h / (dt + db);
        dt *= f;
        db *= f;
    }
    const float xs[4] = {r.left, r.left + dl, r.right - dr, r.right};
    // Scene y falls from row to row while the texture's v in vs grows, so both arrays start at the
    // picture's top.
    const float ys[4] = {r.top, r.top - dt, r.bottom + db, r.bottom};
    const float ex = static_cast<float>(e->x), ey = static_cast<float>(e->y);
    const float us[4] = {ex, ex + sl, ex + ew - sr, ex + ew};
    const float vs[4] = {ey, ey + st, ey + eh - sb, ey + eh};
    const AtlasPtr& a = atlas();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            appendLocalQuad(world, &a->texture(), a->textureWidth(), a->textureHeight(), xs[col],
                            ys[row], xs[col + 1], ys[row + 1], us[col], vs[row],
                            us[col + 1] - us[col], vs[row + 1] - vs[row], out);
}

}  // namespace engine
