#pragma once
// A text style: how a label, a button or a field draws its text and background. Styles are
// plain values; a view copies one and changes it freely (the game keeps its own label style
// per view).

#include "engine/assets/Texture.h"
#include "engine/gui/GuiTypes.h"

namespace engine {

// Space kept free inside a style's rectangle, in GUI units.
struct GuiPadding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    friend bool operator==(const GuiPadding&, const GuiPadding&) = default;
};

struct GuiStyle {
    static constexpr int kDefaultFontSize = 24;  // what a font size of 0 means

    GuiColor textColor = GuiColor::white();          // multiplied by the GUI tint and content tint
    TextAnchor alignment = TextAnchor::UpperLeft;    // of the text block (and of a content image)
    int fontSize = 0;                                // whole GUI units; 0: kDefaultFontSize
    bool wordWrap = false;                           // wrap at the rectangle's width
    TextClipping clipping = TextClipping::Overflow;  // Clip: nothing shows outside the rectangle
    bool richText = false;                           // <color=...>...</color> markup in the text
    float fixedWidth = 0;   // 0: none; sizes a part a control lays out itself
    float fixedHeight = 0;  // (the slider thumb); a given rectangle is kept
    TexturePtr background;  // stretched over the rectangle; null: none
    GuiPadding padding;     // content area inside the rectangle

    int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    GuiRect contentRect(const GuiRect& r) const {  // the rectangle less the padding
        return {r.x + padding.left, r.y + padding.top, r.width - padding.left - padding.right,
                r.height - padding.top - padding.bottom};
    }
};

}  // namespace engine
