// The names the data folder's code looks up: the effect names of SoundID. The land and
// building pictures are the board's (board/ResourceNames_board.cpp).

#include <algorithm>
#include <array>
#include <string_view>

#include "game/data/ResourceNames.h"
#include "game/data/SoundID.h"

namespace game {

namespace {

constexpr const char* kSoundSource = "src/game/data/SoundID.h";

void addSounds(std::vector<ResourceName>& out) {
    static constexpr std::array kEffects{
        SoundID::sndNPCRichS,     SoundID::sndNPCRichL,   SoundID::sndNPCLuckS,
        SoundID::sndNPCLuckL,     SoundID::sndNPCPoorS,   SoundID::sndNPCPoorL,
        SoundID::sndNPCUnLuckS,   SoundID::sndNPCUnLuckL, SoundID::sndNPCUnAngelS,
        SoundID::sndNPCUnDevielS, SoundID::sndNPCUnLandS, SoundID::sndHospital,
        SoundID::sndJail,         SoundID::sndAirplan,    SoundID::sndAlien,
        SoundID::sndMenuSelect,   SoundID::sndSelect,     SoundID::sndGift,
        SoundID::sndRollDice,     SoundID::sndDestiny,    SoundID::sndReadyRichest,
        SoundID::sndRichest,      SoundID::sndBankRuptcy, SoundID::sndGameOver,
        SoundID::sndWin,          SoundID::sndDog,        SoundID::sndBomb,
        SoundID::sndHammer,       SoundID::sndBuildMan,   SoundID::sndMonster,
        SoundID::sndCleaner,      SoundID::sndWind,       SoundID::sndFire,
        SoundID::sndDestroy,      SoundID::sndMove,       SoundID::sndDiscard,
        SoundID::sndDestroyCar,   SoundID::sndPay,        SoundID::sndUseCard};
    // The gods' jingles, victory and bankruptcy are played once on the music channel
    // (BasicView::playMusic, "Sound/music/"), so they replace the track; the rest are
    // effects (BasicView::playSound, "Sound/effect/").
    static constexpr std::array kJingles{
        SoundID::sndNPCRichS,     SoundID::sndNPCRichL,   SoundID::sndNPCLuckS,
        SoundID::sndNPCLuckL,     SoundID::sndNPCPoorS,   SoundID::sndNPCPoorL,
        SoundID::sndNPCUnLuckS,   SoundID::sndNPCUnLuckL, SoundID::sndNPCUnAngelS,
        SoundID::sndNPCUnDevielS, SoundID::sndNPCUnLandS, SoundID::sndWin,
        SoundID::sndBankRuptcy};
    for (const char* name : kEffects) {
        const bool jingle = std::find_if(kJingles.begin(), kJingles.end(), [&](const char* j) {
                                return std::string_view(j) == name;
                            }) != kJingles.end();
        if (jingle)
            out.push_back({ResourceKind::Music, "", name, kSoundSource});
        else
            out.push_back({ResourceKind::Sound, "effect/", name, kSoundSource});
    }
}

}  // namespace

void addDataResourceNames(std::vector<ResourceName>& out) {
    addSounds(out);
}

}  // namespace game
