// textureFromPng: the one step from PNG bytes to a texture that the GUI skin, atlases,
// graphics packs and the views' image lookup share; its bounds and error texts are
// decodePng's.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"

namespace {

// A w x h PNG whose pixel (x, y) is opaque (x * 40, y * 40, 7): distinct enough to catch
// swapped channels or rows.
std::vector<std::uint8_t> gradientPng(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                         static_cast<std::size_t>(x)) *
                                        4];
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 40);
            p[2] = 7;
            p[3] = 255;
        }
    }
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(engine::encodePng(img, out));
    return out;
}

TEST(TextureFromPng, DecodesNameSizeAndPixels) {
    const auto png = gradientPng(3, 2);
    std::string error;
    const engine::TexturePtr tex = engine::textureFromPng("pack:menu_btn_1@2x", png, &error);
    ASSERT_NE(tex, nullptr) << error;
    EXPECT_EQ(tex->name(), "pack:menu_btn_1@2x");
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->image().pixel(0, 0), 0x000007ffu);
    EXPECT_EQ(tex->image().pixel(2, 1), 0x502807ffu);
    EXPECT_EQ(tex->backendHandle, nullptr);  // uploaded by a backend on first draw
    EXPECT_TRUE(error.empty());

    // Each call makes its own texture: callers cache them, the function does not.
    const engine::TexturePtr again = engine::textureFromPng("pack:menu_btn_1@2x", png);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->id(), tex->id());
}

TEST(TextureFromPng, RefusesWhatDecodePngRefusesWithItsReason) {
    std::vector<std::uint8_t> truncated = gradientPng(4, 4);
    truncated.resize(40);  // the signature and the header, then nothing
    std::vector<std::uint8_t> corrupt = gradientPng(4, 4);
    for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] = 0xa5;  // past the header
    std::vector<std::uint8_t> zeroWide = gradientPng(4, 4);
    zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string reason;  // the whole text, or its start when it ends in ": "
    };
    const Case cases[] = {
        {"no bytes", {}, "not a PNG file"},
        {"a GIF",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "not a PNG file"},
        {"only the signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, "not a PNG file"},
        {"wider than the bound", gradientPng(engine::kMaxImageSide + 1, 1),
         "PNG size out of bounds"},
        {"taller than the bound", gradientPng(1, engine::kMaxImageSide + 1),
         "PNG size out of bounds"},
        {"zero wide", zeroWide, "PNG size out of bounds"},
        {"cut after the header", truncated, "PNG decode failed: "},
        {"data overwritten", corrupt, "PNG decode failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(engine::textureFromPng("x.png", c.bytes, &error), nullptr);
        if (c.reason.ends_with(": "))
            EXPECT_TRUE(error.starts_with(c.reason) && error.size() > c.reason.size()) << error;
        else
            EXPECT_EQ(error, c.reason);
        EXPECT_EQ(engine::textureFromPng("x.png", c.bytes), nullptr);  // no error slot is fine
    }
}

TEST(TextureFromPng, AcceptsTheBoundItself) {
    const auto tex = engine::textureFromPng("wide.png", gradientPng(engine::kMaxImageSide, 1));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), engine::kMaxImageSide);
    EXPECT_EQ(tex->height(), 1);
}

// The simulator's textures: the header's size, no pixels; what the decoder refuses for its
// size or signature, the header reader refuses too.
TEST(SizedTextureFromPng, KeepsNameAndSizeWithNoPixels) {
    const auto tex = engine::sizedTextureFromPng("images/a.png", gradientPng(3, 2));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->name(), "images/a.png");
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_TRUE(tex->image().rgba.empty());
    EXPECT_EQ(tex->image().pixel(1, 1), 0u);  // inside the size, but no pixel to read
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(engine::encodePng(tex->image(), out));

    std::vector<std::uint8_t> notHeader = gradientPng(4, 4);
    notHeader[12] = 'X';  // the first chunk is not the header
    const std::vector<std::uint8_t> refused[] = {
        {},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},
        gradientPng(engine::kMaxImageSide + 1, 1),
        notHeader,
    };
    for (const auto& bytes : refused) {
        std::string error;
        EXPECT_EQ(engine::sizedTextureFromPng("x.png", bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    int w = 0, h = 0;
    EXPECT_TRUE(engine::pngSize(gradientPng(engine::kMaxImageSide, 1), w, h));
    EXPECT_EQ(w, engine::kMaxImageSide);
}

}  // namespace
