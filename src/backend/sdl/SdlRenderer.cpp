/*
 * Turns the engine's sprite and GUI lists into SDL draw calls. Both drawing methods hand quads to
 * queueQuad, which either blits at once on a software renderer or appends to a pending batch that
 * flush sends. Correct order depends on flushing before a change to anything the pending quads
 * rely on: texture, texture blend mode, clip or draw blend mode. Pictures are uploaded once and
 * kept on the engine texture, while text runs live in a cache bounded by trimTextCache. endFrame
 * has to follow a frame's drawing, since entries marked with the current frame are not dropped.
 */
#include "backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "backend/sdl/SdlFonts.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

// Clamps before scaling, so 0.5 becomes 128 and 1.2 becomes 255 instead of wrapping in a Uint8.
SDL_Color toSdl(float r, float g, float b, float a) {
    auto c = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return SDL_Color{c(r), c(g), c(b), c(a)};
}

}  // namespace

void SdlRenderer::queueQuad(const Uploaded* tex, const float (&xy)[8], const float (&uv)[8],
                            const void* color, bool blend) {
    if (software_) {
        SDL_Color c;
        std::memcpy(&c, color, sizeof c);
        if (blitRect(tex, xy, uv, c, blend)) return;
    }
    const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    // batchOpen_ is needed because a null batchTexture_ also stands for a batch of plain fills.
    // The flush comes before the mode changes below, as SDL applies a texture's mode when the draw
    // call is made.
    if (batchOpen_ && (tex != batchTexture_ || (tex != nullptr && tex->mode != mode))) flush();
    if (tex != nullptr && tex->mode != mode) {
        SDL_SetTextureBlendMode(tex->texture, mode);
        const_cast<Uploaded*>(tex)->mode = mode;
    }
    batchTexture_ = tex;
    batchOpen_ = true;
    // Indices count vertices, which take two floats each: the second quad of a batch has base 4
    // and adds 4, 5, 6 and 4, 6, 7.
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

// Returns false when the quad is not a plain upright rectangle, which leaves it to the triangle
// path, and true when it has been dealt with, even if nothing was visible.
bool SdlRenderer::blitRect(const Uploaded* tex, const float (&xy)[8], const float (&uv)[8],
                           const SDL_Color& color, bool blend) {
    // Corners in the order top-left, top-right, bottom-right, bottom-left, upright, not mirrored.
    constexpr float eps = 0.01f;
    auto same = [](float a, float b) { return std::fabs(a - b) < eps; };
    if (!same(xy[0], xy[6]) || !same(xy[2], xy[4]) || !same(xy[1], xy[3]) || !same(xy[5], xy[7]))
        return false;
    if (!(xy[2] > xy[0]) || !(xy[7] > xy[1])) return false;
    if (tex != nullptr) {
        if (!same(uv[0], uv[6]) || !same(uv[2], uv[4]) || !same(uv[1], uv[3]) ||
            !same(uv[5], uv[7]))
            return false;
        // A mirrored picture would need a source rectangle of negative size, so it goes to the
        // triangles.
        if (uv[2] < uv[0] || uv[7] < uv[1]) return false;
    }
    // Triangles queued earlier lie beneath this rectangle, so they have to be drawn first.
    flush();
    // Edges are rounded rather than the size, so that neighbours sharing an edge meet: 10.4 to
    // 20.6 covers 10 to 21, and the next one starts at 21.
    const int x0 = static_cast<int>(std::lround(xy[0])), x1 = static_cast<int>(std::lround(xy[2]));
    const int y0 = static_cast<int>(std::lround(xy[1])), y1 = static_cast<int>(std::lround(xy[7]));
    if (x1 <= x0 || y1 <= y0) return true;  // under a pixel: nothing to draw
    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (tex == nullptr) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        // A blended fill with alpha 255 gives the same pixels without blending, so the draw mode
        // is switched off for this one call and then put back for the commands that follow.
        const bool opaque = !blend || color.a == 255;
        if (opaque && blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &dst);
        if (opaque && blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    // Texture coordinates become whole texels: 0.25 to 0.75 of a width of 64 gives 16 to 48.
    const int u0 = static_cast<int>(std::lround(uv[0] * static_cast<float>(tex->w)));
    const int u1 = static_cast<int>(std::lround(uv[2] * static_cast<float>(tex->w)));
    const int v0 = static_cast<int>(std::lround(uv[1] * static_cast<float>(tex->h)));
    const int v1 = static_cast<int>(std::lround(uv[7] * static_cast<float>(tex->h)));
    if (u1 <= u0 || v1 <= v0) return true;
    const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
    // For a blended command, blending is dropped only if both the picture and the tint are fully
    // opaque; a tint alpha of 254 still needs it.
    const SDL_BlendMode mode =
        blend && !(tex->opaque && color.a == 255) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (tex->mode != mode) {
        SDL_SetTextureBlendMode(tex->texture, mode);
        const_cast<Uploaded*>(tex)->mode = mode;
    }
    SDL_SetTextureColorMod(tex->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex->texture, color.a);
    SDL_RenderCopy(renderer_, tex->texture, &src, &dst);
    return true;
}

void SdlRenderer::flush() {
    if (!batchIndex_.empty()) {
        SDL_Texture* t = batchTexture_ != nullptr ? batchTexture_->texture : nullptr;
        if (software_ && t != nullptr) {
            // The copies above leave a colour on the texture; triangles take theirs per vertex.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        // A null texture draws plain coloured triangles, blended by the renderer's draw mode
        // instead of a texture's.
        SDL_RenderGeometryRaw(renderer_, t, batchXy_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(batchColor_.data()),
                              sizeof(std::uint32_t), batchUv_.data(), 2 * sizeof(float),
                              static_cast<int>(batchXy_.size() / 2), batchIndex_.data(),
                              static_cast<int>(batchIndex_.size()), sizeof(int));
    }
    // Clearing keeps the vectors' capacity, so the room reserved in the constructor serves the
    // next batch too.
    batchXy_.clear();
    batchUv_.clear();
    batchColor_.clear();
    batchIndex_.clear();
    batchTexture_ = nullptr;
    batchOpen_ = false;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts* fonts)
    : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info{};
    // Without a renderer or its info, software_ stays false and quads take the batch path.
    if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Room for a busy frame's quads, so that steady frames never grow the buffers.
    constexpr std::size_t kQuads = 4096;
    batchXy_.reserve(8 * kQuads);
    batchUv_.reserve(8 * kQuads);
    batchColor_.reserve(4 * kQuads);
    batchIndex_.reserve(6 * kQuads);
    // One more than the limit, since textTexture inserts before it trims.
    textCache_.reserve(kTextCacheEntries + 1);
}

SdlRenderer::~SdlRenderer() {
    textOrder_.clear();
    textCache_.clear();
}

// The upload is stored in the texture's backendHandle, and later calls return it without looking
// at the image again. The deleter destroys the SDL texture together with the last reference.
const SdlRenderer::Uploaded* SdlRenderer::upload(const engine::Texture& texture) {
    auto& handle = const_cast<engine::Texture&>(texture).backendHandle;
    if (handle) return static_cast<const Uploaded*>(handle.get());
    const engine::Image& img = texture.image();
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (t == nullptr) {
        engine::logError("cannot upload texture " + texture.name() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto up = std::shared_ptr<Uploaded>(new Uploaded, [](Uploaded* p) {
        SDL_DestroyTexture(p->texture);
        delete p;
    });
    up->texture = t;
    up->w = img.width;
    up->h = img.height;
    up->mode = SDL_BLENDMODE_BLEND;
    up->opaque = true;
    // Looks at the alpha bytes, at offsets 3, 7, 11 and so on; a single one below 255 settles that
    // the picture needs blending.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) {
            up->opaque = false;
            break;
        }
    handle = up;
    return up.get();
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
        const Uploaded* t = upload(*q.texture);
        if (t == nullptr) continue;
        float xy[8], uv[8];
        for (int i = 0; i < 4; ++i) {
            xy[2 * i] = q.corners[i].x;
            xy[2 * i + 1] = q.corners[i].y;
            uv[2 * i] = q.corners[i].u;
            uv[2 * i + 1] = q.corners[i].v;
        }
        const SDL_Color c = toSdl(q.color.r, q.color.g, q.color.b, q.color.a);
        queueQuad(t, xy, uv, &c, true);
    }
    // Nothing may stay queued past this call, since the batch holds a plain pointer to a texture
    // it does not own.
    flush();
}

// Looks the run up by its text and size, and renders it on a miss. A null result means there was
// no font or a step failed; nothing is cached then, so the next draw tries again.
const SdlRenderer::Uploaded* SdlRenderer::textTexture(const std::string& text, int pixelSize) {
    char size[16];
    const auto sizeEnd = std::to_chars(size, size + sizeof size, pixelSize).ptr;
    textKey_.assign(text).push_back('\x1f');
    textKey_.append(size, sizeEnd);
    auto it = textCache_.find(textKey_);
    if (it != textCache_.end()) {
        it->second.lastFrame = frame_;
        // Moves the entry to the front without allocating, and its stored iterator stays valid.
        textOrder_.splice(textOrder_.begin(), textOrder_, it->second.order);
        return it->second.texture.get();
    }
    TTF_Font* f = fonts_ ? fonts_->font(pixelSize) : nullptr;
    if (f == nullptr) return nullptr;
    // Rendered in white, so that the tint applied when drawing sets the colour and one texture
    // serves them all.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (t == nullptr) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto up = std::shared_ptr<Uploaded>(new Uploaded, [](Uploaded* p) {
        SDL_DestroyTexture(p->texture);
        delete p;
    });
    up->texture = t;
    up->w = w;
    up->h = h;
    up->mode = SDL_BLENDMODE_BLEND;
    TextEntry e;
    e.texture = up;
    e.lastFrame = frame_;
    auto [pos, inserted] = textCache_.emplace(textKey_, std::move(e));
    // The list points at the key inside the map's node, which stays put when the map rehashes.
    textOrder_.push_front(&pos->first);
    pos->second.order = textOrder_.begin();
    textPixels_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // The new entry carries the current frame, so trimming cannot drop it and the pointer returned
    // below stays good.
    trimTextCache();
    return up.get();
}

// Drops entries from the least recently drawn end until both bounds hold. As the list is ordered
// by use, a last entry drawn this frame means that those before it were too. Stopping there also
// keeps the textures that the pending batch still points to, even if the cache stays over its
// bounds for a while.
void SdlRenderer::trimTextCache() {
    while (!textOrder_.empty() &&
           (textCache_.size() > kTextCacheEntries || textPixels_ > kTextCachePixels)) {
        auto it = textCache_.find(*textOrder_.back());
        if (it == textCache_.end() || it->second.lastFrame == frame_)
            break;  // all in use this frame
        const Uploaded& u = *it->second.texture;
        textPixels_ -= static_cast<std::size_t>(u.w) * static_cast<std::size_t>(u.h);
        textOrder_.pop_back();
        textCache_.erase(it);
    }
}

void SdlRenderer::drawGui(const engine::DrawList& list) {
    // Batches break where the clip, the blending or the texture changes.
    bool haveState = false;
    bool curClipped = false, curBlend = true;
    engine::GuiIRect curClip;
    for (const auto& cmd : list.commands()) {
        const bool sameClip =
            curClipped == cmd.clipped &&
            (!cmd.clipped ||
             (curClip.x == cmd.clip.x && curClip.y == cmd.clip.y &&
              curClip.width == cmd.clip.width && curClip.height == cmd.clip.height));
        // The clip and the draw blend mode act when SDL draws, so quads queued under the old state
        // go out first. haveState forces this for the first command, whatever state was left
        // behind.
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
            SDL_SetRenderDrawBlendMode(renderer_,
                                       cmd.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        // Tested after the state is recorded, so the next command is still compared with the clip
        // that was really set.
        if (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) continue;
        const SDL_Color color = toSdl(cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
        float xy[8];
        for (int i = 0; i < 4; ++i) {
            xy[2 * i] = cmd.corners[static_cast<std::size_t>(i)].x;
            xy[2 * i + 1] = cmd.corners[static_cast<std::size_t>(i)].y;
        }
        switch (cmd.kind) {
            case engine::DrawKind::Quad: {
                if (!cmd.texture) break;
                const Uploaded* t = upload(*cmd.texture);
                if (t == nullptr) break;
                const float uv[8] = {cmd.uv.u0, cmd.uv.v0, cmd.uv.u1, cmd.uv.v0,
                                     cmd.uv.u1, cmd.uv.v1, cmd.uv.u0, cmd.uv.v1};
                queueQuad(t, xy, uv, &color, cmd.blend);
                break;
            }
            case engine::DrawKind::Fill: {
                const float uv[8] = {};
                queueQuad(nullptr, xy, uv, &color, cmd.blend);
                break;
            }
            case engine::DrawKind::Text: {
                if (cmd.text.empty()) break;
                // Sizes are whole pixels of at least 1: 13.5 becomes 14 and 0.3 becomes 1.
                const int px = std::max(1, static_cast<int>(std::lround(cmd.pixelSize)));
                const Uploaded* t = textTexture(cmd.text, px);
                if (t == nullptr) break;
                const auto& c0 = cmd.corners[0];
                const auto& c1 = cmd.corners[1];
                const auto& c3 = cmd.corners[3];
                const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
                const bool axisAligned =
                    std::fabs(c1.y - c0.y) < 0.01f && std::fabs(c3.x - c0.x) < 0.01f;
                if (axisAligned) {
                    // Blit the run at its rendered size from the line's top-left: sharper.
                    const float x = std::round(c0.x), y = std::round(c0.y);
                    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
                    // The size comes from the texture, not from the command's corners: a 57 by 18
                    // run placed at 10.4, 20.6 covers 10, 21 to 67, 39.
                    const float q[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
                    queueQuad(t, q, uv, &color, cmd.blend);
                } else {
                    // A turned run is stretched over the command's own corners instead.
                    queueQuad(t, xy, uv, &color, cmd.blend);
                }
                break;
            }
        }
    }
    flush();
    // Leaves neither a clip nor an unblended mode behind for whatever is drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
    // From here on, entries drawn so far count as old and may be trimmed.
    ++frame_;
}

}  // namespace backend
