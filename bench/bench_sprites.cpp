// A frame of 2,000 board sprites in the headless backend: per-frame hooks, tweens and clips
// of the Animate phase, and the render list (walk, depth sort, device pixels). Target:
// under 1 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"
#include "engine/sprite/Tween.h"

namespace {

// The fixture of both benchmarks here. The runtime must stay the first member, since the backend
// is constructed from it.
struct Board {
    engine::Runtime rt;
    backend::HeadlessBackend backend{rt};
    engine::AtlasPtr atlas;

    explicit Board(int sprites) {
        std::vector<engine::AtlasElement> els;
        // Eight elements in a row, in slots of 128 x 64: element 10 sits at (256, 64). Two rows of
        // eight fill the 1024 x 128 image exactly.
        for (int i = 0; i < 16; ++i)
            els.push_back({"map_" + std::to_string(i) + "@2x", (i % 8) * 128, (i / 8) * 64, 92, 46,
                           100, 50, 4, 2});
        auto image = std::make_shared<engine::Image>();
        image->width = 1024;
        image->height = 128;
        image->rgba.assign(1024 * 128 * 4, 0xff);
        atlas = std::make_shared<engine::Atlas>(
            "map_road_Atlas", 1024, 128, std::move(els),
            std::make_shared<engine::Texture>("map_road_Atlas.png", image));
        auto& cam = rt.scene().createObject("camera").addComponent<engine::Camera>();
        cam.gameObject().localPosition = {0, 0, -10};
        auto& container = rt.scene().createObject("scrollview");
        // Every sprite on screen (the worst case: nothing is culled), three layers of
        // board depths with many equal ones.
        for (int i = 0; i < sprites; ++i) {
            // The pattern repeats after 60 sprites, the common multiple of 3, 20 and 30, so 2,000
            // sprites share 60 depths, about 33 on each. That gives the depth sort many ties.
            const int layer = i % 3, x = (i * 37) % 20, y = (i * 53) % 30;
            auto& o = container.createChild("imgRoad (" + std::to_string(x) + "," +
                                            std::to_string(y) + ")");
            // The depth falls by 100 a layer, by 1 a row and by 0.01 a column. Sprite 25 has layer
            // 1, x 5 and y 5, so its depth is 1 - 0.05 + 200 + 100 - 5 = 295.95.
            o.localPosition = {static_cast<float>((i * 37) % 860) - 470.0f,
                               static_cast<float>((i * 53) % 580) - 270.0f,
                               1.0f - 0.01f * static_cast<float>(x) +
                                   100.0f * static_cast<float>(3 - layer) + 100.0f -
                                   static_cast<float>(y)};
            if (i % 7 == 0) o.localScale.x = -1;
            auto& s = o.addComponent<engine::SpriteRenderer>();
            // The name must match one of the 16 elements made above.
            s.setSprite(atlas, "map_" + std::to_string(i % 16) + "@2x");
            s.setAnchor(engine::Anchor::TopLeft);
            // One sprite in 50 plays a clip, 40 of the 2,000.
            if (i % 50 == 0) {
                auto& p = o.addComponent<engine::ClipPlayer>();
                p.addClip(engine::FrameClip::withLength("walk", {"map_1@2x", "map_2@2x"}, 0.5f,
                                                        engine::WrapMode::Loop));
                p.play("walk");
            }
        }
        // Two frames run here so that the work of the first ones stays out of the measurement.
        backend.runFrames(2);
    }
};

void BM_SpriteFrame(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    // The first child stays owned by the scene, so the pointer is good as long as b lives. Being
    // sprite 0, it also plays a clip.
    engine::GameObject* piece = b.rt.scene().find("scrollview")->children().front().get();
    for (auto _ : state) {
        // Starts a new move whenever the last has ended, so a tween is at work throughout. The
        // first one also brings the piece to y 0 and depth 150, below the other sprites' smallest
        // depth of about 172; later ones only shift x by 1.
        if (!engine::Tween::isMoving(*piece))
            engine::Tween::moveTo(*piece, {piece->localPosition.x + 1, 0, 150}, 0.1f);
        b.rt.step();
        benchmark::DoNotOptimize(engine::SpriteSystem::of(b.rt).renderList().quads.data());
    }
    state.counters["quads"] =
        static_cast<double>(engine::SpriteSystem::of(b.rt).renderList().quads.size());
}
BENCHMARK(BM_SpriteFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Measures the list alone: the runtime is not stepped in the loop, so nothing moves and each pass
// builds from the same scene.
void BM_RenderList(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    auto& sys = engine::SpriteSystem::of(b.rt);
    for (auto _ : state) {
        sys.buildRenderList();
        benchmark::DoNotOptimize(sys.renderList().quads.data());
    }
}
BENCHMARK(BM_RenderList)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
