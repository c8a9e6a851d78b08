/*
 * Converts points to and from the "x,y" text. Writing drops fractions, so a point read back equals
 * the original only if its coordinates were whole numbers that fit the range.
 */
#include "game/data/CGPoint.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"

namespace game {

namespace {

// A float cut toward zero into the int32 range; NaN gives 0.
std::int32_t cutToInt(float f) {
    // NaN would fail both range tests below and reach the final cast, which is undefined for it.
    if (std::isnan(f)) return 0;
    // Double holds both int32 limits exactly; float would round 2147483647 up to 2147483648.
    const double t = std::trunc(static_cast<double>(f));
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

}  // namespace

CGPoint::CGPoint(std::string_view text) {
    if (auto p = parse(text)) {
        *this = *p;
    } else {
        engine::logWarning("CGPoint: not a point text");
    }
}

// "3,-2,7" splits into "3" and "-2,7", and the second cut leaves "-2", giving (3, -2).
std::optional<CGPoint> CGPoint::parse(std::string_view text) {
    const std::size_t c1 = text.find(',');
    if (c1 == std::string_view::npos) return std::nullopt;
    const std::string_view first = text.substr(0, c1);
    std::string_view rest = text.substr(c1 + 1);
    const std::size_t c2 = rest.find(',');
    if (c2 != std::string_view::npos) rest = rest.substr(0, c2);
    const auto px = engine::parseWholeInt(first);
    const auto py = engine::parseWholeInt(rest);
    if (!px || !py) return std::nullopt;
    return CGPoint(static_cast<float>(*px), static_cast<float>(*py));
}

std::string CGPoint::ToString() const {
    return std::to_string(cutToInt(x)) + "," + std::to_string(cutToInt(y));
}

}  // namespace game
