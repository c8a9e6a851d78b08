#pragma once
// The sales edition, fixed at build time, and the questions other parts ask of it: whether
// online services are on, whether graphics come as downloaded packs, which languages are
// offered and which background-music tracks exist. This build is the edition ANDROID_GPTW.
//
// A music id names the track "dalb{0:00}"; the id 0 at the head of the list is not a track
// but the choice "all tracks in turn". The list's order is the settings screen's order and
// the order of play in turn.

#include <array>
#include <cstdint>
#include <span>

#include "game/data/Enums.h"

namespace game {

class MySettings {
public:
    MySettings() = default;

    static constexpr SALE_MODE APP_SALE_MODE = ANDROID_GPTW;  // this build's edition
    static constexpr std::array<LANGUAGE, 3> _SUPPORT_LANGUAGES_{LANGUAGE_ZH, LANGUAGE_EN,
                                                                 LANGUAGE_JP};
    static constexpr std::array<std::int32_t, 17> _SUPPORT_BG_MUSIC_{
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 13, 15, 16, 11};

    static bool IS_LOGIN() { return true; }      // online services are on
    static bool IS_PACK_MODE() { return true; }  // graphics come as downloaded packs
    // The offered languages; the first is the default.
    static std::span<const LANGUAGE> languages() { return _SUPPORT_LANGUAGES_; }
    static std::span<const std::int32_t> getBgMusicList() { return _SUPPORT_BG_MUSIC_; }
    // The position of id in the music list, -1 when it is not there.
    static int getNowBgMusicIndex(int id);
    // The id after id in the list, stepping over the head entry 0: after 11 comes 1, and an
    // id that is not in the list (0 included) is followed by 1.
    static int nextBgMusicId(int id);
    // The id at a random position 1 to 16 (never the head entry 0). Drawn from the cosmetic
    // stream: the choice of a track must not shift a game's outcome.
    static int randBgMusicId();
};

}  // namespace game
