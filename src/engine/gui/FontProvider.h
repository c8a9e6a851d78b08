#pragma once
// Text metrics for the GUI's layout. Layout happens in the engine, in GUI units, so both
// backends wrap and align text the same way; a backend supplies the metrics of the font it
// draws with (the window backend measures with SDL_ttf), headless uses FixedFontProvider.
// Sizes are whole font sizes in GUI units (the style's font size).

#include <string_view>

namespace engine {

class FontProvider {
public:
    virtual ~FontProvider() = default;
    // The advance of a run of valid UTF-8 text with no line break, in GUI units.
    virtual float advance(std::string_view utf8, int size) const = 0;
    // The distance from one line's top to the next one's, in GUI units.
    virtual float lineHeight(int size) const = 0;
};

}  // namespace engine
