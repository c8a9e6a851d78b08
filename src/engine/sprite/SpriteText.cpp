/*
 * Lays text out as a run of atlas glyphs and appends one quad for each glyph with area. The
 * setters only mark the layout dirty; layout() is const, fills mutable caches, and runs when a
 * size or the quads are next asked for. Both layout() and appendQuads() apply the spacing, and
 * they must agree or lines would no longer match their measured widths.
 */
#include "engine/sprite/SpriteText.h"

#include <algorithm>

#include "engine/core/Utf8.h"

namespace engine {

ENGINE_OPS(SpriteText) {}

void SpriteText::setFont(AtlasPtr atlas, std::string prefix, std::string suffix) {
    atlas_ = std::move(atlas);
    prefix_ = std::move(prefix);
    suffix_ = std::move(suffix);
    dirty_ = true;
}

void SpriteText::setText(std::string utf8) {
    // Setting the same text again keeps the cached layout.
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    dirty_ = true;
}

void SpriteText::setSpacing(float extra) {
    spacing_ = extra;
    dirty_ = true;
}

void SpriteText::layout() const {
    if (!dirty_) return;
    dirty_ = false;
    glyphs_.clear();
    // Starts with one line, so max_element below has a value even for empty text.
    lineWidths_.assign(1, 0.0f);
    lineHeight_ = 0;
    std::size_t inLine = 0;
    std::string name;
    for (std::size_t i = 0; i < text_.size();) {
        // One glyph a character; a stray byte stands alone.
        const std::size_t n = std::max<std::size_t>(1, utf8SequenceLength(text_, i));
        if (text_[i] == '\n') {
            glyphs_.push_back(nullptr);
            lineWidths_.push_back(0.0f);
            inLine = 0;
            i += n;
            continue;
        }
        name.assign(prefix_).append(text_, i, n).append(suffix_);
        i += n;
        const AtlasElement* e = atlas_ ? atlas_->find(name) : nullptr;
        // A character without a glyph adds no width and no spacing, as inLine is not advanced.
        if (e == nullptr) continue;
        glyphs_.push_back(e);
        float& lw = lineWidths_.back();
        // Spacing goes between glyphs only: widths 10, 10 and 12 with spacing -1 make 30.
        if (inLine++ > 0) lw += spacing_;
        lw += static_cast<float>(e->width);
        lineHeight_ = std::max(lineHeight_, static_cast<float>(e->height));
    }
    width_ = *std::max_element(lineWidths_.begin(), lineWidths_.end());
}

float SpriteText::width() const {
    layout();
    return width_;
}

float SpriteText::height() const {
    layout();
    return lineHeight_ * static_cast<float>(lineWidths_.size());
}

void SpriteText::appendQuads(const SpriteTransform& world, std::vector<WorldQuad>& out) const {
    layout();
    if (!atlas_ || glyphs_.empty()) return;
    const SceneRect block = anchoredRect(anchor(), width_, height());
    const float column = anchorFractionX(anchor());  // 0 left, 0.5 centre, 1 right
    std::size_t line = 0;
    // In a block 30 wide, a centred line of 20 starts 5 units in.
    auto lineStart = [&](std::size_t l) { return block.left + (width_ - lineWidths_[l]) * column; };
    float x = lineStart(0);
    float lineBottom = block.top - lineHeight_;
    bool first = true;
    for (const AtlasElement* g : glyphs_) {
        if (g == nullptr) {
            ++line;
            x = lineStart(line);
            lineBottom -= lineHeight_;
            first = true;
            continue;
        }
        const AtlasElement& e = *g;
        if (!first) x += spacing_;
        first = false;
        const float left = x + static_cast<float>(e.trimX);
        // Adding the untrimmed height to the line's bottom gives the picture's top, from which the
        // trim is measured downwards.
        const float top = lineBottom + static_cast<float>(e.height) - static_cast<float>(e.trimY);
        appendLocalQuad(world, &atlas_->texture(), atlas_->textureWidth(), atlas_->textureHeight(),
                        left, top, left + static_cast<float>(e.w), top - static_cast<float>(e.h),
                        static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.w),
                        static_cast<float>(e.h), out);
        x += static_cast<float>(e.width);
    }
}

}  // namespace engine
