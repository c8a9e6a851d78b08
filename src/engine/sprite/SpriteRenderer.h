#pragma once
// A sprite: shows one element of an atlas on its object. Its size is the element's
// untrimmed size unless set; the trimmed pixels are drawn where they sit inside the
// untrimmed picture, so a trimmed and an untrimmed picture of the same art line up. The
// object's negative x scale mirrors it about the object's position.
//
// The default element is the one a frame clip returns to when it stops; it is the first
// element the sprite was given unless set otherwise.
//
// Exact kinds: a class derived from SpriteRenderer (a game's bomb) is a SpriteRenderer for
// getComponent<SpriteRenderer>(), but not for isExactly<SpriteRenderer>() (ExactKind.h).

#include <string>
#include <string_view>

#include "engine/sprite/Atlas.h"
#include "engine/sprite/SpriteRenderable.h"

namespace engine {

class SpriteRenderer : public SpriteRenderable {
    ENGINE_BEHAVIOUR(SpriteRenderer, SpriteRenderable)

    // Shows `element` of `atlas`; the first element given also becomes the default. A name
    // the atlas lacks is kept (elementName() reports it) and draws nothing.
    void setSprite(AtlasPtr atlas, std::string_view element);
    // Another element of the current atlas.
    void setElement(std::string_view element) { setSprite(atlas_, element); }
    const AtlasPtr& atlas() const { return atlas_; }
    const std::string& elementName() const { return elementName_; }
    const AtlasElement* element() const { return element_; }  // null when the atlas lacks the name

    void setDefaultElement(AtlasPtr atlas, std::string_view element);
    const AtlasPtr& defaultAtlas() const { return defaultAtlas_; }
    const std::string& defaultElementName() const { return defaultName_; }
    void showDefault();  // back to the default element (a stopped clip does this)

    // The drawn size: the element's untrimmed size, or the size set here.
    float width() const override;
    float height() const override;
    void setSize(float w, float h);
    void resetSize() { customSize_ = false; }  // follow the element's size again
    bool hasCustomSize() const { return customSize_; }

    void appendQuads(const SpriteTransform& world, std::vector<WorldQuad>& out) const override;

private:
    AtlasPtr atlas_;
    std::string elementName_;
    const AtlasElement* element_ = nullptr;
    AtlasPtr defaultAtlas_;
    std::string defaultName_;
    bool hasDefault_ = false;
    bool customSize_ = false;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace engine
