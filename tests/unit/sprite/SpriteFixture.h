#pragma once
// Shared set-up of the sprite tests: a harness (960x640 window) with a main camera at
// (0, 0, -10) (orthographic size 320, so one scene unit is one device pixel and scene
// (0, 0) is pixel (480, 320)), and small atlases made in memory.

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"

namespace test {

// An element with its untrimmed size and trim offsets.
inline engine::AtlasElement element(std::string name, int x, int y, int w, int h, int width = -1,
                                    int height = -1, int trimX = 0, int trimY = 0) {
    return {std::move(name),         x,     y,    w, h, width < 0 ? w : width,
            height < 0 ? h : height, trimX, trimY};
}

inline engine::AtlasPtr makeAtlas(std::vector<engine::AtlasElement> els, int texW = 256,
                                  int texH = 256, std::string name = "test_Atlas") {
    return std::make_shared<engine::Atlas>(std::move(name), texW, texH, std::move(els));
}

struct SpriteScene {
    Harness h;
    engine::GameObject& camObj;
    engine::Camera& cam;

    explicit SpriteScene(HarnessOptions o = {})
        : h(std::move(o)),
          camObj(h.rt().scene().createObject("camera")),
          cam(camObj.addComponent<engine::Camera>()) {
        camObj.localPosition.z = -10;
    }

    engine::SpriteSystem& sys() { return engine::SpriteSystem::of(h.rt()); }
    const engine::SpriteRenderList& frame() {
        h.frames(1);
        return sys().renderList();
    }
    engine::SpriteRenderer& sprite(const std::string& name, const engine::AtlasPtr& atlas,
                                   const std::string& el, engine::Vec3 pos = {},
                                   engine::GameObject* parent = nullptr) {
        auto& o = h.rt().scene().createObject(name, parent);
        o.localPosition = pos;
        auto& s = o.addComponent<engine::SpriteRenderer>();
        s.setSprite(atlas, el);
        return s;
    }
};

// Names of the objects drawn, in drawing order.
inline std::vector<std::string> drawnNames(const engine::SpriteRenderList& list) {
    std::vector<std::string> out;
    for (const auto& q : list.quads) out.push_back(q.object->name());
    return out;
}

}  // namespace test
