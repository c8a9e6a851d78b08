#include <gtest/gtest.h>

#include "DataFixture.h"
#include "game/data/GameData.h"
#include "game/data/TextTable.h"

using game::TextTable;

namespace {
class TextTableTest : public datatest::DataTest {};
using Lines = TextTable::Lines;
}  // namespace

TEST(TextTableSplit, LinesSplitAtLineFeedsOnly) {
    EXPECT_EQ(TextTable::splitLines("a\nb\r\n\nc\n"), (Lines{"a", "b\r", "", "c", ""}));
    EXPECT_EQ(TextTable::splitLines(""), (Lines{""}));
    EXPECT_EQ(TextTable::splitAt("1;2;;3", ";"), (Lines{"1", "2", "", "3"}));
}

TEST(TextTableSplit, BlockFormatEdges) {
    struct Case {
        const char* text;
        TextTable::Blocks blocks;
    };
    const Case cases[] = {
        {"a\nb\n//\nc", {{"a", "b"}, {"c"}}},
        // A line feed after the last "//" adds one block of one empty line.
        {"a\n//\nb\n//\n", {{"a"}, {"b"}, {""}}},
        // Two closing lines in a row add no empty block between them.
        {"a\n//\n//\nb", {{"a"}, {"b"}}},
        // The final block is added even when empty; a leading "//" adds nothing.
        {"//\na\n//", {{"a"}, {}}},
        // Any line starting with "//" closes, whatever follows; "/ /" does not.
        {"a\n// comment\n/ /\nb", {{"a"}, {"/ /", "b"}}},
        // Empty lines are entries.
        {"\n\n//\nx", {{"", ""}, {"x"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextTable::toBlocks(TextTable::splitLines(c.text)), c.blocks) << c.text;
}

TEST_F(TextTableTest, LanguageFolderFirstThenThePlainFolder) {
    writeResource("text/zh-Hant-TW.lproj/Lottery", "zh");
    writeResource("text/en.lproj/Lottery", "en");
    writeResource("text/Magic", "plain");
    game::GameData gd;
    gd.language = game::LANGUAGE_EN;
    EXPECT_EQ(TextTable::loadTextfile("Lottery"), (Lines{"en"}));
    EXPECT_EQ(TextTable::loadTextfile("Magic"), (Lines{"plain"}));
    gd.language = game::LANGUAGE_KR;  // every other language reads Traditional Chinese
    EXPECT_EQ(TextTable::loadTextfile("Lottery"), (Lines{"zh"}));
    gd.language = game::LANGUAGE_JP;  // no Japanese table: the plain folder, which has none
    EXPECT_FALSE(TextTable::loadTextfile("Lottery"));
    EXPECT_EQ(TextTable::loadTextfile("Magic", ","), (Lines{"plain"}));
    EXPECT_EQ(TextTable::languageFolder(game::LANGUAGE_CH), "zh-Hans-CN.lproj/");
    EXPECT_EQ(TextTable::languageFolder(game::LANGUAGE_NON), "zh-Hant-TW.lproj/");
}

TEST_F(TextTableTest, AnOversizedTableIsRefusedAsMissing) {
    writeResource("text/Huge", std::string(TextTable::kMaxTableBytes + 1, 'x'));
    writeResource("text/Many", std::string(TextTable::kMaxLines, '\n'));
    EXPECT_FALSE(TextTable::loadTextfile("Huge"));
    EXPECT_FALSE(TextTable::loadTextfile("Many"));
    EXPECT_TRUE(h().log().contains("text/Huge is larger than"));
    EXPECT_TRUE(h().log().contains("text/Many has more than"));
}
