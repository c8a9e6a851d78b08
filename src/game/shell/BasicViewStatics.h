#pragma once
// The view kit's side of the settings: what the game record writes into BasicView's shared
// fields when it loads the settings (sound switch, volumes, language, the rotation's
// track). The app installs it before it makes the game record:
//
//   game::BasicViewStatics::install(runtime);
//   auto data = std::make_unique<game::GameData>();

#include "engine/core/Runtime.h"
#include "game/data/ViewStatics.h"

namespace game {

class BasicViewStatics final : public ViewStatics {
public:
    static void install(engine::Runtime& rt);  // as the runtime's ViewStatics service

    void setSoundVol(float volume) override;
    void setMusicVol(float volume) override;
    void setIsSound(bool on) override;
    void setLanguage(int language) override;
    void setMusicId(int musicId) override;
};

}  // namespace game
