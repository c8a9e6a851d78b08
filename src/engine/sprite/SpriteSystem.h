#pragma once
// The sprite kit's part of a runtime, kept as a runtime service: the cameras, the clip
// players, the tweens and the render list. It hooks two phases of every frame:
//   Animate  tweens first (with their end callbacks), then clip players;
//   Render   marks the render list of the main camera out of date; it is built when it is
//            next read, so a frame that nothing draws (headless) builds none.
// It counts as pending for the watchdog while a tween runs or a Once clip plays.
//
// It is made on first use (a camera, a clip player or a tween asks for it). A backend
// reads the list in its own Render hook or in EndFrame; either way the list shows the
// scene as it is when read.
//
// The render list walks the scene tree from the roots, in order (objects, then each
// object's children in the order they were added), passing over inactive objects and
// everything below them. Each drawn sprite (enabled, visible) becomes one or more quads
// at its world z; quads are sorted by z, larger first (farther), so a smaller z is drawn
// later and in front. Equal depths keep the tree order. Depths are float32, as the board
// computes them. Quads outside the camera's near and far planes or outside the window are
// left out, and SoftClip rectangles cut the quads below them.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/sprite/SpriteRenderList.h"
#include "engine/sprite/SpriteRenderable.h"
#include "engine/sprite/Tween.h"

namespace engine {

class Camera;
class ClipPlayer;

class SpriteSystem {
public:
    explicit SpriteSystem(Runtime& rt);
    ~SpriteSystem();
    SpriteSystem(const SpriteSystem&) = delete;
    SpriteSystem& operator=(const SpriteSystem&) = delete;

    static SpriteSystem& of(Runtime& rt);    // made and registered on first use
    static SpriteSystem* find(Runtime& rt);  // null when not made yet

    Tween& tweens() { return tweens_; }  // the runtime's moves

    // The camera the render list and the pick use: the one made main if it is enabled
    // on an active object, else the first such camera made; null when none.
    Camera* mainCamera() const;
    void setMainCamera(Camera* camera);  // null: the first camera again
    // The pick of the main camera (see Camera::pick); null without a camera.
    GameObject* pick(float px, float pyUp) const;

    // The render list of the last Render phase, built now if that phase has not built it.
    const SpriteRenderList& renderList();
    void buildRenderList();  // builds it at once; public for backends and benchmarks

    void advance();                    // the Animate phase: tweens, then clips
    bool hasPendingAnimation() const;  // a move runs or a Once clip plays (the watchdog)

    // Kept by the behaviours themselves.
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addClipPlayer(ClipPlayer& p);
    void removeClipPlayer(ClipPlayer& p);

private:
    void collect(const GameObject& o, const SpriteTransform& parent, const SceneRect* clip);

    Runtime& rt_;
    Tween tweens_;
    std::vector<Camera*> cameras_;
    Camera* main_ = nullptr;
    std::vector<ClipPlayer*> players_;  // null slots are dropped after each advance
    Runtime::HookId animateHook_ = 0;
    Runtime::HookId renderHook_ = 0;
    Runtime::HookId pendingSource_ = 0;

    SpriteRenderList list_;
    bool listStale_ = false;  // a Render phase has passed since the list was built
    // Per-frame buffers, kept to avoid allocating every frame.
    std::vector<WorldQuad> scratch_;
    struct Item {
        WorldQuad quad;
        float depth;
        const GameObject* object;
    };
    std::vector<Item> items_;
    std::vector<std::pair<float, std::uint32_t>> order_;
    SceneRect view_;
    float nearZ_ = 0;
    float farZ_ = 0;
};

}  // namespace engine
