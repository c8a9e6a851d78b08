/*
 * Builds small resource trees in a temporary folder and checks that the names the game code asks
 * for resolve to files there, and that a list of owed names excuses just the gaps it should. Each
 * fixture test gets the same base tree from SetUp, may add files, and then constructs its checker.
 * A pending list is parsed before check() runs, because the report weighs the asked names against
 * it. Problems come back as text lines, so the tests look for fragments with mentions(). The last
 * test needs no tree: it inspects the name table gathered from the game code itself.
 */
#include "NameCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Harness.h"
#include "game/data/ResourceNames.h"

namespace {

using game::ResourceKind;
using game::ResourceName;

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary that closes at the end of the statement, so the bytes are on disk before a checker
// reads them.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Builds a table with a single 8x8 element. Both arguments are spliced in unescaped, so a quote or
// backslash in either would break the JSON.
std::string atlasTable(const std::string& name, const std::string& element) {
    return R"({"format": "dalbrix-atlas", "version": 1, "name": ")" + name + R"(", "image": ")" +
           name + R"(.png", "width": 64, "height": 64, "elements": [
        {"name": ")" +
           element +
           R"(", "x": 0, "y": 0, "w": 8, "h": 8, "width": 8, "height": 8, "trimX": 0, "trimY": 0}]})";
}

// Matches a fragment anywhere inside a problem line, so callers need not know the rest of its
// wording. An empty report mentions nothing.
bool mentions(const namecheck::Report& report, const std::string& text) {
    return std::any_of(
        report.problems.begin(), report.problems.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A tiny built tree: one packaged atlas in a costume folder, an image in a language
// folder, an effect in the generator's Ogg form and a track in the older WAV form (the clip
// cache reads both).
class NameCheckFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto& root = dir.path();
        // The element name carries its own "@2x" and is asked for in that full form, unlike the
        // image below.
        writeFile(root / "Atlas/0_0/map_road_Atlas.json",
                  atlasTable("map_road_Atlas", "map_101@2x"));
        // Asked for as folder "menu" and name "btn_ok": the lookup has to supply the images root,
        // the language folder, the "@2x" and the extension.
        writeFile(root / "images/menu/iPhone.lproj/btn_ok@2x.png", "png");
        writeFile(root / "Sound/effect/pay.ogg", "ogg");
        writeFile(root / "Sound/music/dalb01.wav", "wav");
    }
    test::TempDir dir;
};

TEST_F(NameCheckFixture, FindsEachKindByTheGameLookup) {
    // The empty second path means no pack folder, so loose files alone have to satisfy the
    // lookups.
    namecheck::NameCheck checker(dir.path(), {});
    const std::vector<ResourceName> present{
        {ResourceKind::Atlas, "map_road_Atlas", "map_101@2x", "a.cpp"},
        {ResourceKind::Image, "menu", "btn_ok", "a.cpp"},  // "@2x" tried first
        {ResourceKind::Sound, "effect/", "pay", "a.cpp"},  // with ".ogg"
        {ResourceKind::Music, "", "dalb01", "a.cpp"},      // with ".wav"
    };
    const namecheck::Report report = checker.check(present);
    // front() is evaluated just when the expectation fails, which is when the vector has an
    // element to show.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_EQ(report.checked, 4u);

    // The same words in the wrong place are not found.
    for (const ResourceName& n : std::vector<ResourceName>{
             {ResourceKind::Atlas, "map_road_Atlas", "map_102@2x", ""},  // not an element
             {ResourceKind::Atlas, "map_home_Atlas", "map_101@2x", ""},  // no such atlas
             {ResourceKind::Image, "shop", "btn_ok", ""},                // other folder
             {ResourceKind::Sound, "effect/", "dalb01", ""},             // a track, not an effect
             {ResourceKind::Template, "", "bomb", ""},
             {ResourceKind::Clip, "", "bomb", ""}})
        EXPECT_FALSE(checker.found(n)) << n.folder << " " << n.name;
}

TEST_F(NameCheckFixture, MissingAndPendingNames) {
    namecheck::NameCheck checker(dir.path(), {});
    std::string why;
    ASSERT_TRUE(
        checker.parsePending("# owed art\n"
                             "atlas | map_road_Atlas | map_201@2x   # not drawn yet\n"
                             "sound | effect/ | pay\n"
                             "\n"
                             "music | | dalb99\n",
                             &why))
        << why;
    // The four names cover the cases in turn: present, missing, missing but owed, and present
    // although still listed as owed.
    const namecheck::Report report = checker.check({
        {ResourceKind::Atlas, "map_road_Atlas", "map_101@2x", "src/game/board/BuildData.cpp"},
        {ResourceKind::Atlas, "map_road_Atlas", "map_150@2x", "src/game/board/BuildData.cpp"},
        {ResourceKind::Atlas, "map_road_Atlas", "map_201@2x", "src/game/board/BuildData.cpp"},
        {ResourceKind::Sound, "effect/", "pay", "src/game/data/SoundID.h"},
    });
    EXPECT_EQ(report.problems.size(), 3u);
    // Missing and not owed: named with the file that names it.
    EXPECT_TRUE(mentions(
        report,
        "missing atlas map_road_Atlas | map_150@2x (named in src/game/board/BuildData.cpp)"));
    // Owed and still missing: excused.
    EXPECT_FALSE(mentions(report, "map_201@2x"));
    EXPECT_EQ(report.owed, 1u);
    // Owed but made since: the list must shrink.
    EXPECT_TRUE(mentions(report, "pending line 3: sound effect/ | pay exists now"));
    // Owed but no longer named by the code.
    EXPECT_TRUE(mentions(report, "pending line 5: music dalb99 is not named by the code"));
}

TEST_F(NameCheckFixture, RefusesABadPendingList) {
    namecheck::NameCheck checker(dir.path(), {});
    std::string why;
    // Each text breaks one rule, and the last is a single line one character over the length
    // limit. An entry repeated word for word is refused too, not merged.
    for (const std::string& text : {std::string("atlas | map_road_Atlas\n"),  // two fields
                                    std::string("picture | a | b\n"),         // unknown kind
                                    std::string("clip | | \n"),               // no name
                                    std::string("clip | | a\nclip | | a\n"),  // repeated
                                    std::string(namecheck::NameCheck::kMaxLineLength + 1, 'x')}) {
        EXPECT_FALSE(checker.parsePending(text, &why)) << text.substr(0, 40);
        // The reason has to point at a line of the list, whichever rule was broken.
        EXPECT_NE(why.find("pending line"), std::string::npos) << why;
    }
    // One byte over the size limit. The content is all '#', so no entry in it could be the cause
    // of the refusal.
    writeFile(dir.path() / "big.txt", std::string(namecheck::NameCheck::kMaxPendingBytes + 1, '#'));
    EXPECT_FALSE(checker.loadPending(dir.path() / "big.txt", &why));
    // An absent file is a failure as well, not an empty list.
    EXPECT_FALSE(checker.loadPending(dir.path() / "none.txt", &why));
}

TEST_F(NameCheckFixture, ReportsABrokenTableAndPack) {
    // JSON cut off inside its array, so the atlas file exists but cannot be parsed.
    writeFile(dir.path() / "Atlas/0_0/map_home_Atlas.json", "{\"elements\": [");
    writeFile(dir.path() / "packs/ui.pack", "not a zip");
    // Built after both bad files are written, and given the pack folder this time so that ui.pack
    // is opened.
    namecheck::NameCheck checker(dir.path(), dir.path() / "packs");
    const namecheck::Report report =
        checker.check({{ResourceKind::Atlas, "map_home_Atlas", "building_521@2x", "b.cpp"}});
    EXPECT_TRUE(mentions(report, "pack ui.pack does not open"));
    EXPECT_TRUE(mentions(report, "atlas table Atlas/0_0/map_home_Atlas is bad"));
    // A bad table does not hide its consequence: the element it should have supplied is still
    // reported missing.
    EXPECT_TRUE(mentions(report, "missing atlas map_home_Atlas | building_521@2x"));
}

// The gathered table comes from the code's own name functions.
TEST(ResourceNamesUsed, GathersTheCodesNames) {
    const std::vector<ResourceName> names = game::resourceNamesUsed();
    ASSERT_FALSE(names.empty());
    // Orders by kind, folder, name and then source, so the same resource named from two places
    // stays as two neighbouring entries.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return std::tie(a.kind, a.folder, a.name, a.source) <
               std::tie(b.kind, b.folder, b.name, b.source);
    }));
    // Comparing neighbours finds every duplicate only because the list was just shown to be
    // sorted.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    // Ignores which source named the resource but insists that there is one, since the
    // missing-name message quotes it.
    const auto has = [&](ResourceKind kind, const std::string& folder, const std::string& name) {
        return std::any_of(names.begin(), names.end(), [&](const ResourceName& n) {
            return n.kind == kind && n.folder == folder && n.name == name && !n.source.empty();
        });
    };
    EXPECT_TRUE(has(ResourceKind::Atlas, "map_road_Atlas", "map_101@2x"));  // unowned small land
    EXPECT_TRUE(
        has(ResourceKind::Atlas, "map_road_star_Atlas", "map_162_star@2x"));  // tall, seat 0
    EXPECT_TRUE(
        has(ResourceKind::Atlas, "map_charicon_Atlas", "building_221_2@2x"));    // sign, facing 1
    EXPECT_TRUE(has(ResourceKind::Atlas, "map_home_Atlas", "building_521@2x"));  // small, floor 1
    EXPECT_TRUE(has(ResourceKind::Sound, "effect/", "Effect 00001"));
    EXPECT_TRUE(has(ResourceKind::Sound, "effect/", "rolldice"));
    EXPECT_TRUE(has(ResourceKind::Music, "", "dalb16"));
    EXPECT_TRUE(has(ResourceKind::Music, "", "bankruptcy"));  // a jingle, on the music channel
    EXPECT_FALSE(has(ResourceKind::Music, "", "dalb00"));     // the "all tracks" choice
}

}  // namespace
