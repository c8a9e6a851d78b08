/*
 * Parses small voice tables from text and checks which clips a character gets from them, in what
 * order and in what mood. The `cards` row gives a code per card, a star there sends the lookup to
 * the `own` rows, which give a code per character, and the groups turn those codes into clip
 * names. The helpers build the long rows so that a test shows just the values that matter to it.
 */
#include "synth/VoiceLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recipes.h"

namespace {

using soundgen::Mood;
using soundgen::VoiceClip;
using soundgen::VoiceLines;
using soundgen::test::errorOf;
using soundgen::test::node;

// One code per character, ids 0 to 41: `first` goes to character 0 and `rest` to the other 41.
std::string codes42(const std::string& first, const std::string& rest) {
    std::string s = first;
    for (int i = 1; i < 42; ++i) s += " " + rest;
    return s;
}

// Gives 48 entries, for cards 0 to 47; a different count would shift or lack codes.
std::string cardRow() {
    // Card 0 -> "01", card 1 per character, the rest "09".
    std::string s = "01 *";
    for (int i = 2; i < 48; ++i) s += " 09";
    return s;
}

// Keeps the order of the clips, so the comparisons below also pin the order of the groups.
std::vector<std::string> names(const std::vector<VoiceClip>& clips) {
    std::vector<std::string> out;
    for (const VoiceClip& c : clips) out.push_back(c.name);
    return out;
}

// Letters run like spreadsheet columns, z at 25 and then aa at 26; id 38 is 12 past 26, hence am.
// The folder number is the id plus one.
TEST(VoiceLines, LettersAndFoldersFollowTheCharacterId) {
    const struct {
        int id;
        const char* letters;
        const char* folder;
    } rows[] = {{0, "a", "speaking/char01"},
                {25, "z", "speaking/char26"},
                {26, "aa", "speaking/char27"},
                {38, "am", "speaking/char39"},
                {41, "ap", "speaking/char42"}};
    for (const auto& r : rows) {
        EXPECT_EQ(soundgen::characterLetters(r.id), r.letters);
        EXPECT_EQ(soundgen::characterFolder(r.id), r.folder);
    }
}

// A name is `Y-1`, the character's letters, the code and the group's letter. For character 0,
// group `use a` turns card 0 into 01a and card 1, through its own row, into 23a.
TEST(VoiceLines, ExpandsGroupsIntoEachCharactersClips) {
    const VoiceLines lines =
        VoiceLines::read(node("lines\n"
                              "  cards " +
                              cardRow() +
                              "\n"
                              "  own 1 use " +
                              codes42("23", "45") +
                              "\n"
                              "  own 1 hit " +
                              codes42("14", "14") +
                              "\n"
                              "  group mood a\n"
                              "    code 45 pleased\n"
                              "  group use a cheeky\n"
                              "    cards 0-1\n"
                              "  group hit c annoyed\n"
                              "    cards 0 1\n"
                              "    variant b 1\n"
                              "  group hiding a mystery\n"
                              "    character 26 07\n"));
    // Character 0: card 1 takes its own code; the hit of card 1 takes variant b.
    EXPECT_EQ(names(lines.clipsFor(0)),
              (std::vector<std::string>{"Y-1a45a", "Y-1a01a", "Y-1a23a", "Y-1a01c", "Y-1a14b"}));
    // Character 26: card 1's own code is 45, already the mood line, so it stays one clip
    // in the mood of the first group; the hidden line is its alone.
    const auto clips = lines.clipsFor(26);
    // The groups yield six names here, but `use a` makes Y-1aa45a a second time, so five remain.
    EXPECT_EQ(names(clips), (std::vector<std::string>{"Y-1aa45a", "Y-1aa01a", "Y-1aa01c",
                                                      "Y-1aa14b", "Y-1aa07a"}));
    EXPECT_EQ(clips[0].mood, Mood::Pleased);
    EXPECT_EQ(clips[4].mood, Mood::Mystery);
}

TEST(VoiceLines, RejectsTablesThatCannotNameEveryClip) {
    const struct {
        std::string text;
        std::string expected;
    } rows[] = {
        {"lines\n  cards " + cardRow() + "\n  group use a cheeky\n    cards 1\n",
         "card 1 has no \"own\" codes for group \"use\""},
        {"lines\n  group use a cheeky\n    cards 1\n", "must come before the groups"},
        {"lines\n  cards " + cardRow() + "\n  group use a\n    cards 0\n", "give the group a mood"},
        {"lines\n  cards " + cardRow() + "\n  group use a cheeky\n    cards 0-48\n", "within 0-47"},
        {"lines\n  group mood a\n    code 4 happy\n", "\"4\" is not a two-digit code"},
        {"lines\n  group mood a\n    code 44 glum\n", "unknown mood \"glum\""},
    };
    // The expected text is searched for inside the message, so wording around it may change
    // without breaking a row.
    for (const auto& row : rows) {
        const std::string error = errorOf([&] { VoiceLines::read(node(row.text)); });
        EXPECT_NE(error.find(row.expected), std::string::npos) << row.text << "got: " << error;
    }
}

}  // namespace
