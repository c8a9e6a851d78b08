#pragma once
// Draws a frame in the window: the scene's sprites back to front under the main camera's
// clear colour, then the GUI draw list on top. It only translates the engine's lists.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gui/DrawList.h"
#include "engine/sprite/SpriteRenderList.h"

#include <SDL_blendmode.h>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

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
    void endFrame();  // ends the frame for the text cache's use marks

    // Text textures are kept across frames, least recently drawn dropped first, within these
    // bounds (texts drawn in the current frame always stay).
    static constexpr std::size_t kTextCacheEntries = 1024;
    static constexpr std::size_t kTextCachePixels = 8u << 20;  // 32 MiB of RGBA
    std::size_t textCacheSize() const { return textCache_.size(); }

private:
    struct Uploaded;
    // On a GPU renderer consecutive quads of one texture go out in one geometry call. The
    // software renderer blits upright quads of one colour as rectangles (copies, fills),
    // opaque pictures without blending, and rasterizes the rest as triangles.
    void queueQuad(const Uploaded* tex, const float (&xy)[8], const float (&uv)[8],
                   const void* color, bool blend);
    bool blitRect(const Uploaded* tex, const float (&xy)[8], const float (&uv)[8],
                  const SDL_Color& color, bool blend);
    void flush();
    const Uploaded* upload(const engine::Texture& texture);
    const Uploaded* textTexture(const std::string& text, int pixelSize);
    void trimTextCache();

    struct Uploaded {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;                         // every texel has alpha 255
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;  // last set on the texture
    };
    SDL_Renderer* renderer_;
    SdlFonts* fonts_;
    bool software_ = false;
    struct TextEntry {
        std::shared_ptr<Uploaded> texture;
        std::uint64_t lastFrame = 0;
        std::list<const std::string*>::iterator order;  // place in textOrder_
    };
    std::unordered_map<std::string, TextEntry> textCache_;  // key: text + "\x1f" + pixel size
    std::list<const std::string*> textOrder_;               // keys, most recently drawn first
    std::size_t textPixels_ = 0;
    std::uint64_t frame_ = 1;
    std::string textKey_;  // the key being looked up, kept so its buffer is reused each frame
    const Uploaded* batchTexture_ = nullptr;
    bool batchOpen_ = false;
    std::vector<float> batchXy_;             // 2 per vertex
    std::vector<float> batchUv_;             // 2 per vertex
    std::vector<std::uint32_t> batchColor_;  // SDL_Color bytes per vertex
    std::vector<int> batchIndex_;
};

}  // namespace backend
