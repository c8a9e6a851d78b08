// The names the board's code looks up: the land and building pictures BuildData chooses
// (from BuildData itself, asked for every owner, kind, floor and facing on every map, so
// the table follows the code), and what the board view, the figures and the bomb draw on
// the authored maps.

#include <optional>

#include "game/board/BackGroundView.h"
#include "game/board/BoardMapStyle.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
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

void addViewNames(std::vector<ResourceName>& out) {
    const auto atlas = [&](std::string a, std::string e, const char* src) {
        out.push_back({ResourceKind::Atlas, std::move(a), std::move(e), src});
    };
    constexpr const char* kView = "src/game/board/BackGroundView_view.cpp";
    constexpr const char* kFigure = "src/game/board/NPC_work.cpp";
    // Road shapes that are drawn (the dotted ones fall back to 12), squares, the marker.
    for (const int c : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 21, 27})
        atlas("map_road_Atlas", "map_" + std::to_string(c) + "@2x", kView);
    for (const int c : {41, 42, 43, 44, 45, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74})
        atlas("map_road_Atlas", "map_" + std::to_string(c) + "@2x", kView);
    atlas("map_road_Atlas", "select@2x", kView);
    // The backgrounds of the authored maps.
    for (const int level : {_LEVEL_TAIWAN_, _LEVEL_MINI_, _LEVEL_USA_, _LEVEL_HK_}) {
        const BoardMapStyle& st = boardMapStyle(level);
        const std::string base(st.backgroundAtlas.empty() ? st.background : st.backgroundAtlas);
        atlas(base + "_Atlas", std::string(st.background) + "@2x", kView);
    }
    // The figures, the kicked dog, the gods' attach animations, the bomb.
    for (int id = 801; id <= 820; ++id)
        if (id != 808 && id != 809)
            atlas("map_npc_Atlas", "npc_" + std::to_string(id) + "@2x", kFigure);
    atlas("card_ani_Atlas", "hit_dog_3@2x", kFigure);
    atlas("card_ani_Atlas", "hit_dog_4@2x", kFigure);
    out.push_back({ResourceKind::Template, "", "dog", kFigure});
    out.push_back({ResourceKind::Template, "", "bomb", "src/game/board/Bomb.cpp"});
    for (int id = 810; id <= 820; ++id)
        out.push_back({ResourceKind::Template, "", NPC::stickTemplate(id), kFigure});
}

}  // namespace

void addBoardResourceNames(std::vector<ResourceName>& out) {
    addBoardPictures(out);
    addViewNames(out);
}

}  // namespace game
