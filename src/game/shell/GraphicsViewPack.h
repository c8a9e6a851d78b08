#pragma once
// The view kit's side of a downloaded graphics pack (engine::GraphicsPack). Textures come
// from the pack's texture assets. The pack format holds no sounds, so audioClip() answers
// none and the sound lookup goes on to the packaged resources. The scene side (atlases,
// clips, templates) reads the same pack through pack().

#include "engine/assets/GraphicsPack.h"
#include "game/shell/ViewPack.h"

namespace game {

class GraphicsViewPack final : public ViewPack {
public:
    explicit GraphicsViewPack(engine::PackPtr pack) : pack_(std::move(pack)) {}

    engine::TexturePtr texture(std::string_view asset) override;
    engine::AudioClipPtr audioClip(std::string_view asset) override;
    std::size_t releaseUnused() override;
    const engine::PackPtr& pack() const { return pack_; }  // the engine pack, never null

private:
    engine::PackPtr pack_;
};

}  // namespace game
