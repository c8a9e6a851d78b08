// The names the board's code looks up: the land and building pictures BuildData chooses.
// They come from BuildData itself, asked for every owner, kind, floor and facing on every
// map, so the table follows the code.

#include <optional>

#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/ResourceNames.h"

namespace game {

namespace {

constexpr const char* kBuildSource = "src/game/board/BuildData.cpp";
constexpr int kMaxFloor = 5;  // floors a land can reach; BuildData's record bound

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

void addBoardResourceNames(std::vector<ResourceName>& out) {
    addBoardPictures(out);
}

}  // namespace game
