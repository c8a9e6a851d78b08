/*
 * Checks the static map tables by writing small resource files, loading them under a map id and
 * reading prices and names back. Loading everything brings in prices and name lists, while the
 * narrower load used after a language change renews the names only. The tables are shared static
 * state, so a lookup sees whatever the last load left. The current game record supplies the price
 * index and the language. Lookups that find nothing give 0 for a price and a false or null result
 * for a name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DataFixture.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"

using game::MAPS_INFO;

namespace {

class MapsInfoTest : public datatest::DataTest {
protected:
    // Two land rows of six floors each. Land names exist in Chinese and English, stock names only
    // in the plain folder and holidays only in Chinese, so one fixture covers the language folder,
    // the fallback and a list that is absent.
    void writeMini() {
        writeResource("text/price_Mini",
                      "ID_LAND_COST = { {1000,1200,1400,1600,1800,2000},\n"
                      "                 {500,600,700,800,900,1000} };\n"
                      "ID_LAND_FEE = { {200,400,800,1600,3200,6400}, {10,20,30,40,50,60}, };\n");
        writeResource("text/zh-Hant-TW.lproj/LandName_Mini", "Harbour Row\nMill Lane");
        writeResource("text/en.lproj/LandName_Mini", "Harbour Row (en)\nMill Lane (en)");
        writeResource("text/StockName_Mini", "Acme\nBolt");
        writeResource("text/zh-Hant-TW.lproj/Holiday_Mini", "Kite Day/y/0/3,5");
    }
};

}  // namespace

TEST_F(MapsInfoTest, MapWordsKeepTheirCase) {
    EXPECT_EQ(MAPS_INFO::MAP_WORD.size(), 28u);
    EXPECT_EQ(MAPS_INFO::mapWord(0), "Taiwan");
    EXPECT_EQ(MAPS_INFO::mapWord(15), "AmusementPark");
    EXPECT_EQ(MAPS_INFO::mapWord(17), "southpole");
    EXPECT_EQ(MAPS_INFO::mapWord(27), "FairyIsland");
    // 28 is one past the last index and -1 one before the first; both give the empty text.
    EXPECT_EQ(MAPS_INFO::mapWord(28), "");
    EXPECT_EQ(MAPS_INFO::mapWord(-1), "");
}

TEST_F(MapsInfoTest, SmallLandPricesWithThePriceIndex) {
    writeMini();
    game::GameData gd;
    MAPS_INFO::loadAllFromMapID("Mini");
    EXPECT_EQ(MAPS_INFO::LandFee(0, 1), 1200);  // 400 x 3
    EXPECT_EQ(MAPS_INFO::LandFee(0, 6), 0);     // past the row
    EXPECT_EQ(MAPS_INFO::LandCost(0, 2), 1400);
    // The index multiplies land costs only: 1000 x 2 gives 2000, while the fee stays at 200 x 3 =
    // 600.
    gd.govPriceIndex = 2;
    EXPECT_EQ(MAPS_INFO::LandCost(0, 0), 2000);
    EXPECT_EQ(MAPS_INFO::LandFee(0, 0), 600);  // no price index on fees
    EXPECT_EQ(MAPS_INFO::TLandFee(game::BUILD_MALL, 2), 2400);
    EXPECT_EQ(MAPS_INFO::TLandCost(game::BUILD_HOTEL, 0), 8000);
    EXPECT_EQ(MAPS_INFO::LandFee(1, 2), 90);
}

TEST_F(MapsInfoTest, OutOfRangeLookupsGiveZero) {
    writeMini();
    EXPECT_EQ(MAPS_INFO::LandCost(0, 0), 0);  // nothing loaded yet
    MAPS_INFO::loadAllFromMapID("Mini");
    // Rows 0 to 1 and floors 0 to 5 are valid, so each pair breaks a single bound: {2, 0} is one
    // row too many, {1, 6} one floor too many.
    for (auto [id, floor] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {1, 6}, {0, 6}}) {
        EXPECT_EQ(MAPS_INFO::LandCost(id, floor), 0) << id << "," << floor;
        EXPECT_EQ(MAPS_INFO::LandFee(id, floor), 0) << id << "," << floor;
    }
    for (auto [kind, floor] : {std::pair{-1, 0}, {6, 1}, {4, -1}, {4, 6}}) {
        EXPECT_EQ(MAPS_INFO::TLandCost(kind, floor), 0);
        EXPECT_EQ(MAPS_INFO::TLandFee(kind, floor), 0);
    }
}

TEST_F(MapsInfoTest, PricesSaturateInsteadOfWrapping) {
    writeResource("text/price_Big",
                  "ID_LAND_COST={{2000000000,0,0,0,0,0}};ID_LAND_FEE={{2000000000,0,0,0,0,0}};");
    game::GameData gd;
    gd.govPriceIndex = 6;
    MAPS_INFO::loadAllFromMapID("Big");
    // 2000000000 x 6 for the cost and 2000000000 x 3 for the fee both exceed a 32-bit int, so each
    // stops at its largest value.
    EXPECT_EQ(MAPS_INFO::LandCost(0, 0), 2147483647);
    EXPECT_EQ(MAPS_INFO::LandFee(0, 0), 2147483647);
}

TEST_F(MapsInfoTest, NameListsFollowTheLanguageAndFallBack) {
    writeMini();
    game::GameData gd;
    gd.language = game::LANGUAGE_EN;
    MAPS_INFO::loadAllFromMapID("Mini");
    EXPECT_EQ(MAPS_INFO::LAND_NAME(1), "Mill Lane (en)");
    EXPECT_EQ(MAPS_INFO::STOCK_NAME(1), "Bolt");    // from the plain folder
    EXPECT_EQ(MAPS_INFO::HOLIDAY_NAME(), nullptr);  // no English table and no plain one
    // The indexed form gives a false result and a log line, where the form without an index above
    // gives null for the whole list.
    EXPECT_FALSE(MAPS_INFO::HOLIDAY_NAME(0));
    EXPECT_TRUE(h().log().contains("HOLIDAY_NAME out of range"));
    EXPECT_FALSE(MAPS_INFO::LAND_NAME(-1));
    EXPECT_TRUE(h().log().contains("LAND_NAME out of range"));
    EXPECT_FALSE(MAPS_INFO::STOCK_NAME(2));

    // A language change reloads the names and leaves the prices alone.
    const auto cost = MAPS_INFO::ID_LAND_COST;
    gd.language = game::LANGUAGE_ZH;
    MAPS_INFO::loadFromMapID("Mini");
    EXPECT_EQ(MAPS_INFO::LAND_NAME(1), "Mill Lane");
    EXPECT_EQ(MAPS_INFO::HOLIDAY_NAME(0), "Kite Day/y/0/3,5");
    EXPECT_EQ(MAPS_INFO::ID_LAND_COST, cost);

    // Unlike a reload of the names, this drops names and prices alike.
    MAPS_INFO::deleteSelf();
    EXPECT_EQ(MAPS_INFO::LAND_NAME(), nullptr);
    EXPECT_FALSE(MAPS_INFO::ID_LAND_FEE);
}

TEST_F(MapsInfoTest, AMissingPriceTableIsLoggedAndPricesNothing) {
    MAPS_INFO::loadAllFromMapID("Nowhere");
    EXPECT_TRUE(h().log().contains("text/price_Nowhere is missing"));
    // A failed load leaves a table that is present but empty, unlike the unset one after
    // deleteSelf. Lookups have to cope with both states.
    ASSERT_TRUE(MAPS_INFO::ID_LAND_COST);
    EXPECT_TRUE(MAPS_INFO::ID_LAND_COST->empty());
    EXPECT_EQ(MAPS_INFO::LandCost(0, 0), 0);
}

TEST_F(MapsInfoTest, ABrokenPriceTableIsRefusedWithItsLines) {
    // A short row would price its missing floors at 0; the table is refused as a whole.
    writeResource(
        "text/price_Mini",
        "ID_LAND_COST = { {1,2,3,4,5,6},\n  {1,2,3} };\nID_LAND_FEE = { {1,2,3,4,5,6} };\n");
    MAPS_INFO::loadAllFromMapID("Mini");
    EXPECT_TRUE(h().log().contains("text/price_Mini is refused"));
    EXPECT_TRUE(h().log().contains("text/price_Mini:2: the row has 3 values"));
    ASSERT_TRUE(MAPS_INFO::ID_LAND_COST);
    EXPECT_TRUE(MAPS_INFO::ID_LAND_COST->empty());
    EXPECT_EQ(MAPS_INFO::LandCost(0, 0), 0);
}

TEST_F(MapsInfoTest, PriceTablesHaveNoLanguageFolder) {
    writeResource("text/en.lproj/price_Mini", "ID_LAND_COST={{1}};");
    MAPS_INFO::loadAllFromMapID("Mini");
    EXPECT_TRUE(MAPS_INFO::ID_LAND_COST->empty());
}
