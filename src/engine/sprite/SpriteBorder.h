#pragma once
// A bordered sprite (nine-slice): the element's corners keep their size, its edges stretch
// along one axis and its middle along both, to fill the size set with setSize(). Borders
// are in atlas pixels of the element's trimmed rectangle; border elements are meant to be
// untrimmed (trim offsets are not applied). When the size is smaller than two borders, the
// borders shrink in proportion.

#include "engine/sprite/SpriteRenderer.h"

namespace engine {

class SpriteBorder : public SpriteRenderer {
    ENGINE_BEHAVIOUR(SpriteBorder, SpriteRenderer)

    void setBorder(float left, float right, float top, float bottom);
    float borderLeft() const { return left_; }
    float borderRight() const { return right_; }
    float borderTop() const { return top_; }
    float borderBottom() const { return bottom_; }

    void appendQuads(const SpriteTransform& world, std::vector<WorldQuad>& out) const override;

private:
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

}  // namespace engine
