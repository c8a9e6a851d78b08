/*
 * Checks how character texts get from resource files into the shared table CHARS_MSG::_CHARS_MSG
 * and out through the two lookups. Each test writes small tables first, since loading reads them
 * from the resource folder. Lookups report a missing text as a null pointer, so callers must test
 * the result.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "game/data/CHARS_MSG.h"

using game::CHARS_MSG;

namespace {

class CharsMsgTest : public datatest::DataTest {
protected:
    // Table of character id: 16 blocks, block b holding "<tag> b<b>".
    void writeChar(int id, std::string_view tag, int blocks = 16) {
        std::string text;
        for (int b = 0; b < blocks; ++b) {
            if (b != 0) text += "\n//\n";
            // The separator goes between blocks, so the count is exact, and each block holds one
            // line.
            text += std::string(tag) + " b" + std::to_string(b);
        }
        // File names count from 1 while ids count from 0: id 41 is read from Char42String.
        writeResource("text/Char" + std::to_string(id + 1) + "String", text);
    }
};

}  // namespace

TEST_F(CharsMsgTest, LoadsTheCharactersInPlayUnderTheirIdText) {
    writeChar(0, "zero");
    writeChar(41, "last");
    CHARS_MSG::loadFromIDs(std::vector<int>{0, 41});
    ASSERT_TRUE(CHARS_MSG::_CHARS_MSG);
    EXPECT_EQ(CHARS_MSG::_CHARS_MSG->size(), 2u);
    EXPECT_EQ(CHARS_MSG::_CHARS_MSG->at("41").size(), 16u);
    EXPECT_EQ(*CHARS_MSG::stringWithCharID(0, 3, 0), "zero b3");
    EXPECT_EQ(*CHARS_MSG::stringWithCharID(41, 15, 0), "last b15");
    EXPECT_EQ(CHARS_MSG::stringWithCharID(0, 3, 1), nullptr);
    EXPECT_EQ(CHARS_MSG::arrayWithCharID(0, 16), nullptr);
    EXPECT_EQ(CHARS_MSG::arrayWithCharID(0, -1), nullptr);
    EXPECT_TRUE(h().log().contains("allCharString out of array's range"));
}

TEST_F(CharsMsgTest, LoadingAgainKeepsTheLoadedBlocks) {
    writeChar(5, "old");
    CHARS_MSG::loadFromID(5);
    writeChar(5, "new");
    // A single load skips a character already in the table, so the changed file is not seen.
    CHARS_MSG::loadFromID(5);
    EXPECT_EQ(*CHARS_MSG::stringWithCharID(5, 0, 0), "old b0");
    // A full load empties the table first and so reads the new text.
    CHARS_MSG::loadFromIDs(std::vector<int>{5});
    EXPECT_EQ(*CHARS_MSG::stringWithCharID(5, 0, 0), "new b0");
}

TEST_F(CharsMsgTest, HidingWordsOfCharactersNotInPlayLoadOnDemand) {
    writeChar(7, "seven");
    writeChar(8, "short", 10);
    CHARS_MSG::loadFromIDs(std::vector<int>{});
    EXPECT_EQ(CHARS_MSG::arrayWithCharID(7, 3), nullptr);  // other blocks are not loaded on demand
    EXPECT_TRUE(h().log().contains("allCharString out of array's range #2"));
    // Block 15 is the one that loads a character on demand, and the whole character then stays in
    // the table.
    const auto* hiding = CHARS_MSG::arrayWithCharID(7, 15);
    ASSERT_NE(hiding, nullptr);
    EXPECT_EQ(hiding->front(), "seven b15");
    EXPECT_TRUE(CHARS_MSG::_CHARS_MSG->contains("7"));
    EXPECT_EQ(CHARS_MSG::arrayWithCharID(8, 15), nullptr);  // a table of ten blocks has none
}

TEST_F(CharsMsgTest, AMissingTableIsLoggedOnceAndReadsEmpty) {
    CHARS_MSG::loadFromIDs(std::vector<int>{3});
    EXPECT_EQ(CHARS_MSG::stringWithCharID(3, 0, 0), nullptr);
    // Block 15 would load on demand, yet the missing file must not be logged again.
    EXPECT_EQ(CHARS_MSG::arrayWithCharID(3, 15), nullptr);
    EXPECT_EQ(
        h().log().count("the character text table Char4String is missing; its texts read as empty"),
        1u);
}
