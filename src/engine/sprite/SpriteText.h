#pragma once
// Sprite-font text: each character is an element of a glyph atlas, named prefix +
// character + suffix ("num_" + "7" + "@2x"). A glyph advances by its untrimmed width plus
// the spacing; a line is as tall as the tallest glyph of the text, and glyphs stand on the
// line's bottom. "\n" starts a new line. The anchor places the whole block, and each line
// is aligned within the block by the anchor's column (left, centre or right). Characters
// the atlas has no glyph for are left out.

#include <string>
#include <vector>

#include "engine/sprite/Atlas.h"
#include "engine/sprite/SpriteRenderable.h"

namespace engine {

class SpriteText : public SpriteRenderable {
    ENGINE_BEHAVIOUR(SpriteText, SpriteRenderable)

    void setFont(AtlasPtr atlas, std::string prefix, std::string suffix = "@2x");
    const AtlasPtr& atlas() const { return atlas_; }
    const std::string& prefix() const { return prefix_; }
    const std::string& suffix() const { return suffix_; }

    void setText(std::string utf8);
    const std::string& text() const { return text_; }
    void setSpacing(float extra);  // added to every advance (may be negative)
    float spacing() const { return spacing_; }

    float width() const override;   // the widest line
    float height() const override;  // lines times the line height

    void appendQuads(const SpriteTransform& world, std::vector<WorldQuad>& out) const override;

private:
    void layout() const;

    AtlasPtr atlas_;
    std::string prefix_;
    std::string suffix_ = "@2x";
    std::string text_;
    float spacing_ = 0;
    // Resolved glyphs and block size, rebuilt when the font or text changes.
    mutable bool dirty_ = true;
    mutable std::vector<const AtlasElement*> glyphs_;  // null marks a line break
    mutable std::vector<float> lineWidths_;
    mutable float lineHeight_ = 0;
    mutable float width_ = 0;
};

}  // namespace engine
