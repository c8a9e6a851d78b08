/*
 * Keeps an atlas, an element name and the element found for it, and draws that element as a single
 * quad. setSprite() does the lookup once, so the size getters and appendQuads() work from the
 * stored pointer. A second atlas and name pair remembers the default, which showDefault() sends
 * back through setSprite().
 */
#include "engine/sprite/SpriteRenderer.h"

namespace engine {

ENGINE_OPS(SpriteRenderer) {}

void SpriteRenderer::setSprite(AtlasPtr atlas, std::string_view element) {
    atlas_ = std::move(atlas);
    elementName_ = std::string(element);
    element_ = atlas_ ? atlas_->find(elementName_) : nullptr;
    // The first call fixes the default even when the atlas lacks the name or is null.
    if (!hasDefault_) {
        hasDefault_ = true;
        defaultAtlas_ = atlas_;
        defaultName_ = elementName_;
    }
}

void SpriteRenderer::setDefaultElement(AtlasPtr atlas, std::string_view element) {
    // Setting the flag keeps a later first setSprite() from replacing this default. What is shown
    // now does not change.
    hasDefault_ = true;
    defaultAtlas_ = std::move(atlas);
    defaultName_ = std::string(element);
}

void SpriteRenderer::showDefault() {
    if (hasDefault_) setSprite(defaultAtlas_, defaultName_);
}

float SpriteRenderer::width() const {
    if (customSize_) return width_;
    return element_ ? static_cast<float>(element_->width) : 0.0f;
}

float SpriteRenderer::height() const {
    if (customSize_) return height_;
    return element_ ? static_cast<float>(element_->height) : 0.0f;
}

void SpriteRenderer::setSize(float w, float h) {
    customSize_ = true;
    width_ = w;
    height_ = h;
}

void SpriteRenderer::appendQuads(const SpriteTransform& world, std::vector<WorldQuad>& out) const {
    if (element_ == nullptr) return;
    const AtlasElement& e = *element_;
    // An element 100 wide drawn at 50 gives sx 0.5, so a trimX of 20 moves the quad 10 units in
    // from the left. trimY is subtracted because scene y points up.
    const float w = width(), h = height();
    // Scale from atlas pixels to the drawn size, so the trim offsets scale with it.
    const float sx = w / static_cast<float>(e.width);
    const float sy = h / static_cast<float>(e.height);
    const SceneRect r = anchoredRect(anchor(), w, h);
    const float left = r.left + static_cast<float>(e.trimX) * sx;
    const float top = r.top - static_cast<float>(e.trimY) * sy;
    appendLocalQuad(world, &atlas_->texture(), atlas_->textureWidth(), atlas_->textureHeight(),
                    left, top, left + static_cast<float>(e.w) * sx,
                    top - static_cast<float>(e.h) * sy, static_cast<float>(e.x),
                    static_cast<float>(e.y), static_cast<float>(e.w), static_cast<float>(e.h), out);
}

}  // namespace engine
