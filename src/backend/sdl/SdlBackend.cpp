/*
 * Opens an SDL window, turns SDL events into engine input, steps the runtime and draws the result.
 * The constructor stops at the first failure, leaving the reason in error_ and ok() false, and
 * run() and screenshot() then return at once. On success it hooks sample() to the Input phase, so
 * events are polled from inside rt_.step() and not by the loop in run(). Window frames and
 * screenshots share drawFrame(), which draws without showing, so that pixels can be read before
 * the frame is presented.
 */
#include "backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "backend/sdl/SdlFonts.h"
#include "backend/sdl/SdlRenderer.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/sprite/SpriteSystem.h"

namespace backend {

SdlBackend::SdlBackend(engine::Runtime& rt, SdlOptions options)
    : rt_(rt), options_(std::move(options)) {
    // Each early return below leaves window_ or renderer_ null, which is what ok() tests, and
    // inputHook_ at 0, which tells the destructor that there is no hook to remove.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // The mouse stands in for the first finger; keep touch and mouse events apart.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options_.width, options_.height, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    createRenderer();
    if (renderer_ == nullptr) {
        error_ = std::string("SDL renderer: ") + SDL_GetError();
        return;
    }
    // This sets the blending of plain fills and lines only; textures carry a blend mode of their
    // own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_StartTextInput();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Filled in now so that code reading the input before the first frame finds a real size;
    // sample() refreshes it from then on.
    rt_.input().screenWidth = w;
    rt_.input().screenHeight = h;
    inputHook_ = rt_.addPhaseHook(engine::Phase::Input, [this] { sample(); });
    // The GUI lays text out with the same font the window draws it with.
    fonts_ = std::make_shared<SdlFonts>();
    engine::Gui::attach(rt_).setFontProvider(fonts_);
    // The drawer gets a plain pointer to the fonts and the renderer, so both must outlive it.
    drawer_ = std::make_unique<SdlRenderer>(renderer_, fonts_.get());
}

SdlBackend::~SdlBackend() {
    // The order matters. The hook captures this object and goes first, then the GUI lets go of the
    // fonts. The drawer is released before the fonts and the renderer it was built on, and the
    // renderer before its window.
    if (inputHook_ != 0) rt_.removePhaseHook(inputHook_);
    render_ = nullptr;
    if (engine::Gui* gui = engine::Gui::find(rt_)) gui->setFontProvider(nullptr);
    drawer_.reset();
    fonts_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {

// Whether the GL renderer just created runs on a CPU rasterizer (Mesa's llvmpipe, softpipe or
// swrast, as under Xvfb or without a GPU).
bool glIsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    // Only the first six letters are compared, so "opengl" and "opengles2" both pass. Other
    // drivers count as not software here.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched at run time, so the program need not link against GL. The lookup relies on the
    // context that the new renderer has made current.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return false;
    const char* n = reinterpret_cast<const char*>(name);
    // A substring search, because the driver's string carries more than the name, such as the LLVM
    // version after llvmpipe. An unknown name counts as a GPU, which keeps batching on.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(n, cpu) != nullptr) return true;
    return false;
}

}  // namespace

// Picks the renderer in a fixed order. RenderChoice::Software or a driver hint of exactly
// "software" goes straight to the software renderer. Otherwise an accelerated one is tried, with
// SDL applying any other driver hint itself, and software is the last resort. If that fails too,
// renderer_ stays null and the constructor reports it.
void SdlBackend::createRenderer() {
    const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool userDriver = driverHint != nullptr && *driverHint != '\0';
    const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    auto createSoftware = [&] {
        // The software renderer's frame goes to the window through X11 shared memory; SDL
        // would otherwise upload it as a texture to a GL context, which costs more than the
        // drawing under a CPU rasterizer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Hints are read when the renderer is created, so they have to be set before the call
        // below.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    };
    const bool wantSoftware = options_.renderer == RenderChoice::Software ||
                              (userDriver && std::strcmp(driverHint, "software") == 0);
    if (wantSoftware) {
        createSoftware();
        return;
    }
    // An unset option starts as on and may be corrected below; an explicit true or false is kept,
    // whatever the driver is.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, options_.batching.value_or(true) ? "1" : "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (renderer_ != nullptr && !options_.batching.has_value() && glIsSoftware(renderer_)) {
        // Batching is chosen when the renderer is made: make it again without.
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    }
    // Catches a failure of the first attempt as well as of the second one made without batching.
    if (renderer_ == nullptr) createSoftware();
}

std::size_t SdlBackend::cachedTextRuns() const {
    // There is no drawer when the constructor gave up early.
    return drawer_ ? drawer_->textCacheSize() : 0;
}

const char* SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr)
        return "";
    return info.name;
}

// Runs at the Input phase of each step, so when run() catches up with several steps, the first one
// takes the events waiting and later ones see only what has arrived since.
void SdlBackend::sample() {
    engine::Input& in = rt_.input();
    auto& p = in.pointer;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    in.screenWidth = w;
    in.screenHeight = h;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // Mouse events come in window units while the engine wants renderer pixels. A 960-wide window
    // with 1920 pixels of output gives 2, so a click at x 100 lands on 200. The lower bound of 1
    // avoids a division by zero.
    const float sx = static_cast<float>(w) / static_cast<float>(std::max(1, winW));
    const float sy = static_cast<float>(h) / static_cast<float>(std::max(1, winH));
    // Deltas are added up, as one frame can hold several motions: from x 100 through 110 to 130
    // gives dx 30, not 20.
    auto moveTo = [&](float nx, float ny) {  // device pixels, y up
        p.dx += nx - p.x;
        p.dy += ny - p.y;
        p.x = nx;
        p.y = ny;
    };
    // Also turns y over, since SDL counts from the top: with 640 pixels and a scale of 1, y 100
    // becomes 540.
    auto place = [&](float x, float y) {  // window coordinates
        moveTo(x * sx, static_cast<float>(h) - y * sy);
    };
    // A press and its release inside one frame would never let a button see the press:
    // the release waits for the next frame.
    if (pendingUp_) {
        pendingUp_ = false;
        // The stored position is already in device pixels with y up, so it goes to moveTo();
        // place() would scale and flip it twice.
        moveTo(pendingUpX_, pendingUpY_);
        p.wentUp = true;
        p.held = false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                in.quitRequested = true;
                // quit_ is never cleared, and unlike the shared quitRequested it is also tested by
                // the catch-up loop in run(), which therefore stops after the current step.
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) in.focusGained = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.focusLost = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !p.wentUp) {
                    place(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    p.wentDown = true;
                    p.held = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // The press came in this same frame, so the release is only noted, with its
                    // position already converted, and applied by the next sample().
                    if (p.wentDown) {
                        pendingUp_ = true;
                        pendingUpX_ = static_cast<float>(e.button.x) * sx;
                        pendingUpY_ = static_cast<float>(h) - static_cast<float>(e.button.y) * sy;
                    } else {
                        place(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                        p.wentUp = true;
                        p.held = false;
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                // While a release waits, the pointer stays where the press put it; later motion
                // would otherwise drag it off the pressed spot within the same frame.
                if (!pendingUp_)
                    place(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.fingerId == 0 || !p.held) {
                    // Finger positions run from 0 to 1 across the window, so they are first
                    // brought to window units: 0.5 of 960 is 480.
                    place(e.tfinger.x * static_cast<float>(winW),
                          e.tfinger.y * static_cast<float>(winH));
                    p.wentDown = true;
                    p.held = true;
                }
                break;
            case SDL_FINGERUP:
                place(e.tfinger.x * static_cast<float>(winW),
                      e.tfinger.y * static_cast<float>(winH));
                p.wentUp = true;
                p.held = false;
                break;
            case SDL_FINGERMOTION:
                place(e.tfinger.x * static_cast<float>(winW),
                      e.tfinger.y * static_cast<float>(winH));
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) in.backspace = true;
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    in.enter = true;
                // Arrow keys stand in for tilting the device.
                if (e.key.keysym.sym == SDLK_LEFT) in.tiltX = -0.5f;
                if (e.key.keysym.sym == SDLK_RIGHT) in.tiltX = 0.5f;
                if (e.key.keysym.sym == SDLK_UP) in.tiltY = 0.5f;
                if (e.key.keysym.sym == SDLK_DOWN) in.tiltY = -0.5f;
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    in.backReleased = true;
                if (e.key.keysym.sym == SDLK_LEFT || e.key.keysym.sym == SDLK_RIGHT) in.tiltX = 0;
                if (e.key.keysym.sym == SDLK_UP || e.key.keysym.sym == SDLK_DOWN) in.tiltY = 0;
                break;
            case SDL_TEXTINPUT:
                // Appended, because several text events can arrive in one frame.
                in.text += e.text.text;
                break;
            default:
                break;
        }
    }
}

// In paced mode real time is saved up in accumulatedUs and spent one fixed step at a time. At
// about 16,667 microseconds a step, 40,000 saved pay for two steps and the remaining 6,666 or so
// carry over, so the game keeps its speed whatever the display rate.
std::uint64_t SdlBackend::run(double seconds) {
    if (!ok()) return 0;
    const engine::Ticks end =
        seconds < 0 ? -1 : rt_.clock().now() + engine::secondsToTicks(seconds);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double accumulatedUs = 0;
    std::uint64_t frames = 0;
    while (!quit_) {
        // The limit is in game time, not real time. The -1 set for "no limit" fails the first
        // test.
        if (end >= 0 && rt_.clock().now() >= end) break;
        if (rt_.input().quitRequested) break;  // the window closed, or the game quit
        if (options_.paced) {
            const Uint64 now = SDL_GetPerformanceCounter();
            accumulatedUs += static_cast<double>(now - last) * 1e6 / freq;
            last = now;
            // After a stall, drop the backlog rather than run a burst of frames.
            if (accumulatedUs > 5.0 * engine::kFrameTicks)
                accumulatedUs = 5.0 * engine::kFrameTicks;
            // After the cap above, a stall of two seconds costs about five steps instead of 120.
            int stepped = 0;
            while (accumulatedUs >= engine::kFrameTicks && !quit_) {
                rt_.step();
                ++frames;
                ++stepped;
                accumulatedUs -= engine::kFrameTicks;
                // Checked again here so that catching up does not run past the limit.
                if (end >= 0 && rt_.clock().now() >= end) break;
            }
            // Shown once after all the steps of this round; the states in between are never drawn.
            if (stepped > 0) presentFrame();
            // With vsync, presenting is expected to wait for the display. Without it, or when
            // nothing was due and so nothing presented, a short sleep keeps the loop from
            // spinning.
            if (!options_.vsync || stepped == 0) SDL_Delay(1);
        } else {
            // Unpaced steps draw nothing, which suits screenshot(), as it draws the final state
            // itself.
            rt_.step();
            ++frames;
        }
    }
    return frames;
}

// Later layers cover earlier ones: sprites, then the GUI, then the overlay. A runtime without
// sprites or GUI simply skips that layer.
void SdlBackend::drawFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (engine::SpriteSystem* sprites = engine::SpriteSystem::find(rt_))
        drawer_->drawSprites(sprites->renderList());
    if (engine::Gui* gui = engine::Gui::find(rt_)) drawer_->drawGui(gui->drawList());
    if (render_) render_(renderer_);
    drawer_->endFrame();
}

void SdlBackend::presentFrame() {
    drawFrame();
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::screenshot(const std::filesystem::path& file) {
    if (!ok()) return false;
    drawFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    engine::Image img;
    img.width = w;
    img.height = h;
    // Four bytes per pixel, 2,457,600 for 960 by 640. The casts come before the multiplication so
    // that it is not done in int.
    img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Has to come before the present below, after which the contents of the back buffer are
    // undefined.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(),
                             w * 4) != 0) {
        error_ = std::string("read pixels: ") + SDL_GetError();
        return false;
    }
    SDL_RenderPresent(renderer_);
    std::vector<std::uint8_t> png;
    if (!engine::encodePng(img, png)) {
        error_ = "cannot encode the frame as PNG";
        return false;
    }
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        error_ = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Saved at once, because fclose() may overwrite errno.
    const int writeErrno = errno;
    // Buffered bytes may reach the disk only now, so a full disk can show up here even after
    // fwrite() reported success.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error_ = std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

}  // namespace backend
