// The window backend's frame: 2,000 sprites and a GUI pass of 200 labels and 100 buttons,
// stepped and drawn. Needs a display (run it under xvfb-run); software rendering there.

#include <benchmark/benchmark.h>

#include <string>

#include "backend/sdl/SdlBackend.h"
#include "engine/assets/ResourceTree.h"
#include "engine/gui/Gui.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"

namespace {

class Labels : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Labels, engine::Behaviour)
    bool hasGuiPass() const override { return true; }

protected:
    void onGui() override {
        engine::Gui& gui = *engine::Gui::find(runtime());
        for (int i = 0; i < 200; ++i)
            gui.label({static_cast<float>(10 + (i % 10) * 95), static_cast<float>(10 + (i / 10) * 30), 90, 28},
                      "Label " + std::to_string(i));
        for (int i = 0; i < 100; ++i)
            gui.button({static_cast<float>(10 + (i % 10) * 95), static_cast<float>(320 + (i / 10) * 30), 90, 28},
                       "OK", engine::GuiId("b" + std::to_string(i)));
    }
};
ENGINE_OPS(Labels) {}

engine::AtlasPtr tinyAtlas() {
    engine::Image img;
    img.width = img.height = 16;
    img.rgba.assign(16 * 16 * 4, 200);
    std::vector<std::uint8_t> png;
    engine::encodePng(img, png);
    return engine::Atlas::load(
        R"({"format": "dalbrix-atlas", "version": 1, "name": "b", "width": 16, "height": 16,
            "elements": [{"name": "e", "x": 0, "y": 0, "w": 16, "h": 16}]})",
        png);
}

void BM_WindowFrame(benchmark::State& state) {
    engine::Runtime rt;
    backend::SdlOptions opt;
    opt.paced = false;
    opt.vsync = false;
    backend::SdlBackend window(rt, opt);
    if (!window.ok()) {
        state.SkipWithError("no display");
        return;
    }
    engine::SpriteSystem::of(rt);
    auto& cam = rt.scene().createObject("camera");
    cam.localPosition = {0, 0, -10};
    cam.addComponent<engine::Camera>().makeMain();
    auto atlas = tinyAtlas();
    for (int i = 0; i < 2000; ++i) {
        auto& o = rt.scene().createObject("s");
        o.localPosition = {static_cast<float>(i % 60) * 16 - 480, static_cast<float>(i / 60) * 16 - 300,
                           100 + static_cast<float>(i) * 0.001f};
        o.addComponent<engine::SpriteRenderer>().setSprite(atlas, "e");
    }
    rt.scene().createObject("gui").addComponent<Labels>();
    for (auto _ : state) {
        rt.step();
        window.presentFrame();
    }
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
