/*
 * Converts between text and GUI values, and intersects and tests whole-pixel rectangles. Text that
 * does not parse gives an empty optional and not a default.
 */
#include "engine/gui/GuiTypes.h"

#include <algorithm>
#include <array>

#include "engine/core/TextUtil.h"

namespace engine {

std::optional<GuiColor> GuiColor::fromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int hi = hexDigitValue(text[i]), lo = hexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // i steps through 1, 3, 5 and 7, so i / 2 gives channels 0 to 3. "#FF8000" gives 1, about
        // 0.502 and 0, and alpha keeps its 1.
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return GuiColor{ch[0], ch[1], ch[2], ch[3]};
}

GuiIRect GuiIRect::intersect(const GuiIRect& o) const {
    const int x0 = std::max(x, o.x);
    const int y0 = std::max(y, o.y);
    const int x1 = std::min(x + width, o.x + o.width);
    const int y1 = std::min(y + height, o.y + o.height);
    // Rectangles that just touch count as apart: spans [0, 10) and [10, 20) give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool GuiIRect::overlaps(const GuiRect& deviceArea) const {
    const GuiRect n = deviceArea.normalized();
    return n.x < static_cast<float>(x + width) && n.x + n.width > static_cast<float>(x) &&
           n.y < static_cast<float>(y + height) && n.y + n.height > static_cast<float>(y);
}

namespace {

// The order must match the TextAnchor values, because both lookups use the enum value as the
// index.
constexpr std::array<const char*, 9> kAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
};

}  // namespace

std::optional<TextAnchor> textAnchorFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
        if (equalsNoCase(name, kAnchorNames[i])) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

const char* textAnchorName(TextAnchor a) {
    const int i = static_cast<int>(a);
    // A value cast from outside the enum falls back to "UpperLeft" and does not index past the
    // table.
    return (i >= 0 && i < 9) ? kAnchorNames[static_cast<std::size_t>(i)] : "UpperLeft";
}

}  // namespace engine
