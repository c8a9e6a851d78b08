// The names the shell's code looks up: the background tracks of the music list, named by
// BasicView::bgMusicName and found under "Sound/music/".

#include "game/data/MySettings.h"
#include "game/data/ResourceNames.h"
#include "game/shell/BasicView.h"

namespace game {

void addShellResourceNames(std::vector<ResourceName>& out) {
    for (const int id : MySettings::getBgMusicList()) {
        if (id == 0) continue;  // "all tracks in turn", not a track
        out.push_back({ResourceKind::Music, "", BasicView::bgMusicName(id),
                       "src/game/shell/BasicView_sound.cpp"});
    }
}

}  // namespace game
