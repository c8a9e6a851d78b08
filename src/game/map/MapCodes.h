#pragma once
// The cell codes of the board grid: the five layers of a map file, the codes each layer
// holds, the exits of the road shapes and the file word of every map. Plain integer
// enumerations at namespace level: codes are stored, saved and compared as numbers.
//
// This header depends on nothing but the standard library, so that the map compiler
// (tools/mapc) shares it with the game.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The layers of a map file, in file order.
enum MAP_LAYER : std::int32_t {
    LAYER_ROAD = 0,       // road shapes 2..27 and land cells (101, 161; owned 102+, 162+)
    LAYER_ICON = 1,       // the square on a road cell, 41..74
    LAYER_BUILDING = 2,   // buildings (221+), scenery (321+), landmarks (441+), figures (801+)
    LAYER_DIRECTION = 3,  // 541 + the road's own sense of travel (DIR_ID)
    LAYER_ROADID = 4,     // on a land cell, 561 + the land's number
};

// The cell codes of every layer (62 members).
enum MAP_ID : std::int32_t {
    // Road shapes of layer 0. Exits: U up (y - 1), R right (x + 1), D down, L left.
    MAP_ROAD_LU = 2,             // U, L
    MAP_ROAD_RD = 3,             // R, D
    MAP_ROAD_LD = 4,             // D, L
    MAP_ROAD_RU = 5,             // U, R
    MAP_ROAD_VERTICAL = 6,       // U, D
    MAP_ROAD_HORIZONTAL = 7,     // L, R
    MAP_B_ROAD_VERTICAL = 8,     // U, D; a small land on its left (x - 1)
    MAP_B_ROAD_HORIZONTAL = 9,   // L, R; a small land above it (y - 1)
    MAP_T_ROAD_VERTICAL = 10,    // U, D; a tall land on its left
    MAP_T_ROAD_HORIZONTAL = 11,  // L, R; a tall land above it
    MAP_ROAD_DOT = 12,           // all four; the "DOT" shapes walk like their plain twins
    MAP_ROAD_DOT_LU = 13,        // L, U
    MAP_ROAD_DOT_RD = 14,        // R, D
    MAP_ROAD_DOT_LD = 15,        // L, D
    MAP_ROAD_DOT_RU = 16,        // R, U
    MAP_ROAD_TRI_D = 17,         // L, R, D
    MAP_ROAD_TRI_U = 18,         // L, R, U
    MAP_ROAD_TRI_L = 19,         // U, D, L
    MAP_ROAD_TRI_R = 20,         // U, D, R
    MAP_ROAD_ALL = 21,           // all four
    MAP_ROAD_TRI_DOT_D = 22,     // L, R, D
    MAP_ROAD_TRI_DOT_U = 23,     // L, R, U
    MAP_ROAD_TRI_DOT_L = 24,     // U, D, L
    MAP_ROAD_TRI_DOT_R = 25,     // U, D, R
    MAP_ROAD_DOT_ALL = 26,       // all four
    MAP_ROAD_END = 27,           // drawn, but not a road code: no exits

    // Squares of layer 1.
    MAP_GAME = 41,              // mini-games 41..45, code - 40 naming the game
    MAP_GET_CARDPOINT_10 = 61,  // card points 10
    MAP_GET_CARDPOINT_30 = 62,  // card points 30
    MAP_GET_CARDPOINT_50 = 63,  // card points 50
    MAP_DESTINY = 64,
    MAP_NEWS = 65,
    MAP_PARK = 66,  // the seats start on shuffled park squares
    MAP_LOTTERY = 67,
    MAP_JAIL = 68,
    MAP_BANK = 69,
    MAP_HOSPITAL = 70,
    MAP_CARD_STORE = 71,
    MAP_GET_CARD = 72,  // a free card
    MAP_MAGIC = 73,     // the magic house
    MAP_TRANS = 74,     // transfer

    // Land cells of layer 0.
    MAP_B_BUILD_LAND = 101,  // unowned small land; owned 102 + owner
    MAP_T_BUILD_LAND = 161,  // unowned tall land (one cell of its 2x2); owned 162 + owner

    // Pictures of layer 2 and of the land record.
    MAP_BUILD_ICON = 221,  // the for-sale sign; owner flags 222 + owner
    MAP_BUILD_JAIL = 281,
    MAP_BUILD_BANK = 282,
    MAP_BUILD_HOSPITAL = 283,
    MAP_BUILD_CARDSTORE = 284,
    MAP_VIEW = 321,        // first scenery code
    MAP_LAND_MARK = 441,   // first landmark code
    MAP_T_BUILDING = 481,  // tall-land buildings: picture 475 + kind * 5 + floor
    MAP_B_BUILDING = 521,  // small-land buildings: picture 520 + floor

    // Bases of layers 3 and 4.
    MAP_DIR_ID = 541,
    MAP_ROAD_ID = 561,

    // Board figures of layer 2 (run time only, never in a map file).
    MAP_BARRIER = 801,
    MAP_BOMB = 802,
    MAP_TREASURE = 803,
    MAP_GIFT = 804,
    MAP_DOG = 805,
    MAP_LANDMINE = 806,
    MAP_ACTIVITY = 807,  // collectible of the collection event
    MAP_NPC = 810,       // first god; the gods are 810..820
};

// Layers the board uses; a file may carry more, which are kept and never read.
inline constexpr int kMapLayers = 5;
// The depth rule keeps rows and layers apart only below 100 cells a side.
inline constexpr int kMaxMapSide = 99;

// A road code: the shapes 2..26 (27 is drawn but has no exits).
constexpr bool isRoadCode(std::int32_t code) {
    return code >= MAP_ROAD_LU && code <= MAP_ROAD_DOT_ALL;
}
// A land cell of layer 0, unowned or owned by seat 0..5 (the range the drawing accepts).
constexpr bool isSmallLandCode(std::int32_t code) {
    return code >= 101 && code <= 143;
}
constexpr bool isTallLandCode(std::int32_t code) {
    return code >= 161 && code <= 203;
}
// A board figure's code in layer 2.
constexpr bool isFigureCode(std::int32_t code) {
    return code >= MAP_BARRIER && code <= 820;
}
// A square code of layer 1.
constexpr bool isSquareCode(std::int32_t code) {
    return (code >= MAP_GAME && code <= MAP_GAME + 4) ||
           (code >= MAP_GET_CARDPOINT_10 && code <= MAP_TRANS);
}

// The exits of a road code as four flags by DIR_ID (0 up, 1 right, 2 down, 3 left); all
// false for a code that is not a road. The same rows as `Constants.map_pic_dirs`.
constexpr std::array<bool, 4> roadExits(std::int32_t code) {
    switch (code) {
        case MAP_ROAD_LU:
        case MAP_ROAD_DOT_LU:
            return {true, false, false, true};
        case MAP_ROAD_RD:
        case MAP_ROAD_DOT_RD:
            return {false, true, true, false};
        case MAP_ROAD_LD:
        case MAP_ROAD_DOT_LD:
            return {false, false, true, true};
        case MAP_ROAD_RU:
        case MAP_ROAD_DOT_RU:
            return {true, true, false, false};
        case MAP_ROAD_VERTICAL:
        case MAP_B_ROAD_VERTICAL:
        case MAP_T_ROAD_VERTICAL:
            return {true, false, true, false};
        case MAP_ROAD_HORIZONTAL:
        case MAP_B_ROAD_HORIZONTAL:
        case MAP_T_ROAD_HORIZONTAL:
            return {false, true, false, true};
        case MAP_ROAD_TRI_D:
        case MAP_ROAD_TRI_DOT_D:
            return {false, true, true, true};
        case MAP_ROAD_TRI_U:
        case MAP_ROAD_TRI_DOT_U:
            return {true, true, false, true};
        case MAP_ROAD_TRI_L:
        case MAP_ROAD_TRI_DOT_L:
            return {true, false, true, true};
        case MAP_ROAD_TRI_R:
        case MAP_ROAD_TRI_DOT_R:
            return {true, true, true, false};
        case MAP_ROAD_DOT:
        case MAP_ROAD_ALL:
        case MAP_ROAD_DOT_ALL:
            return {true, true, true, true};
        default:
            return {false, false, false, false};
    }
}

// Cell steps by DIR_ID.
inline constexpr std::array<int, 4> kDirDx{0, 1, 0, -1};
inline constexpr std::array<int, 4> kDirDy{-1, 0, 1, 0};

// The file word of each map by LEVEL_ID; the file is "textmap/" + word.
inline constexpr std::array<std::string_view, 28> kMapFileWords{
    "map_taiwan",    "map_china",     "map_mini",     "map_america",
    "map_star",      "map_hk",        "map_japan",    "map_hl",
    "map_sydney",    "map_qel",       "map_korea",    "map_zqk",
    "map_qel5il",    "map_qel5ss",    "map_dinosaur", "map_AmusementPark",
    "map_OAHU",      "map_southpole", "map_paris",    "map_london",
    "map_water",     "map_treasure",  "map_sea",      "map_night",
    "map_HotSpring", "map_egypt",     "map_mia",      "map_FairyIsland"};

// The resource path of a level's map; the bare "textmap/" (which loads nothing) outside 0..27.
inline std::string mapResourcePath(int level) {
    std::string path = "textmap/";
    if (level >= 0 && level < static_cast<int>(kMapFileWords.size()))
        path += kMapFileWords[static_cast<std::size_t>(level)];
    return path;
}

}  // namespace game
