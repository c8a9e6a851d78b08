// The window backend's frame, stepped and drawn: 2,000 sprites and a GUI pass of 200 labels
// and 100 buttons; and a board-like frame of isometric road tiles and buildings from the packaged
// atlases. Needs a display (run it under xvfb-run). Each runs with the renderer the backend
// picks and with the other choices, for comparison; "faults" is the minor page faults of a
// steady frame (getrusage), "min" the fastest of the repetitions.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "backend/sdl/SdlBackend.h"
#include "engine/assets/ResourceTree.h"
#include "engine/gui/Gui.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"

// Every operator new of the process, counted, for the "allocs" figure of a steady frame
// (the engine's stepping and GUI pass included; SDL's and the drivers' C allocations not).
namespace {
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

// GCC takes the free() of these replacements for a mismatch with the new they pair with.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Labels : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Labels, engine::Behaviour)
    bool hasGuiPass() const override { return true; }

protected:
    void onGui() override {
        engine::Gui& gui = *engine::Gui::find(runtime());
        for (int i = 0; i < 200; ++i)
            gui.label({static_cast<float>(10 + (i % 10) * 95),
                       static_cast<float>(10 + (i / 10) * 30), 90, 28},
                      "Label " + std::to_string(i));
        for (int i = 0; i < 100; ++i)
            gui.button({static_cast<float>(10 + (i % 10) * 95),
                        static_cast<float>(320 + (i / 10) * 30), 90, 28},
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

// The renderer variants measured: 0 the backend's choice, 1 the GPU renderer batched, 2 the
// GPU renderer unbatched, 3 SDL's software renderer.
backend::SdlOptions optionsFor(std::int64_t variant) {
    backend::SdlOptions opt;
    opt.paced = false;
    opt.vsync = false;
    if (variant == 1 || variant == 2) opt.renderer = backend::RenderChoice::Accelerated;
    if (variant == 3) opt.renderer = backend::RenderChoice::Software;
    if (variant == 1) opt.batching = true;
    if (variant == 2) opt.batching = false;
    return opt;
}

long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Steps and draws frames until the benchmark ends, after a warm-up that fills the caches.
void runFrames(benchmark::State& state, engine::Runtime& rt, backend::SdlBackend& window,
               std::string name) {
    for (int i = 0; i < 30; ++i) {
        rt.step();
        window.presentFrame();
    }
    const long before = minorFaults();
    const std::uint64_t allocsBefore = gAllocations.load();
    for (auto _ : state) {
        rt.step();
        window.presentFrame();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - allocsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.SetLabel(window.rendererName());
    // DALBRIX_BENCH_SHOTS=dir keeps each scene's last frame there, to check what was drawn.
    if (const char* dir = std::getenv("DALBRIX_BENCH_SHOTS")) {
        window.screenshot(std::filesystem::path(dir) / (name + ".png"));
    }
}

double minOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

void BM_WindowFrame(benchmark::State& state) {
    engine::Runtime rt;
    backend::SdlBackend window(rt, optionsFor(state.range(0)));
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
        o.localPosition = {static_cast<float>(i % 60) * 16 - 480,
                           static_cast<float>(i / 60) * 16 - 300,
                           100 + static_cast<float>(i) * 0.001f};
        o.addComponent<engine::SpriteRenderer>().setSprite(atlas, "e");
    }
    rt.scene().createObject("gui").addComponent<Labels>();
    runFrames(state, rt, window, "window_" + std::to_string(state.range(0)));
}
BENCHMARK(BM_WindowFrame)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minOf);

// The staged resource tree: DALBRIX_RESOURCES, else build/resources beside build/bench.
std::filesystem::path resourceRoot() {
    if (const char* env = std::getenv("DALBRIX_RESOURCES")) return env;
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "resources";
    return std::filesystem::path(std::string(exe, static_cast<std::size_t>(n)))
               .parent_path()
               .parent_path() /
           "resources";
}

// A board-like frame: a 16 x 16 isometric grid of road tiles (184 x 100, the board's
// projection) with a building on every third cell, half of them mirrored, and a GUI pass of 20
// labels and 10 buttons on top. The second argument: 0 the whole board in view (the camera
// zoomed out to fit it, sprites drawn scaled), 1 one pixel a unit (part of the board in view).
class BoardHud : public engine::Behaviour {
    ENGINE_BEHAVIOUR(BoardHud, engine::Behaviour)
    bool hasGuiPass() const override { return true; }

protected:
    void onGui() override {
        engine::Gui& gui = *engine::Gui::find(runtime());
        for (int i = 0; i < 20; ++i)
            gui.label({static_cast<float>(10 + (i % 10) * 95),
                       static_cast<float>(10 + (i / 10) * 30), 90, 28},
                      "Seat " + std::to_string(i));
        for (int i = 0; i < 10; ++i)
            gui.button({static_cast<float>(10 + i * 95), 600, 90, 28}, "OK",
                       engine::GuiId("h" + std::to_string(i)));
    }
};
ENGINE_OPS(BoardHud) {}

void BM_BoardLikeFrame(benchmark::State& state) {
    const engine::ResourceTree tree(resourceRoot());
    std::string error;
    auto roads = engine::Atlas::load(tree, "Atlas/0_0/map_road_Atlas", true, &error);
    auto buildings = engine::Atlas::load(tree, "Atlas/0_0/map_building_Atlas", true, &error);
    if (!roads || !buildings) {
        state.SkipWithError(("no packaged atlases: " + error).c_str());
        return;
    }
    engine::Runtime rt;
    backend::SdlBackend window(rt, optionsFor(state.range(0)));
    if (!window.ok()) {
        state.SkipWithError("no display");
        return;
    }
    engine::SpriteSystem::of(rt);
    constexpr int kSide = 16;
    const float boardW = 92.0f * 2 * kSide, boardH = 46.0f * 2 * kSide;
    auto& cam = rt.scene().createObject("camera");
    cam.localPosition = {0, -boardH / 2, -10};
    auto& camera = cam.addComponent<engine::Camera>();
    camera.makeMain();
    if (state.range(1) == 0)
        camera.orthographicSize = std::max(boardH, boardW * 640.0f / 960.0f) / 2 + 60;
    const char* roadNames[] = {"map_1@2x", "map_2@2x", "map_3@2x"};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float px = 92.0f * static_cast<float>(x - y),
                        py = -46.0f * static_cast<float>(x + y);
            auto& tile = rt.scene().createObject("tile");
            tile.localPosition = {px, py, 300 - static_cast<float>(x + y) * 0.01f};
            tile.addComponent<engine::SpriteRenderer>().setSprite(roads, roadNames[(x + y) % 3]);
            if ((x + 2 * y) % 3 != 0) continue;
            auto& b = rt.scene().createObject("building");
            b.localPosition = {px, py + 40, 200 - static_cast<float>(x + y) * 0.01f};
            auto& sr = b.addComponent<engine::SpriteRenderer>();
            sr.setSprite(buildings, (x + y) % 2 == 0 ? "building_281@2x" : "building_282@2x");
            if (x % 2 == 1)
                b.localScale = {-1, 1, 1};  // mirrored, as the board draws half its buildings
        }
    rt.scene().createObject("hud").addComponent<BoardHud>();
    runFrames(state, rt, window,
              "board_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)));
}
BENCHMARK(BM_BoardLikeFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minOf);

}  // namespace
