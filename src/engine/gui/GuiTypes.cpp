#include "engine/gui/GuiTypes.h"

#include <algorithm>
#include <array>

namespace engine {

GuiIRect GuiIRect::intersect(const GuiIRect& o) const {
    const int x0 = std::max(x, o.x);
    const int y0 = std::max(y, o.y);
    const int x1 = std::min(x + width, o.x + o.width);
    const int y1 = std::min(y + height, o.y + o.height);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool GuiIRect::overlaps(const GuiRect& deviceArea) const {
    const GuiRect n = deviceArea.normalized();
    return n.x < static_cast<float>(x + width) && n.x + n.width > static_cast<float>(x) &&
           n.y < static_cast<float>(y + height) && n.y + n.height > static_cast<float>(y);
}

namespace {

constexpr std::array<const char*, 9> kAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<TextAnchor> textAnchorFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
        if (equalsIgnoreCase(name, kAnchorNames[i])) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

const char* textAnchorName(TextAnchor a) {
    const int i = static_cast<int>(a);
    return (i >= 0 && i < 9) ? kAnchorNames[static_cast<std::size_t>(i)] : "UpperLeft";
}

}  // namespace engine
