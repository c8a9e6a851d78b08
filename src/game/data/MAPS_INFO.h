#pragma once
// The texts and prices of the map in play: the names of its lands and stocks and its
// holidays in the current language (families 35, 36, 37 of the system texts), and the cost
// and fee rows of its small lands, with the price lookups of small and tall lands.
//
// Every lookup outside its table gives 0 (prices) or null (names, with the debug line
// "LAND_NAME out of range" and the like): negative ids, floors and kinds included.
// Amounts are computed in 64 bits and saturate to the int32 range.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/map/PriceTable.h"

namespace game {

class MAPS_INFO {
public:
    MAPS_INFO() = default;

    // The word of each map, by LEVEL_ID; it names the map's tables ("LandName_Taiwan").
    static constexpr std::array<std::string_view, 28> MAP_WORD{
        "Taiwan",      "China",         "Mini",  "America",   "Star",  "Hongkong", "Japan",
        "Netherlands", "Sydney",        "qel",   "Korea",     "zqk",   "qel5il",   "qel5ss",
        "Dinosaur",    "AmusementPark", "OAHU",  "southpole", "paris", "london",   "water",
        "treasure",    "sea",           "night", "HotSpring", "egypt", "mia",      "FairyIsland"};
    static std::string_view mapWord(int level);  // "" outside 0..27

    static std::optional<std::vector<PriceTable::Row>> ID_LAND_FEE;   // fee rows, row i = land id i
    static std::optional<std::vector<PriceTable::Row>> ID_LAND_COST;  // cost rows
    static std::optional<std::vector<std::string>> _LAND_NAME;        // "LandName_" + word
    static std::optional<std::vector<std::string>> _STOCK_NAME;       // "StockName_" + word
    static std::optional<std::vector<std::string>> _HOLIDAY_NAME;     // "Holiday_" + word

    // deleteSelf, the name lists, then the price rows from "text/price_" + word (no language
    // folder). A missing or refused price table is logged and leaves no rows (prices 0).
    static void loadAllFromMapID(std::string_view word);
    // deleteLanguage, then the three name lists in the current language.
    static void loadFromMapID(std::string_view word);
    static void deleteLanguage();  // drops the three name lists
    static void deleteSelf();      // deleteLanguage and drops the price rows

    // The whole lists (null when not loaded).
    static const std::vector<std::string>* LAND_NAME();
    static const std::vector<std::string>* STOCK_NAME();
    static const std::vector<std::string>* HOLIDAY_NAME();
    // One line, or nothing (logged) when the index is outside the list or it is not loaded.
    static std::optional<std::string> LAND_NAME(int index);
    static std::optional<std::string> STOCK_NAME(int index);
    static std::optional<std::string> HOLIDAY_NAME(int index);

    static int LandCost(int landId, int floor);  // cost row entry x govPriceIndex
    static int LandFee(int landId, int floor);   // fee row entry x 3 (no price index)
    static int TLandCost(int kind, int floor);   // _LAND_COST_ x govPriceIndex
    static int TLandFee(int kind, int floor);    // _LAND_FEE_ (no price index)

    static int govPriceIndex();  // of the game record; 1 when there is none
};

}  // namespace game
