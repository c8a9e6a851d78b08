/*
 * Maps between scene units and window pixels, and finds the collider under a pixel. The
 * conversions read the object's world position, the orthographic size and the window size at each
 * call, so moving the camera or resizing the window needs no update step. Picking goes through
 * screenToWorld() and then tests collider boxes in that same scene space. Awake and destroy keep
 * the sprite system's camera list in step with the object's life.
 */
#include "engine/sprite/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/sprite/BoxCollider.h"
#include "engine/sprite/SpriteRenderable.h"
#include "engine/sprite/SpriteSystem.h"

namespace engine {

ENGINE_OPS(Camera) {}

void Camera::onAwake() {
    SpriteSystem::of(runtime()).addCamera(*this);
}

void Camera::onDestroy() {
    if (auto* sys = SpriteSystem::find(runtime())) sys->removeCamera(*this);
}

void Camera::makeMain() {
    SpriteSystem::of(runtime()).setMainCamera(this);
}

bool Camera::isMain() const {
    const SpriteSystem* sys = SpriteSystem::find(runtime());
    return sys != nullptr && sys->mainCamera() == this;
}

// At least 1, as is the height: a zero height would make pixelsPerUnit() zero, and viewRect() and
// screenToWorld() divide by it.
int Camera::screenWidth() const {
    return std::max(1, runtime().input().screenWidth);
}
int Camera::screenHeight() const {
    return std::max(1, runtime().input().screenHeight);
}

float Camera::pixelsPerUnit() const {
    // A size of zero or less counts as 1, which keeps the scale finite and positive. With size
    // 320, a window 1280 high gives 2 pixels per unit.
    const float s = orthographicSize > 0 ? orthographicSize : 1.0f;
    return static_cast<float>(screenHeight()) / (2.0f * s);
}

SceneRect Camera::viewRect() const {
    const Vec3 p = gameObject().worldPosition();
    const float ppu = pixelsPerUnit();
    const float hw = static_cast<float>(screenWidth()) / ppu * 0.5f;
    const float hh = static_cast<float>(screenHeight()) / ppu * 0.5f;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

SceneRect Camera::designViewRect() const {
    const Vec3 p = gameObject().worldPosition();
    const float hh = orthographicSize;
    const float hw = orthographicSize * (kDesignWidth / kDesignHeight);
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

Vec3 Camera::screenToWorld(float px, float pyUp) const {
    const Vec3 p = gameObject().worldPosition();
    const float ppu = pixelsPerUnit();
    // Offsets count from the window's centre: at one pixel per unit in a 960x640 window, pixel (0,
    // 0) lies 480 left of and 320 below the camera.
    return {p.x + (px - static_cast<float>(screenWidth()) * 0.5f) / ppu,
            p.y + (pyUp - static_cast<float>(screenHeight()) * 0.5f) / ppu, p.z};
}

void Camera::worldToDevice(float x, float y, float& px, float& pyDown) const {
    deviceMap().apply(x, y, px, pyDown);
}

Camera::DeviceMap Camera::deviceMap() const {
    return {gameObject().worldPosition(), pixelsPerUnit(), static_cast<float>(screenWidth()) * 0.5f,
            static_cast<float>(screenHeight()) * 0.5f};
}

GameObject* Camera::pick(float px, float pyUp) const {
    const Vec3 at = screenToWorld(px, pyUp);
    const float from = at.z + nearPlane, to = at.z + farPlane;
    GameObject* best = nullptr;
    float bestZ = 0;
    // Behaviours are listed in creation order, so of equal hits the first made wins.
    for (Behaviour* b : runtime().scene().behaviours()) {
        const auto* box = dynamic_cast<const BoxCollider*>(b);
        if (box == nullptr || !box->isActiveAndEnabled()) continue;
        Vec3 c, h;
        box->worldBox(c, h);
        // Points exactly on the box's edge count as hits.
        if (at.x < c.x - h.x || at.x > c.x + h.x || at.y < c.y - h.y || at.y > c.y + h.y) continue;
        const float nearFace = c.z - h.z;
        // Only the near face is tested, so a box that starts before the near plane is skipped even
        // if it reaches past it.
        if (nearFace < from || nearFace > to) continue;
        // The strict comparison keeps the earlier collider when near faces are equal.
        if (best == nullptr || nearFace < bestZ) {
            best = &box->gameObject();
            bestZ = nearFace;
        }
    }
    return best;
}

bool Camera::isOnScreen(const SpriteRenderable& sprite) const {
    return sprite.isShown() && designViewRect().overlaps(sprite.worldBounds());
}

}  // namespace engine
