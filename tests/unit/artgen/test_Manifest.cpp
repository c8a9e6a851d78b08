// The art manifest: what it reads, and that every complaint names the file and line.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ArtBuilder.h"
#include "Manifest.h"

namespace {

using artgen::ArtError;
using artgen::Manifest;

// Lets ArtError through to the caller. The default file name matters: the error tests expect
// messages that begin with "test.art:" and a line number.
Manifest parse(const std::string& text, const std::string& file = "test.art") {
    return Manifest::parseTexts({{file, text}});
}

// The message of the error a text raises, "" when it parses.
std::string errorOf(const std::string& text, const std::string& file = "test.art") {
    // Another kind of exception is not caught and fails the test. A text that parses gives "", in
    // which no expected fragment can be found, so a fault that goes unnoticed fails the caller's
    // checks.
    try {
        parse(text, file);
    } catch (const ArtError& e) {
        return e.what();
    }
    return "";
}

TEST(Manifest, ReadsEntriesWithTheirPlacesAndLoopsExpandNames) {
    const Manifest m = parse(
        "packs map_basic uimenu\n"
        "palette\n"
        "\tink #3B2C4A\n"
        "image orlenta\n"
        "\tsize 960 640\n"
        "\tfolder menu\n"
        "\tlanguages en jp\n"
        "\tdraw\n"
        "\t\trect 0 0 10 10 fill=ink\n"
        "atlas map_road_Atlas\n"
        "\tpack map_basic\n"
        "\tpackaged\n"
        "\tfor seat 0 2\n"
        "\t\telement \"map_{102 + seat}\" 184 100\n"
        "\t\t\trect 0 0 4 4 fill=ink\n");
    // The packs and palette blocks add no entries, which leaves the image and the atlas. The loop
    // bounds are both included: seat runs 0, 1, 2, so the element names start from 102, 103 and
    // 104, and "@2x" is appended to them.
    ASSERT_EQ(m.entries().size(), 2u);
    const auto& img = m.entries()[0];
    EXPECT_EQ(img.name, "orlenta");
    EXPECT_EQ(img.folder, "menu");
    EXPECT_TRUE(img.packaged);  // no pack: packaged
    EXPECT_EQ(img.languages, (std::vector<std::string>{"en", "jp"}));
    const auto& atlas = m.entries()[1];
    ASSERT_EQ(atlas.elements.size(), 3u);
    EXPECT_EQ(atlas.elements[0].name, "map_102@2x");
    EXPECT_EQ(atlas.elements[2].name, "map_104@2x");
    EXPECT_EQ(atlas.elements[2].width, 184);
    EXPECT_EQ(atlas.pack, "map_basic");
    // Naming a pack does not exclude the packaged copy: this atlas asks for both, while the image
    // above is packaged without asking.
    EXPECT_TRUE(atlas.packaged);
}

TEST(Manifest, TablesDriveTopLevelLoops) {
    const Manifest m = parse(
        "table gods\n"
        "\tcolumns id kind\n"
        "\trow 810 rich\n"
        "\trow 819 devil\n"
        "each gods where=(kind != \"devil\")\n"
        "\timage \"npc_{id}\" 8 8\n"
        "\t\tdraw\n"
        "\t\t\trect 0 0 8 8 fill=#FFFFFF\n");
    // The where condition drops the devil row before its image is made, so one of the two rows
    // becomes an entry.
    ASSERT_EQ(m.entries().size(), 1u);
    EXPECT_EQ(m.entries()[0].name, "npc_810");
    ASSERT_FALSE(m.entries()[0].bindings.empty());
    // Bindings follow the order of the columns line: index 1 is the second column, kind.
    EXPECT_EQ(m.entries()[0].bindings[1].second.asText(), "rich");
}

// Faults found while reading the sources: each names the file and the line at fault.
TEST(Manifest, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* where;  // expected prefix
        const char* what;   // expected part of the message
    };
    const Case cases[] = {
        {"image a 4 4\n\tdraw\n\t\trect 0 0 1 1 fill=\"x\n", "test.art:3:", "not closed"},
        {"\n\nwidget a\n", "test.art:3:", "unknown entry"},
        {"image a\n\tdraw\n\t\trect 0 0 1 1 fill=#FFF\n", "test.art:1:", "has no size"},
        {"image a 4 4\n\tcolour red\n\tdraw\n", "test.art:2:", "not 'colour'"},
        {"atlas x_Atlas\n\tpackaged\n\telement e 4 4\n\t\trect 0 0 1 1 fill=#FFF\n\telement e 4 "
         "4\n",
         "test.art:5:", "twice"},
        {"atlas x_Atlas\n\tpackaged\n\telement e 0 4\n", "test.art:3:", "from 1 to 8192"},
        {"table t\n\tcolumns a b\n\trow 1\n", "test.art:3:", "a row of 1 values"},
        {"image a 4 4\n\tpack uimenu\n\tlanguages en\n\tdraw\n", "test.art:1:", "must be packaged"},
        {"palette\n\tink (1 +)\n", "test.art:2:", "operand is missing"},
        {"component c\n\tline 0 0 1 1\ncomponent c\n", "test.art:3:", "defined twice"},
    };
    for (const auto& c : cases) {
        // rfind with position 0 can match only at the start, so this is a prefix test; the
        // fragment below may stand anywhere in the message.
        const std::string err = errorOf(c.text);
        EXPECT_EQ(err.rfind(c.where, 0), 0u) << "for: " << c.text << "\ngot: " << err;
        EXPECT_NE(err.find(c.what), std::string::npos) << "for: " << c.text << "\ngot: " << err;
    }
}

// A costume pack holds an atlas under the normal atlas's name; the same name twice in one
// place still clashes.
TEST(Manifest, AnAtlasNameMayRepeatOnlyInAnotherPack) {
    // The two texts share the atlas name but differ in pack, and only this one is packaged. Their
    // keys therefore differ and they can live side by side.
    const std::string one =
        "atlas Char_a_Atlas\n\tpack basicmap\n\tpackaged\n"
        "\telement e 4 4\n\t\trect 0 0 1 1 fill=#FFF\n";
    const std::string costume =
        "atlas Char_a_Atlas\n\tpack suit_xms_\n"
        "\telement e 4 4\n\t\trect 0 0 1 1 fill=#F00\n";
    const Manifest m = parse(one + costume);
    ASSERT_EQ(m.entries().size(), 2u);
    EXPECT_NE(m.entries()[0].key(), m.entries()[1].key());
    EXPECT_NE(errorOf(one + one).find("made twice"), std::string::npos);
    EXPECT_NE(errorOf(costume + costume).find("made twice"), std::string::npos);
    // Two packaged atlases of one name would write the same packaged file.
    std::string other = one;
    // Replaces the 8 letters of the pack name and nothing else. The packs now differ, as with the
    // costume, but both atlases are packaged, and that alone makes them clash.
    other.replace(other.find("basicmap"), 8, "map_basic");
    EXPECT_NE(errorOf(one + other).find("made twice"), std::string::npos);
}

// Faults found only while drawing still point at the recipe line, in the right file.
TEST(Manifest, DrawingErrorsNameTheLineOfTheRecipe) {
    const Manifest m = Manifest::parseTexts({
        {"lib.art", "component tile colour\n\trect 0 0 4 4 fill=colour\n\tuse missing_part\n"},
        {"board.art", "image a 4 4\n\tdraw\n\t\tuse tile #FF0000\n\t\trect 0 0 1 1 fill=nowhere\n"},
    });
    std::set<std::string> used;
    try {
        artgen::ArtBuilder::make(m, m.entries()[0], used, 1);
        FAIL() << "drew a recipe with an unknown component";
    } catch (const ArtError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("lib.art:3:", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("missing_part"), std::string::npos);
    }
}

TEST(Manifest, AMisspeltOptionIsAnErrorNotIgnored) {
    // Stays outside the try block: the manifest has to parse, since option names are checked when
    // the shape is drawn.
    const Manifest m = parse("image a 4 4\n\tdraw\n\t\trect 0 0 4 4 fil=#FFFFFF stroke=#000000\n");
    std::set<std::string> used;
    try {
        artgen::ArtBuilder::make(m, m.entries()[0], used, 1);
        FAIL() << "accepted fil=";
    } catch (const ArtError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("test.art:3:", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("fil="), std::string::npos);
    }
}

TEST(Manifest, UnsafeOutputPathsAreRefused) {
    for (const char* text :
         {"image a 4 4\n\tpath ../evil.png\n\tdraw\n", "image a 4 4\n\tfolder /etc\n\tdraw\n",
          "atlas ../x_Atlas\n\tpackaged\n\telement e 4 4\n"}) {
        // The path itself is no parse error; the refusal comes from make(). The texts reach it by
        // three routes: a path that climbs out, an absolute folder, and an atlas name that holds a
        // path.
        const Manifest m = parse(text);
        std::set<std::string> used;
        EXPECT_THROW(artgen::ArtBuilder::make(m, m.entries()[0], used, 1), ArtError) << text;
    }
}

}  // namespace
