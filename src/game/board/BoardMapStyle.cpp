/*
 * Holds a fixed table of board looks and hands out one row per map id. The rows are built by a
 * small constexpr helper from string literals, and a lookup returns a reference into the table, or
 * to one default row when the id is out of range. Nothing is written after initialisation, so
 * callers share the same rows and may keep the reference for as long as the program runs.
 */
#include "game/board/BoardMapStyle.h"

namespace game {

namespace {

// Sets every field, so the defaults in the struct do not reach the table: an empty string or 0
// passed here is what the map gets. The seven text arguments share one type, so swapping two of
// them still compiles.
constexpr BoardMapStyle row(std::array<int, 4> c, std::string_view suffix, std::string_view road,
                            std::string_view roadSuffix, std::string_view mark,
                            std::string_view mark2, std::string_view bg, std::string_view bgAtlas,
                            float tx, float ty, float fit) {
    BoardMapStyle s;
    s.colour = c;
    s.suffix = suffix;
    s.roadAtlas = road;
    s.roadSuffix = roadSuffix;
    s.landmarkAtlas = mark;
    s.landmarkAtlas2 = mark2;
    s.background = bg;
    s.backgroundAtlas = bgAtlas;
    s.tileX = tx;
    s.tileY = ty;
    s.fitWidth = fit;
    return s;
}

// Rows on kRoad use the plain k2x suffix, while rows on kRoad2 name their own; "_qel5il" takes
// "_zqk@2x" and so shares that map's road pictures.
constexpr std::string_view kRoad = "map_road_Atlas";
constexpr std::string_view kRoad2 = "map_road_2_Atlas";
constexpr std::string_view k2x = "@2x";

// The position in the list is the map id, so inserting or reordering rows changes the look of
// existing maps. Id 5, for example, is "_hk": its background "0_map_hk" lives in the atlas
// "0_map_jp" and is fitted to a width of 2225. No row sets both a tile offset and a fit width. A
// new map needs the array size raised too; with too few rows the rest would silently be default
// ones.
const std::array<BoardMapStyle, 28> kStyles{{
    row({115, 166, 231, 5}, "_tw", kRoad, k2x, "map_landmark_twcnstar_Atlas", "", "0_map_tw", "", 0,
        0, 0),
    row({34, 170, 231, 5}, "_cn", kRoad, k2x, "map_landmark_twcnstar_Atlas", "", "0_map_cn", "", 0,
        0, 2800),
    row({115, 166, 231, 5}, "_mini", kRoad, k2x, "", "", "0_map_mini", "0_map_usa", 0, 0, 0),
    row({115, 166, 231, 5}, "_usa", kRoad, k2x, "map_landmark_usa_syd_qel_Atlas", "", "0_map_usa",
        "", 0, 0, 2300),
    row({1, 1, 6, 0}, "_star", "map_road_star_Atlas", "_star@2x", "map_landmark_twcnstar_Atlas", "",
        "0_map_star", "", 0, 0, 0),
    row({74, 163, 223, 5}, "_hk", kRoad, k2x, "map_landmark_jphkhl_Atlas", "", "0_map_hk",
        "0_map_jp", 0, 0, 2225),
    row({28, 170, 227, 5}, "_jp", kRoad, k2x, "map_landmark_jphkhl_Atlas", "", "0_map_jp", "", 0, 0,
        2393),
    row({197, 210, 58, 5}, "_hl", kRoad, k2x, "map_landmark_jphkhl_Atlas", "", "0_map_hl", "", 0, 0,
        2410),
    row({75, 146, 198, 5}, "_syd", kRoad, k2x, "map_landmark_usa_syd_qel_Atlas", "", "0_map_syd",
        "0_map_tw", 0, 0, 2600),
    row({82, 167, 146, 5}, "_qel", "map_road_qel_Atlas", "_qel@2x",
        "map_landmark_usa_syd_qel_Atlas", "", "0_map_qel", "", 778, -242, 0),
    row({26, 162, 214, 5}, "_kr", kRoad, k2x, "map_landmark_kr_zqk_Atlas", "", "0_map_kr",
        "0_map_zqk", 100, -20, 0),
    row({136, 170, 68, 5}, "_zqk", kRoad2, "_zqk@2x", "map_landmark_kr_zqk_Atlas", "", "0_map_zqk",
        "", 560, -120, 0),
    row({108, 142, 206, 5}, "_qel5il", kRoad2, "_zqk@2x", "map_landmark_qel5il_Atlas", "",
        "0_map_qel5il", "0_map_qel", 1420, 300, 0),
    row({134, 186, 223, 5}, "_qel5ss", kRoad, k2x, "map_landmark_qel5ss_Atlas",
        "map_landmark_qel5il_Atlas", "0_map_qel5ss", "", 1180, -300, 0),
    row({62, 158, 209, 5}, "_ds", kRoad2, "_ds@2x", "map_landmark_dsap_Atlas", "", "0_map_Dinosaur",
        "0_map_dsap", 1060, 20, 0),
    row({66, 146, 197, 5}, "_ap", kRoad, k2x, "map_landmark_dsap_Atlas", "", "0_map_ap",
        "0_map_dsap", 756, -30, 0),
    row({64, 135, 172, 5}, "_oahu", kRoad, k2x, "map_landmark_kr_zqk_Atlas", "", "0_map_oahu",
        "0_map_ohan", 1386, 70, 0),
    row({9, 65, 116, 255}, "_southpole", kRoad, k2x, "map_landmark_dsap_Atlas", "",
        "0_map_southpole", "0_map_ohan", 1160, 490, 0),
    row({99, 131, 158, 5}, "_paris", kRoad, k2x, "map_landmark_pauk_Atlas", "", "0_map_paris",
        "0_map_parisuk", 740, 140, 0),
    row({99, 131, 158, 5}, "_london", kRoad, k2x, "map_landmark_pauk_Atlas", "", "0_map_london",
        "0_map_parisuk", 2840, 240, 0),
    row({74, 158, 205, 5}, "_water", "map_road_water_Atlas", "_water@2x", "map_landmark_pauk_Atlas",
        "", "0_map_water", "", 1180, 260, 0),
    row({74, 149, 194, 5}, "_treasure", kRoad2, "_treasure@2x", "map_landmark_tr_Atlas", "",
        "0_map_treasure", "", 1358, 384, 0),
    row({51, 113, 190, 5}, "_sea", "map_road_sea_Atlas", "_sea@2x", "map_landmark_sea_Atlas", "",
        "0_map_sea", "", 1800, 370, 0),
    row({25, 90, 50, 5}, "_night", kRoad2, "_night@2x", "map_landmark_night_Atlas", "",
        "0_map_night", "", 2054, 290, 0),
    row({89, 198, 229, 5}, "_HotSpring", kRoad2, "_HotSpring@2x", "map_landmark_HotSpring_Atlas",
        "", "0_map_HotSpring", "", 2152, 304, 0),
    row({216, 161, 60, 5}, "_egypt", "map_road_egypt_Atlas", "_egypt@2x",
        "map_landmark_egypt_Atlas", "", "0_map_egypt", "", 1220, 120, 0),
    row({95, 196, 226, 5}, "_mia", kRoad2, "_mia@2x", "map_landmark_mia_Atlas", "", "0_map_mia", "",
        2880, 138, 0),
    row({129, 205, 224, 5}, "_FairyIsland", kRoad2, "_FairyIsland@2x",
        "map_landmark_FairyIsland_Atlas", "", "0_map_FairyIsland", "", 500, 80, 0),
}};

// Built from the struct's own defaults; being a named constant, it can be returned by reference as
// the table rows are.
const BoardMapStyle kOutside{};

}  // namespace

// The range is tested while level is still signed, since -1 cast to std::size_t would become a
// huge index. Ids 0 and 27 are the first and last rows; 28 already gives kOutside.
const BoardMapStyle& boardMapStyle(int level) {
    if (level < 0 || level >= static_cast<int>(kStyles.size())) return kOutside;
    return kStyles[static_cast<std::size_t>(level)];
}

}  // namespace game
