/*
 * Keeps the board's grid and figures: reads the map of a level, gives and changes cell codes, and
 * places and finds figures. readMapData picks the resource by level and hands its bytes to
 * readMapBytes, which checks them, fills mapData and its sizes, and then has the lands built.
 * Single cells are reached through map and writeMap, which share one bounds test. Level, round and
 * turn order come from the current GameData, with fixed fallbacks when there is none.
 */
#include <algorithm>

#include "engine/assets/ResourceTree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/NPC.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"
#include "game/map/MapFile.h"
#include "game/map/MapValidator.h"

namespace game {

ENGINE_OPS(BackGroundView) {
    ops.add("startWalking", &BackGroundView::startWalking);
    ops.add("checkWalkDirection", &BackGroundView::checkWalkDirection);
    ops.add("endOfWalking", &BackGroundView::endOfWalking);
    ops.add("goOnMove", &BackGroundView::goOnMove);
    ops.add("stopWalking", &BackGroundView::stopWalking);
    ops.add("waitForMove", &BackGroundView::waitForMove);
}

BackGroundView::BackGroundView() = default;
BackGroundView::~BackGroundView() = default;

// The sizes have to fall to zero together with the layers: searchMapForId loops by these sizes and
// indexes mapData directly, so a stale size would read past the end.
void BackGroundView::clearGrid() {
    mapData.clear();
    Num0 = Num1 = NumL = 0;
}

// The old grid and lands go before anything is checked, so each failure (no map for the level,
// unreadable resource, refused content) returns false with an empty board, not the previous one.
bool BackGroundView::readMapData() {
    clearGrid();
    unBuildData.clear();
    const int level = gameLevel();
    const std::string path = mapResourcePath(level);
    if (level < 0 || level >= static_cast<int>(kMapFileWords.size())) {
        engine::logError("readMapData: level " + std::to_string(level) + " has no map");
        return false;
    }
    const engine::ResourceTree tree(runtime().resourceDir());
    const auto bytes = tree.readBytes(path);
    if (!bytes) {
        engine::logError("readMapData: " + path + " cannot be read: " + tree.lastError());
        return false;
    }
    std::string error;
    if (!readMapBytes(*bytes, &error)) {
        engine::logError("readMapData: " + path + ": " + error);
        return false;
    }
    return true;
}

// Can be used without a resource tree, as long as the bytes hold a whole map. A null error pointer
// is allowed; the reason is then dropped.
bool BackGroundView::readMapBytes(std::span<const std::uint8_t> bytes, std::string* error) {
    clearGrid();
    unBuildData.clear();
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::string why;
    const auto file = MapFile::parse(bytes, &why);
    if (!file) return fail(why);
    if (file->width() == 0 || file->height() == 0) return fail("the map has no cells");
    if (file->layerCount() < kMapLayers)
        return fail("the map has " + std::to_string(file->layerCount()) + " layers; a board has " +
                    std::to_string(kMapLayers));
    // The rules a figure, a code or a side would break at play time are refused here too:
    // a figure code read from a file has no figure object behind it.
    for (const MapIssue& issue : MapValidator::validate(*file)) {
        // Issues that are not errors are passed over, and so are errors under rules other than the
        // three named below; neither stops the map from loading.
        if (!issue.error) continue;
        if (issue.rule == "figure" || issue.rule == "code" || issue.rule == "size")
            return fail("rule " + issue.rule + ": " + issue.message);
    }
    // Sizes and layers must be set before loadBuildData, which loops by Num0 and Num1 and reads
    // its codes through map.
    Num0 = file->width();
    Num1 = file->height();
    NumL = file->layerCount();
    mapData = file->layers();
    loadBuildData();
    return true;
}

// Outside the grid the answer is 0 plus a log line, not a failure. Street and land scans count on
// this when they probe the cell beside a land at the edge.
int BackGroundView::map(int l, int x, int y) const {
    if (inGrid(l, x, y)) return mapData[static_cast<std::size_t>(l)][cellIndex(x, y)];
    engine::logInfo("map --- out of map's size " + std::to_string(l) + " " + std::to_string(x) +
                    " " + std::to_string(y));
    return 0;
}

// Changes the grid alone; a land object at that cell keeps its own owner and type, so callers have
// to update both. A write outside the grid is dropped with a log line.
void BackGroundView::writeMap(int l, int x, int y, int newid) {
    if (inGrid(l, x, y)) {
        mapData[static_cast<std::size_t>(l)][cellIndex(x, y)] = newid;
        return;
    }
    engine::logInfo("writeMap --- out of map's size");
}

// Each hit is layer, x, y, ordered by layer, then row, then column.
std::vector<std::array<int, 3>> BackGroundView::searchMapForId(int mapid) const {
    std::vector<std::array<int, 3>> out;
    for (int l = 0; l < NumL; ++l)
        for (int y = 0; y < Num1; ++y)
            for (int x = 0; x < Num0; ++x)
                if (mapData[static_cast<std::size_t>(l)][cellIndex(x, y)] == mapid)
                    out.push_back({l, x, y});
    return out;
}

// Gives the cells as text, in row order, leaving out roads with something on the building layer
// and roads where a seat is standing on the street. Without a play object no seat is considered.
std::vector<std::string> BackGroundView::searchEmptyRoad() const {
    std::vector<CGPoint> seats;
    if (play) {
        for (const int id : gamePlayTurnIds()) {
            const BoardSeat* seat = play->getIdChar(id);
            if (seat && seat->OnStreet()) seats.push_back(seat->seatCell());
        }
    }
    std::vector<std::string> out;
    for (int i = 0; i < Num0 * Num1; ++i) {
        // With ten columns, index 23 is row 2, column 3. An empty grid never gets here, so there
        // is no division by zero.
        const int y = i / Num0;
        const int x = i - y * Num0;
        // Road shapes only: 1 and 27 are drawn on layer 0 but no walk reaches them.
        if (!isRoadCode(map(LAYER_ROAD, x, y)) || map(LAYER_BUILDING, x, y) > 0) continue;
        const CGPoint cell(static_cast<float>(x), static_cast<float>(y));
        if (std::any_of(seats.begin(), seats.end(),
                        [&](const CGPoint& p) { return CGPoint::CGPointEqualToPoint(p, cell); }))
            continue;
        out.push_back(cell.ToString());
    }
    return out;
}

// The list keeps a handle to the figure, and the searches below test each handle for null before
// using it.
NPC& BackGroundView::placeFigure(int npcid, CGPoint point) {
    NPC& npc = NPC::newNPC(*this, npcid);
    npc.setAt(point);
    npcData.push_back(&npc);
    return npc;
}

void BackGroundView::useLandmine(CGPoint point) {
    placeFigure(MAP_LANDMINE, point);
}
void BackGroundView::useBomb(CGPoint point) {
    placeFigure(MAP_BOMB, point);
}
void BackGroundView::useBarrier(CGPoint point) {
    placeFigure(MAP_BARRIER, point);
}

std::vector<NPC*> BackGroundView::getNPCs(int npcid) const {
    std::vector<NPC*> out;
    for (const auto& ref : npcData)
        if (NPC* n = ref.get(); n != nullptr && n->npcId == npcid) out.push_back(n);
    return out;
}

std::vector<NPC*> BackGroundView::getNPCsAt(CGPoint point) const {
    std::vector<NPC*> out;
    for (const auto& ref : npcData)
        if (NPC* n = ref.get(); n != nullptr && n->checkIsSelf(point)) out.push_back(n);
    return out;
}

// If several figures share the id and the cell, the first in list order is returned; getNPCsAt
// gives them all.
NPC* BackGroundView::getNPC(int npcid, CGPoint point) const {
    for (const auto& ref : npcData)
        if (NPC* n = ref.get(); n != nullptr && n->npcId == npcid && n->checkIsSelf(point))
            return n;
    return nullptr;
}

NPC* BackGroundView::getNPC(int npcid) const {
    for (const auto& ref : npcData)
        if (NPC* n = ref.get(); n != nullptr && n->npcId == npcid) return n;
    return nullptr;
}

void BackGroundView::loadNPCData() {
    // Gods in a random order, the bad ones kept back until day 32.
    std::vector<int> candidates;
    for (const int i : Game::randWash(11)) candidates.push_back(i + MAP_NPC);
    const bool early = gameRoundCount() < 32;
    if (early) {
        static constexpr int kBad[] = {819, 815, 817, 814, 816};
        for (const int bad : kBad)
            candidates.erase(std::remove(candidates.begin(), candidates.end(), bad),
                             candidates.end());
    }
    const int level = gameLevel();
    // A level without a table entry, including the -1 of gameLevel when no game is current, uses
    // the first count.
    const int target = level >= 0 && level < Constants::_VALID_MAP_NPC_NUMS_
                           ? Constants::_MAP_NPC_NUMS_[static_cast<std::size_t>(level)]
                           : Constants::_MAP_NPC_NUMS_[0];
    for (const int id : candidates) {
        // The limit applies to the whole list, so figures already in it count too. A candidate
        // that yields no figure takes no place, and the next one is tried.
        if (static_cast<int>(npcData.size()) >= target) break;
        if (NPC* npc = NPC::newGodNPC(*this, id)) npcData.push_back(npc);
    }
    // These come on top of the target count, and the dog joins them only from round 32 on.
    std::vector<int> items{MAP_TREASURE, MAP_GIFT};
    if (!early) items.push_back(MAP_DOG);
    for (const int id : items)
        if (NPC* npc = NPC::newGodNPC(*this, id)) npcData.push_back(npc);
}

// A missing template gives nullptr and a warning, so the result has to be tested before use.
engine::GameObject* BackGroundView::makeTemplate(const std::string& name,
                                                 engine::GameObject* parent) {
    const auto tpl = loadTemplate(name);
    if (!tpl) {
        engine::logWarning("template " + name + " is missing");
        return nullptr;
    }
    const auto atlases = [this](std::string_view atlas) { return loadAtlas(std::string(atlas)); };
    return &tpl->instantiate(runtime(), atlases, parent);
}

int BackGroundView::searchNextMapId(int, int, int) const {
    return -1;
}

engine::GameObject* BackGroundView::getMapImage(CGPoint) const {
    return nullptr;
}

int BackGroundView::gameLevel() const {
    const GameData* gd = GameData::current();
    return gd ? static_cast<int>(gd->level) : -1;
}

// Without a game the round is 0, which loadNPCData treats as early.
int BackGroundView::gameRoundCount() const {
    const GameData* gd = GameData::current();
    return gd ? gd->roundCount : 0;
}

// The colour is the owner's position in the turn list: with ids 7, 2, 5 owner 2 gets 1. Grid owner
// codes are built from it, so reordering the list during a game would make them point at other
// owners.
int BackGroundView::ownerColour(int owner) const {
    const std::vector<int> ids = gamePlayTurnIds();
    const auto it = std::find(ids.begin(), ids.end(), owner);
    // An unknown id also gets 0, the first seat's value, so only the warning tells the two apart.
    if (it == ids.end()) {
        engine::logWarning("land owner " + std::to_string(owner) + " has no seat in the game");
        return 0;
    }
    return static_cast<int>(it - ids.begin());
}

std::vector<int> BackGroundView::gamePlayTurnIds() const {
    const GameData* gd = GameData::current();
    return gd ? gd->playTurnIds : std::vector<int>{};
}

}  // namespace game
