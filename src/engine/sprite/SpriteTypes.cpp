/*
 * Converts anchors to and from their names through one table indexed by the enum value.
 */
#include "engine/sprite/SpriteTypes.h"

#include <array>

namespace engine {
namespace {

// The order must match the Anchor values, since both functions use the index as the value.
constexpr std::array<const char*, 9> kAnchorNames = {
    "TopLeft",     "TopCenter",  "TopRight",     "MiddleLeft",  "MiddleCenter",
    "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight",
};

}  // namespace

std::optional<Anchor> anchorFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
        if (name == kAnchorNames[i]) return static_cast<Anchor>(i);
    return std::nullopt;
}

const char* anchorName(Anchor a) {
    const int i = static_cast<int>(a);
    // A value cast from outside 0..8 gives "?" instead of reading past the table.
    return i >= 0 && i < 9 ? kAnchorNames[static_cast<std::size_t>(i)] : "?";
}

}  // namespace engine
