/*
 * Turns the changing state of the board into a save record and back, and wipes it when a game
 * ends. saveData writes lands, figures, four tables and a map stamp as one list, and loadData
 * reads them by the same positions. Loading needs the map to be read already, since records are
 * matched to the existing lands by their place in the list. It checks the stamp, lands and figures
 * before it changes anything, so a refused record leaves the board as it was.
 */
#include <cstdio>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/NPC.h"
#include "game/board/RecordValues.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/map/MapCodes.h"

namespace game {

namespace {

constexpr std::size_t kStampItem = 6;  // the map stamp follows the six items of the record

// A table as one JSON object of texts or of numbers.
template <class Map>
std::string tableText(const Map& table) {
    engine::JsonValue obj = engine::JsonValue::object();
    for (const auto& [key, value] : table) obj[key] = value;
    return engine::dump(obj);
}

// A JSON text decoded into an object; anything else gives an empty table.
engine::JsonValue decodeTable(const engine::JsonValue& item) {
    // saveData stores each table as a text that itself holds JSON, so the item has to be parsed a
    // second time here.
    const auto parsed = engine::parseJson(engine::jsonText(item));
    if (!parsed || !parsed->is_object()) return engine::JsonValue::object();
    return *parsed;
}

std::map<std::string, std::string> textTable(const engine::JsonValue& obj) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : obj.items()) out[key] = engine::jsonText(value);
    return out;
}

// An entry whose value cannot be read as a whole number is left out; the others are kept.
std::map<std::string, int> numberTable(const engine::JsonValue& obj) {
    std::map<std::string, int> out;
    for (const auto& [key, value] : obj.items())
        if (const auto n = recordInt(value)) out[key] = *n;
    return out;
}

void logType(std::size_t index, const engine::JsonValue& item) {
    engine::logInfo("loadData ===== mydata[" + std::to_string(index) +
                    "].GetType:" + item.type_name());
}

}  // namespace

std::string BackGroundView::landSignature() const {
    // FNV-1a over the size and every land's cell, type and number: the save record's map
    // stamp, so that a slot saved before a map's lands were edited is refused, not misread.
    std::uint32_t h = 2166136261u;
    // Feeds the four bytes lowest first, so 258 goes in as 2, 1, 0, 0 and the result does not
    // depend on the machine's byte order.
    const auto mix = [&h](int v) {
        for (int i = 0; i < 4; ++i) {
            h ^= static_cast<std::uint32_t>(v >> (8 * i)) & 0xFFu;
            h *= 16777619u;
        }
    };
    mix(Num0);
    mix(Num1);
    // Owner and building are left out because they change during play, and a game's own save would
    // then no longer match. Adding, dropping or reordering a field here makes existing stamped
    // saves refused.
    for (const auto& land : unBuildData) {
        mix(static_cast<int>(land->buPos.x));
        mix(static_cast<int>(land->buPos.y));
        mix(land->buType);
        mix(land->buDir);
        mix(land->buLandId);
    }
    // Eight hex digits and the closing zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", h);
    return text;
}

// The positions are fixed: 0 lands, 1 figures, 2 to 5 the tables, 6 the stamp. A new item can only
// go at the end, or loadData would read the wrong one.
engine::JsonValue BackGroundView::saveData() const {
    engine::JsonValue lands = engine::JsonValue::array();
    for (const auto& land : unBuildData) lands.push_back(land->saveData());
    engine::JsonValue figures = engine::JsonValue::array();
    // Handles whose figure is gone are skipped, so the record can hold fewer figures than the list
    // has entries.
    for (const auto& ref : npcData)
        if (const NPC* npc = ref.get()) figures.push_back(npc->saveData());
    const engine::JsonValue stamp = engine::JsonValue::array(
        {gameLevel(), Num0, Num1, static_cast<int>(unBuildData.size()), landSignature()});
    return engine::JsonValue::array({lands, figures, tableText(FeedbackRound),
                                     tableText(HypingBuilding), tableText(DevelopingBuilding),
                                     tableText(SealedBuilding), stamp});
}

bool BackGroundView::loadData(const engine::JsonValue& mydata) {
    const auto refuse = [](const std::string& why) {
        engine::logError("loadData: board record refused: " + why);
        return false;
    };
    if (!mydata.is_array() || mydata.size() < 4) return refuse("not a list of four to seven items");

    // Check everything before changing anything.
    if (mydata.size() > kStampItem) {
        const engine::JsonValue& stamp = mydata[kStampItem];
        // A stamp item that is not a number reads as an empty value, which equals no number, so a
        // damaged stamp is refused as well.
        const bool same = stamp.is_array() && stamp.size() >= 5 &&
                          recordInt(stamp[0]) == gameLevel() && recordInt(stamp[1]) == Num0 &&
                          recordInt(stamp[2]) == Num1 &&
                          recordInt(stamp[3]) == static_cast<int>(unBuildData.size()) &&
                          engine::jsonText(stamp[4]) == landSignature();
        if (!same) return refuse("it was saved on another map, or before this map's lands changed");
    }
    const engine::JsonValue& lands = mydata[0];
    if (!lands.is_array() || lands.size() != unBuildData.size())
        return refuse("it holds " + std::to_string(lands.is_array() ? lands.size() : 0) +
                      " lands; the map has " + std::to_string(unBuildData.size()));
    std::string why;
    for (const auto& record : lands)
        if (!BuildData::checkRecord(record, &why)) return refuse(why);
    const engine::JsonValue& figures = mydata[1];
    if (!figures.is_array()) return refuse("its figures are not a list");
    // Figures are checked against the size of the current grid, another reason why the map has to
    // be in place first.
    for (const auto& record : figures)
        if (!NPC::checkRecord(record, Num0, Num1, &why)) return refuse(why);

    // Lands: the n-th record is the n-th land of the scan. The layer-0 owner codes come
    // back with them, so the grid agrees with the lands before anything is drawn.
    for (std::size_t i = 0; i < unBuildData.size(); ++i) {
        BuildData& land = *unBuildData[i];
        land.loadData(lands[i]);
        // An owner in turn position 2 gives the base code plus 3. ownerColour takes that position
        // from the current GameData, so the turn order has to be restored before the board is
        // loaded.
        if (land.buOwner != -1)
            writeMap(LAYER_ROAD, static_cast<int>(land.buPos.x), static_cast<int>(land.buPos.y),
                     (land.buType == 1 ? MAP_T_BUILD_LAND : MAP_B_BUILD_LAND) +
                         ownerColour(land.buOwner) + 1);
    }

    // The old figures are taken off the board while their handles still exist; once the list is
    // cleared, nothing here could reach them.
    for (const auto& ref : npcData)
        if (NPC* npc = ref.get()) npc->removeNPC();
    npcData.clear();
    for (const auto& record : figures) {
        // The figure is created with id -1 and then filled from its record, which has already
        // passed checkRecord.
        NPC& npc = NPC::newNPC(*this, -1);
        npc.loadData(record);
        npcData.push_back(&npc);
    }

    const engine::JsonValue& feedback = mydata[2];
    logType(2, feedback);
    FeedbackRound.clear();
    // Two forms are accepted: a list of key and value pairs, or the object text that saveData
    // writes. Pairs that are too short are skipped.
    if (feedback.is_array()) {
        for (const auto& pair : feedback)
            if (pair.is_array() && pair.size() >= 2)
                FeedbackRound[engine::jsonText(pair[0])] = engine::jsonText(pair[1]);
    } else {
        FeedbackRound = textTable(decodeTable(feedback));
    }

    const engine::JsonValue& hyping = mydata[3];
    logType(3, hyping);
    HypingBuilding.clear();
    if (hyping.is_array()) {
        for (const auto& triple : hyping) {
            if (!triple.is_array() || triple.size() < 3) continue;
            // The value comes first and the cell after it: the triple 3, 4, 7 is stored as 3 under
            // the key 4,7.
            HypingBuilding[engine::jsonText(triple[1]) + "," + engine::jsonText(triple[2])] =
                engine::jsonText(triple[0]);
        }
    } else {
        HypingBuilding = textTable(decodeTable(hyping));
    }

    // Cleared before the size test, so a short record leaves the table empty instead of keeping
    // entries of the previous game.
    DevelopingBuilding.clear();
    if (mydata.size() > 4) {
        const engine::JsonValue& developing = mydata[4];
        logType(4, developing);
        if (developing.is_array()) {
            // The list form names cells only. The round is taken from the land, so the lands must
            // have been loaded by now; a cell that cannot be parsed or has no land is dropped.
            for (const auto& cell : developing) {
                const std::string key = engine::jsonText(cell);
                const auto pos = CGPoint::parse(key);
                BuildData* land = pos ? getBuildData(*pos) : nullptr;
                if (!land) continue;
                DevelopingBuilding[key] = std::to_string(land->buDevelopRound);
                // A development centre demolished since: its development is over.
                if (land->buBuildingId != BUILD_DEVELOP) land->endDevelop();
            }
        } else {
            DevelopingBuilding = textTable(decodeTable(developing));
        }
    }

    SealedBuilding.clear();
    if (mydata.size() > 5) {
        const engine::JsonValue& sealed = mydata[5];
        engine::logInfo("loadData ===== mydata[5]:" + engine::jsonText(sealed));
        // Unlike the tables before it, this one has no list form, and it keeps numbers instead of
        // texts.
        SealedBuilding = numberTable(decodeTable(sealed));
    }
    return true;
}

// Call it while the ending game's GameData is still current: the seats are found through its turn
// list, and without it their images would not be cleared.
void BackGroundView::initGameState() {
    if (play) {
        for (const int id : gamePlayTurnIds())
            if (BoardSeat* seat = play->getIdChar(id)) seat->clearAllImage();
    }
    for (const auto& ref : npcData)
        if (NPC* npc = ref.get()) npc->removeNPC();
    DevelopingBuilding.clear();
    FeedbackRound.clear();
    HypingBuilding.clear();
    SealedBuilding.clear();
    // Destroys the land objects, so a pointer obtained from getBuildData must not be used after
    // this.
    unBuildData.clear();
    npcData.clear();
    clearGrid();
    // The board picture goes with the game: the next one is built afresh.
    if (myUIScrollView* view = imgBG.get()) view->cleanChild();
    imgSelect = nullptr;
}

}  // namespace game
