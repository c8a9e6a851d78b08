/*
 * Keeps one map's name lists and price rows in static optionals, so a load for another map first
 * drops what the last one left. loadAllFromMapID fills both groups, while loadFromMapID replaces
 * the names alone and leaves the prices standing. Name lookups go through lineOf and small-land
 * prices through rowEntry; both test the optional before the index, so a lookup made before any
 * load gives nothing or 0.
 */
#include "game/data/MAPS_INFO.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/data/TextTable.h"
#include "game/map/PriceTable.h"

namespace game {

// An empty optional means no load has run; an engaged one with no rows means the price table could
// not be used. rowEntry answers 0 for both.
std::optional<std::vector<PriceTable::Row>> MAPS_INFO::ID_LAND_FEE;
std::optional<std::vector<PriceTable::Row>> MAPS_INFO::ID_LAND_COST;
std::optional<std::vector<std::string>> MAPS_INFO::_LAND_NAME;
std::optional<std::vector<std::string>> MAPS_INFO::_STOCK_NAME;
std::optional<std::vector<std::string>> MAPS_INFO::_HOLIDAY_NAME;

namespace {

// The variable exists only so that its initialiser registers the reset at static initialisation;
// nothing reads its value.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.MAPS_INFO", [] { MAPS_INFO::deleteSelf(); });
    return true;
}();

// Two int32 factors cannot overflow their 64-bit product, so clamping once at the end is enough:
// 2,000,000 x 2,000 = 4,000,000,000 becomes 2,147,483,647.
int saturate(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(v);
}

std::optional<std::string> lineOf(const std::optional<std::vector<std::string>>& list, int index,
                                  const char* what) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) {
        engine::logInfo(std::string(what) + " out of range");
        return std::nullopt;
    }
    // The line is copied out, so the caller's text survives a later load or delete.
    return (*list)[static_cast<std::size_t>(index)];
}

// Checks the land id only; the floor goes on to PriceTable::entry as given.
int rowEntry(const std::optional<std::vector<PriceTable::Row>>& rows, int landId, int floor) {
    if (!rows || landId < 0 || landId >= static_cast<int>(rows->size())) return 0;
    return PriceTable::entry((*rows)[static_cast<std::size_t>(landId)], floor);
}

}  // namespace

std::string_view MAPS_INFO::mapWord(int level) {
    if (level < 0 || level >= static_cast<int>(MAP_WORD.size())) return {};
    return MAP_WORD[static_cast<std::size_t>(level)];
}

void MAPS_INFO::loadAllFromMapID(std::string_view word) {
    // Dropping everything first means a failed price load below cannot leave the previous map's
    // prices in force.
    deleteSelf();
    loadFromMapID(word);
    // Engaged before the file is read: both early returns then leave empty row lists, and the
    // final moves have a vector to assign into.
    ID_LAND_COST.emplace();
    ID_LAND_FEE.emplace();
    const std::string path = "text/price_" + std::string(word);
    auto text = TextTable::readResource(path);
    if (!text) {
        engine::logError("the price table " + path + " is missing; its lands cost nothing");
        return;
    }
    std::string error;
    auto table = PriceTable::parse(*text, path, &error);
    // Cost and fee rows are taken together or not at all, since neither list is touched until the
    // parse has succeeded.
    if (!table) {
        engine::logError("the price table " + path + " is refused; its lands cost nothing:\n" +
                         error);
        return;
    }
    *ID_LAND_COST = std::move(table->cost);
    *ID_LAND_FEE = std::move(table->fee);
}

void MAPS_INFO::loadFromMapID(std::string_view word) {
    deleteLanguage();
    const std::string w(word);
    _LAND_NAME = TextTable::loadTextfile("LandName_" + w);
    _STOCK_NAME = TextTable::loadTextfile("StockName_" + w);
    _HOLIDAY_NAME = TextTable::loadTextfile("Holiday_" + w);
}

void MAPS_INFO::deleteLanguage() {
    _LAND_NAME.reset();
    _STOCK_NAME.reset();
    _HOLIDAY_NAME.reset();
}

void MAPS_INFO::deleteSelf() {
    deleteLanguage();
    ID_LAND_COST.reset();
    ID_LAND_FEE.reset();
}

// The pointer leads into the static optional, so it must not be kept across a load or a delete.
const std::vector<std::string>* MAPS_INFO::LAND_NAME() {
    return _LAND_NAME ? &*_LAND_NAME : nullptr;
}
const std::vector<std::string>* MAPS_INFO::STOCK_NAME() {
    return _STOCK_NAME ? &*_STOCK_NAME : nullptr;
}
const std::vector<std::string>* MAPS_INFO::HOLIDAY_NAME() {
    return _HOLIDAY_NAME ? &*_HOLIDAY_NAME : nullptr;
}

std::optional<std::string> MAPS_INFO::LAND_NAME(int index) {
    return lineOf(_LAND_NAME, index, "LAND_NAME");
}
std::optional<std::string> MAPS_INFO::STOCK_NAME(int index) {
    return lineOf(_STOCK_NAME, index, "STOCK_NAME");
}
std::optional<std::string> MAPS_INFO::HOLIDAY_NAME(int index) {
    return lineOf(_HOLIDAY_NAME, index, "HOLIDAY_NAME");
}

// Without a game record the factor 1 leaves costs at their table amounts.
int MAPS_INFO::govPriceIndex() {
    const GameData* gd = GameData::current();
    return gd != nullptr ? gd->govPriceIndex : 1;
}

// A row entry of 1,200 with a price index of 3 costs 3,600.
int MAPS_INFO::LandCost(int landId, int floor) {
    return saturate(static_cast<std::int64_t>(rowEntry(ID_LAND_COST, landId, floor)) *
                    govPriceIndex());
}

int MAPS_INFO::LandFee(int landId, int floor) {
    return saturate(static_cast<std::int64_t>(rowEntry(ID_LAND_FEE, landId, floor)) * 3);
}

int MAPS_INFO::TLandCost(int kind, int floor) {
    return saturate(static_cast<std::int64_t>(Constants::landCostAt(kind, floor)) *
                    govPriceIndex());
}

// Returned as the table gives it; with no multiplication there is nothing to clamp.
int MAPS_INFO::TLandFee(int kind, int floor) {
    return Constants::landFeeAt(kind, floor);
}

}  // namespace game
