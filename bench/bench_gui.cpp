// The GUI's costs: a pass with 200 labels and 100 buttons, alone and as a headless frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"

namespace {

// Makes an opaque white texture in memory, four bytes a pixel: 64 x 32 takes 8192 bytes.
engine::TexturePtr makeTexture(int w, int h) {
    auto img = std::make_shared<engine::Image>();
    img->width = w;
    img->height = h;
    img->rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
    return std::make_shared<engine::Texture>("images/iPhone.lproj/btn@2x.png", img);
}

// Texts like a busy screen's: numbers, short Latin labels and CJK lines, some wrapping.
std::vector<std::string> makeTexts() {
    // The four kinds take turns, 50 of each. The count must stay at 200 or more, because
    // drawScreen indexes that many texts.
    std::vector<std::string> t;
    for (int i = 0; i < 200; ++i) {
        switch (i % 4) {
            case 0:
                t.push_back(std::to_string(i * 1375) + "/28");
                break;
            case 1:
                t.push_back("Player " + std::to_string(i) + " buys the land");
                break;
            case 2:
                t.push_back(
                    "\xE5\xA4\xA7\xE5\xAF\x8C\xE7\xBF\x81\xE7\x9A\x84\xE5\x9C\x9F\xE5\x9C\xB0" +
                    std::to_string(i));
                break;
            default:
                t.push_back("<color=yellow>" + std::to_string(i) + "</color> coins");
                break;
        }
    }
    return t;
}

// The drawing of one busy view; the transform is a 1920x1080 screen's.
void drawScreen(engine::Gui& g, const std::vector<std::string>& texts,
                const engine::TexturePtr& tex, int& clicks) {
    // Scales a 640-unit-high layout to 1080 pixels and centres its 960 units: s = 1.6875, the
    // screen is 1920 / s = 1137.8 units wide, and half of the spare 177.8 gives an offset of 88.9.
    const float s = 1080.f / 640.f;
    g.setScaleOffset(s, (1920.f / s - 960.f) / 2.f, 0);
    for (int i = 0; i < 200; ++i) {
        // Five columns and 40 rows. The rows are 16 units apart but the labels 40 high, so
        // neighbours overlap; the last label starts at (760, 624), inside the layout.
        const float x = static_cast<float>((i % 5) * 190), y = static_cast<float>((i / 5) * 16);
        g.label({x, y, 180, 40}, texts[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 100; ++i) {
        // A 10 x 10 grid laid over the labels; the last button starts at (864, 576).
        const float x = static_cast<float>((i % 10) * 96), y = static_cast<float>((i / 10) * 64);
        if (g.button({x, y, 64, 32}, tex)) ++clicks;
    }
}

void BM_GuiPass200Labels100Buttons(benchmark::State& state) {
    engine::Gui gui;
    engine::Input in;
    in.pointer.held = true;  // a held pointer over the buttons: every control tests it
    in.pointer.x = 500;
    in.pointer.y = 500;
    const auto texts = makeTexts();
    const auto tex = makeTexture(64, 32);
    int clicks = 0;
    for (auto _ : state) {
        // The calls must nest: the view opens and closes inside the pass, and drawing happens
        // between the two.
        gui.beginPass(1920, 1080, in);
        gui.beginView(1, 480);
        drawScreen(gui, texts, tex, clicks);
        gui.endView();
        gui.endPass();
        benchmark::DoNotOptimize(gui.drawList().size());
    }
    // Read after the loop, so this is the size of the last pass's list.
    state.counters["commands"] = static_cast<double>(gui.drawList().size());
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_GuiPass200Labels100Buttons)->Unit(benchmark::kMicrosecond);

// The same drawing as above, but reached through the runtime's frame. The texts and the texture
// are built once with the component, so making them is not in the frame's cost.
class BusyView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(BusyView, engine::Behaviour)
    bool hasGuiPass() const override { return true; }
    int guiDepth() const override { return 480; }
    std::vector<std::string> texts = makeTexts();
    engine::TexturePtr tex = makeTexture(64, 32);
    int clicks = 0;

protected:
    // The result of find is used without a test, so a Gui must be attached to the runtime before
    // the first step.
    void onGui() override { drawScreen(*engine::Gui::find(runtime()), texts, tex, clicks); }
};
ENGINE_OPS(BusyView) {}

// A whole headless frame whose GUI pass is that view.
void BM_HeadlessFrameWithBusyView(benchmark::State& state) {
    // Declared before the backend, which refers to it and so is destroyed first.
    engine::Runtime rt;
    // Sized as the screen for which drawScreen computes its transform.
    backend::HeadlessBackend backend(rt, 1920, 1080);
    engine::Gui::attach(rt);
    rt.scene().createObject("play").addComponent<BusyView>();
    for (auto _ : state) rt.step();
}
BENCHMARK(BM_HeadlessFrameWithBusyView)->Unit(benchmark::kMicrosecond);

}  // namespace
