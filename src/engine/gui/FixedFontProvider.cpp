/*
 * Measures text without a real font: decodeUtf8 moves pos forward through the run while the
 * advances add up. At size 20 a wide character takes 20, any other 11.
 */
#include "engine/gui/FixedFontProvider.h"

#include <cmath>

#include "engine/core/Utf8.h"

namespace engine {

float FixedFontProvider::charAdvance(char32_t cp, int size) {
    const float s = static_cast<float>(size);
    return isWideChar(cp) ? s : s * 0.55f;
}

float FixedFontProvider::advance(std::string_view utf8, int size) const {
    float w = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) w += charAdvance(decodeUtf8(utf8, pos), size);
    return w;
}

float FixedFontProvider::lineHeight(int size) const {
    return std::round(static_cast<float>(size) * 1.25f);
}

}  // namespace engine
