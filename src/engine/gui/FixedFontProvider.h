#pragma once
// Deterministic metrics for headless runs and tests: a wide (CJK or full-width) character
// advances by the size, any other by 0.55 of it, and a line is round(size * 1.25) high. No
// kerning, so a run's advance is the sum of its characters'.

#include "engine/gui/FontProvider.h"

namespace engine {

class FixedFontProvider final : public FontProvider {
public:
    float advance(std::string_view utf8, int size) const override;
    float lineHeight(int size) const override;
    static float charAdvance(char32_t cp, int size);  // one character's advance
};

}  // namespace engine
