/*
 * Parses price tables, which hold one statement of cost rows and one of fee rows, and checks the
 * values, the messages and the line numbers. Inline texts cover the freedom of layout and the
 * possible faults, and a sample file from the fixtures covers a whole table. Messages are compared
 * in full almost everywhere, so a change of wording or order in the parser shows up here.
 * PriceTable::entry is tested separately as the lookup by floor that takes any index.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Harness.h"
#include "game/map/PriceTable.h"

using game::PriceTable;

namespace {

// Leaves out each row's line number, so that the same prices laid out over different lines compare
// equal.
std::vector<std::vector<std::int32_t>> values(const std::vector<PriceTable::Row>& rows) {
    std::vector<std::vector<std::int32_t>> out;
    for (const auto& r : rows) out.push_back(r.values);
    return out;
}

}  // namespace

TEST(PriceTable, VariantsOfLayoutReadTheSame) {
    const std::vector<std::vector<std::int32_t>> cost{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    // 2147483647 is the largest std::int32_t, so the top of the accepted range is read in each
    // layout.
    const std::vector<std::vector<std::int32_t>> fee{{0, 0, 0, 0, 0, 2147483647},
                                                     {6, 5, 4, 3, 2, 1}};
    // Blanks are ignored even between digits: "2147 483647" in the last variant must read as
    // 2147483647. The statements may also come in either order.
    const char* variants[] = {
        "ID_LAND_COST={{1,2,3,4,5,6},{7,8,9,10,11,12}};"
        "ID_LAND_FEE={{0,0,0,0,0,2147483647},{6,5,4,3,2,1}};",
        // A trailing "}," before the closing "};".
        "ID_LAND_COST = { {1,2,3,4,5,6}, {7,8,9,10,11,12}, };\n"
        "ID_LAND_FEE = { {0,0,0,0,0,2147483647}, {6,5,4,3,2,1}, };\n",
        // Blanks, tabs and line breaks anywhere, CRLF endings too, and the fee first.
        "ID_LAND_FEE =\r\n{\r\n\t{ 0,0,0,0,0, 2147 483647 },\r\n\t{ 6 , 5,4,3,2,1 }\r\n};\r\n"
        "ID_LAND_COST\t=\t{{1,2,3,4,5,6},\n{7,8,9,10,11,12}}\t;",
    };
    for (const char* text : variants) {
        std::string error;
        const auto t = PriceTable::parse(text, "price_T", &error);
        ASSERT_TRUE(t) << text << "\n" << error;
        EXPECT_EQ(values(t->cost), cost) << text;
        EXPECT_EQ(values(t->fee), fee) << text;
    }
}

// The whole error text is compared, so a fault that is left out, added or reported in another
// order fails the case. A fault tied to a place carries its line; one about the table as a whole,
// such as unequal row counts, has only the file name. Where both occur, as with the unfinished
// cost statement and no fee statement, the one with a line comes first.
TEST(PriceTable, EveryFaultIsNamedWithItsLine) {
    const std::string six = "{1,2,3,4,5,6}";
    struct Case {
        std::string text;
        std::string expected;  // every fault, one "file:line: message" per line
    };
    // 2147483648 is one more than a price can hold, and it gets the same message as the letter x.
    // A negative number has a message of its own.
    const Case cases[] = {
        {"ID_LAND_COST={{1,2,3,4,5}};\nID_LAND_FEE={" + six + "};",
         "p:1: the row has 5 values; it needs one for each floor 0 to 5, six in all"},
        {"ID_LAND_COST={" + six + "};\nID_LAND_FEE={{1,2,3,4,5,6,7}};",
         "p:2: the row has 7 values; it needs one for each floor 0 to 5, six in all"},
        {"ID_LAND_COST={{1,2,-3,4,5,6}};ID_LAND_FEE={" + six + "};", "p:1: a price is negative"},
        {"ID_LAND_COST={{1,2,x,4,5,6}};ID_LAND_FEE={" + six + "};",
         "p:1: expected a whole number from 0 to 2147483647 in the row"},
        {"ID_LAND_COST={{1,2,2147483648,4,5,6}};ID_LAND_FEE={" + six + "};",
         "p:1: expected a whole number from 0 to 2147483647 in the row"},
        {"ID_LAND_COST={" + six + "};\nID_LAND_FEE={" + six + "};\n\nID_LAND_COST={" + six + "};",
         "p:4: ID_LAND_COST is given twice"},
        {"ID_LAND_COST={" + six + "};\nID_LAND_CSOT={" + six + "};\nID_LAND_FEE={" + six + "};",
         "p:2: unknown statement \"ID_LAND_CSOT\"; a price table holds ID_LAND_COST and "
         "ID_LAND_FEE"},
        {"ID_LAND_COST={" + six + "," + six + "};ID_LAND_FEE={" + six + "};",
         "p: ID_LAND_COST has 2 rows but ID_LAND_FEE has 1"},
        {"ID_LAND_COST={" + six + "}",
         "p:1: expected \";\" after the rows of ID_LAND_COST\n"
         "p: has no ID_LAND_FEE statement"},
        {"", "p: has no ID_LAND_COST statement\np: has no ID_LAND_FEE statement"},
        // One bad statement does not hide the next one's faults.
        {"ID_LAND_COST={{1}};\nID_LAND_FEE={{1,2}};",
         "p:1: the row has 1 values; it needs one for each floor 0 to 5, six in all\n"
         "p:2: the row has 2 values; it needs one for each floor 0 to 5, six in all"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PriceTable::parse(c.text, "p", &error)) << c.text;
        EXPECT_EQ(error, c.expected) << c.text;
    }
}

TEST(PriceTable, TooManyRowsAreRefused) {
    std::string text = "ID_LAND_COST={";
    // The bound is inclusive, so this writes kMaxRows + 1 rows: with the limit of 4096 named in
    // the message, 4097 of them, one too many. The comma after the last row is allowed and adds no
    // fault.
    for (std::size_t i = 0; i <= PriceTable::kMaxRows; ++i) text += "{1,2,3,4,5,6},";
    text += "};ID_LAND_FEE={{1,2,3,4,5,6}};";
    std::string error;
    EXPECT_FALSE(PriceTable::parse(text, "p", &error));
    // Only a fragment is searched for, because other faults may follow this one; the fee here has
    // a single row.
    EXPECT_NE(error.find("p:1: ID_LAND_COST has more than 4096 rows"), std::string::npos) << error;
}

// The index is the floor, 0 to 5. An index of 6 or -1 reads 0 instead of going out of bounds, and
// so does floor 0 of a row without values.
TEST(PriceTable, EntriesOutsideTheRowReadZero) {
    const PriceTable::Row row{{200, 400, 800, 1600, 3200, 6400}, 1};
    EXPECT_EQ(PriceTable::entry(row, 0), 200);
    EXPECT_EQ(PriceTable::entry(row, 5), 6400);
    EXPECT_EQ(PriceTable::entry(row, 6), 0);
    EXPECT_EQ(PriceTable::entry(row, -1), 0);
    EXPECT_EQ(PriceTable::entry(PriceTable::Row{}, 0), 0);
}

TEST(PriceTable, TheSampleFixtureReadsWithRowLines) {
    // Binary mode keeps the line endings as they are in the file, so the parser sees the same
    // bytes on every platform.
    std::ifstream in(test::fixturesRoot() / "data" / "price_Sample", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto t = PriceTable::parse(text.str(), "price_Sample", &error);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->cost.size(), 4u);
    ASSERT_EQ(t->fee.size(), 4u);
    // Rows and floors both count from 0: this is the top floor of the fourth cost row.
    EXPECT_EQ(PriceTable::entry(t->cost[3], 5), 3600);
    EXPECT_EQ(PriceTable::entry(t->fee[0], 1), 400);
    // Lines count from 1 and belong to the file, not to the statement, so the last fee row reports
    // 12 although it is only the fourth of its kind.
    EXPECT_EQ(t->cost[0].line, 2);
    EXPECT_EQ(t->fee[3].line, 12);
}
