#pragma once
// Small value types of the sprite kit: colours, scene rectangles, the nine anchors and
// the mapping from the 960x640 design space to scene coordinates.
//
// Scene coordinates have their origin at the centre of the design space and y pointing
// up; one design unit is one scene unit is one atlas pixel. The camera looks towards
// growing z, so a smaller z is nearer and drawn in front.

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

// A sprite's colour with straight alpha, each channel 0..1; it multiplies the texture.
struct SpriteColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const SpriteColor&, const SpriteColor&) = default;
};

// An axis-aligned rectangle in scene units (y up).
struct SceneRect {
    float left = 0, bottom = 0, right = 0, top = 0;

    float width() const { return right - left; }
    float height() const { return top - bottom; }
    // True when the two share an area; rectangles that only touch at an edge do not.
    bool overlaps(const SceneRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool contains(float x, float y) const {
        return x >= left && x <= right && y >= bottom && y <= top;
    }
    // The common part; empty (width or height 0) when they do not overlap.
    SceneRect intersect(const SceneRect& o) const {
        SceneRect r{std::max(left, o.left), std::max(bottom, o.bottom), std::min(right, o.right),
                    std::min(top, o.top)};
        if (r.right < r.left) r.right = r.left;
        if (r.top < r.bottom) r.top = r.bottom;
        return r;
    }
    friend bool operator==(const SceneRect&, const SceneRect&) = default;
};

// The nine anchors, numbered as the platform numbers them (upper-left 0 .. lower-right 8).
// The anchor is the point of the picture that sits on the object's position.
enum class Anchor : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// Share of the width left of the anchor point: 0, 0.5 or 1.
inline float anchorFractionX(Anchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) % 3);
}
// Share of the height above the anchor point: 0 (top row), 0.5 or 1 (bottom row).
inline float anchorFractionY(Anchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) / 3);
}

// The local rectangle of a w x h picture placed by its anchor at the origin.
inline SceneRect anchoredRect(Anchor a, float w, float h) {
    const float left = -anchorFractionX(a) * w;
    const float top = anchorFractionY(a) * h;
    return {left, top - h, left + w, top};
}

// "TopLeft" .. "BottomRight" (the names above); nothing for another text.
std::optional<Anchor> anchorFromName(std::string_view name);
const char* anchorName(Anchor a);

// Design point (x right, y down from the top-left corner) to scene point, and back.
inline Vec3 designToScene(float x, float y, float z = 0) {
    return {x - 480.0f, 320.0f - y, z};
}
inline Vec3 sceneToDesign(const Vec3& p) {
    return {p.x + 480.0f, 320.0f - p.y, p.z};
}

// The size of the design space in scene units.
inline constexpr float kDesignWidth = 960.0f;
inline constexpr float kDesignHeight = 640.0f;

}  // namespace engine
