/*
 * Runs the map validator over a sound board and over copies broken in one respect each. The boards
 * come from boardtest::kLoop and are changed cell by cell with MapFile::set, which reaches states
 * directly in the layers. The validator returns issues that are either errors or warnings, and
 * errorRules reduces them to the rule names of the errors. Most tests ask only whether the
 * expected rule is among those names, because one change can break several rules; a few compare
 * the whole list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "game/map/MapCodes.h"
#include "game/map/MapValidator.h"

using namespace game;

namespace {

// Keeps the order in which the validator reports and keeps repeats, so comparing the result with a
// one-element list also proves that the rule fired once. Warnings are dropped.
std::vector<std::string> errorRules(const MapFile& map, const MapRules& rules = {}) {
    std::vector<std::string> out;
    for (const auto& i : MapValidator::validate(map, rules))
        if (i.error) out.push_back(i.rule);
    return out;
}

bool has(const std::vector<std::string>& rules, const std::string& rule) {
    return std::find(rules.begin(), rules.end(), rule) != rules.end();
}

}  // namespace

// A sound map may still carry warnings: hasErrors is false although the list of issues is not
// empty. The names are compared as a list, so their order counts too.
TEST(MapValidator, TheLoopIsSound) {
    const MapFile map = boardtest::parseSource(boardtest::kLoop);
    const auto issues = MapValidator::validate(map);
    EXPECT_FALSE(MapValidator::hasErrors(issues));
    std::vector<std::string> warnings;
    for (const auto& i : issues) warnings.push_back(i.rule);
    // Two streets of one land and two parks: matters of play, not of form.
    EXPECT_EQ(warnings, (std::vector<std::string>{"parks", "street", "street"}));
}

// Row scan order puts the lands of row 1 before the one at (0,4), although that one lies further
// left; it is therefore lands[4], and it is the vertical one. The streets are built from the list
// of lands, so lands must be called first. The third street joins entries 2 and 3, the neighbours
// at (6,1) and (7,1).
TEST(MapValidator, FindsLandsAndStreetsInRowScanOrder) {
    const MapFile map = boardtest::parseSource(boardtest::kLoop);
    const auto lands = MapValidator::lands(map);
    ASSERT_EQ(lands.size(), 5u);
    EXPECT_EQ(lands[0].x, 2);
    EXPECT_TRUE(lands[0].horizontal);
    EXPECT_TRUE(lands[1].tall);
    EXPECT_TRUE(lands[1].horizontal);
    EXPECT_EQ(lands[3].number, 3);
    EXPECT_FALSE(lands[4].horizontal);
    const auto streets = MapValidator::streets(map, lands);
    ASSERT_EQ(streets.size(), 4u);
    EXPECT_EQ(streets[2].lands, (std::vector<int>{2, 3}));
}

TEST(MapValidator, RefusesABrokenMapOfEachKind) {
    const MapFile base = boardtest::parseSource(boardtest::kLoop);
    struct Case {
        const char* rule;
        std::function<void(MapFile&)> breakIt;
    };
    // The same rule can appear several times, once for each way to break it. A case passes when
    // its rule is among the errors, whatever else is reported beside it.
    const std::vector<Case> cases{
        {"size", [](MapFile& m) { m = MapFile(100, 3); }},
        {"size", [](MapFile& m) { m = MapFile(m.width(), m.height(), 4); }},
        {"direction", [](MapFile& m) { m.set(LAYER_DIRECTION, 5, 6, 0); }},  // road without
        {"direction",
         [](MapFile& m) { m.set(LAYER_DIRECTION, 5, 5, MAP_DIR_ID); }},  // off the road
        {"direction", [](MapFile& m) { m.set(LAYER_DIRECTION, 5, 6, MAP_DIR_ID); }},  // not a way
        {"join",
         [](MapFile& m) { m.set(LAYER_ROAD, 5, 6, MAP_ROAD_TRI_U); }},  // leads up to nothing
        {"dead-end",
         [](MapFile& m) {
             // Opens the loop at one cell, which leaves its neighbours on the bottom road with a
             // single way on. The icon goes too, because an icon off the road is an error of its
             // own.
             m.set(LAYER_ROAD, 5, 6, 0);
             m.set(LAYER_ICON, 5, 6, 0);
         }},
        {"network",
         [](MapFile& m) {
             // Draws a second closed ring, four cells wide and two high, inside the loop and
             // touching it nowhere. The four corner pieces close it, so no cell leads to nothing;
             // what is wrong is that the roads form two separate networks.
             m.set(LAYER_ROAD, 4, 4, MAP_ROAD_HORIZONTAL);
             m.set(LAYER_ROAD, 5, 4, MAP_ROAD_HORIZONTAL);
             m.set(LAYER_ROAD, 3, 4, MAP_ROAD_RD);
             m.set(LAYER_ROAD, 6, 4, MAP_ROAD_LD);
             m.set(LAYER_ROAD, 3, 5, MAP_ROAD_RU);
             m.set(LAYER_ROAD, 6, 5, MAP_ROAD_LU);
             m.set(LAYER_ROAD, 4, 5, MAP_ROAD_HORIZONTAL);
             m.set(LAYER_ROAD, 5, 5, MAP_ROAD_HORIZONTAL);
             for (int x = 3; x <= 6; ++x)
                 for (int y = 4; y <= 5; ++y) m.set(LAYER_DIRECTION, x, y, MAP_DIR_ID + 1);
             // These must follow the loop above, which gives all eight cells direction 1. From
             // here the ring runs clockwise: right along the top, 2 (down) at (6,4), 3 (left)
             // along the bottom and 0 (up) at (3,5).
             m.set(LAYER_DIRECTION, 6, 4, MAP_DIR_ID + 2);
             m.set(LAYER_DIRECTION, 6, 5, MAP_DIR_ID + 3);
             m.set(LAYER_DIRECTION, 5, 5, MAP_DIR_ID + 3);
             m.set(LAYER_DIRECTION, 4, 5, MAP_DIR_ID + 3);
             m.set(LAYER_DIRECTION, 3, 5, MAP_DIR_ID + 0);
         }},
        {"land",
         [](MapFile& m) { m.set(LAYER_ROAD, 1, 4, MAP_ROAD_VERTICAL); }},  // land without road
        {"land",
         [](MapFile& m) {
             // The land at (6,1) disappears together with its number, while the road cell below it
             // at (6,2) still claims a land.
             m.set(LAYER_ROAD, 6, 1, 0);
             m.set(LAYER_ROADID, 6, 1, 0);
         }},  // road without land
        {"footprint", [](MapFile& m) { m.set(LAYER_BUILDING, 4, 0, 321); }},
        {"footprint", [](MapFile& m) { m.set(LAYER_ROAD, 4, 2, MAP_ROAD_HORIZONTAL); }},
        {"footprint",
         [](MapFile& m) {
             // Moves the tall land from row 1 to row 0. Its footprint reaches one row up, so it
             // would now lie outside the map.
             m.set(LAYER_ROAD, 3, 1, 0);
             m.set(LAYER_ROAD, 3, 0, MAP_T_BUILD_LAND);
         }},
        {"figure", [](MapFile& m) { m.set(LAYER_BUILDING, 5, 6, MAP_DOG); }},
        {"code",
         [](MapFile& m) { m.set(LAYER_ROAD, 2, 1, MAP_B_BUILD_LAND + 1); }},  // an owned land
        {"code", [](MapFile& m) { m.set(LAYER_ICON, 2, 6, 50); }},
        {"square", [](MapFile& m) { m.set(LAYER_ICON, 6, 2, MAP_BANK); }},  // hides a land
        {"square", [](MapFile& m) { m.set(LAYER_ICON, 5, 5, MAP_BANK); }},  // off the road
        {"layer2", [](MapFile& m) { m.set(LAYER_BUILDING, 2, 1, 321); }},
        {"land-number",
         [](MapFile& m) { m.set(LAYER_ROADID, 7, 1, MAP_ROAD_ID + 2); }},   // used twice
        {"land-number", [](MapFile& m) { m.set(LAYER_ROADID, 7, 1, 0); }},  // none
        {"land-number",
         [](MapFile& m) { m.set(LAYER_ROADID, 7, 1, MAP_ROAD_ID + 9); }},  // past the count
        {"land-number", [](MapFile& m) { m.set(LAYER_ROADID, 5, 5, MAP_ROAD_ID); }},  // not a land
        {"park",
         [](MapFile& m) {
             // Both parks have to go: with two parks the loop gets only the "parks" warning, and
             // the error under test is having none.
             m.set(LAYER_ICON, 1, 2, 0);
             m.set(LAYER_ICON, 1, 6, 0);
         }},
        {"jail", [](MapFile& m) { m.set(LAYER_ICON, 8, 6, 0); }},
        {"hospital", [](MapFile& m) { m.set(LAYER_ICON, 8, 3, 0); }},
        {"transfer", [](MapFile& m) { m.set(LAYER_ICON, 3, 6, 0); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        MapFile map = base;
        c.breakIt(map);
        const auto rules = errorRules(map);
        EXPECT_TRUE(has(rules, c.rule))
            << c.rule << " not reported; got " << rules.size() << " errors";
    }
}

TEST(MapValidator, AcceptsADeadEndOnlyAtATransferSquare) {
    // A spur from the bottom road up to (5,4), ending on a transfer square.
    MapFile map = boardtest::parseSource(boardtest::kLoop);
    map.set(LAYER_ROAD, 5, 6, MAP_ROAD_TRI_U);
    map.set(LAYER_ICON, 5, 6, 0);
    map.set(LAYER_ROAD, 5, 5, MAP_ROAD_VERTICAL);
    map.set(LAYER_ROAD, 5, 4, MAP_ROAD_VERTICAL);
    map.set(LAYER_DIRECTION, 5, 5, MAP_DIR_ID + 0);
    // The end cell points down, back to (5,5), since that is its only neighbour on the road.
    map.set(LAYER_DIRECTION, 5, 4, MAP_DIR_ID + 2);
    map.set(LAYER_ICON, 5, 4, MAP_TRANS);
    EXPECT_TRUE(errorRules(map).empty());
    map.set(LAYER_ICON, 5, 4, MAP_NEWS);
    // Clearing this square on the plain loop is the "transfer" error in the table above; here it
    // is needed because (5,4) has just stopped being a transfer square.
    map.set(LAYER_ICON, 3, 6, 0);  // keep the transfer count legal
    EXPECT_EQ(errorRules(map), (std::vector<std::string>{"dead-end"}));
}

// The loop has five lands. Default rules accept it without an expected count, as the tests above
// show; once a count is given, a map with too few lands (6 expected) and one with too many (4
// expected) both break "land-number".
TEST(MapValidator, ChecksTheLandCountOfTheTables) {
    const MapFile map = boardtest::parseSource(boardtest::kLoop);
    MapRules rules;
    rules.expectedLands = 5;
    EXPECT_TRUE(errorRules(map, rules).empty());
    rules.expectedLands = 6;
    EXPECT_TRUE(has(errorRules(map, rules), "land-number"));
    rules.expectedLands = 4;
    EXPECT_TRUE(has(errorRules(map, rules), "land-number"));
}
