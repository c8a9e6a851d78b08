#include <gtest/gtest.h>

#include <functional>

#include "BoardFakes.h"
#include "game/board/BuildData.h"
#include "game/map/MapCodes.h"

using namespace game;

namespace {

// The loop's lands: small (2,1) number 0 facing the road below, tall (3,1) number 1,
// small (6,1) number 2, small (0,4) number 4 facing the road on its right.
// Owners are character ids; the seats of characters 0..5 sit in that order here, so
// each owner's colour is its own id.
class BuildDataTest : public boardtest::BoardTest {
protected:
    BuildDataTest() { gd.playTurnIds = {0, 1, 2, 3, 4, 5}; }
    BuildData& small() { return land(2, 1); }
    BuildData& tall() { return land(3, 1); }
    BuildData& side() { return land(0, 4); }
};

}  // namespace

TEST_F(BuildDataTest, APlainLandPricesItself) {
    // Cost row of land 0: 1000, 1100, ... 1500; fee row: 100, 200, ... (x 3).
    EXPECT_EQ(small().getBuyPay(0, 0), 1000);
    EXPECT_EQ(small().getBuyPay(0, 5), 1500);
    EXPECT_EQ(small().getBuyPay(0, 6), 0);            // past the row
    EXPECT_EQ(small().getUpgradePay(), 1000);         // unowned: the land itself
    EXPECT_EQ(tall().getBuyPay(BUILD_MALL, 2), 800);  // the rule table
    EXPECT_EQ(tall().getBuyPay(BUILD_MALL, 6), 0);
    small().upgradeLand(0);
    small().upgradeLand();
    small().upgradeLand();
    EXPECT_EQ(small().buFloor, 2);
    EXPECT_EQ(small().getUpgradePay(), 1300);  // owned at floor 2: the floor-3 price
    EXPECT_EQ(small().getTotalWorth(), 1000 + 1100 + 1200);
    EXPECT_EQ(small().buFee, 300 * 3);
    gd.govPriceIndex = 3;
    EXPECT_EQ(small().getLandFee(), 2700);
    EXPECT_EQ(small().getBuyPay(0, 0), 3000);
    // A record of another type has no price.
    small().buType = 2;
    EXPECT_EQ(small().getBuyPay(0, 0), 10000000);
    EXPECT_FALSE(small().isUpGradable());
}

TEST_F(BuildDataTest, UpgradingOwnsThenRaisesUpToTheTopFloor) {
    small().upgradeLand(-1);
    EXPECT_EQ(small().buOwner, -1);
    small().upgradeLand(4);
    EXPECT_EQ(small().buOwner, 4);
    EXPECT_EQ(bg.map(LAYER_ROAD, 2, 1), 106);
    for (int i = 0; i < 5; ++i) small().upgradeLand();
    EXPECT_EQ(small().buFloor, 5);
    EXPECT_FALSE(small().isUpGradable());
    small().upgradeLand();
    EXPECT_EQ(small().buFloor, 5);
    EXPECT_EQ(h.log().count("floor explode!! over 5 floors"), 1u);

    tall().upgradeLand(1);
    EXPECT_EQ(bg.map(LAYER_ROAD, 3, 1), 163);
    tall().upgradeLand();
    EXPECT_EQ(tall().buFloor, 1);
    EXPECT_FALSE(tall().isUpGradable());  // a park has a first floor only
}

TEST_F(BuildDataTest, DegradingAHotelReleasesItsGuests) {
    gd.playTurnIds = {7, 8};
    boardtest::FakeSeat& guest = play.add(7, at(4, 2));  // on the hotel's road
    guest.hotelDays = 2;
    guest.visible = false;
    boardtest::FakeSeat& elsewhere = play.add(8, at(1, 6));
    elsewhere.hotelDays = 2;
    tall().upgradeLand(7);
    tall().changeBuildType(BUILD_HOTEL);
    tall().upgradeLand();
    EXPECT_EQ(tall().buFee, 800);
    tall().degradeBuild();
    EXPECT_EQ(tall().buBuildingId, BUILD_PARK);
    EXPECT_EQ(tall().buFloor, 0);
    EXPECT_EQ(tall().buFee, 0);
    EXPECT_EQ(guest.hotelDays, 0);
    EXPECT_TRUE(guest.visible);
    EXPECT_EQ(guest.zeroed, (std::vector<int>{boardtest::FakeSeat::pINHOTEL}));
    EXPECT_EQ(elsewhere.hotelDays, 2);
    // With no floor left, degrading loses the land.
    tall().degradeLand();
    EXPECT_EQ(tall().buOwner, -1);
    EXPECT_EQ(bg.map(LAYER_ROAD, 3, 1), MAP_T_BUILD_LAND);
}

TEST_F(BuildDataTest, ChangingTheKindKeepsTheHighestFloorItHasAPriceFor) {
    tall().upgradeLand(0);
    tall().changeBuildType(BUILD_MALL);
    for (int i = 0; i < 5; ++i) tall().upgradeLand();
    EXPECT_EQ(tall().buFloor, 5);
    EXPECT_EQ(tall().buFee, 19000);
    tall().changeBuildType(BUILD_PARK);
    EXPECT_EQ(tall().buFloor, 1);
    EXPECT_EQ(tall().buBsTopFloor, 5);
    EXPECT_EQ(tall().buFee, 0);
    // A kind change ends a running development.
    tall().changeBuildType(BUILD_DEVELOP);
    tall().develop(0);
    tall().changeBuildType(BUILD_GAS_STATION);
    EXPECT_EQ(tall().buDevelopId, -1);
    EXPECT_TRUE(bg.DevelopingBuilding.empty());
}

TEST_F(BuildDataTest, SwappingLandsRecomputesBothTolls) {
    small().upgradeLand(2);
    small().upgradeLand();
    const int fee = small().buFee;
    BuildData& other = land(6, 1);  // unowned
    small().switchLand(other);
    EXPECT_EQ(small().buOwner, -1);
    EXPECT_EQ(small().buFee, 0);  // nobody's land charges nothing
    EXPECT_EQ(other.buOwner, 2);
    EXPECT_EQ(other.buFee, 300 * 3);  // land 2's row at floor 0
    EXPECT_NE(other.buFee, fee);
    EXPECT_EQ(bg.map(LAYER_ROAD, 6, 1), 104);
    EXPECT_EQ(bg.map(LAYER_ROAD, 2, 1), MAP_B_BUILD_LAND);
    EXPECT_EQ(presenter.sounds, (std::vector<std::string>{"destiny"}));
    // Only between lands of one type: nothing happens, no sound.
    small().switchLand(tall());
    small().switchBuilding(tall());
    EXPECT_EQ(presenter.sounds.size(), 1u);
}

TEST_F(BuildDataTest, SwappingBuildingsEndsADevelopmentThatLeavesItsCentre) {
    BuildData& tallB = tall();
    tallB.upgradeLand(0);
    tallB.changeBuildType(BUILD_DEVELOP);
    tallB.upgradeLand();
    tallB.develop(1);
    // A second tall land: the loop has one, so make the small land (6,1) a tall record.
    BuildData& other = land(6, 1);
    other.buType = 1;
    other.upgradeLand(1);
    other.changeBuildType(BUILD_MALL);
    other.upgradeLand();
    other.upgradeLand();
    tallB.switchBuilding(other);
    EXPECT_EQ(tallB.buBuildingId, BUILD_MALL);
    EXPECT_EQ(tallB.buFloor, 2);
    EXPECT_EQ(other.buBuildingId, BUILD_DEVELOP);
    EXPECT_EQ(tallB.buDevelopId, -1);
    EXPECT_TRUE(bg.DevelopingBuilding.empty());
    EXPECT_EQ(tallB.buFee, 2400);
}

TEST_F(BuildDataTest, SealsAndHypesLastFiveDays) {
    gd.roundCount = 12;
    small().upgradeLand(0);
    small().hyping();
    small().seal();
    EXPECT_EQ(bg.HypingBuilding.at("2,1"), "17");
    EXPECT_EQ(bg.SealedBuilding.at("2,1"), 17);
    EXPECT_TRUE(small().isHyping());
    EXPECT_TRUE(small().isSealed());
    EXPECT_EQ(small().buFee, 2 * 100 * 3);
    small().endSeal();
    EXPECT_EQ(small().buFee, 2 * 100 * 3);  // a seal never touches the fee
    small().endHyping();
    EXPECT_EQ(small().buFee, 100 * 3);
    // Hyping an unowned land leaves it unhyped and drops an older entry.
    bg.HypingBuilding["6,1"] = "3";
    land(6, 1).hyping();
    EXPECT_FALSE(land(6, 1).isHyping());
    EXPECT_EQ(land(6, 1).buFee, 0);
}

TEST_F(BuildDataTest, ADevelopmentCountsItsDaysAndPaysItsCard) {
    gd.playTurnIds = {3};
    boardtest::FakeSeat& owner = play.add(3, at(1, 2));
    tall().upgradeLand(3);
    tall().changeBuildType(BUILD_DEVELOP);
    tall().upgradeLand();
    tall().develop(0);  // three days, card 27
    EXPECT_EQ(bg.DevelopingBuilding.at("3,1"), "3");
    EXPECT_FALSE(tall().checkDevelopIsFinished());  // already counted today
    int days = 0;
    bool done = false;
    while (!done && days < 10) {
        tall().thisRoundChecked = false;  // a new day
        done = tall().checkDevelopIsFinished();
        ++days;
    }
    EXPECT_EQ(days, 3);
    tall().finishDevelop();
    EXPECT_EQ(owner.cards, (std::vector<int>{27}));
    EXPECT_EQ(tall().buDevelopId, -1);
    EXPECT_EQ(tall().buDevelopRound, -1);
    EXPECT_TRUE(bg.DevelopingBuilding.empty());
    // Another kind never finishes; an unknown development starts nothing.
    tall().develop(7);
    EXPECT_EQ(tall().buDevelopId, -1);
    small().thisRoundChecked = false;
    EXPECT_FALSE(small().checkDevelopIsFinished());
}

TEST_F(BuildDataTest, ChoosesItsPicturesByOwnerFloorFacingAndMap) {
    // Unowned, facing the road below: the for-sale sign's other side.
    LandPicture sign = small().buildingPicture();
    EXPECT_EQ(sign.atlas, "map_charicon_Atlas");
    EXPECT_EQ(sign.picture, "building_221_2@2x");
    EXPECT_FALSE(sign.mirrored);
    EXPECT_EQ(sign.spriteName, "imgBuild (2,1)");
    EXPECT_EQ(side().buildingPicture().picture, "building_221@2x");
    EXPECT_EQ(tall().buildingPicture().offset.x, BackGroundView::land_onsale_pos.x);

    // An owner's flag on bare land.
    small().upgradeLand(2);
    EXPECT_EQ(small().buildingPicture().picture, "building_224@2x");
    // A building: its own other side when the atlas has it, else mirrored.
    small().upgradeLand();
    small().upgradeLand();
    LandPicture house = small().buildingPicture();
    EXPECT_EQ(house.atlas, "map_home_Atlas");
    EXPECT_EQ(house.picture, "building_522@2x");
    EXPECT_TRUE(house.mirrored);
    presenter.held.insert("map_home_Atlas/building_522_2@2x");
    house = small().buildingPicture();
    EXPECT_EQ(house.picture, "building_522_2@2x");
    EXPECT_FALSE(house.mirrored);
    EXPECT_EQ(house.offset.y, BackGroundView::land_build_pos.y);
    tall().upgradeLand(0);
    tall().changeBuildType(BUILD_MALL);
    for (int i = 0; i < 3; ++i) tall().upgradeLand();
    EXPECT_EQ(tall().buildingPicture().picture, "building_498@2x");  // 475 + 4 * 5 + 3
    EXPECT_EQ(tall().buildingPicture().offset.x, BackGroundView::land_tall_build_pos.x);

    // The ground tile by map.
    struct Case {
        LEVEL_ID level;
        const char* picture;
        const char* atlas;
        AtlasLoad load;
    };
    for (const Case c :
         {Case{_LEVEL_TAIWAN_, "map_104@2x", "map_road_Atlas", AtlasLoad::Normal},
          Case{_LEVEL_STAR_, "map_104_star@2x", "map_road_star_Atlas", AtlasLoad::Origin},
          Case{_LEVEL_ZQK_, "map_104_qel@2x", "map_road_qel_Atlas", AtlasLoad::Origin},
          Case{_LEVEL_EGYPT_, "map_104_egypt@2x", "map_road_egypt_Atlas", AtlasLoad::Origin},
          Case{_LEVEL_PARIS_, "map_104@2x", "map_road_Atlas", AtlasLoad::Origin}}) {
        gd.level = c.level;
        const LandPicture g = small().groundPicture();
        EXPECT_EQ(g.picture, c.picture) << c.level;
        EXPECT_EQ(g.atlas, c.atlas) << c.level;
        EXPECT_EQ(g.load, c.load) << c.level;
        EXPECT_EQ(g.spriteName, "imgLand (2,1)");
    }
    EXPECT_EQ(side().groundPicture().picture, "map_101@2x");  // unowned, on the last map above

    // Redrawing hands both pictures to the presenter, the ground only when asked.
    presenter.grounds.clear();
    presenter.buildings.clear();
    small().updateLandBuildImage(false);
    EXPECT_TRUE(presenter.grounds.empty());
    EXPECT_EQ(presenter.buildings.size(), 1u);
    small().updateLandBuildImage(true);
    EXPECT_EQ(presenter.grounds.size(), 1u);
}

TEST_F(BuildDataTest, ItsRecordRoundTripsAndRefusesDamage) {
    tall().upgradeLand(2);
    tall().changeBuildType(BUILD_MALL);
    for (int i = 0; i < 3; ++i) tall().upgradeLand();
    const auto record = tall().saveData();
    EXPECT_EQ(record, engine::parseJson("[2,4,3,5600,0,-1,0,false]").value());
    BuildData copy(bg, tall().buPos, tall().buLandId);
    copy.setTallBuildLandVerticalProperty();
    ASSERT_TRUE(BuildData::checkRecord(record, nullptr));
    copy.loadData(record);
    EXPECT_EQ(copy.saveData(), record);
    EXPECT_EQ(copy.buDir, 0);  // facing comes from the map, not the record
    EXPECT_EQ(copy.stringValue(), "builddata: (3,1) type:1 buildid:4 floor:3 fee:5600 owner:2");
    // Numbers stored as texts read as well.
    EXPECT_TRUE(BuildData::checkRecord(
        engine::parseJson(R"(["2","4","3","5600","0","-1","0","False"])").value(), nullptr));

    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case c :
         {Case{"[42,0,0,0,0,-1,0,false]", "owner"}, Case{"[-2,0,0,0,0,-1,0,false]", "owner"},
          Case{"[0,6,0,0,0,-1,0,false]", "kind"}, Case{"[0,0,6,0,0,-1,0,false]", "floor"},
          Case{"[0,0,0,0,0,5,0,false]", "development"},
          Case{"[0,0,0,0,0,-2,0,false]", "development"}, Case{"[0,0,1.5,0,0,-1,0,false]", "floor"},
          Case{"[0,0,0,0,0,-1,0,\"maybe\"]", "flag"}, Case{"[0,0,0,0,0,-1,0]", "eight"},
          Case{"{}", "eight"}}) {
        std::string why;
        EXPECT_FALSE(BuildData::checkRecord(engine::parseJson(c.text).value(), &why)) << c.text;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << ": " << why;
    }
}

TEST_F(BuildDataTest, OwnersAreCharactersDrawnInTheirSeatsColour) {
    // Characters 17, 33 and 41 sit at turn positions 0, 1 and 2.
    gd.playTurnIds = {17, 33, 41};
    boardtest::FakeSeat& owner = play.add(41, at(2, 2));
    small().upgradeLand(41);
    EXPECT_EQ(small().buOwner, 41);
    EXPECT_EQ(bg.map(LAYER_ROAD, 2, 1), 104);  // 102 + turn position 2
    EXPECT_EQ(small().buildingPicture().picture, "building_224@2x");
    EXPECT_EQ(small().groundPicture().picture, "map_104@2x");
    // The street and the owner's search find it by character.
    EXPECT_EQ(bg.caculateSequenceLand(small().buPos, 41).lands.size(), 1u);
    EXPECT_TRUE(bg.caculateSequenceLand(small().buPos, 17).lands.empty());
    EXPECT_EQ(bg.searchLandsForOwner(41).size(), 1u);
    // The record keeps the character and reads back; the development's card reaches it.
    const auto record = small().saveData();
    EXPECT_EQ(record[0], 41);
    EXPECT_TRUE(BuildData::checkRecord(record, nullptr));
    tall().upgradeLand(41);
    tall().changeBuildType(BUILD_DEVELOP);
    tall().develop(2);
    tall().finishDevelop();
    EXPECT_EQ(owner.cards, (std::vector<int>{Constants::_DEVELOP_CARD_[2]}));
    // A character with no seat is drawn in the first colour, with a log line.
    land(6, 1).upgradeLand(9);
    EXPECT_EQ(bg.map(LAYER_ROAD, 6, 1), 102);
    EXPECT_EQ(h.log().count("land owner 9 has no seat in the game"), 1u);
}
