#pragma once
// The scene's sprites of one frame as a backend draws them: the main camera's clear
// colour, then textured quads in device pixels, back to front. It is rebuilt in the
// Render phase of every frame; a backend draws it before the GUI draw list. Nothing here
// knows a backend: each quad is four corners with texture coordinates and a colour.

#include <cstdint>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/sprite/SpriteTypes.h"

namespace engine {

class GameObject;

// One corner: a device pixel (y down from the top of the window) and its texture
// coordinate (0..1, v down from the top of the texture).
struct SpriteVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

struct SpriteQuad {
    TexturePtr texture;       // null when the atlas was loaded without its image
    SpriteVertex corners[4];  // the picture's top-left, top-right, bottom-right, bottom-left
    SpriteColor color;        // multiplies the texture (straight alpha)
    float depth = 0;          // the sprite's world z (larger is farther)
    std::uint32_t order = 0;  // position in drawing order (0 is drawn first)
    const GameObject* object = nullptr;  // the sprite's object, valid for this frame only
};

struct SpriteRenderList {
    bool hasCamera = false;  // false: no main camera, nothing to draw
    SpriteColor clearColor;  // the main camera's
    int screenWidth = 0;     // device pixels the quads are laid out for
    int screenHeight = 0;
    std::vector<SpriteQuad> quads;  // back to front

    void clear() {
        hasCamera = false;
        quads.clear();
    }
};

}  // namespace engine
