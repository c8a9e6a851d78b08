#pragma once
// Textures made in memory for tests that need only a name and a size (GUI layout, image
// lookup): opaque white pixels, no PNG and no backend. Header only, so a target that does
// not link test_support can include it too.
//
//   style.background = test::solidTexture("images/menu/btn@2x.png", 40, 20);

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/Texture.h"

namespace test {

// A w x h texture called `name`, every pixel opaque white.
inline engine::TexturePtr solidTexture(std::string name, int w, int h) {
    auto img = std::make_shared<engine::Image>();
    img->width = w;
    img->height = h;
    img->rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    return std::make_shared<engine::Texture>(std::move(name), std::move(img));
}

}  // namespace test
