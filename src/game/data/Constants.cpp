/*
 * Defines the tables that pair maps and characters with card or character lists, and the small
 * calculations and checked lookups over the constants. The lookups test their arguments before
 * indexing, and answer out-of-range input with a default value or an empty list instead of
 * failing. Apart from the random draws, which advance the runtime's logic stream, the functions
 * depend only on their arguments and the fixed tables.
 */
#include "game/data/Constants.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"

namespace game {

namespace {
using Row = std::vector<std::int32_t>;
}  // namespace

// The position in the list is the map id, so empty rows must stay: map 3 lists 8, 10 and 12, and
// map 5 lists 0, 2 and 7. The rows are vectors filled during static initialisation, so static
// initialisers in other source files cannot count on them being ready.
const std::array<std::vector<std::int32_t>, 28> Constants::_MAP_OPEN_CHAR_{Row{1, 3, 5, 4, 11},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{8, 10, 12},
                                                                           Row{},
                                                                           Row{0, 2, 7},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{14, 15, 16, 17},
                                                                           Row{18, 19, 20, 21},
                                                                           Row{22, 23, 24, 25, 26},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{},
                                                                           Row{}};

// Indexed by character: entry 12 holds card 33 and entry 29 holds card 6. Row{33} is a list with
// the single value 33, whereas Row(33) would be 33 zeros.
const std::array<std::vector<std::int32_t>, 42> Constants::_CHAR_OPEN_CARD_{
    Row{}, Row{},   Row{},   Row{},   Row{},   Row{},   Row{},   Row{},   Row{},   Row{},   Row{},
    Row{}, Row{33}, Row{37}, Row{34}, Row{35}, Row{36}, Row{37}, Row{},   Row{},   Row{},   Row{},
    Row{}, Row{},   Row{},   Row{},   Row{},   Row{},   Row{},   Row{6},  Row{42}, Row{39}, Row{},
    Row{}, Row{},   Row{47}, Row{2},  Row{12}, Row{38}, Row{38}, Row{21}, Row{}};

// Holds the same card for each character as _CHAR_OPEN_CARD_, with -1 where that table has an
// empty row. Test for -1 before using an entry as a card index.
const std::array<std::array<std::int32_t, 1>, 42> Constants::CHAR_MONTHLY_CARD_{
    {{-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {33}, {37},
     {34}, {35}, {36}, {37}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1},
     {-1}, {6},  {42}, {39}, {-1}, {-1}, {-1}, {47}, {2},  {12}, {38}, {38}, {21}, {-1}}};

// Only characters 13 and 35 have an entry here, card 14 for both.
const std::array<std::array<std::int32_t, 1>, 42> Constants::CHAR_NY_MONTHLY_CARD_{
    {{-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {14},
     {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1},
     {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {14}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}}};

int Constants::SharedRandom::Next(int n) const {
    engine::Runtime* rt = engine::Runtime::current();
    // Returns before touching the stream, so such a call does not shift later draws. The 0 it
    // gives looks the same as a drawn 0.
    if (rt == nullptr || n <= 0) return 0;
    return rt->random().logic.belowInt(n);
}

int Constants::SharedRandom::Next() const {
    return Next(std::numeric_limits<std::int32_t>::max());
}

float Constants::radians(float degrees) {
    return degrees * 3.1415927f / 180.0f;
}

float Constants::degree(float radians) {
    return radians * 180.0f / 3.1415927f;
}

// Below zero this is not rounding to the nearest: -1.2 + 0.5 is -0.7, which cuts to 0.
float Constants::found(float x) {
    // The cut is done in double: converting a float outside the int range to int is
    // undefined, and the design's "infinite sum" result is INT32_MIN.
    const double sum = static_cast<double>(x) + 0.5;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Tested before the clamps, since positive infinity would otherwise end at the upper limit.
    if (!std::isfinite(sum)) return static_cast<float>(lo);
    const double cut = std::trunc(sum);
    if (cut <= lo) return static_cast<float>(lo);
    // Float cannot hold 2147483647, so the value returned here is 2147483648, one above the int32
    // maximum.
    if (cut >= hi) return static_cast<float>(hi);
    // Passing through int32 also turns a negative zero, as left by cutting -0.7, into plain 0.
    return static_cast<float>(static_cast<std::int32_t>(cut));
}

// These bounds match the 25 rows of map_pic_dirs, which roadDirs indexes with code - 2. Widening
// the range without adding rows would make it read past the table.
bool Constants::isRoadMapID(int code) {
    return code >= 2 && code <= 26;
}

bool Constants::isRoadDotMapID(int code) {
    return (code >= 12 && code <= 16) || (code >= 22 && code <= 26);
}

// Map 4 gives 7, while map 9, like a negative level, falls back to entry 0 and gives 6.
std::int32_t Constants::mapNpcNums(int level) {
    if (level >= 0 && level < _VALID_MAP_NPC_NUMS_)
        return _MAP_NPC_NUMS_[static_cast<std::size_t>(level)];
    return _MAP_NPC_NUMS_[0];
}

std::vector<std::int32_t> Constants::roadDirs(int code) {
    std::vector<std::int32_t> dirs;
    if (!isRoadMapID(code)) return dirs;
    // Code 17 reads row 15, {3, 1, 2, -1}, and returns 3, 1, 2: the table's order is kept and only
    // the padding is dropped.
    for (std::int32_t d : map_pic_dirs[static_cast<std::size_t>(code - 2)])
        if (d >= 0) dirs.push_back(d);
    return dirs;
}

std::int32_t Constants::landCostAt(int kind, int floor) {
    // The kind limit is exclusive but the floor limit is inclusive, since each of the six rows has
    // columns for floors 0 to 5. Kind 3 at floor 1 costs 800. A result of 0 may also be a real
    // entry, as for kind 1 at floor 2.
    if (kind < 0 || kind >= _MAX_BUILDING_TYPE_ || floor < 0 || floor > _MAX_T_FLOOR_) return 0;
    return _LAND_COST_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(floor)];
}

// Uses the same bounds as landCostAt. Kind 4 at floor 3 gives 5600, and floor 0 gives 0 for every
// kind.
std::int32_t Constants::landFeeAt(int kind, int floor) {
    if (kind < 0 || kind >= _MAX_BUILDING_TYPE_ || floor < 0 || floor > _MAX_T_FLOOR_) return 0;
    return _LAND_FEE_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(floor)];
}

}  // namespace game
