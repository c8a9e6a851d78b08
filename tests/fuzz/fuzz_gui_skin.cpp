// Fuzz target of the GUI skin reader: any bytes either give a skin or an error text. An
// accepted skin keeps every size, padding, font size and colour within its bounds, whatever
// the file said; a background path is asked of the loader at most once, and a skin read
// again from the same text is the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../support/Textures.h"  // header only: fuzz targets do not link test_support
#include "FuzzCheck.h"
#include "engine/assets/Texture.h"
#include "engine/gui/GuiSkin.h"

namespace {

using fuzz::check;

bool inRange(float v, float hi) {
    return std::isfinite(v) && v >= 0 && v <= hi;
}

bool unit(float v) {
    return inRange(v, 1.0f);
}

void checkStyle(const engine::GuiStyle& s) {
    constexpr float kMax = 100000.f;  // the reader's bound of sizes and paddings
    check(unit(s.textColor.r) && unit(s.textColor.g) && unit(s.textColor.b) && unit(s.textColor.a));
    check(s.fontSize >= 0 && s.fontSize <= 1000);
    check(inRange(s.fixedWidth, kMax) && inRange(s.fixedHeight, kMax));
    check(inRange(s.padding.left, kMax) && inRange(s.padding.right, kMax) &&
          inRange(s.padding.top, kMax) && inRange(s.padding.bottom, kMax));
    if (s.background) check(s.background->width() == 1 && s.background->height() == 1);
}

const char* const kStyles[] = {"label",     "button",           "toggle",
                               "textField", "horizontalSlider", "horizontalSliderThumb"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();  // warnings log
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Paths ending in ".png" load as a 1x1 texture, others are missing.
    std::map<std::string, int> asked;
    const engine::GuiSkin::TextureLoader loader =
        [&asked](std::string_view path) -> engine::TexturePtr {
        ++asked[std::string(path)];
        if (!path.ends_with(".png")) return nullptr;
        return test::solidTexture(std::string(path), 1, 1);
    };
    std::string error;
    std::vector<std::string> warnings;
    auto skin = engine::GuiSkin::parse(text, loader, &error, &warnings);
    if (!skin) {
        check(!error.empty() && warnings.empty() && asked.empty());
        return 0;
    }
    for (const auto& [path, times] : asked) check(!path.empty() && times == 1);
    for (const char* name : kStyles) {
        const engine::GuiStyle* style = skin->find(name);
        check(style != nullptr);
        checkStyle(*style);
    }
    check(skin->find("") == nullptr && skin->find("Label") == nullptr);

    std::vector<std::string> again;
    auto second = engine::GuiSkin::parse(text, loader, &error, &again);
    check(second.has_value() && again == warnings);
    for (const char* name : kStyles) {
        const engine::GuiStyle& a = *skin->find(name);
        const engine::GuiStyle& b = *second->find(name);
        check(a.fontSize == b.fontSize && a.wordWrap == b.wordWrap && a.richText == b.richText &&
              a.clipping == b.clipping && a.alignment == b.alignment && a.padding == b.padding &&
              a.fixedWidth == b.fixedWidth && a.fixedHeight == b.fixedHeight &&
              (a.background == nullptr) == (b.background == nullptr));
    }
    return 0;
}
