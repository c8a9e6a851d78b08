/*
 * Forwards texture lookups and cleanup to the engine pack it holds, or answers null and 0 without
 * one.
 */
#include "game/shell/GraphicsViewPack.h"

namespace game {

engine::TexturePtr GraphicsViewPack::texture(std::string_view asset) {
    return pack_ ? pack_->texture(asset) : nullptr;
}

engine::AudioClipPtr GraphicsViewPack::audioClip(std::string_view) {
    return nullptr;
}

std::size_t GraphicsViewPack::releaseUnused() {
    return pack_ ? pack_->releaseUnused() : 0;
}

}  // namespace game
