// The compiler's reading of a map's own tables (price rows and land names) and its review
// picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../map/BoardFixtures.h"
#include "Harness.h"
#include "MapRender.h"
#include "MapTables.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own directory
// and sees only the files it puts there.
class MapTablesTest : public ::testing::Test {
protected:
    // Creates the folders on the way to the file, which lets a test name a path such as
    // "en.lproj/LandName_Mini" directly.
    void put(const fs::path& rel, const std::string& text) {
        fs::create_directories((dir.path() / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it back.
        std::ofstream(dir.path() / rel, std::ios::binary) << text;
    }
    // Gives cost and fee the same number of rows, which the price parser demands. rows(2) stands
    // for a map of two lands.
    static std::string rows(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "{1,2,3,4,5,6},";
        return "ID_LAND_COST={" + s + "};\nID_LAND_FEE={" + s + "};\n";
    }
    test::TempDir dir;
};

}  // namespace

// The two languages use both accepted file names and both endings: two names without a final line
// feed and two with one. Each counts as 2 and matches the two price rows, so no error arises.
TEST_F(MapTablesTest, TablesThatAgreeGiveTheLandCount) {
    put("price_Mini", rows(2));
    put("en.lproj/LandName_Mini", "North\nSouth");
    put("zh-Hant-TW.lproj/LandName_Mini.txt", "N\nS\n");  // the ".txt" name, a final LF
    const mapc::MapTables t = mapc::readMapTables(dir.path(), "Mini");
    EXPECT_EQ(t.lands, 2);
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
    EXPECT_TRUE(t.notes.empty());
}

TEST_F(MapTablesTest, APriceFaultIsNamedWithItsFileAndLine) {
    put("price_Mini", "ID_LAND_COST={{1,2,3,4,5,6}};\nID_LAND_FEE={{1,2,3}};\n");
    const mapc::MapTables t = mapc::readMapTables(dir.path(), "Mini");
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], (dir.path() / "price_Mini").string() +
                               ":2: the row has 3 values; it needs one for each floor 0 to 5, "
                               "six in all");
    // With a faulty price table there is no land count to rely on, and -1 says so; 0 would look
    // like a real count.
    EXPECT_EQ(t.lands, -1);
}

// Three names against two price rows give one error that states both numbers.
TEST_F(MapTablesTest, NamesThatDisagreeWithThePricesAreErrors) {
    put("price_Mini", rows(2));
    put("en.lproj/LandName_Mini", "One\nTwo\nThree");
    const mapc::MapTables t = mapc::readMapTables(dir.path(), "Mini");
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("3 land names for 2 lands"), std::string::npos) << t.errors[0];
}

TEST_F(MapTablesTest, MissingTablesAreNotesNotErrors) {
    const mapc::MapTables t = mapc::readMapTables(dir.path(), "Mini");
    EXPECT_EQ(t.lands, -1);
    EXPECT_TRUE(t.errors.empty());
    // Fatal, because the two notes are indexed below; the price note comes first.
    ASSERT_EQ(t.notes.size(), 2u);
    EXPECT_NE(t.notes[0].find("no price table price_Mini"), std::string::npos);
    EXPECT_NE(t.notes[1].find("no land names LandName_Mini"), std::string::npos);
}

// A line feed ends an entry, and text after the last one is an entry too. "a\n\nb\n" gives 3,
// because the empty line in the middle keeps its place as an entry.
TEST(MapTables, NameLinesCountEntriesNotLineFeeds) {
    EXPECT_EQ(mapc::nameLines(""), 0);
    EXPECT_EQ(mapc::nameLines("a"), 1);
    EXPECT_EQ(mapc::nameLines("a\n"), 1);
    EXPECT_EQ(mapc::nameLines("a\nb"), 2);
    EXPECT_EQ(mapc::nameLines("a\n\nb\n"), 3);
}

TEST(MapRender, DrawsAPngOrSaysWhyNot) {
    test::TempDir dir;
    const game::MapFile map = boardtest::parseSource(boardtest::kLoop);
    std::string error;
    const fs::path png = dir.path() / "loop.png";
    ASSERT_TRUE(mapc::renderMap(map, "Loop", {}, png, error)) << error;
    std::ifstream in(png, std::ios::binary);
    // A PNG file starts with an eight-byte signature whose bytes 1 to 3 are the letters PNG. The
    // array starts zeroed, so a file that is too short fails the comparison.
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // The folder "missing" does not exist and is not created for the picture, so drawing fails and
    // has to give a reason.
    EXPECT_FALSE(mapc::renderMap(map, "Loop", {}, dir.path() / "missing" / "x.png", error));
    EXPECT_FALSE(error.empty());
}
