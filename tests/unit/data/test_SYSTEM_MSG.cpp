/*
 * Checks the message lookup, which takes a family number and a line. Families below the block
 * count of the String table are its blocks; with the full 35 blocks, 35 to 37 are the land, stock
 * and holiday names of the loaded map, and 38 onwards are text blocks of the loaded characters.
 * The tables are static: loadFromFile fills String and CharInfo, while map and character texts
 * have loaders of their own that must run before their families can answer. An entry that is not
 * there reads as the empty text.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"

using game::SYSTEM_MSG;

namespace {

class SystemMsgTest : public datatest::DataTest {
protected:
    // A "String" table of n blocks; block b holds "f<b>e0", "f<b>e1".
    void writeString(int blocks, std::string_view extraBlock10 = {}) {
        std::string text;
        for (int b = 0; b < blocks; ++b) {
            if (b != 0) text += "//\n";
            text += "f" + std::to_string(b) + "e0\nf" + std::to_string(b) + "e1\n";
            // The extra line follows e0 and e1, so it is entry 2 of block 10.
            if (b == 10 && !extraBlock10.empty()) text += std::string(extraBlock10) + "\n";
        }
        // Drops the last line feed so that the table ends with an entry and not with an empty
        // line.
        writeResource("text/String", text.substr(0, text.size() - 1));
    }
    // "CharInfo": header lines 0..12 ("L<i>:"), then 13 lines per character.
    void writeCharInfo(int chars, const std::vector<std::pair<int, std::string>>& overrides = {}) {
        std::vector<std::string> lines;
        for (int i = 0; i < 13; ++i) lines.push_back("L" + std::to_string(i) + ":");
        for (int c = 0; c < chars; ++c)
            for (int k = 0; k < 13; ++k)
                lines.push_back("c" + std::to_string(c) + "k" + std::to_string(k));
        for (const auto& [at, text] : overrides) lines[static_cast<std::size_t>(at)] = text;
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
        writeResource("text/CharInfo", text);
    }
};

}  // namespace

TEST_F(SystemMsgTest, FamiliesAreBlocksOfStringAndEntriesAreLines) {
    writeString(35, "Pay [m] to [who]/nnow");
    writeCharInfo(1);
    SYSTEM_MSG::loadFromFile();
    EXPECT_EQ(SYSTEM_MSG::blockCount(), 35);
    EXPECT_EQ(SYSTEM_MSG::msgType(0, 0), "f0e0");
    EXPECT_EQ(SYSTEM_MSG::msgType(34, 1), "f34e1");
    const std::vector<std::string> values{"1,200", "2012/1/1"};
    // Values fill the bracketed slots by position, whatever the names in them, and /n becomes a
    // line break.
    EXPECT_EQ(SYSTEM_MSG::msgType(10, 2, values), "Pay 1,200 to 2012/1/1\nnow");
    EXPECT_EQ(SYSTEM_MSG::msgType(10, 2), "Pay  to \nnow");  // no values: empty slots
    // msgsType takes the family times 10000, so 150000 is family 15 and 20000 is family 2.
    EXPECT_EQ(SYSTEM_MSG::msgsType(150000)->size(), 2u);
    EXPECT_EQ((*SYSTEM_MSG::msgsType(20000))[1], "f2e1");
}

TEST_F(SystemMsgTest, MissingEntriesGiveTheEmptyTextAndALogLine) {
    writeString(35);
    writeCharInfo(1);
    SYSTEM_MSG::loadFromFile();
    // Drops what loading logged, so that the count below covers just the three lookups.
    h().log().clear();
    EXPECT_EQ(SYSTEM_MSG::msgType(5, 2), "");
    EXPECT_EQ(SYSTEM_MSG::msgType(5, -1), "");
    EXPECT_EQ(SYSTEM_MSG::msgType(-3, 0), "");
    EXPECT_EQ(h().log().count("msgType out of range"), 3u);
}

TEST_F(SystemMsgTest, ATrailingLineFeedAddsOneBlockAndLeavesTheFamiliesAlone) {
    std::string text;
    for (int b = 0; b < 35; ++b) text += "f" + std::to_string(b) + "\n//\n";
    writeResource("text/String", text);
    SYSTEM_MSG::loadFromFile();
    // Each of the 35 blocks is closed by a separator, and the nothing after the last one counts as
    // a block of its own.
    EXPECT_EQ(SYSTEM_MSG::blockCount(), 36);
    EXPECT_EQ(SYSTEM_MSG::msgType(34, 0), "f34");
    EXPECT_EQ(SYSTEM_MSG::msgType(28, 0), "f28");
}

TEST_F(SystemMsgTest, MapFamiliesComeFromTheMapLists) {
    writeString(35);
    writeResource("text/zh-Hant-TW.lproj/LandName_Mini", "Harbour Row\nMill Lane");
    writeResource("text/zh-Hant-TW.lproj/StockName_Mini", "Acme");
    writeResource("text/zh-Hant-TW.lproj/Holiday_Mini", "Kite Day/y/0/3,5");
    SYSTEM_MSG::loadFromFile();
    game::MAPS_INFO::loadFromMapID("Mini");
    EXPECT_EQ(SYSTEM_MSG::msgType(35, 1), "Mill Lane");
    EXPECT_EQ(SYSTEM_MSG::msgType(36, 0), "Acme");
    EXPECT_EQ(SYSTEM_MSG::msgType(37, 0), "Kite Day/y/0/3,5");
    EXPECT_EQ(SYSTEM_MSG::msgType(35, 2), "");
    // Family 35 is passed on to the land list, so the log line is that list's own and not the one
    // of msgType.
    EXPECT_TRUE(h().log().contains("LAND_NAME out of range"));
    EXPECT_EQ(SYSTEM_MSG::msgsType(350000)->size(), 2u);
    // Only the quotient counts: 369999 / 10000 is still 36.
    EXPECT_EQ(SYSTEM_MSG::msgsType(369999)->front(), "Acme");
    EXPECT_EQ(SYSTEM_MSG::msgsType(370000)->size(), 1u);
}

TEST_F(SystemMsgTest, CharacterFamiliesTakeIdTimesHundredPlusLine) {
    writeString(35);
    std::string c13;  // character 12: block b line l is "b<b>l<l>"
    for (int b = 0; b < 16; ++b) {
        if (b != 0) c13 += "//\n";
        for (int l = 0; l < 5; ++l)
            c13 += "b" + std::to_string(b) + "l" + std::to_string(l) + "[x]\n";
    }
    // File numbers start at 1 and character ids at 0, so this file belongs to id 12.
    writeResource("text/Char13String", c13);
    SYSTEM_MSG::loadFromFile();
    game::CHARS_MSG::loadFromIDs(std::vector<int>{12});
    const std::vector<std::string> v{"!"};
    EXPECT_EQ(SYSTEM_MSG::msgType(38 + 3, 1203, v), "b3l3!");
    EXPECT_EQ(SYSTEM_MSG::msgType(53, 1200), "b15l0");
    EXPECT_EQ(SYSTEM_MSG::msgType(41, 1299), "");  // line past the block
    EXPECT_EQ(SYSTEM_MSG::msgType(41, 1303), "");  // character 13 is not loaded
    // The whole block comes back as stored, with its slots still unfilled.
    EXPECT_EQ(SYSTEM_MSG::msgsType((38 + 2) * 10000 + 1200)->at(4), "b2l4[x]");
}

TEST_F(SystemMsgTest, AShortStringTableMakesTheFollowingFamiliesCharacterFamilies) {
    writeString(30);
    SYSTEM_MSG::loadFromFile();
    EXPECT_EQ(SYSTEM_MSG::msgType(29, 0), "f29e0");
    EXPECT_EQ(SYSTEM_MSG::msgType(30, 0), "");  // block 30 - 38 of a character: none
}

TEST_F(SystemMsgTest, MissingTablesAreLoggedOnceAndReadEmpty) {
    SYSTEM_MSG::loadFromFile();
    EXPECT_TRUE(h().log().contains("String is missing"));
    EXPECT_TRUE(h().log().contains("CharInfo is missing"));
    EXPECT_EQ(SYSTEM_MSG::blockCount(), 0);
    EXPECT_EQ(SYSTEM_MSG::msgType(10, 0), "");
    EXPECT_EQ(SYSTEM_MSG::charintro(0), "");
    EXPECT_EQ(SYSTEM_MSG::charinfo(0), "");
    // With no blocks at all, the list form gives null, where the text form gives an empty text.
    EXPECT_EQ(SYSTEM_MSG::msgsType(100000), nullptr);
}

TEST_F(SystemMsgTest, CharacterProfileLines) {
    writeString(35);
    writeCharInfo(42);
    SYSTEM_MSG::loadFromFile();
    EXPECT_EQ(SYSTEM_MSG::_CHAR_INFO->size(), 13u + 13u * 42u);
    EXPECT_EQ(SYSTEM_MSG::charintro(0), "c0k2");
    EXPECT_EQ(SYSTEM_MSG::charsound(41), "c41k12");
    EXPECT_EQ(SYSTEM_MSG::charintro(42), "");
    EXPECT_EQ(SYSTEM_MSG::charintro(-1), "");
    // Fields 3 to 11 are each put behind the header line of the same number. The first six share
    // lines in pairs; the last three get a line each.
    EXPECT_EQ(
        SYSTEM_MSG::charinfo(1),
        "L3:c1k3   L4:c1k4\nL5:c1k5   L6:c1k6\nL7:c1k7   L8:c1k8\nL9:c1k9\nL10:c1k10\nL11:c1k11\n");
}

TEST_F(SystemMsgTest, AProfileFieldWithoutValueIsLeftOutWithItsLabelAndSeparator) {
    writeString(35);
    // A field holding just this one UTF-8 character counts as having no value.
    const std::string none = "\xEF\xBC\x9F";
    // Character 2, field 4 (line 13 + 26 + 4) and field 11.
    writeCharInfo(3, {{13 + 26 + 4, none}, {13 + 26 + 11, none}});
    SYSTEM_MSG::loadFromFile();
    // Field 4 takes its line break with it, so 5 and 6 move up beside 3. Field 11 leaves no empty
    // line at the end.
    EXPECT_EQ(SYSTEM_MSG::charinfo(2),
              "L3:c2k3   L5:c2k5   L6:c2k6\nL7:c2k7   L8:c2k8\nL9:c2k9\nL10:c2k10\n");
}

TEST_F(SystemMsgTest, TheTablesFollowTheLanguageAndReloadReplacesThem) {
    writeResource("text/zh-Hant-TW.lproj/String", "zh");
    writeResource("text/ja.lproj/String", "ja");
    game::GameData gd;
    gd.language = game::LANGUAGE_JP;
    SYSTEM_MSG::loadFromFile();
    EXPECT_EQ(SYSTEM_MSG::msgType(0, 0), "ja");
    gd.language = game::LANGUAGE_ZH;
    // No deleteSelf in between: loading again has to replace the Japanese table by itself.
    SYSTEM_MSG::loadFromFile();
    EXPECT_EQ(SYSTEM_MSG::msgType(0, 0), "zh");
    SYSTEM_MSG::deleteSelf();
    EXPECT_FALSE(SYSTEM_MSG::_SYSTEM_MSG);
    EXPECT_FALSE(SYSTEM_MSG::_CHAR_INFO);
}
