#pragma once
// Lays text out in lines for a width, in GUI units, with a FontProvider's metrics.
//   - "\n" always starts a new line ("\r" is dropped);
//   - with a wrap width, lines break at spaces (the spaces at a break are not drawn), before
//     and after every wide (CJK) character, and inside a word too long for a line (one
//     character at least per line); closing punctuation ("。", "」", ",", ")") never starts
//     a line and opening punctuation ("「", "(") never ends one;
//   - with colour markup on, "<color=NAME>" or "<color=#RRGGBB[AA]>" ... "</color>" colour
//     their part (they nest); a tag that is not one of these is text.
// The result refers to a cleaned copy of the text: valid UTF-8, markup removed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/FontProvider.h"
#include "engine/gui/GuiTypes.h"

namespace engine {

struct TextSpan {
    std::uint32_t begin = 0;  // bytes of TextLayout::text()
    std::uint32_t end = 0;
    bool colored = false;  // markup gave a colour (else the style's)
    GuiColor color;
};

struct TextLine {
    std::uint32_t begin = 0;  // bytes of TextLayout::text(), trailing spaces left out
    std::uint32_t end = 0;
    float width = 0;  // advance of the line, GUI units
};

class TextLayout {
public:
    // Lays `source` out; wrapWidth <= 0 means no wrapping. Reuses this object's storage.
    void layout(std::string_view source, bool richText, const FontProvider& fonts, int fontSize,
                float wrapWidth);

    const std::string& text() const { return text_; }              // cleaned text
    const std::vector<TextSpan>& spans() const { return spans_; }  // cover text() in order
    const std::vector<TextLine>& lines() const { return lines_; }  // at least one
    float lineHeight() const { return lineHeight_; }
    float width() const { return width_; }  // the widest line
    float height() const { return lineHeight_ * static_cast<float>(lines_.size()); }
    std::string_view lineText(const TextLine& l) const {
        return std::string_view(text_).substr(l.begin, l.end - l.begin);
    }

    // A colour name of the markup ("yellow", "red", ...) or "#RRGGBB[AA]".
    static bool parseMarkupColor(std::string_view name, GuiColor& out);

private:
    void clean(std::string_view source, bool richText);
    void wrapParagraph(std::uint32_t begin, std::uint32_t end, const FontProvider& fonts, int size,
                       float wrapWidth);
    void pushLine(std::uint32_t begin, std::uint32_t end, const FontProvider& fonts, int size);

    std::string text_;
    std::vector<TextSpan> spans_;
    std::vector<TextLine> lines_;
    std::vector<GuiColor> colorStack_;
    float lineHeight_ = 0;
    float width_ = 0;
};

}  // namespace engine
