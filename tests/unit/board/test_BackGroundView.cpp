#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "BoardFakes.h"
#include "game/board/NPC.h"
#include "game/map/MapCodes.h"
#include "game/map/MapValidator.h"

using namespace game;
using boardtest::BoardTest;

namespace {

// A row of streets: (1..3, 1) above road 9, (5, 1) (6, 1) above road 9, a small land (0, 4)
// left of road 8, and a tall land with its road on the right, marked at (8, 5).
const char* const kStreets = R"(dalbrix-map 1
level 2
text Mini
size 10 7
grid road
..........
.LLL.LL...
─═══─══─..
..........
L║.....tt┃
.│.....tT┃
.│........
end
grid square
..........
..........
..........
..........
..........
..........
..........
end
grid direction
..........
..........
..........
..........
..........
..........
..........
end
grid land
....................
..000102..0304......
....................
....................
05..................
................06..
....................
end
)";

class StreetsTest : public BoardTest {
protected:
    // Owners are characters; characters 0, 1 and 2 sit in that order, so each land shows
    // its owner's id as its colour.
    StreetsTest() : BoardTest(kStreets) { gd.playTurnIds = {0, 1, 2}; }
    // Makes the land the seat's and gives it a fee (before the index).
    void own(int x, int y, int seat, int fee) {
        BuildData& l = land(x, y);
        l.upgradeLand(seat);
        l.buFee = fee;
    }
};

}  // namespace

// ---- the grid ----

TEST(BackGroundViewFile, ReadsTheMapOfTheLevelFromTheResourceTree) {
    test::TempDir root;
    std::filesystem::create_directories(root.path() / "textmap");
    const auto bytes = boardtest::parseSource(boardtest::kLoop).bytes();
    std::ofstream(root.path() / "textmap" / "map_mini", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    test::HarnessOptions options;
    options.resourceDir = root.path();
    test::Harness h(options);
    GameData record;
    record.level = _LEVEL_MINI_;
    auto& board = h.rt().scene().createObject("play").addComponent<BackGroundView>();
    ASSERT_TRUE(board.readMapData());
    EXPECT_EQ(board.Num0, 10);
    EXPECT_EQ(board.Num1, 8);
    EXPECT_EQ(board.NumL, 5);
    EXPECT_EQ(board.unBuildData.size(), 5u);

    // A map that is not there, and a level without a map, leave an empty board.
    record.level = _LEVEL_TAIWAN_;
    EXPECT_FALSE(board.readMapData());
    EXPECT_EQ(board.Num0, 0);
    EXPECT_TRUE(board.mapData.empty());
    EXPECT_TRUE(board.unBuildData.empty());
    record.level = static_cast<LEVEL_ID>(28);
    EXPECT_FALSE(board.readMapData());
}

TEST_F(BoardTest, RefusesAFileThatIsNoBoard) {
    const auto good = boardtest::parseSource(boardtest::kLoop).bytes();
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    std::string error;
    EXPECT_FALSE(bg.readMapBytes(cut, &error));
    EXPECT_NE(error.find("whole number"), std::string::npos) << error;
    EXPECT_TRUE(bg.unBuildData.empty());
    EXPECT_EQ(bg.map(0, 1, 2), 0);
    // Four layers are a file, not a board.
    MapFile four(3, 3, 4);
    EXPECT_FALSE(bg.readMapBytes(four.bytes(), &error));
    EXPECT_NE(error.find("layers"), std::string::npos);
    EXPECT_FALSE(bg.readMapBytes(MapFile(0, 0).bytes(), &error));
}

TEST_F(BoardTest, CellsOutsideTheGridReadZeroAndLog) {
    EXPECT_EQ(bg.map(LAYER_ROAD, 1, 2), MAP_ROAD_RD);
    EXPECT_EQ(bg.map(LAYER_ROAD, 9, 7), 0);  // the last cell
    h.log().clear();
    struct Case {
        int l, x, y;
    };
    for (const Case c :
         {Case{0, -1, 0}, Case{0, 0, 8}, Case{0, 0, -1}, Case{5, 0, 0}, Case{-1, 0, 0}}) {
        EXPECT_EQ(bg.map(c.l, c.x, c.y), 0);
        EXPECT_EQ(h.log().count("map --- out of map's size " + std::to_string(c.l) + " " +
                                std::to_string(c.x) + " " + std::to_string(c.y)),
                  1u);
    }
    // x = width is outside too: it does not read the first cell of the next row.
    EXPECT_EQ(bg.map(LAYER_ROAD, 10, 1), 0);
    EXPECT_EQ(h.log().count("map --- out of map's size 0 10 1"), 1u);

    bg.writeMap(LAYER_ROAD, 10, 1, 7);
    bg.writeMap(LAYER_ROAD, -1, 0, 7);
    EXPECT_EQ(h.log().count("writeMap --- out of map's size"), 2u);
    EXPECT_EQ(bg.map(LAYER_ROAD, 0, 2), 0);
    bg.writeMap(LAYER_ICON, 9, 7, MAP_NEWS);
    EXPECT_EQ(bg.map(LAYER_ICON, 9, 7), MAP_NEWS);
}

TEST_F(BoardTest, SearchesListCellsByLayerRowAndColumn) {
    bg.writeMap(LAYER_BUILDING, 2, 6, MAP_PARK);
    const auto parks = bg.searchMapForId(MAP_PARK);
    ASSERT_EQ(parks.size(), 3u);
    EXPECT_EQ(parks[0], (std::array<int, 3>{1, 1, 2}));
    EXPECT_EQ(parks[1], (std::array<int, 3>{1, 1, 6}));
    EXPECT_EQ(parks[2], (std::array<int, 3>{2, 2, 6}));
    EXPECT_TRUE(bg.searchMapForId(MAP_ROAD_DOT).empty());
}

TEST_F(BoardTest, EmptyRoadsLeaveOutPicturesLandsAndSeatsOnTheStreet) {
    gd.playTurnIds = {3, 4};
    play.add(3, at(2, 2));                   // on the street
    play.add(4, at(8, 6)).onStreet = false;  // in jail: its cell stays free
    bg.writeMap(LAYER_BUILDING, 5, 6, MAP_DOG);
    const auto free = bg.searchEmptyRoad();
    EXPECT_EQ(std::count(free.begin(), free.end(), "2,2"), 0);
    EXPECT_EQ(std::count(free.begin(), free.end(), "8,6"), 1);
    EXPECT_EQ(std::count(free.begin(), free.end(), "5,6"), 0);
    EXPECT_EQ(std::count(free.begin(), free.end(), "2,1"), 0);  // a land
    // The loop has 22 road cells.
    EXPECT_EQ(free.size(), 22u - 2u);
    EXPECT_EQ(free.front(), "1,2");  // in index order
    // A cell drawn 1 or 27 is not a road.
    bg.writeMap(LAYER_ROAD, 5, 4, MAP_ROAD_END);
    EXPECT_EQ(bg.searchEmptyRoad().size(), 20u);
}

TEST_F(BoardTest, RoadItemsStandInLayerTwoAndTheFigureList) {
    bg.useBarrier(at(5, 6));
    bg.useBomb(at(8, 4));
    bg.useLandmine(at(5, 6));
    ASSERT_EQ(bg.npcData.size(), 3u);
    EXPECT_EQ(bg.map(LAYER_BUILDING, 8, 4), MAP_BOMB);
    EXPECT_EQ(bg.map(LAYER_BUILDING, 5, 6), MAP_LANDMINE);
    EXPECT_EQ(bg.getNPCsAt(at(5, 6)).size(), 2u);
    EXPECT_EQ(bg.getNPC(MAP_BARRIER, at(5, 6)), bg.npcData[0]);
    EXPECT_EQ(bg.getNPC(MAP_BARRIER, at(8, 4)), nullptr);
    EXPECT_EQ(bg.getNPC(MAP_BOMB), bg.npcData[1]);
    EXPECT_EQ(bg.getNPCs(MAP_LANDMINE).size(), 1u);
    EXPECT_EQ(bg.npcData[1]->stringValue(), "npcId:802 pos:(8,4)");
    EXPECT_EQ(bg.npcData[0]->npcResetRound, -1);
    EXPECT_EQ(&bg.npcData[0]->gameObject(), &obj);  // figures live on the play object
    EXPECT_EQ(bg.searchNextMapId(0, 1, 2), -1);
    EXPECT_EQ(bg.getMapImage(at(1, 2)), nullptr);
}

// ---- lands ----

TEST_F(BoardTest, LandsAreListedInRowScanOrderWithTheirFacing) {
    ASSERT_EQ(bg.unBuildData.size(), 5u);
    const struct {
        int x, y, type, dir, id;
    } want[] = {
        {2, 1, 0, 1, 0}, {3, 1, 1, 1, 1}, {6, 1, 0, 1, 2}, {7, 1, 0, 1, 3}, {0, 4, 0, 0, 4}};
    for (std::size_t i = 0; i < 5; ++i) {
        const BuildData& l = *bg.unBuildData[i];
        EXPECT_EQ(l.buPos.ToString(), std::to_string(want[i].x) + "," + std::to_string(want[i].y));
        EXPECT_EQ(l.buType, want[i].type);
        EXPECT_EQ(l.buDir, want[i].dir);
        EXPECT_EQ(l.buLandId, want[i].id);
        EXPECT_EQ(l.buBuildingId, want[i].type == 1 ? BUILD_PARK : BUILD_HOME);
        EXPECT_EQ(l.buOwner, -1);
    }
    EXPECT_EQ(bg.searchLandsForOwner(-1).size(), 5u);
    EXPECT_EQ(bg.getBuilds(BUILD_PARK).size(), 1u);
}

TEST_F(BoardTest, ACellStandsForTheLandBesideItsRoad) {
    BuildData* tall = bg.unBuildData[1].get();
    EXPECT_EQ(bg.getBuildData(2, 2), bg.unBuildData[0].get());  // road 9: the land above
    EXPECT_EQ(bg.getBuildData(1, 4), bg.unBuildData[4].get());  // road 8: the land on the left
    EXPECT_EQ(bg.getBuildData(3, 2), tall);                     // road 11 under the marked cell
    EXPECT_EQ(bg.getBuildData(4, 2), tall);                     // road 11 under the footprint
    EXPECT_EQ(bg.getBuildData(4, 0), tall);                     // the footprint itself
    EXPECT_EQ(bg.getBuildData(CGPoint(3.9f, 1.2f)), tall);      // a point is cut to its cell
    EXPECT_EQ(bg.getBuildData(engine::GuiVec2{4.5f, 0.5f}), tall);
    EXPECT_EQ(bg.getBuildData(5, 2), nullptr);
    EXPECT_EQ(bg.getBuildData(5, 5), nullptr);
    EXPECT_EQ(bg.getBuildData(-1, 0), nullptr);
}

TEST_F(StreetsTest, ATallLandWithItsRoadOnTheRightIsFoundThroughItsFootprint) {
    BuildData& tall = land(8, 5);
    EXPECT_EQ(tall.buType, 1);
    EXPECT_EQ(tall.buDir, 0);
    EXPECT_EQ(bg.getBuildData(9, 4), &tall);  // road 10 beside the upper cell: not the marked one
    EXPECT_EQ(bg.getBuildData(9, 5), &tall);
    EXPECT_EQ(bg.getBuildData(7, 4), &tall);
    EXPECT_EQ(bg.getBuildData(9, 6), nullptr);
}

TEST_F(StreetsTest, TollsGrowWithTheOwnersShareOfTheStreet) {
    // The street (1..3, 1) with fees 1000, 1500, 2000.
    struct Case {
        std::vector<int> owned;  // columns of seat 0's lands
        int toll;                // paid at column 1
    };
    const std::vector<Case> cases{{{1}, 1000}, {{1, 2}, 2000}, {{1, 2, 3}, 7200}};
    const int fees[] = {0, 1000, 1500, 2000};
    for (const auto& c : cases) {
        for (int x = 1; x <= 3; ++x) land(x, 1).landLost();
        for (const int x : c.owned) own(x, 1, 0, fees[x]);
        EXPECT_EQ(bg.caculateLandFees(at(1, 2)), c.toll) << c.owned.size();
        EXPECT_EQ(bg.caculateLandFees(at(1, 1)), c.toll);  // the land itself or its road
    }
    // Another seat's land on the street is not counted for the owner.
    land(3, 1).landLost();
    own(3, 1, 1, 2000);
    EXPECT_EQ(bg.caculateLandFees(at(1, 1)), 2000);
    EXPECT_EQ(bg.caculateLandFees(at(3, 1)), 2000);
    const SequenceLand all = bg.caculateSequenceLand(at(2, 1), false);
    EXPECT_EQ(all.lands.size(), 3u);
    EXPECT_EQ(all.length, 3);
    EXPECT_EQ(bg.caculateSequenceLand(at(2, 1), true).lands.size(), 2u);
    EXPECT_EQ(bg.caculateSequenceLand(at(2, 1), 1).lands.size(), 1u);
}

TEST_F(StreetsTest, TollsOfSingleTallAndUnownedLands) {
    own(5, 1, 2, 617);
    own(6, 1, 2, 617);
    EXPECT_EQ(bg.caculateLandFees(at(5, 1)), 1974);  // the whole street of two: 1234 x 1.6
    land(6, 1).landLost();
    EXPECT_EQ(bg.caculateLandFees(at(5, 1)), 617);  // alone on its street: the plain fee
    own(0, 4, 2, 900);
    EXPECT_EQ(bg.caculateLandFees(at(1, 4)), 900);  // a street of one: never doubled
    own(8, 5, 2, 2400);
    EXPECT_EQ(bg.caculateLandFees(at(9, 4)), 2400);  // a tall land: its plain fee
    EXPECT_EQ(bg.caculateSequenceLand(at(9, 4), false).length, 1);
    EXPECT_EQ(bg.caculateLandFees(at(6, 1)), 0);  // unowned
    EXPECT_EQ(bg.caculateLandFees(at(4, 4)), 0);  // no land
    EXPECT_TRUE(bg.caculateSequenceLand(at(4, 4), true).lands.empty());
    EXPECT_EQ(bg.caculateSequenceLand(at(4, 4), -2).length, 0);
}

TEST_F(StreetsTest, TwoOfThreeLandsSumInSinglePrecisionAndTruncate) {
    own(1, 1, 0, 600);
    own(3, 1, 0, 634);
    EXPECT_EQ(bg.caculateLandFees(at(1, 1)), 987);  // 1234 x 0.8, not 988
    // The price index multiplies each fee first.
    gd.govPriceIndex = 2;
    EXPECT_EQ(bg.caculateLandFees(at(1, 1)), 1974);
}

TEST_F(StreetsTest, AHypeDoublesTheFeeAndASealLeavesItAlone) {
    own(5, 1, 0, 0);
    land(5, 1).initFloorFee();
    const int fee = land(5, 1).buFee;  // fee row of land 3, floor 0, x 3
    EXPECT_EQ(fee, 1200);
    land(5, 1).hyping();
    EXPECT_EQ(bg.caculateLandFees(at(5, 2)), 2 * fee);
    land(5, 1).seal();
    EXPECT_EQ(bg.caculateLandFees(at(5, 2)), 2 * fee);
    land(5, 1).endHyping();
    EXPECT_EQ(bg.caculateLandFees(at(5, 2)), fee);
}

TEST_F(BoardTest, AStreetReachingColumnOrRowZeroIsTheSameFromEachOfItsLands) {
    // Three lands in row 1 from column 0, and three in column 1 from row 0.
    MapFile m(6, 6);
    for (int x = 0; x < 3; ++x) {
        m.set(LAYER_ROAD, x, 1, MAP_B_BUILD_LAND);
        m.set(LAYER_ROAD, x, 2, MAP_B_ROAD_HORIZONTAL);
    }
    for (int y = 3; y < 6; ++y) {
        m.set(LAYER_ROAD, 4, y - 3, MAP_B_BUILD_LAND);
        m.set(LAYER_ROAD, 5, y - 3, MAP_B_ROAD_VERTICAL);
    }
    ASSERT_TRUE(bg.readMapBytes(m.bytes()));
    for (const auto& l : bg.unBuildData) {
        l->upgradeLand(0);
        l->buFee = 100;
    }
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(bg.caculateSequenceLand(at(x, 1), false).length, 3) << x;
        EXPECT_EQ(bg.caculateLandFees(at(x, 1)), 480) << x;  // 300 x 0.8 x 2: the whole street
    }
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(bg.caculateSequenceLand(at(4, y), false).length, 3) << y;
        EXPECT_EQ(bg.caculateLandFees(at(5, y)), 480) << y;
    }
}

TEST_F(BoardTest, BuyLandReadsTheOfferCode) {
    boardtest::FakeSeat& seat = play.add(2, at(2, 2));
    gd.playTurnIds = {9, 2};  // character 2 plays second
    struct Case {
        int x, y, offer, kind, floor;
    };
    // Small land (2,1), land number 0; tall land (3,1).
    const std::vector<Case> cases{
        {2, 1, 0, 0, 0},   // an unowned small land: the land itself at its floor-0 price
        {2, 1, 5, 0, 5},   // the top floor of a small land
        {3, 1, 5, 1, 0},   // on a tall land, 5 is the park at floor 0
        {3, 1, 10, 1, 5},  // and 10 the park's top floor
        {3, 1, 21, 4, 1},  // a mall's first floor
    };
    for (const auto& c : cases) {
        bg.selectPoint = at(c.x, c.y);
        seat.pays.clear();
        BuildData& l = land(c.x, c.y);
        const int expected =
            l.buType == 1 ? MAPS_INFO::TLandCost(c.kind, c.floor) : MAPS_INFO::LandCost(0, c.floor);
        bg.buyLand(c.offer);
        EXPECT_EQ(l.buBuildingId, c.kind) << c.offer;
        EXPECT_EQ(l.buOwner, 2) << c.offer;
        ASSERT_EQ(seat.pays.size(), 1u) << c.offer;
        EXPECT_EQ(seat.pays[0], std::make_tuple(expected, std::string("cash"), -2)) << c.offer;
    }
    // The owner is the character; the land shows the colour of its turn position, 1.
    EXPECT_EQ(bg.map(LAYER_ROAD, 2, 1), MAP_B_BUILD_LAND + 1 + 1);
    EXPECT_EQ(bg.map(LAYER_ROAD, 3, 1), MAP_T_BUILD_LAND + 1 + 1);
    EXPECT_EQ(land(2, 1).buFloor, 1);  // bought, then one floor
    EXPECT_EQ(play.moneyRefreshes, 5);
    EXPECT_EQ(bg.checkOwnedLand(2), 2);

    // Nothing for a cell without a land, or without a seat.
    bg.selectPoint = at(5, 5);
    bg.buyLand(0);
    EXPECT_EQ(play.moneyRefreshes, 5);
}

// ---- the board record ----

TEST_F(BoardTest, AnEmptyBoardSavesFourEmptyTables) {
    const auto record = bg.saveData();
    ASSERT_EQ(record.size(), 7u);
    for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(record[i], "{}") << i;
    EXPECT_EQ(record[0].size(), 5u);
    EXPECT_EQ(record[0][0], engine::parseJson("[-1,0,0,0,0,-1,0,false]").value());
    EXPECT_TRUE(record[1].empty());
}

TEST_F(BoardTest, SaveThenLoadGivesTheSameBoard) {
    gd.roundCount = 15;
    land(2, 1).upgradeLand(1);
    land(2, 1).upgradeLand();
    land(2, 1).hyping();
    BuildData& tall = land(3, 1);
    tall.upgradeLand(3);
    tall.changeBuildType(BUILD_DEVELOP);
    tall.upgradeLand();
    tall.develop(2);
    land(6, 1).upgradeLand(4);
    land(6, 1).seal();
    bg.FeedbackRound["1,1"] = "x";
    bg.useBarrier(at(5, 6));
    bg.npcData[0]->npcState = 3;
    const auto record = bg.saveData();
    EXPECT_EQ(engine::parseJson(record[5].get<std::string>()).value(),
              engine::parseJson(R"({"6,1":20})").value());
    EXPECT_EQ(engine::parseJson(record[3].get<std::string>()).value(),
              engine::parseJson(R"({"2,1":"20"})").value());
    EXPECT_EQ(engine::parseJson(record[4].get<std::string>()).value(),
              engine::parseJson(R"({"3,1":"9"})").value());

    // A fresh board of the same map, then the record.
    const auto text = engine::dump(record);
    auto& again = h.rt().scene().createObject("play2").addComponent<BackGroundView>();
    ASSERT_TRUE(again.readMapBytes(boardtest::parseSource(boardtest::kLoop).bytes()));
    ASSERT_TRUE(again.loadData(engine::parseJson(text).value()));
    for (std::size_t i = 0; i < bg.unBuildData.size(); ++i) {
        EXPECT_EQ(again.unBuildData[i]->saveData(), bg.unBuildData[i]->saveData()) << i;
        EXPECT_EQ(again.unBuildData[i]->buType, bg.unBuildData[i]->buType);
    }
    EXPECT_EQ(again.mapData, bg.mapData);  // owner codes of layer 0 and the figure in layer 2
    ASSERT_EQ(again.npcData.size(), 1u);
    EXPECT_EQ(again.npcData[0]->saveData(), bg.npcData[0]->saveData());
    EXPECT_EQ(again.SealedBuilding, bg.SealedBuilding);
    EXPECT_EQ(again.HypingBuilding, bg.HypingBuilding);
    EXPECT_EQ(again.DevelopingBuilding, bg.DevelopingBuilding);
    EXPECT_EQ(again.FeedbackRound, bg.FeedbackRound);
    EXPECT_TRUE(again.getBuildData(6, 1)->isSealed());
    EXPECT_EQ(again.getBuildData(2, 1)->getLandFee(), bg.getBuildData(2, 1)->getLandFee());
    EXPECT_TRUE(h.log().contains("loadData ===== mydata[3].GetType:string"));
    EXPECT_TRUE(h.log().contains("loadData ===== mydata[5]:{\"6,1\":20}"));
}

TEST_F(BoardTest, LoadsTheOlderFormsOfTheRecord) {
    land(6, 1).upgradeLand(0);  // a small land: never a development centre
    land(6, 1).buDevelopId = 2;
    land(6, 1).buDevelopRound = 4;
    auto record = bg.saveData();
    engine::JsonValue old = engine::JsonValue::array(
        {record[0], record[1], engine::parseJson(R"([["a","b"],["c",7]])").value(),
         engine::parseJson(R"([[20,2,1],["21",6,1]])").value(),
         engine::parseJson(R"(["6,1"])").value()});
    ASSERT_TRUE(bg.loadData(old));
    EXPECT_EQ(bg.FeedbackRound, (std::map<std::string, std::string>{{"a", "b"}, {"c", "7"}}));
    EXPECT_EQ(bg.HypingBuilding,
              (std::map<std::string, std::string>{{"2,1", "20"}, {"6,1", "21"}}));
    // A development listed on a land that is no longer a development centre is over.
    EXPECT_TRUE(bg.DevelopingBuilding.empty());
    EXPECT_EQ(land(6, 1).buDevelopId, -1);
    EXPECT_EQ(land(6, 1).buDevelopRound, -1);
    EXPECT_TRUE(bg.SealedBuilding.empty());
    EXPECT_TRUE(h.log().contains("loadData ===== mydata[4].GetType:array"));

    // Four items: no development or seal table; tables that are not JSON objects are empty.
    bg.SealedBuilding["2,1"] = 9;
    engine::JsonValue four = engine::JsonValue::array({record[0], record[1], "not json", "[1,2]"});
    ASSERT_TRUE(bg.loadData(four));
    EXPECT_TRUE(bg.FeedbackRound.empty());
    EXPECT_TRUE(bg.HypingBuilding.empty());
    EXPECT_TRUE(bg.SealedBuilding.empty());
    // Values as numbers or as texts of numbers both read.
    engine::JsonValue six = engine::JsonValue::array(
        {record[0], record[1], "{}", R"({"2,1":20})", R"({})", R"({"7,1":"19"})"});
    ASSERT_TRUE(bg.loadData(six));
    EXPECT_EQ(bg.HypingBuilding.at("2,1"), "20");
    EXPECT_EQ(bg.SealedBuilding.at("7,1"), 19);
}

TEST_F(BoardTest, RefusesARecordOfAnotherMapOrADamagedOne) {
    land(2, 1).upgradeLand(1);
    const auto good = bg.saveData();
    const auto before = bg.saveData();
    struct Case {
        const char* what;
        std::function<void(engine::JsonValue&)> change;
    };
    const std::vector<Case> cases{
        {"not a list", [](engine::JsonValue& r) { r = "board"; }},
        {"too short", [](engine::JsonValue& r) { r.erase(r.begin() + 3, r.end()); }},
        {"another level", [](engine::JsonValue& r) { r[6][0] = 0; }},
        {"another size", [](engine::JsonValue& r) { r[6][1] = 11; }},
        {"edited lands", [](engine::JsonValue& r) { r[6][4] = "00000000"; }},
        {"a land too few",
         [](engine::JsonValue& r) {
             r[0].erase(r[0].begin());
             r.erase(r.begin() + 6);
         }},
        {"a land too many",
         [](engine::JsonValue& r) {
             r[0].push_back(r[0][0]);
             r.erase(r.begin() + 6);
         }},
        {"owner 42", [](engine::JsonValue& r) { r[0][1][0] = 42; }},
        {"kind 6", [](engine::JsonValue& r) { r[0][1][1] = 6; }},
        {"floor -1", [](engine::JsonValue& r) { r[0][1][2] = -1; }},
        {"development 5", [](engine::JsonValue& r) { r[0][1][5] = 5; }},
        {"a word for a floor", [](engine::JsonValue& r) { r[0][1][2] = "three"; }},
        {"a short land record", [](engine::JsonValue& r) { r[0][1].erase(r[0][1].begin() + 7); }},
        {"a figure that is none",
         [](engine::JsonValue& r) {
             r[1].push_back(engine::parseJson(R"([500,0,-1,0,"5,6"])").value());
         }},
        {"a figure off the map",
         [](engine::JsonValue& r) {
             r[1].push_back(engine::parseJson(R"([801,0,-1,0,"10,6"])").value());
         }},
        {"a figure without a cell",
         [](engine::JsonValue& r) {
             r[1].push_back(engine::parseJson(R"([801,0,-1,0,"five"])").value());
         }},
    };
    for (const auto& c : cases) {
        engine::JsonValue record = good;
        c.change(record);
        EXPECT_FALSE(bg.loadData(record)) << c.what;
        EXPECT_EQ(bg.saveData(), before) << c.what;
    }
    EXPECT_TRUE(h.log().contains("loadData: board record refused"));
    // The record itself still loads.
    EXPECT_TRUE(bg.loadData(good));
}

TEST_F(BoardTest, EmptyingTheBoardClearsEverything) {
    gd.playTurnIds = {1, 5};
    boardtest::FakeSeat& a = play.add(1, at(1, 2));
    bg.useBomb(at(5, 6));
    land(2, 1).upgradeLand(1);
    land(2, 1).seal();
    bg.initGameState();
    EXPECT_EQ(a.cleared, 1);
    EXPECT_TRUE(bg.npcData.empty());
    EXPECT_TRUE(bg.unBuildData.empty());
    EXPECT_TRUE(bg.mapData.empty());
    EXPECT_TRUE(bg.SealedBuilding.empty());
    EXPECT_EQ(bg.Num0, 0);
    h.frames(1);
    EXPECT_EQ(obj.getComponent<NPC>(), nullptr);  // the figure components are gone
}

// ---- the authored maps ----

TEST(AuthoredMaps, EachValidatesAndLoads) {
    test::Harness h;
    GameData record;
    auto& board = h.rt().scene().createObject("play").addComponent<BackGroundView>();
    for (int level = 0; level < 28; ++level) {
        record.level = static_cast<LEVEL_ID>(level);
        ASSERT_TRUE(board.readMapData()) << "level " << level << ": is the resources target built?";
        MapFile file(board.Num0, board.Num1, board.NumL);
        for (int l = 0; l < board.NumL; ++l)
            for (int y = 0; y < board.Num1; ++y)
                for (int x = 0; x < board.Num0; ++x) file.set(l, x, y, board.map(l, x, y));
        EXPECT_FALSE(MapValidator::hasErrors(MapValidator::validate(file))) << level;

        const auto lands = board.unBuildData.size();
        EXPECT_GE(lands, 30u) << level;
        EXPECT_LE(lands, 60u) << level;
        // Every kind of square.
        for (const int sq :
             {41, 42, 43, 44, 45, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74})
            EXPECT_FALSE(board.searchMapForId(sq).empty()) << level << " lacks square " << sq;
        EXPECT_GE(board.searchMapForId(MAP_PARK).size(), 6u) << level;
        // The board's streets are the compiler's, from every land of each.
        const auto found = MapValidator::lands(file);
        int tall = 0;
        for (const auto& street : MapValidator::streets(file, found)) {
            for (const int i : street.lands) {
                const auto& l = found[static_cast<std::size_t>(i)];
                const SequenceLand s = board.caculateSequenceLand(
                    CGPoint(static_cast<float>(l.x), static_cast<float>(l.y)), false);
                EXPECT_EQ(s.length, static_cast<int>(street.lands.size()))
                    << level << " land " << l.x << "," << l.y;
                tall += l.tall ? 1 : 0;
            }
            if (!found[static_cast<std::size_t>(street.lands.front())].tall) {
                EXPECT_GE(street.lands.size(), 2u) << level;
                EXPECT_LE(street.lands.size(), 6u) << level;
            }
        }
        EXPECT_GE(tall, 2) << level;
    }
}
