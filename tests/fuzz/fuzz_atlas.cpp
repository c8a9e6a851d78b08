// Fuzz target of the atlas table reader: any bytes either give an atlas or an error text.
// A table it accepts keeps the promises of the format: a texture size within bounds, every
// element named, unique, inside the texture and inside its own untrimmed picture, and found
// again by name. Loading the same table with a 2x2 PNG attaches the texture exactly when
// the table says 2x2.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "engine/assets/Texture.h"
#include "engine/sprite/Atlas.h"

namespace {

using fuzz::check;

const std::vector<std::uint8_t>& tinyPng() {
    static const std::vector<std::uint8_t> png = [] {
        engine::Image img;
        img.width = 2;
        img.height = 2;
        img.rgba.assign(16, 200);
        std::vector<std::uint8_t> out;
        engine::encodePng(img, out);
        return out;
    }();
    return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto atlas = engine::Atlas::parse(text, &error);
    std::string loadError;
    const auto loaded = engine::Atlas::load(text, tinyPng(), &loadError);
    if (!atlas) {
        check(!error.empty() && !loaded && loadError == error);
        return 0;
    }

    const int w = atlas->textureWidth(), h = atlas->textureHeight();
    check(w >= 1 && w <= engine::Atlas::kMaxSide && h >= 1 && h <= engine::Atlas::kMaxSide);
    check(atlas->texture() == nullptr);
    check(atlas->name().size() <= engine::Atlas::kMaxNameLength);
    check(atlas->imagePath().size() <= engine::Atlas::kMaxNameLength);
    const auto& elements = atlas->elements();
    check(elements.size() <= engine::Atlas::kMaxElements);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const engine::AtlasElement& e = elements[i];
        check(!e.name.empty() && e.name.size() <= engine::Atlas::kMaxNameLength);
        check(e.x >= 0 && e.y >= 0 && e.w >= 0 && e.h >= 0 && e.x + e.w <= w && e.y + e.h <= h);
        check(e.trimX >= 0 && e.trimY >= 0 && e.trimX + e.w <= e.width &&
              e.trimY + e.h <= e.height && e.width <= engine::Atlas::kMaxSide &&
              e.height <= engine::Atlas::kMaxSide);
        check(atlas->find(e.name) == &e && atlas->indexOf(e.name) == static_cast<int>(i));
    }
    check(!atlas->contains("") && atlas->indexOf("") == -1);

    const bool fits = w == 2 && h == 2;
    check((loaded != nullptr) == fits && loadError.empty() == fits);
    if (loaded) {
        check(loaded->texture() != nullptr && loaded->texture()->width() == 2 &&
              loaded->elements().size() == elements.size());
    }
    return 0;
}
