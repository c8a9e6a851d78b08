/*
 * Checks that the pictures named in the characters' talk tables exist as image files. picturesOf()
 * turns one table's text into folder and name pairs and appends malformed lines to a problem list.
 * check() goes through the text folder, including its language folders, and looks the pictures up
 * through a NameCheck built on the same root. The first tests give picturesOf() text directly,
 * while the last one stages a tree on disk.
 */
#include "TalkPictureCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Harness.h"

namespace {

using namecheck::TalkPictureCheck;

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Looks for a fragment in any problem line, so the order of the problems does not matter.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

TEST(TalkPictureCheck, ReadsPictureLinesOfTheShownBlocksOnly) {
    // Block 0 and 1 are pictures; block 15 (the hidden talk) is text and is not read.
    std::string text = "1.png\n3.png\n//\n20.png\n";
    // Adds blocks 2 to 14 with one picture each. With two in block 0 and one in block 1 that makes
    // 2 + 1 + 13 = 16, the size expected below.
    for (int b = 2; b < 15; ++b) text += "//\n7.png\n";
    text += "//\nHello there.";
    std::vector<std::string> problems;
    // The character id counts from 0 while file and folder names count from 1, so id 11 gives
    // char12 and player12.
    const auto pictures = TalkPictureCheck::picturesOf(11, text, "text/Char12String", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(pictures.size(), 16u);
    EXPECT_EQ(pictures[0].folder, "charspeak/char12");
    EXPECT_EQ(pictures[0].name, "player12_talk_1");
    EXPECT_EQ(pictures[2].name, "player12_talk_20");
}

TEST(TalkPictureCheck, TextTablesNameNothing) {
    std::vector<std::string> problems;
    // A table made of plain talk lines is valid: it yields no pictures and no complaint, even with
    // several blocks.
    EXPECT_TRUE(TalkPictureCheck::picturesOf(0, "Lucky me!\n//\nOuch.", "t", problems).empty());
    EXPECT_TRUE(problems.empty());
}

TEST(TalkPictureCheck, BadLinesOfAPictureTable) {
    // A text line is a fault only because a picture line stands beside it. The number must be
    // digits alone and above zero, which rules out "0", "2x" and an empty stem. Blocks and lines
    // are both numbered from 0 in the messages.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"1.png\nHooray!", "text \"Hooray!\" among picture lines"},
        {"1.png\n//\nsmile.png",
         "block 1 line 0: picture line \"smile.png\" has no picture number"},
        {"0.png", "has no picture number"},
        {"2x.png", "has no picture number"},
        {".png", "has no picture number"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        // The returned pictures are dropped, as only the problems matter here.
        TalkPictureCheck::picturesOf(20, c.text, "text/Char21String", problems);
        EXPECT_TRUE(mentions(problems, c.problem)) << c.text;
    }
}

// A staged text folder whose picture table's pictures were drawn under the folder of the
// character before it: every picture is reported missing, once each, in every language.
TEST(TalkPictureCheck, PicturesDrawnForTheWrongCharacterAreMissing) {
    test::TempDir dir;
    const auto& root = dir.path();
    // Picture 1 is named twice in this table, which shows that a repeated name gives one report
    // and not two.
    writeFile(root / "text/Char12String", "1.png\n2.png\n1.png");
    writeFile(root / "text/en.lproj/Char12String", "1.png\n2.png\n1.png");
    // Holds text only, yet still counts among the three tables read.
    writeFile(root / "text/en.lproj/Char1String", "Hi!");
    writeFile(root / "images/charspeak/char11/iPhone.lproj/player11_talk_1@2x.png", "png");
    writeFile(root / "images/charspeak/char11/iPhone.lproj/player11_talk_2@2x.png", "png");
    writeFile(root / "images/charspeak/char12/iPhone.lproj/player12_talk_2@2x.png", "png");

    namecheck::NameCheck checker(root, {});
    std::size_t tables = 0;
    const auto problems = TalkPictureCheck::check(root, checker, &tables);
    EXPECT_EQ(tables, 3u);
    // One for each of the two Char12String tables: picture 2 exists in the right folder, so
    // picture 1 is the sole gap.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(mentions(
        problems, "text/Char12String: talk picture charspeak/char12/player12_talk_1 is missing"));
    EXPECT_TRUE(mentions(
        problems, "text/en.lproj/Char12String: talk picture charspeak/char12/player12_talk_1"));

    writeFile(root / "images/charspeak/char12/iPhone.lproj/player12_talk_1@2x.png", "png");
    // A new checker is built once the missing picture is on disk. The table count is an optional
    // argument and is left out here.
    namecheck::NameCheck drawn(root, {});
    EXPECT_TRUE(TalkPictureCheck::check(root, drawn).empty());
}

}  // namespace
