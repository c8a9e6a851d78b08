/*
 * Exercises the parser that turns a price file into two lists of rows, cost and fee, and the
 * reader that takes one number out of a row. Rows stay comma-separated text after parsing, so a
 * value that is no number goes unnoticed until it is read, where it gives 0. Refused input gives a
 * false result, while empty text is a valid table without rows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Harness.h"
#include "game/data/PriceTable.h"

using game::PriceTable;

namespace {
using Rows = std::vector<std::string>;
}  // namespace

TEST(PriceTable, VariantsOfLayoutReadTheSame) {
    const Rows cost{"100,200,300", "400,500,600"};
    const Rows fee{"1,2,3", "4,5,6"};
    // The third layout even splits a number: "1 00" has to read as 100, so blanks must go before
    // rows and values are told apart.
    const char* variants[] = {
        "ID_LAND_COST={{100,200,300},{400,500,600}};ID_LAND_FEE={{1,2,3},{4,5,6}};",
        // A trailing "}," before the closing "};".
        "ID_LAND_COST = { {100,200,300}, {400,500,600}, };\nID_LAND_FEE = { {1,2,3}, {4,5,6}, };\n",
        // Blanks, tabs and line breaks anywhere, CRLF endings too, and the fee first.
        "ID_LAND_FEE =\r\n{\r\n\t{ 1, 2, 3 },\r\n\t{ 4 , 5 , 6 }\r\n};\r\nID_LAND_COST\t=\t{{1 "
        "00,200,300},\n{400,500,600}}\t;",
        // Other statements are ignored; the name only has to start with the key.
        "SOMETHING={{9}};ID_LAND_COST_SMALL={{100,200,300},{400,500,600}};ID_LAND_FEE={{1,2,3},{4,"
        "5,6}}",
    };
    for (const char* text : variants) {
        const auto t = PriceTable::parse(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(t->cost, cost) << text;
        EXPECT_EQ(t->fee, fee) << text;
    }
}

TEST(PriceTable, OnlyTheFirstEmptyPartIsDropped) {
    // "{{1},{},{2}}": after the removals "{{1{{2", parts "", "1", "", "2" after the name.
    const auto t = PriceTable::parse("ID_LAND_COST={{1},{},{2}};");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cost, (Rows{"1", "", "2"}));
    // A statement that is absent leaves its list empty and does not fail the parse.
    EXPECT_TRUE(t->fee.empty());
    const auto empty = PriceTable::parse("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->cost.empty());
}

TEST(PriceTable, EntriesOutsideTheRowOrNotNumbersReadZero) {
    EXPECT_EQ(PriceTable::entry("200,400,800", 0), 200);
    EXPECT_EQ(PriceTable::entry("200,400,800", 2), 800);
    EXPECT_EQ(PriceTable::entry("200,400,800", 3), 0);
    EXPECT_EQ(PriceTable::entry("200,400,800", -1), 0);
    EXPECT_EQ(PriceTable::entry("200,x,800", 1), 0);
    // An empty entry keeps its place, so the values after it do not shift.
    EXPECT_EQ(PriceTable::entry("200,,800", 1), 0);
    EXPECT_EQ(PriceTable::entry("", 0), 0);
    // Too large for an int; the entry reads 0 and is not clamped.
    EXPECT_EQ(PriceTable::entry("99999999999", 0), 0);
    EXPECT_EQ(PriceTable::entry("-50", 0), -50);
}

TEST(PriceTable, TooManyRowsAreRefused) {
    std::string text = "ID_LAND_COST={";
    // The bound is inclusive, which makes kMaxRows + 1 rows, one more than allowed.
    for (std::size_t i = 0; i <= PriceTable::kMaxRows; ++i) text += "{1},";
    text += "};";
    std::string error;
    EXPECT_FALSE(PriceTable::parse(text, &error));
    EXPECT_NE(error.find("more than"), std::string::npos);
}

TEST(PriceTable, TheSampleFixtureReads) {
    // Binary mode passes the file's line endings to the parser unchanged.
    std::ifstream in(test::fixturesRoot() / "data" / "price_Sample", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const auto t = PriceTable::parse(text.str());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->cost.size(), 4u);
    ASSERT_EQ(t->fee.size(), 4u);
    EXPECT_EQ(PriceTable::entry(t->cost[3], 5), 3600);
    EXPECT_EQ(PriceTable::entry(t->fee[0], 1), 400);
}
