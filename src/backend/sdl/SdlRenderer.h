#pragma once
// Draws a frame in the window: the scene's sprites back to front under the main camera's
// clear colour, then the GUI draw list on top. It only translates the engine's lists.

#include <memory>
#include <string>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gui/DrawList.h"
#include "engine/sprite/SpriteRenderList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace backend {

class SdlFonts;

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SdlFonts* fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawSprites(const engine::SpriteRenderList& list);  // clears to the camera colour
    void drawGui(const engine::DrawList& list);
    void endFrame();  // drops text textures not used this frame

private:
    // Consecutive quads of one texture go to the renderer in one geometry call.
    void queueQuad(SDL_Texture* tex, const float (&xy)[8], const float (&uv)[8], const void* color);
    void flush();
    SDL_Texture* upload(const engine::Texture& texture);
    SDL_Texture* textTexture(const std::string& text, int pixelSize, int& w, int& h);

    SDL_Renderer* renderer_;
    SdlFonts* fonts_;
    struct TextEntry {
        std::shared_ptr<SDL_Texture> texture;
        int w = 0, h = 0;
        bool used = false;
    };
    std::unordered_map<std::string, TextEntry> textCache_;  // key: size + "|" + text
    std::string textKey_;  // the key being looked up, kept so its buffer is reused each frame
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<float> batchXy_;        // 2 per vertex
    std::vector<float> batchUv_;        // 2 per vertex
    std::vector<std::uint32_t> batchColor_;  // SDL_Color bytes per vertex
    std::vector<int> batchIndex_;
};

}  // namespace backend
