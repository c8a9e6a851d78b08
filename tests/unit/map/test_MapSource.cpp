/*
 * Reads boards written as text and checks both the cells that come out and the messages for text
 * that is refused. The tests share boardtest::kLoop, a sound board of 10 by 8 cells: one parses it
 * unchanged, while most of the others damage a copy of it. An edited copy goes from replaceOnce to
 * errorsOf, and the test then searches the returned messages. Since the edits are tied to exact
 * snippets of the loop, a change to that text can require changes here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "game/map/MapCodes.h"
#include "game/map/MapSource.h"

using namespace game;

namespace {

// Only the first match is replaced, so a snippet must be long enough to pick out the intended row.
// If the snippet is absent, the test is marked as failed and the text comes back unedited.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The parse itself is expected to fail; text that is accepted marks the calling test as failed,
// and the caller still gets whatever list was filled.
std::vector<std::string> errorsOf(const std::string& text) {
    std::vector<std::string> errors;
    EXPECT_FALSE(MapSource::parse(text, "bad.map", &errors));
    return errors;
}

}  // namespace

TEST(MapSource, ReadsEveryLayerOfTheLoop) {
    std::vector<std::string> errors;
    const auto src = MapSource::parse(boardtest::kLoop, "loop.map", &errors);
    // The streamed part is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a successful parse.
    ASSERT_TRUE(src) << errors.front();
    EXPECT_EQ(src->level(), 2);
    EXPECT_EQ(src->textWord(), "Mini");
    const MapFile& m = src->map();
    EXPECT_EQ(m.width(), 10);
    EXPECT_EQ(m.height(), 8);
    EXPECT_EQ(m.layerCount(), 5);
    EXPECT_EQ(m.at(LAYER_ROAD, 1, 2), MAP_ROAD_RD);
    EXPECT_EQ(m.at(LAYER_ROAD, 2, 2), MAP_B_ROAD_HORIZONTAL);
    EXPECT_EQ(m.at(LAYER_ROAD, 3, 2), MAP_T_ROAD_HORIZONTAL);
    EXPECT_EQ(m.at(LAYER_ROAD, 1, 4), MAP_B_ROAD_VERTICAL);
    EXPECT_EQ(m.at(LAYER_ROAD, 8, 6), MAP_ROAD_LU);
    EXPECT_EQ(m.at(LAYER_ROAD, 3, 1), MAP_T_BUILD_LAND);
    EXPECT_EQ(m.at(LAYER_ROAD, 4, 0), 0);  // 't' is an empty footprint cell in the file
    EXPECT_EQ(m.at(LAYER_ICON, 1, 2), MAP_PARK);
    EXPECT_EQ(m.at(LAYER_ICON, 8, 6), MAP_JAIL);
    EXPECT_EQ(m.at(LAYER_BUILDING, 8, 7), MAP_BUILD_JAIL);
    EXPECT_EQ(m.at(LAYER_DIRECTION, 8, 2), MAP_DIR_ID + 2);
    EXPECT_EQ(m.at(LAYER_DIRECTION, 1, 5), MAP_DIR_ID + 0);
    EXPECT_EQ(m.at(LAYER_ROADID, 3, 1), MAP_ROAD_ID + 1);
    EXPECT_EQ(m.at(LAYER_ROADID, 0, 4), MAP_ROAD_ID + 4);
}

// Each case makes one edit and names a fragment of the message it should cause. Positions in the
// messages are (column, row) counted from 0: in ".└──?───┘." the '?' has four characters before
// it, hence (4,6) on row 6. Row lengths are in characters, not bytes: each box-drawing character
// takes three bytes in UTF-8, yet the shortened row is reported as 9.
TEST(MapSource, ReportsEachMistakeWithItsLine) {
    const std::string loop = boardtest::kLoop;
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases{
        {"no format line", replaceOnce(loop, "dalbrix-map 1", "map 1"), "begins with"},
        {"a later format", replaceOnce(loop, "dalbrix-map 1", "dalbrix-map 2"), "format 2"},
        {"level out of range", replaceOnce(loop, "level 2", "level 28"), "LEVEL_ID"},
        {"side of 100", replaceOnce(loop, "size 10 8", "size 100 8"), "size"},
        {"unknown road token", replaceOnce(loop, ".└──────┘.", ".└──?───┘."), "'?' at (4,6)"},
        {"short row", replaceOnce(loop, ".└──────┘.", ".└──────┘"), "9 characters; 10 expected"},
        {"missing row", replaceOnce(loop, "..........\nend\ngrid square", "end\ngrid square"),
         "7 rows"},
        {"no land grid", loop.substr(0, loop.find("grid land")), "no land grid"},
        {"grid twice", loop + "grid land\nend\n", "given twice"},
        {"land cell not a number", replaceOnce(loop, "04....", "4a...."), "two-digit"},
        {"unknown legend token", replaceOnce(loop, "....v.....", "....q....."), "'q' at (4,3)"},
        {"stray footprint mark", replaceOnce(loop, ".│......│.\nL║", ".│....t.│.\nL║"),
         "not part of a tall land"},
        {"footprint not drawn", replaceOnce(loop, "...tt.....", "...t......"), "must be drawn 't'"},
        {"grid without end", loop.substr(0, loop.rfind("end")), "no \"end\""},
        {"unknown line", replaceOnce(loop, "size 10 8", "size 10 8\ncolour red"), "unknown line"},
    };
    for (const auto& c : cases) {
        const auto errors = errorsOf(c.text);
        // This has to be fatal, because front() is called on the list below.
        ASSERT_FALSE(errors.empty()) << c.what;
        bool found = false;
        // Any message may hold the fragment, since one edit can lead to more than one error.
        for (const auto& e : errors) found = found || e.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << errors.front();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(errors.front().rfind("bad.map:", 0), 0u) << c.what;
    }
}

TEST(MapSource, NamesTheLineOfARowError) {
    const auto errors = errorsOf(replaceOnce(boardtest::kLoop, ".└──────┘.", ".└──?───┘."));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().rfind("bad.map:16:", 0), 0u) << errors.front();
}

TEST(MapSource, RefusesMalformedText) {
    std::string invalid = boardtest::kLoop;
    invalid.replace(invalid.find(".└──────┘."), 3, "\xE2\x94");  // a cut UTF-8 sequence
    EXPECT_FALSE(errorsOf(invalid).empty());
    EXPECT_FALSE(errorsOf("").empty());
    // One byte more than the limit is the smallest text that is too long.
    EXPECT_FALSE(errorsOf(std::string(MapSource::kMaxBytes + 1, '.')).empty());
}
