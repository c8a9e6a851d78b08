// The names the data folder's code looks up: the effect names of SoundID and the land and
// building pictures BuildData chooses. The pictures come from BuildData itself, asked for
// every owner, kind, floor and facing on every map, so the table follows the code.

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "game/board/BackGroundView.h"
#include "game/data/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/ResourceNames.h"
#include "game/data/SoundID.h"

namespace game {

namespace {

constexpr const char* kSoundSource = "src/game/data/SoundID.h";
constexpr const char* kBuildSource = "src/game/data/BuildData.cpp";
constexpr int kMaxFloor = 5;  // floors a land can reach; BuildData's record bound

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

void addPicture(std::vector<ResourceName>& out, const LandPicture& pic) {
    if (pic.atlas.empty() || pic.picture.empty()) return;
    out.push_back({ResourceKind::Atlas, pic.atlas, pic.picture, kBuildSource});
}

// Every picture of one land record on the current map: each owner, and for an owner each
// floor its kind reaches by BuildData's own upgrade rule.
void addLandPictures(std::vector<ResourceName>& out, BuildData& land) {
    const int startKind = land.buBuildingId;
    for (int owner = -1; owner < 6; ++owner) {
        land.buOwner = owner;
        land.buFloor = 0;
        addPicture(out, land.groundPicture());
        addPicture(out, land.buildingPicture());
        if (owner == -1) continue;
        const int lastKind = land.buType == 1 ? BUILD_HOTEL : startKind;  // tall kinds run 1..5
        for (int kind = startKind; kind <= lastKind; ++kind) {
            land.buBuildingId = kind;
            land.buFloor = 0;
            while (land.buFloor < kMaxFloor && land.isUpGradable()) {
                ++land.buFloor;
                addPicture(out, land.buildingPicture());
            }
        }
        land.buBuildingId = startKind;
    }
}

void addBoardPictures(std::vector<ResourceName>& out) {
    // The pictures depend on the map, which BuildData reads from the live game record: use
    // the running one (and put its map back) or a throw-away one.
    GameData* live = GameData::current();
    std::optional<GameData> local;
    if (live == nullptr) live = &local.emplace();
    const LEVEL_ID before = live->level;
    BackGroundView board;
    for (int level = _LEVEL_TAIWAN_; level <= _LEVEL_FAIRYISLAND; ++level) {
        live->level = static_cast<LEVEL_ID>(level);
        for (const int facing : {0, 1}) {
            BuildData small(board, CGPoint{}, 0);
            if (facing == 1) small.setBuildLandHorizontalProperty();
            addLandPictures(out, small);
            BuildData tall(board, CGPoint{}, 0);
            if (facing == 1)
                tall.setTallBuildLandHorizontalProperty();
            else
                tall.setTallBuildLandVerticalProperty();
            addLandPictures(out, tall);
        }
    }
    live->level = before;
}

}  // namespace

void addDataResourceNames(std::vector<ResourceName>& out) {
    addSounds(out);
    addBoardPictures(out);
}

}  // namespace game
