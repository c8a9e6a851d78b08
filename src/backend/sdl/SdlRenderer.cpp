#include "backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/sdl/SdlFonts.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

SDL_Color toSdl(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return SDL_Color{c(r), c(g), c(b), c(a)};
}

}  // namespace

void SdlRenderer::queueQuad(SDL_Texture* tex, const float (&xy)[8], const float (&uv)[8], const void* color) {
    if (tex != batchTexture_) flush();
    batchTexture_ = tex;
    const int base = static_cast<int>(batchXy_.size() / 2);
    std::uint32_t c = 0;
    std::memcpy(&c, color, sizeof c);
    for (int i = 0; i < 8; ++i) {
        batchXy_.push_back(xy[i]);
        batchUv_.push_back(uv[i]);
    }
    for (int i = 0; i < 4; ++i) batchColor_.push_back(c);
    for (int k : {0, 1, 2, 0, 2, 3}) batchIndex_.push_back(base + k);
}

void SdlRenderer::flush() {
    if (!batchIndex_.empty()) {
        SDL_RenderGeometryRaw(renderer_, batchTexture_, batchXy_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(batchColor_.data()), sizeof(std::uint32_t),
                              batchUv_.data(), 2 * sizeof(float), static_cast<int>(batchXy_.size() / 2),
                              batchIndex_.data(), static_cast<int>(batchIndex_.size()), sizeof(int));
    }
    batchXy_.clear();
    batchUv_.clear();
    batchColor_.clear();
    batchIndex_.clear();
    batchTexture_ = nullptr;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts* fonts) : renderer_(renderer), fonts_(fonts) {}

SdlRenderer::~SdlRenderer() { textCache_.clear(); }

SDL_Texture* SdlRenderer::upload(const engine::Texture& texture) {
    auto& handle = const_cast<engine::Texture&>(texture).backendHandle;
    if (handle) return static_cast<SDL_Texture*>(handle.get());
    const engine::Image& img = texture.image();
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width,
                                       img.height);
    if (t == nullptr) {
        engine::logError("cannot upload texture " + texture.name() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    handle = std::shared_ptr<void>(t, [](void* p) { SDL_DestroyTexture(static_cast<SDL_Texture*>(p)); });
    return t;
}

void SdlRenderer::drawSprites(const engine::SpriteRenderList& list) {
    if (list.hasCamera) {
        const SDL_Color c = toSdl(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const auto& q : list.quads) {
        if (!q.texture) continue;
        SDL_Texture* t = upload(*q.texture);
        if (t == nullptr) continue;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        float xy[8], uv[8];
        for (int i = 0; i < 4; ++i) {
            xy[2 * i] = q.corners[i].x;
            xy[2 * i + 1] = q.corners[i].y;
            uv[2 * i] = q.corners[i].u;
            uv[2 * i + 1] = q.corners[i].v;
        }
        const SDL_Color c = toSdl(q.color.r, q.color.g, q.color.b, q.color.a);
        queueQuad(t, xy, uv, &c);
    }
    flush();
}

SDL_Texture* SdlRenderer::textTexture(const std::string& text, int pixelSize, int& w, int& h) {
    textKey_.assign(std::to_string(pixelSize)).append("|").append(text);
    auto it = textCache_.find(textKey_);
    if (it != textCache_.end()) {
        it->second.used = true;
        w = it->second.w;
        h = it->second.h;
        return it->second.texture.get();
    }
    TTF_Font* f = fonts_ ? fonts_->font(pixelSize) : nullptr;
    if (f == nullptr) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t == nullptr) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TextEntry e;
    e.texture = std::shared_ptr<SDL_Texture>(t, SDL_DestroyTexture);
    e.w = w;
    e.h = h;
    e.used = true;
    textCache_.emplace(textKey_, std::move(e));
    return t;
}

void SdlRenderer::drawGui(const engine::DrawList& list) {
    // Batches break where the clip, the blending or the texture changes.
    bool haveState = false;
    bool curClipped = false, curBlend = true;
    engine::GuiIRect curClip;
    for (const auto& cmd : list.commands()) {
        const bool sameClip = curClipped == cmd.clipped &&
                              (!cmd.clipped || (curClip.x == cmd.clip.x && curClip.y == cmd.clip.y &&
                                                curClip.width == cmd.clip.width && curClip.height == cmd.clip.height));
        if (!haveState || !sameClip || curBlend != cmd.blend) {
            flush();
            haveState = true;
            curClipped = cmd.clipped;
            curClip = cmd.clip;
            curBlend = cmd.blend;
            if (cmd.clipped) {
                SDL_Rect clip{cmd.clip.x, cmd.clip.y, cmd.clip.width, cmd.clip.height};
                SDL_RenderSetClipRect(renderer_, &clip);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            SDL_SetRenderDrawBlendMode(renderer_, cmd.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        if (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) continue;
        const SDL_Color color = toSdl(cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
        float xy[8];
        for (int i = 0; i < 4; ++i) {
            xy[2 * i] = cmd.corners[static_cast<std::size_t>(i)].x;
            xy[2 * i + 1] = cmd.corners[static_cast<std::size_t>(i)].y;
        }
        const SDL_BlendMode mode = cmd.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        switch (cmd.kind) {
            case engine::DrawKind::Quad: {
                if (!cmd.texture) break;
                SDL_Texture* t = upload(*cmd.texture);
                if (t == nullptr) break;
                SDL_SetTextureBlendMode(t, mode);
                const float uv[8] = {cmd.uv.u0, cmd.uv.v0, cmd.uv.u1, cmd.uv.v0,
                                     cmd.uv.u1, cmd.uv.v1, cmd.uv.u0, cmd.uv.v1};
                queueQuad(t, xy, uv, &color);
                break;
            }
            case engine::DrawKind::Fill: {
                const float uv[8] = {};
                queueQuad(nullptr, xy, uv, &color);
                break;
            }
            case engine::DrawKind::Text: {
                if (cmd.text.empty()) break;
                const int px = std::max(1, static_cast<int>(std::lround(cmd.pixelSize)));
                int w = 0, h = 0;
                SDL_Texture* t = textTexture(cmd.text, px, w, h);
                if (t == nullptr) break;
                SDL_SetTextureBlendMode(t, mode);
                const auto& c0 = cmd.corners[0];
                const auto& c1 = cmd.corners[1];
                const auto& c3 = cmd.corners[3];
                const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
                const bool axisAligned = std::fabs(c1.y - c0.y) < 0.01f && std::fabs(c3.x - c0.x) < 0.01f;
                if (axisAligned) {
                    // Blit the run at its rendered size from the line's top-left: sharper.
                    const float x = std::round(c0.x), y = std::round(c0.y);
                    const float q[8] = {x, y, x + static_cast<float>(w), y, x + static_cast<float>(w),
                                        y + static_cast<float>(h), x, y + static_cast<float>(h)};
                    queueQuad(t, q, uv, &color);
                } else {
                    queueQuad(t, xy, uv, &color);
                }
                break;
            }
        }
    }
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (!it->second.used) {
            it = textCache_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace backend
