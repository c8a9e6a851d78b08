#pragma once
// An orthographic camera looking towards growing z from its object's world position.
// Its orthographic size s is half the height of the view in scene units: s = 320 shows
// 640 scene units from the bottom of the window to its top, so one scene unit is one
// device pixel in a 640-pixel-high window. Objects made children of the camera's object
// move with it (screen-fixed pictures). What it shows lies between the near and far
// planes, near + z and far + z of the camera.
//
// Device pixels come in two orientations: the pointer gives y counted up from the bottom
// of the window (as Input does), the render list gives y counted down from the top (as a
// backend draws). The names below say which.
//
// The first camera made is the main camera unless another is made main; the render list
// and the pick use it. The on-screen test is geometric and independent of the window: the
// sprite's picture against the camera's view of the 960x640 design space (3s x 2s scene
// units around the camera) at the time of the query.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/SpriteTypes.h"

namespace engine {

class SpriteRenderable;

class Camera final : public Behaviour {
    ENGINE_BEHAVIOUR(Camera, Behaviour)

    float orthographicSize = 320;        // half the view's height, scene units
    SpriteColor clearColor{0, 0, 0, 1};  // fills the window before the sprites
    float nearPlane = 0.3f;              // nearest z drawn and picked, from the camera
    float farPlane = 1000.0f;            // farthest

    void makeMain();  // the render list and the pick use this camera from now on
    bool isMain() const;

    // The window in device pixels (the runtime's input records its size).
    int screenWidth() const;
    int screenHeight() const;
    float pixelsPerUnit() const;  // device pixels per scene unit: height / (2 s)

    // What the window shows now, in scene units.
    SceneRect viewRect() const;
    // The camera's view of the 960x640 design space: 3s x 2s around the camera.
    SceneRect designViewRect() const;

    // Device pixel (y up from the bottom) to the scene point it shows, at the camera's z.
    Vec3 screenToWorld(float px, float pyUp) const;
    // Scene point to device pixel with y down from the top (the render list's pixels).
    void worldToDevice(float x, float y, float& px, float& pyDown) const;
    // The same map with the camera's place and the window's size read once, for the many
    // corners of a render list.
    struct DeviceMap {
        Vec3 camera;      // the camera's world position
        float ppu = 1;    // device pixels per scene unit
        float halfW = 0;  // half the window's width, device pixels
        float halfH = 0;  // half its height
        void apply(float x, float y, float& px, float& pyDown) const {
            px = (x - camera.x) * ppu + halfW;
            pyDown = halfH - (y - camera.y) * ppu;
        }
    };
    DeviceMap deviceMap() const;

    // The object of the nearest collider the ray through device pixel (px, pyUp) meets,
    // looking towards growing z; only enabled colliders of active objects count. A
    // collider's near face must lie between the near and far planes; the smallest near
    // face wins, and of equal ones the collider made first. Null when nothing is hit.
    GameObject* pick(float px, float pyUp) const;

    // True when the sprite is drawn (visible, enabled, active) and its picture overlaps
    // designViewRect(). A picture that only touches the view's edge is not on screen.
    bool isOnScreen(const SpriteRenderable& sprite) const;

protected:
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace engine
