/*
 * Point containment and overlap for rectangles, worked out from edges computed as origin plus
 * size.
 */
#include "game/data/CGRect.h"

#include <algorithm>

namespace game {

bool CGRect::CGRectContainsPoint(const CGRect& r, const CGPoint& p) {
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

bool CGRect::CGRectContainsPoint(const engine::GuiRect& r, const CGPoint& p) {
    return CGRectContainsPoint(CGRect(r.x, r.y, r.width, r.height), p);
}

engine::GuiRect CGRect::CGRectIntersection(const engine::GuiRect& a, const engine::GuiRect& b) {
    const float left = std::max(a.x, b.x);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::max(a.y, b.y);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch have right == left and count as empty. Overlapping (0, 0, 10, 10)
    // with (6, 4, 10, 10) gives (6, 4, 4, 6).
    if (!(right > left) || !(bottom > top)) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

}  // namespace game
