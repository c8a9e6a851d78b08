#pragma once
// The picture side of the board's data: what the land record asks of the board view when
// it redraws a land (atlas lookups, the land's two sprites) and the one sound it plays.
// The board view implements it with the sprite kit; without one nothing is drawn, so the
// data and its tests need no sprites.

#include <string>

#include "game/data/CGPoint.h"

namespace game {

class BuildData;

// How an atlas is looked up (the view base's three atlas lookups).
enum class AtlasLoad {
    Origin,  // the built-in atlas (`loadAtlasOrigin`)
    Normal,  // the graphics pack's atlas, by picture (`loadAtlasNormal`)
    Plain,   // the pack first, then the built-in one (`loadAtlas`)
};

// One picture of a land, as the land record chose it.
struct LandPicture {
    std::string atlas;  // "map_road_Atlas"
    AtlasLoad load = AtlasLoad::Plain;
    std::string picture;     // with its "@2x": "map_101@2x", "building_521_2@2x"
    bool mirrored = false;   // drawn with x scale -1
    CGPoint offset;          // from the ground tile, picture space (y down): land_build_pos ...
    std::string spriteName;  // "imgLand (3,4)", "imgBuild (3,4)"
};

class BoardPresenter {
public:
    virtual ~BoardPresenter() = default;

    // True when the atlas holds the picture (name with "@2x").
    virtual bool atlasHolds(const std::string& atlas, AtlasLoad load,
                            const std::string& picture) = 0;
    // Makes the land's touchable ground tile (top-left anchor), or shows the picture on it.
    virtual void showGround(BuildData& land, const LandPicture& pic) = 0;
    // Makes the sprite of what stands on the land (top-left anchor, placed later by the
    // board view), or shows the picture on it and moves it to the ground tile plus the
    // offset, adding the picture's stored width when mirrored.
    virtual void showBuilding(BuildData& land, const LandPicture& pic) = 0;
    virtual void playSound(const std::string& name) = 0;

protected:
    BoardPresenter() = default;
    BoardPresenter(const BoardPresenter&) = default;
    BoardPresenter& operator=(const BoardPresenter&) = default;
};

}  // namespace game
