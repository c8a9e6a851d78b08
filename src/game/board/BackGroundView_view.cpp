// The board view: projection, depth, the board picture, the pieces and moving sprites to
// cells, and the land record's pictures through the sprite kit.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardMapStyle.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"

namespace game {

namespace {

// Builds the board picture from the map layers and keeps pieces, figures and land pictures at the
// right place and depth. loadMapImage() has to come first: it works out mapMinLand, which
// getMapPosWithPoint() subtracts from each position, empties the container and then loads cells,
// marker and background. Land pictures are made by showGround() and showBuilding() and stored in
// the land's record, from which loadCellImage() takes them to place them. loadCharImage() then
// adds the pieces, and moveImageView() moves them later. Sprites are held by the scroll container,
// whose stored child positions must agree with the objects' own.
bool isDottedRoad(int code) {
    return (code >= 12 && code <= 16) || (code >= 22 && code <= 26);
}

bool isLandCode(int code) {
    return isSmallLandCode(code) || isTallLandCode(code);
}

// Adds the high-resolution ending only when it is absent, so a name that already has it passes
// through unchanged. Atlas look-ups need the ending, while the picture names kept here mostly lack
// it.
std::string with2x(std::string name) {
    if (!name.ends_with(ViewBase::kHiRes)) name += ViewBase::kHiRes;
    return name;
}

}  // namespace

// Projects a cell to the slanted board: x - y gives the sideways step and x + y the downward one.
// With Num0 = 10, cell (3,1) lies 11 widths across and 4 heights down, before mapMinLand is taken
// off. Fractions of a cell are cut, so a point between cells lands on a whole one.
engine::GuiVec2 BackGroundView::getMapPosWithPoint(CGPoint point) const {
    const float x = std::trunc(point.x);
    const float y = std::trunc(point.y);
    return {mapsize.width * (x - y + static_cast<float>(Num0) - 1) - mapMinLand.x,
            mapsize.height * (x + y) - mapMinLand.y};
}

float BackGroundView::mapDepth(int l, int x, int y, int priorty) {
    const float d = depth_delta;
    const float p = static_cast<float>(priorty);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float layer = static_cast<float>(3 - l);
    return p * d + (1.0f - 10.0f * d * fx) + (layer * 100000.0f * d + (100000.0f * d - fy));
}

engine::Camera* BackGroundView::camera() const {
    // The board's own camera, else the scene's main one (the app has one camera, on the
    // root controller's object; only the board's sprites are drawn through it).
    // The look-up is redone when a behaviour was added or removed or the one found is going.
    const std::size_t count = gameObject().components().size();
    // A failed look-up is remembered as well: with no camera on the board and an unchanged
    // component count, the search is not repeated.
    engine::Camera* own = ownCamera_.get();
    if (count != ownCameraLookedAt_ || (own != nullptr && own->destroyRequested())) {
        own = gameObject().getComponent<engine::Camera>();
        ownCamera_ = own;
        ownCameraLookedAt_ = count;
    }
    if (own != nullptr) return own;
    return engine::SpriteSystem::of(runtime()).mainCamera();
}

// Creates the container on first use, so callers can rely on getting one. The screen size is read
// only at that moment, with 960 by 640 when there is no camera.
myUIScrollView& BackGroundView::scrollView() {
    if (imgBG == nullptr) {
        engine::GameObject& o = runtime().scene().createObject("scrollview");
        imgBG = &o.addComponent<myUIScrollView>();
        const engine::Camera* cam = camera();
        imgBG->width = cam ? static_cast<float>(cam->screenWidth()) : 960.0f;
        imgBG->height = cam ? static_cast<float>(cam->screenHeight()) : 640.0f;
    }
    return *imgBG;
}

// Going through scrollView() means that the first sprite placed also brings the container into
// being.
void BackGroundView::placeSprite(engine::SpriteRenderer& sprite, float x, float y, float z) {
    sprite.gameObject().localPosition = vt3(x, y, z);
    scrollView().addChild(sprite);
}

// The picture name matters only for the Normal load; the other two choose by atlas name alone.
engine::AtlasPtr BackGroundView::atlasFor(const std::string& atlas, AtlasLoad load,
                                          const std::string& pic) {
    switch (load) {
        case AtlasLoad::Origin:
            return loadAtlasOrigin(atlas);
        case AtlasLoad::Normal:
            return loadAtlasNormal(atlas, pic);
        case AtlasLoad::Plain:
            break;
    }
    return loadAtlas(atlas);
}

// An atlas that could not be loaded counts as not holding the picture.
bool BackGroundView::atlasHolds(const std::string& atlas, AtlasLoad load,
                                const std::string& picture) {
    const engine::AtlasPtr a = atlasFor(atlas, load, picture);
    return a && a->contains(picture);
}

void BackGroundView::showGround(BuildData& land, const LandPicture& pic) {
    engine::AtlasPtr atlas = atlasFor(pic.atlas, pic.load, pic.picture);
    // A pack's "normal" atlas may lack the picture: the built-in one then serves.
    if ((!atlas || !atlas->contains(pic.picture)) && pic.load == AtlasLoad::Normal)
        atlas = loadAtlasOrigin(pic.atlas);
    // The first call only creates the touchable sprite and leaves placing it to loadCellImage().
    // Later calls swap the picture and keep the position. If creation fails, imgLand stays null
    // and the next call tries again.
    if (land.imgLand == nullptr) {
        engine::SpriteRenderer* s =
            createTouchSprite(pic.picture, pic.spriteName, atlas, engine::Anchor::TopLeft);
        if (s == nullptr) {
            engine::logInfo("showGround: " + pic.picture + " is null.");
            return;
        }
        land.imgLand = &s->gameObject();
        return;
    }
    setSpriteImage(*land.imgLand, atlas, pic.picture);
}

// Like showGround(), the first call creates without placing. Later calls also place the building
// again, since a new floor or type can bring another offset or mirroring.
void BackGroundView::showBuilding(BuildData& land, const LandPicture& pic) {
    const engine::AtlasPtr atlas = atlasFor(pic.atlas, pic.load, pic.picture);
    if (land.imgBuild == nullptr) {
        engine::SpriteRenderer* s =
            createSprite(pic.picture, pic.spriteName, atlas, engine::Anchor::TopLeft);
        if (s == nullptr) {
            engine::logInfo("showBuilding: " + pic.picture + " is null.");
            return;
        }
        land.imgBuild = &s->gameObject();
        land.imgBuild->localScale.x = pic.mirrored ? -1.0f : 1.0f;
        return;
    }
    setSpriteImage(*land.imgBuild, atlas, pic.picture);
    land.imgBuild->localScale.x = pic.mirrored ? -1.0f : 1.0f;
    // The position is reckoned from the ground sprite, so without one only the picture and its
    // mirroring change.
    if (land.imgLand == nullptr || imgBG == nullptr) return;
    const engine::SpriteRenderer* sprite = getSprite(*land.imgBuild);
    // The anchor is the top left corner, so a negative x scale turns the picture out to the left
    // of it. Adding the width brings it back: offset 10 and width 120 put the anchor at 130, and
    // the picture covers 10 to 130. The width is read after the new picture is set, because it may
    // differ from the old one.
    float dx = pic.offset.x;
    if (pic.mirrored && sprite && sprite->element())
        dx += static_cast<float>(sprite->element()->width);
    const engine::Vec3 ground = land.imgLand->localPosition;
    const engine::Vec3 at{ground.x + dx, ground.y - pic.offset.y,
                          mapDepth(LAYER_BUILDING, static_cast<int>(land.buPos.x),
                                   static_cast<int>(land.buPos.y), 0)};
    if (engine::SpriteRenderer* s = getSprite(*land.imgBuild)) {
        if (imgBG->contain(*s))
            imgBG->setChildrenPosition(*s, at);
        else {
            land.imgBuild->localPosition = at;
            imgBG->addChild(*s);
        }
    }
}

void BackGroundView::playSound(const std::string& name) {
    // The board is no view: its effects play through the play controller's.
    if (play) play->playSound(name);
}

// Returns a picture name without "@2x" and the atlas that holds it. If the road code has no
// picture in the level's atlas, simpler road pieces are tried in turn, ending with the built-in
// "map_12".
std::pair<std::string, std::string> BackGroundView::getRoadImageName(int mapid) {
    const std::string builtin = "map_road_Atlas";
    if (isDottedRoad(mapid)) return {"map_12", builtin};
    const int level = gameLevel();
    std::string atlasName = "map_road_Atlas";
    std::string suffix = "@2x";
    // Levels outside 4 to 27 keep the built-in atlas and plain suffix.
    if (level >= 4 && level <= 27) {
        const BoardMapStyle& style = boardMapStyle(level);
        atlasName = std::string(style.roadAtlas);
        suffix = std::string(style.roadSuffix);
    }
    const engine::AtlasPtr atlas = loadAtlas(atlasName);
    int m = mapid;
    // Code 9 with a level suffix tries 9, 7 and 2 with that suffix, then 12 and 2 with plain
    // "@2x", and then gives up. That is the longest chain, five tries, so the limit of eight only
    // guards against a loop brought in by later changes.
    for (int guard = 0; guard < 8; ++guard) {
        const std::string name = "map_" + std::to_string(m) + suffix;
        if (atlas && atlas->contains(name)) {
            // Cutting three characters relies on the level's suffix ending in "@2x".
            std::string picture = name.substr(0, name.size() - 3);  // without "@2x"
            return {picture, atlasName};
        }
        if (m == 8 || m == 10)
            m = 6;
        else if (m == 9 || m == 11)
            m = 7;
        else if (m == 2) {
            if (suffix == "@2x") break;
            m = 12;
            suffix = "@2x";
        } else
            m = 2;
    }
    return {"map_12", builtin};
}

// Rebuilds the whole board picture, so it can be called again for another map. The steps depend on
// each other: bounds before cells, and an emptied container before new sprites.
void BackGroundView::loadMapImage() {
    if (presenter == nullptr) presenter = this;
    const int level = gameLevel();
    const BoardMapStyle& style = boardMapStyle(level);
    // 1. The camera's colour.
    if (engine::Camera* cam = camera()) {
        cam->clearColor = {static_cast<float>(style.colour[0]) / 255.0f,
                           static_cast<float>(style.colour[1]) / 255.0f,
                           static_cast<float>(style.colour[2]) / 255.0f,
                           static_cast<float>(style.colour[3]) / 255.0f};
    }
    // 2. The bounds.
    const float w = static_cast<float>(Num0);
    const float h = static_cast<float>(Num1);
    // The minimum starts high and the maximum at zero, so road cells can only widen the box from
    // there. On a 10 by 10 map with one road cell at (3,1), px = 1012 and py = 184; the box is
    // then 828 to 1012 across and 184 to 184 down. With the margins below it runs from (736,-46)
    // to (1288,322), a content size of 552 by 368.
    mapMinLand = {92.0f * (w - 1), 46.0f * (h - 1)};
    mapMaxLand = {0, 0};
    for (int y = 0; y < Num1; ++y)
        for (int x = 0; x < Num0; ++x) {
            // Cells without a road code do not count towards the bounds.
            if (map(LAYER_ROAD, x, y) == 0) continue;
            const float px = 92.0f * (w - 1) + 92.0f * static_cast<float>(x - y);
            const float py = 46.0f * static_cast<float>(x + y);
            mapMinLand = {std::min(mapMinLand.x, px), std::min(mapMinLand.y, py)};
            mapMaxLand = {std::max(mapMaxLand.x, px), std::max(mapMaxLand.y, py)};
        }
    // The margins are uneven because positions are top left corners: the right side needs room for
    // the picture's own width, and the top for what rises above a cell.
    mapMinLand = {mapMinLand.x - 92, mapMinLand.y - 230};
    mapMaxLand = {mapMaxLand.x + 276, mapMaxLand.y + 138};
    enableLoad = false;
    // 3. The container.
    myUIScrollView& view = scrollView();
    view.cleanChild();
    // These pointers must be cleared with the container, because a land's sprites are created only
    // while its pointers are null. A leftover pointer would be updated instead of replaced.
    for (auto& land : unBuildData) land->imgLand = land->imgBuild = nullptr;
    for (const auto& ref : npcData)
        if (NPC* n = ref.get()) n->imgNPC = nullptr;
    imgSelect = nullptr;
    view.contentSize = CGSize(mapMaxLand.x - mapMinLand.x, mapMaxLand.y - mapMinLand.y);
    engine::logInfo("mapMinLand : " + std::to_string(static_cast<int>(view.contentSize.width)) +
                    " " + std::to_string(static_cast<int>(view.contentSize.height)) + " " +
                    std::to_string(level));
    // 4. The cells.
    for (int l = 0; l <= LAYER_BUILDING; ++l)
        for (int y = 0; y < Num1; ++y)
            for (int x = 0; x < Num0; ++x) loadCellImage(l, x, y);
    // 5. The selection marker.
    const bool star = level == _LEVEL_STAR_;
    const engine::AtlasPtr selAtlas = loadAtlas(star ? "map_road_star_Atlas" : "map_road_Atlas");
    imgSelect = createSprite(star ? "select_star" : "select", "imgSelect", selAtlas,
                             engine::Anchor::TopLeft);
    if (imgSelect != nullptr) {
        placeSprite(*imgSelect, 0, 0, kSelectDepth);
        // Hidden until a tap on a road or land moves it and shows it.
        imgSelect->setVisible(false);
    }
    engine::logInfo("load big map");
    // 6. The background.
    if (level <= 27) loadBackground();
}

// Draws one layer of one cell. Lands take their pictures from the land record, figures from their
// own object, and the rest from a picture name built out of the map code.
void BackGroundView::loadCellImage(int l, int x, int y) {
    const int c = map(l, x, y);
    const int road = map(LAYER_ROAD, x, y);
    // The building layer goes on even at code 0, because a land's building comes from its record
    // and the map may hold nothing there.
    if (c == 0 && l != LAYER_BUILDING) return;
    const engine::GuiVec2 pos =
        getMapPosWithPoint(CGPoint(static_cast<float>(x), static_cast<float>(y)));
    float X = pos.x;
    float Y = pos.y;
    const float z = mapDepth(l, x, y, 0);
    const CGPoint cell(static_cast<float>(x), static_cast<float>(y));
    const int level = gameLevel();
    const BoardMapStyle& style = boardMapStyle(level);

    BuildData* land = isLandCode(road) ? getBuildData(x, y) : nullptr;
    // A land may be found from more than one cell. Only the cell equal to buPos draws it, so it
    // appears once.
    if (land != nullptr && !CGPoint::CGPointEqualToPoint(land->buPos, cell)) land = nullptr;
    // Type 1 lands start higher up, and with direction 0 also further left: (460,230) becomes
    // (368,138). Ground and building must both use this shift, or they would come apart.
    const auto tallShift = [&](const BuildData& b) {
        if (b.buType != 1) return;
        Y -= 46;
        if (b.buDir == 0) {
            X -= 92;
            Y -= 46;
        }
    };
    if (l == LAYER_BUILDING && land != nullptr) {
        // The record makes its picture here if it has none yet; a land that still has none, such
        // as one with nothing to show, is skipped.
        if (land->imgBuild == nullptr) land->updateLandBuildImage(false);
        if (land->imgBuild == nullptr) return;
        tallShift(*land);
        CGPoint off = land->buType == 1
                          ? (land->buFloor > 0 ? land_tall_build_pos : land_onsale_pos)
                          : land_build_pos;
        engine::SpriteRenderer* s = getSprite(*land->imgBuild);
        if (s == nullptr) return;
        // Mirroring is read from the sprite's scale and made up for by its width, as in
        // showBuilding().
        if (land->imgBuild->localScale.x < 0 && s->element())
            off.x += static_cast<float>(s->element()->width);
        placeSprite(*s, X + off.x, Y + off.y, z);
        return;
    }
    if (c == 0) return;
    if (l == LAYER_ROAD && land != nullptr) {
        tallShift(*land);
        // The argument true asks for the ground picture, where the building branch above passes
        // false.
        land->updateLandBuildImage(true);
        if (land->imgLand == nullptr) return;
        if (engine::SpriteRenderer* s = getSprite(*land->imgLand)) placeSprite(*s, X, Y, z);
        return;
    }
    if (isLandCode(c)) return;  // a land cell without its land: nothing to draw

    if (c > 800) {
        NPC* npc = getNPC(c, cell);
        if (npc == nullptr) {
            engine::logWarning("loadMapImage: figure " + std::to_string(c) + " at (" +
                               cell.ToString() + ") has no figure object");
            return;
        }
        const engine::AtlasPtr atlas = loadAtlas("map_npc_Atlas");
        std::string pic = "npc_" + std::to_string(c);
        // Directions 1 and 3 use the "_2" picture if the atlas has one; otherwise the figure keeps
        // its base picture.
        const int dir = map(LAYER_DIRECTION, x, y) - MAP_DIR_ID;
        if ((dir == 1 || dir == 3) && atlas && atlas->contains(pic + "_2@2x")) pic += "_2";
        engine::SpriteRenderer* s = createSprite(pic, "NPC", atlas, engine::Anchor::MiddleCenter);
        if (s == nullptr) return;
        // This sprite is anchored at its centre, hence the extra 92 across. It sits one depth step
        // behind the cell's own depth.
        placeSprite(*s, X + 92, Y, z + depth_delta);
        npc->imgNPC = &s->gameObject();
        return;
    }

    std::string picture;
    engine::AtlasPtr atlas;
    CGPoint off;
    bool mirrored = false;
    // The ranges are tested in rising order, so each branch relies on the ones before: roads 2 to
    // 26, other map pieces below 220, houses to 320, views to 440, landmarks to 800. Land codes
    // and figures have already returned.
    if (c >= 2 && c <= 26) {
        auto [p, a] = getRoadImageName(c);
        picture = p;
        atlas = a == "map_road_Atlas" && isDottedRoad(c) ? loadAtlasOrigin(a) : loadAtlas(a);
    } else if (c < 220) {
        picture = "map_" + std::to_string(c);
        atlas = loadAtlasOrigin("map_road_Atlas");
    } else if (c <= 320) {
        picture = "building_" + std::to_string(c);
        if (level == _LEVEL_STAR_) picture += "_star";
        atlas = loadAtlas("map_building_Atlas");
        off = land_maphouse_pos;
        // The house is mirrored when the cell to its right carries a bank or card store icon, so
        // that it faces its road.
        if (c == MAP_BUILD_BANK || c == MAP_BUILD_CARDSTORE) {
            const int right = map(LAYER_ICON, x + 1, y);
            mirrored = right == MAP_BANK || right == MAP_CARD_STORE;
            off = land_build_pos;
        } else if (c == MAP_BUILD_HOSPITAL) {
            // The hospital's second picture is used if its icon lies to the right or below, on a
            // road code under 12.
            const bool right =
                map(LAYER_ICON, x + 1, y) == MAP_HOSPITAL && map(LAYER_ROAD, x + 1, y) < 12;
            const bool below =
                map(LAYER_ICON, x, y + 1) == MAP_HOSPITAL && map(LAYER_ROAD, x, y + 1) < 12;
            if (right || below) picture += "_2";
        }
    } else if (c <= 440) {
        const std::string name = "view_" + std::to_string(c);
        // These codes use the bare name. For the others the level's suffix is tried first, and if
        // the normal atlas lacks the picture, the built-in one supplies the bare name: "view_400"
        // plus suffix, then "view_400".
        const bool plain = (c >= 321 && c <= 340) ||
                           (c >= 351 && c <= 354 && level == _LEVEL_KOREA_) ||
                           ((c == 355 || c == 356) && level == _LEVEL_ZQK_);
        const std::string withSuffix = name + (plain ? "" : std::string(style.suffix));
        engine::AtlasPtr normal = loadAtlasNormal("map_view_Atlas", with2x(withSuffix));
        if (normal && normal->contains(with2x(withSuffix))) {
            picture = withSuffix;
            atlas = normal;
        } else {
            picture = name;
            atlas = loadAtlasOrigin("map_view_Atlas");
        }
        off = land_view_pos;
    } else {
        const std::string name = "view_" + std::to_string(c) + std::string(style.suffix);
        picture = name;
        // Stops at the first atlas holding the picture. The order is the four numbered ones, then
        // the style's own two, and last a common atlas with the name lacking the level's suffix.
        for (int i = 1; i <= 4 && !atlas; ++i) {
            engine::AtlasPtr a = loadAtlas("map_landmark_" + std::to_string(i) + "_Atlas");
            if (a && a->contains(with2x(name))) atlas = a;
        }
        for (std::string_view fallback : {style.landmarkAtlas, style.landmarkAtlas2}) {
            if (atlas || fallback.empty()) continue;
            engine::AtlasPtr a = loadAtlas(std::string(fallback));
            if (a && a->contains(with2x(name))) atlas = a;
        }
        if (!atlas) {
            picture = "view_" + std::to_string(c);
            atlas = loadAtlas("map_landmark_twcnstar_Atlas");
            // Dropping the atlas leads to the log line below, and the cell stays empty.
            if (atlas && !atlas->contains(with2x(picture))) atlas = nullptr;
        }
        off = land_mark_pos;
    }
    // cellOfName() reads the cell back from this text, so the brackets must stay. Of the sprites
    // made here, only roads take touches.
    const std::string spriteName = l == LAYER_ROAD ? "imgRoad (" + cell.ToString() + ")" : picture;
    engine::SpriteRenderer* s = nullptr;
    if (atlas && atlas->contains(with2x(picture))) {
        s = l == LAYER_ROAD ? createTouchSprite(picture, spriteName, atlas, engine::Anchor::TopLeft)
                            : createSprite(picture, spriteName, atlas, engine::Anchor::TopLeft);
    }
    if (s == nullptr) {
        engine::logInfo("mapName (" + std::to_string(l) + "," + std::to_string(x) + "," +
                        std::to_string(y) + ") " + picture + " is null.");
        return;
    }
    if (mirrored) {
        s->gameObject().localScale.x = -1;
        if (s->element()) off.x += static_cast<float>(s->element()->width);
    }
    placeSprite(*s, X + off.x, Y + off.y, z);
}

// Places either one large picture or a grid of tiles, depending on whether the atlas holds the
// undivided name. Both are shifted by mapMinLand, just as the cells are.
void BackGroundView::loadBackground() {
    const BoardMapStyle& style = boardMapStyle(gameLevel());
    if (style.background.empty()) return;
    const std::string P(style.background);
    const std::string A = style.backgroundAtlas.empty() ? P : std::string(style.backgroundAtlas);
    engine::logInfo("bigmapAtlasName " + A + " " + P);
    engine::AtlasPtr atlas = loadAtlas(A + "_Atlas");
    if (atlas && atlas->contains(P + "@2x")) {
        enableSectionMap = false;
        engine::SpriteRenderer* s = createSprite(P, "bg", atlas, engine::Anchor::TopLeft);
        if (s == nullptr) return;
        float scale = 2;
        const float picW = s->element() ? static_cast<float>(s->element()->width) : 0;
        // A picture narrower than fitWidth is enlarged further: width 400 with fitWidth 500 gives
        // 2 * 500 / 400 = 2.5, so it is drawn 1000 wide.
        if (style.fitWidth > 0 && picW > 0 && picW < style.fitWidth)
            scale = 2 * style.fitWidth / picW;
        s->gameObject().localScale = {scale, scale, 1};
        placeSprite(*s, -mapMinLand.x, -mapMinLand.y, kBackgroundDepth);
        return;
    }
    enableSectionMap = true;
    mapSectionX = mapSectionY = 0;
    bool placed = false;
    bool switched = false;
    const auto tileName = [&](int row, int col) {
        return P + "_" + std::to_string(row) + "_" + std::to_string(col) + "@2x";
    };
    for (int guard = 0; guard < 100000; ++guard) {
        int found = -1;
        // Looks for the next tile up to 90 places ahead, which is three rows of 30, so gaps and
        // short rows are stepped over. After column 5 of row 1, mapSectionX is 5; if the next tile
        // is the first of row 2, it is found at n = 30, giving column index 0 and row index 1.
        for (int k = 0; k < 90 && atlas; ++k) {
            const int n = mapSectionX + k;
            if (atlas->contains(tileName(mapSectionY + n / 30 + 1, n % 30 + 1))) {
                found = n;
                break;
            }
        }
        if (found >= 0) {
            mapSectionX = found % 30;
            mapSectionY += found / 30;
        } else {
            // With tiles placed, an empty search means the end, and mapSectionY turns from the
            // last row's index into a row count. With none placed, the built-in atlas gets one
            // try.
            if (placed || switched) {
                if (placed) mapSectionY += 1;
                return;
            }
            atlas = loadAtlasOrigin(A + "_Atlas");
            switched = true;
            continue;
        }
        engine::SpriteRenderer* s = createSprite(tileName(mapSectionY + 1, mapSectionX + 1), "bg",
                                                 atlas, engine::Anchor::TopLeft);
        if (s == nullptr) return;
        s->gameObject().localScale = {2, 2, 1};
        const float tw = s->element() ? static_cast<float>(s->element()->width) : 0;
        const float th = s->element() ? static_cast<float>(s->element()->height) : 0;
        // Tiles are drawn at double size and overlap by one unit: width 256 at column index 3
        // gives 1536 - 3 = 1533. The place uses this tile's own size times its index, so the tiles
        // need to share one size.
        const float px = style.tileX - mapMinLand.x + 2 * tw * static_cast<float>(mapSectionX) -
                         static_cast<float>(mapSectionX);
        const float py = style.tileY - mapMinLand.y + 2 * th * static_cast<float>(mapSectionY) -
                         static_cast<float>(mapSectionY);
        placeSprite(*s, px, py, kBackgroundDepth);
        placed = true;
        mapSectionX += 1;
    }
}

// Moves a sprite to a cell, sets its depth and moves others on that cell behind it. The time is in
// seconds; zero or less makes it jump.
void BackGroundView::moveImageView(engine::GameObject& img, CGPoint point, float animtime) {
    const engine::GuiVec2 pos = getMapPosWithPoint(point);
    const bool isPiece = img.name().starts_with("imgChar");
    const float X = pos.x + 92;
    // Pieces are raised by a tenth of originCharHeight; other sprites stand on the cell's own
    // line.
    const float Y = isPiece ? pos.y - static_cast<float>(originCharHeight) * 0.1f : pos.y;
    CGPoint depthCell(std::trunc(point.x), std::trunc(point.y));
    BoardSeat* mover = nullptr;
    if (play) {
        for (const int id : gamePlayTurnIds()) {
            BoardSeat* seat = play->getIdChar(id);
            if (seat && seat->piece() == &img) mover = seat;
        }
    }
    // A piece walking up takes the depth of the next row, which is nearer, so that it is not
    // covered too early during the step. The push-back below then works on that row's cell as
    // well.
    if (mover && mover->facing() == DIR_UP && mover->goState() == _DO_WALK) depthCell.y += 1;
    const int dx = static_cast<int>(depthCell.x);
    const int dy = static_cast<int>(depthCell.y);
    const float z = mapDepth(LAYER_BUILDING, dx, dy, 0);
    myUIScrollView& view = scrollView();
    // A new depth, in place: a move under way goes on, and the stored place keeps it.
    const auto pushBack = [&view](engine::GameObject& o, float depth) {
        o.localPosition.z = depth;
        for (std::size_t i = 0; i < view.children.size(); ++i)
            if (view.children[i] == &o) view.childrenPos[i].z = depth;
    };
    // Whatever else stands on the depth cell goes back, 0.001 a sprite, pieces first.
    int pushed = 0;
    // The moving sprite keeps z and the others line up behind it: two pieces and a figure get one,
    // two and three depth steps. The count runs on from pieces to figures, so no two share a
    // depth.
    if (play) {
        for (const int id : gamePlayTurnIds()) {
            BoardSeat* seat = play->getIdChar(id);
            if (!seat || seat == mover || !seat->piece() || seat->piece() == &img) continue;
            if (!CGPoint::CGPointEqualToPoint(seat->seatCell(), depthCell)) continue;
            ++pushed;
            pushBack(*seat->piece(), z + depth_delta * static_cast<float>(pushed));
        }
    }
    for (NPC* n : getNPCsAt(depthCell)) {
        if (!n->imgNPC || n->imgNPC == &img) continue;
        ++pushed;
        pushBack(*n->imgNPC, z + depth_delta * static_cast<float>(pushed));
    }
    // Before play is ready, sprites jump to their places even if a time is given.
    const bool tween = animtime > 0 && play && play->isReadyToPlay();
    // A sprite outside the container has no stored position to keep in step, so its object is
    // moved directly.
    const auto place = [&](engine::GameObject& o, const engine::Vec3& at) {
        engine::SpriteRenderer* s = getSprite(o);
        if (s && view.contain(*s)) {
            if (tween)
                view.moveChild(*s, at, animtime);
            else
                view.setChildrenPosition(*s, at);
        } else {
            o.localPosition = at;
        }
    };
    place(img, vt3(X, Y, z));
    if (mover && gameLevel() == _LEVEL_QEL_ && mover->flower()) {
        engine::GameObject& flower = *mover->flower();
        const engine::SpriteRenderer* ps = getSprite(img);
        const float pieceH = ps ? ps->height() : 0;
        // Adding a tenth of the piece's height offsets the raise in Y. With pos.y 300 and both
        // heights 100, Y = 290 and fy = 290 - 21 + 10 + 46 = 325.
        const float fy = Y - 21 + pieceH * 0.1f + 46;
        place(flower, vt3(X, fy, mapDepth(LAYER_ROAD, dx, dy, 0)));
        // Either the target cell or the seat's own cell being dotted is enough, so the flower
        // stays visible while the piece steps on to or off such a road.
        const bool dotted = isDottedRoad(map(LAYER_ROAD, dx, dy)) ||
                            isDottedRoad(map(LAYER_ROAD, static_cast<int>(mover->seatCell().x),
                                             static_cast<int>(mover->seatCell().y)));
        if (engine::SpriteRenderer* fs = getSprite(flower)) fs->setVisible(dotted);
    }
}

// Chooses the duration: the seat's own speed while it walks, the general walk speed during a
// sweep, and half a second otherwise, also for sprites that are no piece.
void BackGroundView::moveImageView(engine::GameObject& img, CGPoint point) {
    float t = 0.5f;
    if (play) {
        for (const int id : gamePlayTurnIds()) {
            BoardSeat* seat = play->getIdChar(id);
            if (seat && seat->piece() == &img) {
                if (seat->goState() == _DO_WALK)
                    t = std::max(seat->mySpeed(), kMinStepSeconds);
                else if (play->sweeper() != nullptr)
                    t = std::max(GameData::current() ? GameData::current()->walkSpeed : 0.5f,
                                 kMinStepSeconds);
                break;
            }
        }
    }
    moveImageView(img, point, t);
}

// Needs the bounds from loadMapImage(), since the pieces are placed through the same projection.
// Dead seats get no piece.
void BackGroundView::loadCharImage() {
    if (!play) return;
    for (const int id : gamePlayTurnIds()) {
        BoardSeat* seat = play->getIdChar(id);
        if (!seat || seat->isDead()) continue;
        // The seat makes its piece (named "imgChar[turn]") and adds it to the container.
        seat->loadStandImage();
        // Time 0 sets the piece down at once instead of sliding it in from where it was made.
        if (seat->piece()) moveImageView(*seat->piece(), seat->seatCell(), 0);
        seat->updateStandImage();
        // A seat that is off the street still has its piece placed, only hidden.
        seat->setPieceVisible(seat->OnStreet());
    }
}

}  // namespace game
