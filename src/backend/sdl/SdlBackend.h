#pragma once
// The window backend: an SDL2 window and renderer, input from SDL events, fixed 1/60 s
// steps against real time, and one render per display frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"

struct SDL_Window;
struct SDL_Renderer;

namespace backend {

class SdlFonts;
class SdlRenderer;

// Which SDL renderer draws the window. Auto takes the GPU driver, falling back to SDL's
// software renderer without one. SDL_RENDER_DRIVER, when set, wins over Auto.
enum class RenderChoice { Auto, Accelerated, Software };

struct SdlOptions {
    int width = 960;  // window size in pixels
    int height = 640;
    bool vsync = true;
    bool paced = true;  // steps follow real time; off: as fast as possible
    std::string title = "Dalbrix";
    RenderChoice renderer = RenderChoice::Auto;
    // SDL's render command batching for a GPU renderer. Unset: on, except when the GL driver
    // is a CPU rasterizer (llvmpipe and the like, as under Xvfb), where batched frames run three
    // times slower and map memory every frame. The software renderer always draws unbatched,
    // which lets a texture's blend mode change from one quad to the next.
    std::optional<bool> batching;
};

class SdlBackend {
public:
    explicit SdlBackend(engine::Runtime& rt, SdlOptions options = {});
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const { return window_ != nullptr && renderer_ != nullptr; }  // the window opened
    const std::string& error() const { return error_; }

    // Runs until the window closes or `seconds` of game time have passed (< 0: no limit).
    // Returns the frames stepped.
    std::uint64_t run(double seconds);
    // Draws the latest frame and shows it (run() does this once per display frame).
    void presentFrame();
    // Draws the latest frame and writes the window's pixels as a PNG.
    bool screenshot(const std::filesystem::path& file);

    // Called after the sprites and the GUI are drawn, before the frame is shown (overlays).
    using RenderFn = std::function<void(SDL_Renderer*)>;
    void setOverlay(RenderFn fn) { render_ = std::move(fn); }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    const std::shared_ptr<SdlFonts>& fonts() const { return fonts_; }
    SDL_Window* sdlWindow() const { return window_; }
    const char* rendererName() const;
    std::size_t cachedTextRuns() const;  // text textures kept for the next frames  // SDL's name
                                         // for the renderer in use ("software", "opengl")

private:
    void createRenderer();
    void sample();
    void drawFrame();

    engine::Runtime& rt_;
    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
    engine::Runtime::HookId inputHook_ = 0;
    RenderFn render_;
    std::shared_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlRenderer> drawer_;
    bool quit_ = false;
    bool pendingUp_ = false;  // a release seen in the same frame as its press
    float pendingUpX_ = 0, pendingUpY_ = 0;
};

}  // namespace backend
