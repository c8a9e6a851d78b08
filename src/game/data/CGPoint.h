#pragma once
// A point of two floats: a board cell or a screen position. Its text form, the whole-number
// parts of x and y (each cut toward zero) joined by a comma, keys the board's per-cell
// tables and is written into save records, so (3.7, -2.5) and (3, -2) share the key "3,-2".
//
// A value type: copies never alias, which is what the seat code wants when it makes a cell
// its own position. CGPointZero is a constant.

#include <optional>
#include <string>
#include <string_view>

#include "engine/gui/GuiTypes.h"

namespace game {

class CGPoint {
public:
    float x = 0;
    float y = 0;

    constexpr CGPoint() = default;
    constexpr CGPoint(float px, float py) : x(px), y(py) {}
    explicit CGPoint(engine::GuiVec2 v) : x(v.x), y(v.y) {}
    // From the text form; see parse. A text that does not parse gives (0, 0) and a warning.
    explicit CGPoint(std::string_view text);

    // The point of a text form "x,y": the text is split at commas and the first two parts
    // must be decimal whole numbers (an optional '-'); parts after the second are ignored.
    // Nothing for any other text. Save records come from outside, so callers reading them
    // check the result.
    static std::optional<CGPoint> parse(std::string_view text);

    static CGPoint CGPointMake(float px, float py) { return {px, py}; }
    static bool CGPointEqualToPoint(const CGPoint& a, const CGPoint& b) {
        return a.x == b.x && a.y == b.y;
    }

    // "x,y" with each coordinate cut toward zero; values outside the int32 range clamp to it
    // and NaN writes 0.
    std::string ToString() const;
    engine::GuiVec2 toVector2() const { return {x, y}; }
};

inline constexpr CGPoint CGPointZero{};  // (0, 0)

}  // namespace game
