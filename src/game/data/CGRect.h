#pragma once
// A rectangle of four floats (x, y, width, height). Containment is half-open: the left and
// top edges belong to the rectangle, the right and bottom edges do not.

#include "engine/gui/GuiTypes.h"
#include "game/data/CGPoint.h"

namespace game {

class CGRect {
public:
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr CGRect() = default;
    constexpr CGRect(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    static CGRect CGRectMake(float px, float py, float w, float h) { return {px, py, w, h}; }

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    float xMid() const { return x + width * 0.5f; }
    float yMid() const { return y + height * 0.5f; }

    // x <= p.x < x + width and y <= p.y < y + height.
    static bool CGRectContainsPoint(const CGRect& r, const CGPoint& p);
    static bool CGRectContainsPoint(const engine::GuiRect& r, const CGPoint& p);
    // The overlap of two rectangles; (0, 0, 0, 0) when it has no area.
    static engine::GuiRect CGRectIntersection(const engine::GuiRect& a, const engine::GuiRect& b);
};

}  // namespace game
