/*
 * Moves through the music list by position, not by id, because the ids are not in numeric order.
 */
#include "game/data/MySettings.h"

#include "engine/core/Runtime.h"

namespace game {

int MySettings::getNowBgMusicIndex(int id) {
    for (std::size_t i = 0; i < _SUPPORT_BG_MUSIC_.size(); ++i)
        if (_SUPPORT_BG_MUSIC_[i] == id) return static_cast<int>(i);
    return -1;
}

int MySettings::nextBgMusicId(int id) {
    const int n = static_cast<int>(_SUPPORT_BG_MUSIC_.size());
    // An unknown id gives -1 and so lands on position 0, as does 11 from position 16; the next
    // line steps on to 1.
    int q = (getNowBgMusicIndex(id) + 1) % n;
    if (_SUPPORT_BG_MUSIC_[static_cast<std::size_t>(q)] == 0) q = (q + 1) % n;
    return _SUPPORT_BG_MUSIC_[static_cast<std::size_t>(q)];
}

int MySettings::randBgMusicId() {
    const int n = static_cast<int>(_SUPPORT_BG_MUSIC_.size());
    engine::Runtime* rt = engine::Runtime::current();
    // Without a runtime the position is 1.
    const int pos = 1 + (rt != nullptr ? rt->random().cosmetic.belowInt(n - 1) : 0);
    return _SUPPORT_BG_MUSIC_[static_cast<std::size_t>(pos)];
}

}  // namespace game
