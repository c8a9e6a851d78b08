#pragma once
// Small value types of the GUI: points, rectangles, colours, the nine text anchors and
// control ids. GUI coordinates have their origin at the top-left and y growing downward;
// device pixels do too (the GUI flips the pointer's y, which the input counts upward).

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A point or a size in GUI units or device pixels.
struct GuiVec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const GuiVec2&, const GuiVec2&) = default;
};

// A rectangle of four floats; a negative width or height is kept (it mirrors a draw).
struct GuiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float xMax() const { return x + width; }  // the edge opposite x (left of x when mirrored)
    float yMax() const { return y + height; }
    // The same area with a non-negative width and height.
    GuiRect normalized() const {
        GuiRect r = *this;
        if (r.width < 0) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
    // Half-open test of a normalized rectangle: the left and top edges are inside.
    bool contains(GuiVec2 p) const {
        const GuiRect n = normalized();
        return p.x >= n.x && p.x < n.x + n.width && p.y >= n.y && p.y < n.y + n.height;
    }
    GuiRect moved(float dx, float dy) const { return {x + dx, y + dy, width, height}; }
    friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

// A rectangle of whole device pixels, [x, x + width) by [y, y + height).
struct GuiIRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(GuiVec2 p) const {
        return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) &&
               p.y >= static_cast<float>(y) && p.y < static_cast<float>(y + height);
    }
    GuiIRect intersect(const GuiIRect& o) const;     // empty (size 0) when they do not overlap
    bool overlaps(const GuiRect& deviceArea) const;  // shares an area with a float rectangle
    friend bool operator==(const GuiIRect&, const GuiIRect&) = default;
};

// A colour of four floats from 0 to 1, straight (not premultiplied) alpha.
struct GuiColor {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr GuiColor white() { return {1, 1, 1, 1}; }
    static constexpr GuiColor black() { return {0, 0, 0, 1}; }
    GuiColor operator*(const GuiColor& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    friend bool operator==(const GuiColor&, const GuiColor&) = default;
    // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits of either case; nothing for another text.
    static std::optional<GuiColor> fromHex(std::string_view text);
};

// Where text (or a content image) sits in its rectangle; the order is the platform's.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
inline float anchorShareX(TextAnchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) % 3);
}
inline float anchorShareY(TextAnchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) / 3);
}
// "UpperLeft" .. "LowerRight", any letter case; nothing for another text.
std::optional<TextAnchor> textAnchorFromName(std::string_view name);
const char* textAnchorName(TextAnchor a);

// What text does at the edge of its rectangle.
enum class TextClipping { Overflow, Clip };

// How drawTexture fits a texture into a rectangle.
enum class ScaleMode {
    StretchToFill,  // the whole texture, stretched to the rectangle
    ScaleAndCrop,   // scaled to cover the rectangle, keeping its aspect, centred and cropped
};

// The identity of a control. Automatic ids are the control's call order within its view's
// pass (the first control a view calls is 0, the next 1, ...); an explicit id is a name the
// caller chooses, stable when controls come and go. Never derive one from a display text:
// those change with the language.
class GuiId {
public:
    GuiId() = default;                                      // automatic
    explicit GuiId(std::string_view name) : name_(name) {}  // explicit; the text is copied
    bool automatic() const { return name_.empty(); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace engine
