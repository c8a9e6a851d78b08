// A downloaded graphics pack seen by the view kit: the image lookup takes its textures, and
// the sound lookup gets none from it (the pack format holds no sounds).

#include "ShellFixture.h"
#include "engine/assets/PackWriter.h"
#include "game/shell/GraphicsViewPack.h"

namespace shelltest {
namespace {

using GraphicsViewPackTest = ShellTest;

std::vector<std::uint8_t> pngBytes(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(engine::encodePng(img, out));
    return out;
}

TEST_F(GraphicsViewPackTest, TheImageLookupDrawsFromAPackFirst) {
    engine::PackWriter writer("uimenu");
    ASSERT_TRUE(writer.addTexture("menu_btn@2x", pngBytes(30, 20)));
    const auto bytes = writer.build();
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    auto pack = engine::GraphicsPack::open(*bytes, &error);
    ASSERT_NE(pack, nullptr) << error;
    auto viewPack = std::make_shared<game::GraphicsViewPack>(pack);
    BasicView::packs["uimenu"] = viewPack;
    png("images/menu/iPhone.lproj/menu_btn@2x", 5, 5);  // the packaged copy comes second

    auto& v = add<ViewA>();
    const auto tex = v.loadImage("menu_btn", "menu");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 30);
    EXPECT_EQ(viewPack->audioClip("menu_btn@2x"), nullptr);
    EXPECT_EQ(viewPack->pack(), pack);
}

}  // namespace
}  // namespace shelltest
