// Draws a known scene in a real window (under Xvfb in CI) and checks pixels of the
// screenshot: sprites by depth with a mirrored one behind a nearer one, a tinted and
// rotated texture, a clipped group and a wrapped CJK label.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "Harness.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "backend/sdl/SdlFonts.h"
#include "backend/sdl/SdlRenderer.h"
#include "engine/assets/Texture.h"
#include "engine/gui/Gui.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"

namespace {

engine::Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        img.rgba[static_cast<std::size_t>(i * 4)] = r;
        img.rgba[static_cast<std::size_t>(i * 4 + 1)] = g;
        img.rgba[static_cast<std::size_t>(i * 4 + 2)] = b;
        img.rgba[static_cast<std::size_t>(i * 4 + 3)] = 255;
    }
    return img;
}

// A 64x32 atlas: "red" on the left half with a white stripe down its left quarter,
// "green" on the right.
engine::AtlasPtr twoColourAtlas() {
    engine::Image img = solid(64, 32, 220, 30, 30);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c)
                img.rgba[static_cast<std::size_t>((y * 64 + x) * 4 + c)] = 255;
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) {
            auto* p = &img.rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
            p[0] = 30;
            p[1] = 200;
            p[2] = 40;
        }
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(engine::encodePng(img, png));
    const char* table =
        R"({"format": "dalbrix-atlas", "version": 1, "name": "t", "width": 64, "height": 32,
        "elements": [{"name": "red", "x": 0, "y": 0, "w": 32, "h": 32},
                     {"name": "green", "x": 32, "y": 0, "w": 32, "h": 32}]})";
    std::string error;
    auto atlas = engine::Atlas::load(table, png, &error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
}

class Painter : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Painter, engine::Behaviour)
    engine::TexturePtr white;
    bool hasGuiPass() const override { return true; }

protected:
    void onGui() override {
        engine::Gui& gui = *engine::Gui::find(runtime());
        // A yellow-tinted white square turned 45 degrees about its centre (650, 150).
        const engine::GuiColor before = gui.color();
        const engine::GuiMatrix m = gui.matrix();
        gui.setColor({1, 1, 0, 1});
        gui.rotateAroundPivot(45, {650, 150});
        gui.drawTexture({610, 110, 80, 80}, white);
        gui.setMatrix(m);
        gui.setColor(before);
        // A group that clips a large red fill to 100x100 at (700, 300).
        gui.beginGroup({700, 300, 100, 100});
        gui.fillRect({-200, -200, 600, 600}, {0.9f, 0.1f, 0.1f, 1});
        gui.endGroup();
        // A CJK label that must wrap inside 150 units.
        engine::GuiStyle style;
        style.fontSize = 24;
        style.wordWrap = true;
        style.textColor = engine::GuiColor::white();
        gui.label({100, 420, 150, 200}, "骰子轉啊轉大家一起來玩遊戲", style);
    }
};
ENGINE_OPS(Painter) {}

bool near(std::uint32_t px, std::uint32_t rgba, int tol = 40) {
    for (int shift : {24, 16, 8}) {
        const int a = static_cast<int>((px >> shift) & 0xff),
                  b = static_cast<int>((rgba >> shift) & 0xff);
        if (std::abs(a - b) > tol) return false;
    }
    return true;
}

}  // namespace

TEST(WindowScene, ScreenshotShowsTheSceneAsDrawn) {
    test::Harness h;
    auto& rt = h.rt();
    const auto opened = windowtest::openWindow(rt);
    backend::SdlBackend& window = *opened;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    ASSERT_TRUE(window.fonts() && window.fonts()->ok()) << "no CJK font found through fontconfig";

    engine::SpriteSystem::of(rt);
    auto& camObj = rt.scene().createObject("camera");
    camObj.localPosition = {0, 0, -10};
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.clearColor = {0.2f, 0.4f, 0.8f, 1};
    cam.makeMain();

    auto atlas = twoColourAtlas();
    // A far, mirrored red square centred at design (200, 200) and a nearer green one over
    // its left half: the stripe, mirrored, shows at the red square's right edge.
    auto& far = rt.scene().createObject("far");
    far.localPosition = {200 - 480, 320 - 200, 200};
    far.localScale = {-1, 1, 1};
    auto& farSprite = far.addComponent<engine::SpriteRenderer>();
    farSprite.setSprite(atlas, "red");
    farSprite.setSize(100, 100);
    auto& nearObj = rt.scene().createObject("near");
    nearObj.localPosition = {150 - 480, 320 - 200, 100};
    auto& nearSprite = nearObj.addComponent<engine::SpriteRenderer>();
    nearSprite.setSprite(atlas, "green");
    nearSprite.setSize(100, 100);

    auto& painter = rt.scene().createObject("gui").addComponent<Painter>();
    painter.white = std::make_shared<engine::Texture>(
        "white", std::make_shared<engine::Image>(solid(8, 8, 255, 255, 255)));

    window.run(0.1);
    // DALBRIX_SCREENSHOT_DIR keeps the picture for a person to look at.
    const auto file = windowtest::shotDir(h.dataDir()) / "window_scene.png";
    ASSERT_TRUE(window.screenshot(file)) << window.error();
    const auto img = windowtest::readShot(file);
    ASSERT_TRUE(img.has_value());
    ASSERT_EQ(img->width, 960);
    ASSERT_EQ(img->height, 640);

    const std::uint32_t sky = 0x3366CCFF, red = 0xDC1E1EFF, green = 0x1EC828FF, yellow = 0xFFFF00FF;
    EXPECT_TRUE(near(img->pixel(20, 20), sky)) << std::hex << img->pixel(20, 20);
    EXPECT_TRUE(near(img->pixel(170, 200), green))
        << std::hex << img->pixel(170, 200);  // overlap: near wins
    EXPECT_TRUE(near(img->pixel(210, 200), red)) << std::hex << img->pixel(210, 200);
    EXPECT_TRUE(near(img->pixel(242, 200), 0xFFFFFFFF))
        << std::hex << img->pixel(242, 200);  // mirrored stripe
    EXPECT_TRUE(near(img->pixel(650, 150), yellow)) << std::hex << img->pixel(650, 150);
    // The rotated square's bounding corners stay clear; its tips reach past the old sides.
    EXPECT_TRUE(near(img->pixel(613, 113), sky)) << std::hex << img->pixel(613, 113);
    EXPECT_TRUE(near(img->pixel(650, 102), yellow)) << std::hex << img->pixel(650, 102);
    // The fill shows inside its group only.
    EXPECT_TRUE(near(img->pixel(750, 350), 0xE61A1AFF)) << std::hex << img->pixel(750, 350);
    EXPECT_TRUE(near(img->pixel(690, 350), sky)) << std::hex << img->pixel(690, 350);
    EXPECT_TRUE(near(img->pixel(810, 350), sky)) << std::hex << img->pixel(810, 350);
    // The label wrapped: light text pixels on its second and third lines, none right of it.
    auto lightPixelsIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (((img->pixel(x, y) >> 24) & 0xff) > 200 &&
                    ((img->pixel(x, y) >> 8) & 0xff) > 200)
                    ++n;
        return n;
    };
    const int line = static_cast<int>(window.fonts()->lineHeight(24));
    EXPECT_GT(lightPixelsIn(100, 420 + line, 250, 420 + 2 * line), 20);
    EXPECT_GT(lightPixelsIn(100, 420 + 2 * line, 250, 420 + 3 * line), 20);
    EXPECT_EQ(lightPixelsIn(260, 420, 400, 420 + 3 * line), 0);
}

// A label drawn every frame beside one whose text changes every frame.
class Ticker : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Ticker, engine::Behaviour)
    int frame = 0;
    bool hasGuiPass() const override { return true; }

protected:
    void onGui() override {
        engine::Gui& gui = *engine::Gui::find(runtime());
        gui.label({20, 20, 300, 40}, "Stays");
        gui.label({20, 300, 300, 40}, "Run " + std::to_string(frame++));
    }
};
ENGINE_OPS(Ticker) {}

TEST(WindowScene, TextTexturesStayWithinTheCacheBound) {
    test::Harness h;
    const auto opened = windowtest::openWindow(h.rt());
    backend::SdlBackend& window = *opened;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    ASSERT_TRUE(window.fonts() && window.fonts()->ok()) << "no CJK font found through fontconfig";
    auto& ticker = h.rt().scene().createObject("gui").addComponent<Ticker>();
    const int frames = static_cast<int>(backend::SdlRenderer::kTextCacheEntries) + 100;
    for (int i = 0; i < frames; ++i) {
        h.rt().step();
        window.presentFrame();
        if (i == 10) {
            EXPECT_EQ(window.cachedTextRuns(), 12u);  // nothing dropped below the bound
        }
    }
    EXPECT_EQ(ticker.frame, frames);
    EXPECT_EQ(window.cachedTextRuns(), backend::SdlRenderer::kTextCacheEntries);

    // The label drawn every frame was never dropped, nor the one drawn last: both still show.
    const auto file = h.dataDir() / "ticker.png";
    ASSERT_TRUE(window.screenshot(file)) << window.error();
    const auto img = windowtest::readShot(file);
    ASSERT_TRUE(img.has_value());
    auto lightPixelsIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (((img->pixel(x, y) >> 24) & 0xff) > 200) ++n;
        return n;
    };
    EXPECT_GT(lightPixelsIn(20, 20, 320, 60), 20);
    EXPECT_GT(lightPixelsIn(20, 300, 320, 340), 20);
}

TEST(WindowScene, AScreenshotThatCannotBeWrittenSaysWhy) {
    test::Harness h;
    const auto opened = windowtest::openWindow(h.rt());
    backend::SdlBackend& window = *opened;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    window.run(0.05);
    EXPECT_FALSE(window.screenshot(h.dataDir() / "no-such-folder" / "shot.png"));
    EXPECT_EQ(window.error(), "No such file or directory");
}
