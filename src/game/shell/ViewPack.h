#pragma once
// A graphics pack as the view kit asks it: an asset by name and type. The loading screen
// puts the packs it loads into BasicView::packs under their names; the image lookup asks
// the pack its folder chooses for a texture, the sound lookup asks the pack "sound" for a
// clip. GraphicsViewPack answers from an engine::GraphicsPack; tests use small fakes.

#include <cstddef>
#include <string_view>

#include "engine/assets/Texture.h"
#include "engine/audio/AudioClip.h"

namespace game {

class ViewPack {
public:
    virtual ~ViewPack() = default;
    virtual engine::TexturePtr texture(std::string_view asset) = 0;      // null when none
    virtual engine::AudioClipPtr audioClip(std::string_view asset) = 0;  // null when none
    virtual std::size_t releaseUnused() { return 0; }  // drops decoded assets nothing holds
};

}  // namespace game
