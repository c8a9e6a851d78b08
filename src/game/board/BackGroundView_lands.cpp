/*
 * Builds land objects from the road layer of the grid and answers questions about them: which land
 * a cell belongs to, which lands share a street, and what toll a street brings. loadBuildData
 * fills unBuildData, and the lookups walk that list and hand out raw pointers it still owns. A
 * toll runs from caculateLandFees through caculateSequenceLand to getBuildData, reading owner
 * codes from the grid and fees from the lands, so grid and lands have to agree. buyLand applies a
 * chosen building offer to the land at selectPoint.
 */
#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/map/MapCodes.h"

namespace game {

namespace {

int cellOf(float v) {
    return static_cast<int>(v);
}  // cut toward zero, as the cell text does

}  // namespace

// Rows run top to bottom, cells left to right. The save format depends on that order, because
// loadData gives the n-th record to the n-th land. Only the bare land codes are compared, so the
// scan belongs on a freshly read grid, before owner codes are written into it.
void BackGroundView::loadBuildData() {
    unBuildData.clear();
    for (int y = 0; y < Num1; ++y) {
        for (int x = 0; x < Num0; ++x) {
            const int code = map(LAYER_ROAD, x, y);
            if (code != MAP_B_BUILD_LAND && code != MAP_T_BUILD_LAND) continue;
            const CGPoint cell(static_cast<float>(x), static_cast<float>(y));
            auto land =
                std::make_unique<BuildData>(*this, cell, map(LAYER_ROADID, x, y) - MAP_ROAD_ID);
            // The row below exists for every land the validator accepts; at the last row the
            // land simply faces the up-down road.
            const int below = y + 1 < Num1 ? map(LAYER_ROAD, x, y + 1) : 0;
            if (code == MAP_B_BUILD_LAND) {
                if (below == MAP_B_ROAD_HORIZONTAL) land->setBuildLandHorizontalProperty();
            } else if (below == MAP_T_ROAD_HORIZONTAL) {
                land->setTallBuildLandHorizontalProperty();
            } else {
                land->setTallBuildLandVerticalProperty();
            }
            unBuildData.push_back(std::move(land));
        }
    }
}

// A road cell is first moved to the land it serves: left of an up-down road, above a left-right
// one, so a left-right road at (4,3) is looked up as (4,2). Returns nullptr outside the grid or
// where no land fits.
BuildData* BackGroundView::getBuildData(int x, int y) const {
    if (x < 0 || y < 0 || x >= Num0 || y >= Num1) return nullptr;
    int cx = x, cy = y;
    switch (map(LAYER_ROAD, x, y)) {
        case MAP_B_ROAD_VERTICAL:
        case MAP_T_ROAD_VERTICAL:
            cx = x - 1;
            break;
        case MAP_B_ROAD_HORIZONTAL:
        case MAP_T_ROAD_HORIZONTAL:
            cy = y - 1;
            break;
        default:
            break;
    }
    const CGPoint cell(static_cast<float>(cx), static_cast<float>(cy));
    // Exact cells go first, so a land's own cell wins over the wider area of a neighbouring type 1
    // land.
    for (const auto& land : unBuildData)
        if (CGPoint::CGPointEqualToPoint(land->buPos, cell)) return land.get();
    for (const auto& land : unBuildData) {
        if (land->buType != 1) continue;
        const int px = cellOf(land->buPos.x), py = cellOf(land->buPos.y);
        // A type 1 land covers two by two cells, with buPos in the lower row. At (5,4) it spans
        // rows 3 and 4, and columns 5 and 6 when buDir is 1, otherwise columns 4 and 5.
        const int left = land->buDir == 1 ? px : px - 1;
        const int top = py - 1;
        if (cx >= left && cx < left + 2 && cy >= top && cy < top + 2) return land.get();
    }
    return nullptr;
}

BuildData* BackGroundView::getBuildData(CGPoint pos) const {
    return getBuildData(cellOf(pos.x), cellOf(pos.y));
}

BuildData* BackGroundView::getBuildData(engine::GuiVec2 pos) const {
    return getBuildData(cellOf(pos.x), cellOf(pos.y));
}

std::vector<BuildData*> BackGroundView::getBuilds(int buildingId) const {
    std::vector<BuildData*> out;
    for (const auto& land : unBuildData)
        if (land->buBuildingId == buildingId) out.push_back(land.get());
    return out;
}

std::vector<BuildData*> BackGroundView::searchLandsForOwner(int who) const {
    std::vector<BuildData*> out;
    for (const auto& land : unBuildData)
        if (land->buOwner == who) out.push_back(land.get());
    return out;
}

int BackGroundView::checkOwnedLand(int owner) const {
    return static_cast<int>(searchLandsForOwner(owner).size());
}

// Owner -2 takes the lands of every owner. The length counts road cells, not lands found, and
// stays 0 when there is no land at landPos.
SequenceLand BackGroundView::caculateSequenceLand(CGPoint landPos, int owner) const {
    SequenceLand street;
    BuildData* land = getBuildData(landPos);
    if (!land) return street;
    if (land->buType == 1) {
        street.lands.push_back(land);
        street.length = 1;
        return street;
    }
    const int px = cellOf(land->buPos.x), py = cellOf(land->buPos.y);
    const bool horizontal = land->buDir == 1;
    // Along the row for a land above a left-right road, along the column for a land left
    // of an up-down road: the run of the land's own road code, to its ends (row and column
    // 0 included, so every land of a street sees the same street).
    const int along = horizontal ? px : py;
    const int limit = horizontal ? Num0 : Num1;
    const int roadCode = horizontal ? MAP_B_ROAD_HORIZONTAL : MAP_B_ROAD_VERTICAL;
    const auto isRoad = [&](int i) {
        return horizontal ? map(LAYER_ROAD, i, py + 1) == roadCode
                          : map(LAYER_ROAD, px + 1, i) == roadCode;
    };
    // With road codes at 2 to 6 and the land at 4, start becomes 2, end 6 and the length 5.
    int start = along, end = along;
    for (int i = along; i >= 0 && isRoad(i); --i) start = i;
    for (int i = along; i < limit && isRoad(i); ++i) end = i;
    for (int j = start; j <= end; ++j) {
        const int x = horizontal ? j : px;
        const int y = horizontal ? py : j;
        if (owner == -2 || map(LAYER_ROAD, x, y) == ownerColour(owner) + MAP_B_BUILD_LAND + 1)
            if (BuildData* l = getBuildData(x, y)) street.lands.push_back(l);
    }
    street.length = end - start + 1;
    return street;
}

SequenceLand BackGroundView::caculateSequenceLand(CGPoint landPos, bool doCmp) const {
    const BuildData* land = getBuildData(landPos);
    if (!land) return {};
    return caculateSequenceLand(landPos, doCmp ? land->buOwner : -2);
}

// Two or more lands of one owner pay 80 percent of their summed fees, doubled if they fill the
// street. Three fees of 100 give 240 on a five-cell street and 480 on a three-cell one.
int BackGroundView::caculateLandFees(CGPoint landPos) const {
    const SequenceLand street = caculateSequenceLand(landPos, true);
    if (street.length == 0) return 0;
    // Single precision, as the toll has always been worked out.
    float sum = 0;
    for (const BuildData* land : street.lands) sum += static_cast<float>(land->getLandFee());
    const auto n = static_cast<int>(street.lands.size());
    if (n >= 2) sum *= 0.8f;
    if (n >= 2 && n == street.length) sum *= 2.0f;
    return static_cast<int>(sum);
}

void BackGroundView::buyLand(int eventId) {
    BoardSeat* seat = play ? play->getCurrChar() : nullptr;
    BuildData* land = getBuildData(selectPoint);
    if (!seat || !land) return;
    // An offer packs kind times five plus floor, so 7 is kind 1, floor 2. Floor 5 of a kind shares
    // its number with floor 0 of the next: 5 on a type 0 land becomes kind 0, floor 5.
    int kind = eventId / 5;
    int floor = eventId % 5;
    if (floor == 0 && ((eventId >= 5 && eventId <= 9 && land->buType == 0) ||
                       (eventId >= 10 && land->buType == 1))) {
        kind -= 1;
        floor = 5;
    }
    // Tested after the shift, so 30 passes on a type 1 land as kind 5, floor 5, but is refused on
    // a type 0 land as kind 6.
    if (eventId < 0 || kind > 5) {
        engine::logWarning("buyLand: offer " + std::to_string(eventId) + " names no building");
        return;
    }
    land->buBuildingId = kind;
    land->upgradeLand(seat->charId());
    seat->pay(land->getBuyPay(kind, floor), "cash", -2);
    play->updateCharNumberInfoImage();
}

}  // namespace game
