/*
 * Checks that every character has the vehicle animation frames the game needs, within each source
 * of atlases. A source is a label plus its parsed atlases, either handed over directly or read
 * from a built tree and its packs. The helpers produce a complete roster split over two atlases,
 * and a test then removes one frame or one character and expects exactly the matching problem. The
 * expected frame lists come from VehicleFrameCheck itself, so the helpers follow any change made
 * to them.
 */
#include "VehicleFrameCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Harness.h"
#include "engine/assets/PackWriter.h"
#include "engine/assets/Texture.h"
#include "game/data/Constants.h"

namespace {

using namecheck::VehicleFrameCheck;

// All elements share the same 2x2 rectangle because only their names matter here. The comma goes
// before every element but the first, so an empty list still gives valid JSON.
std::string tableJson(const std::string& name, const std::vector<std::string>& elements) {
    std::string json = R"({"format":"dalbrix-atlas","version":1,"name":")" + name +
                       R"(","width":4,"height":4,"elements":[)";
    for (std::size_t i = 0; i < elements.size(); ++i)
        json += std::string(i ? "," : "") + R"({"name":")" + elements[i] +
                R"(","x":0,"y":0,"w":2,"h":2})";
    return json + "]}";
}

// The frames a correct build gives a character: its standing frame, the plain dice frames
// and, for an owner of a special vehicle, the special ones; `drop` leaves one out.
std::vector<std::string> framesOf(int id, const std::string& drop = "") {
    // Added outside the filter below, so `drop` cannot remove it and the character always stays
    // present in its atlas.
    std::vector<std::string> out{VehicleFrameCheck::prefix(id) + "still_a@2x"};
    std::vector<std::string> frames = VehicleFrameCheck::plainFrames();
    // Owners need the special frames on top of the plain ones, not in place of them.
    if (VehicleFrameCheck::ownsVehicle(id)) {
        const auto& special = VehicleFrameCheck::specialFrames();
        frames.insert(frames.end(), special.begin(), special.end());
    }
    for (const std::string& f : frames)
        if (f != drop) out.push_back(VehicleFrameCheck::prefix(id) + f);
    return out;
}

// Two character atlases sharing the roster (even and odd ids); character `dropId` lacks
// `drop`, and character `missingId` is in neither.
std::vector<std::string> rosterTables(int dropId = -1, const std::string& drop = "",
                                      int missingId = -1) {
    std::vector<std::string> even, odd;
    for (int id = 0; id < game::Constants::_MAX_CHAR_; ++id) {
        // Leaves out even the standing frame, so no element in either atlas carries this
        // character's prefix.
        if (id == missingId) continue;
        // The default dropId of -1 matches no character, so the roster stays complete.
        const auto frames = framesOf(id, id == dropId ? drop : "");
        // Tests rely on this split to predict the atlas named in a message: id 34 lands in
        // Char_classic1_Atlas and id 41 in Char_classic2_Atlas.
        auto& into = id % 2 == 0 ? even : odd;
        into.insert(into.end(), frames.begin(), frames.end());
    }
    return {tableJson("Char_classic1_Atlas", even), tableJson("Char_classic2_Atlas", odd)};
}

VehicleFrameCheck::Source sourceOf(const std::vector<std::string>& tables) {
    // The label opens each problem line about this source, so the expected texts repeat it.
    VehicleFrameCheck::Source s{"pack suit_xms_", {}};
    for (const std::string& t : tables) {
        std::string why;
        auto atlas = engine::Atlas::parse(t, &why);
        EXPECT_TRUE(atlas) << why;
        // A table that fails to parse is recorded as a test failure and left out, so the checker
        // never gets a null atlas from here.
        if (atlas) s.atlases.push_back(std::move(atlas));
    }
    return s;
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::uint8_t> tinyPng() {
    engine::Image img;
    img.width = 4;
    img.height = 4;
    // 4 x 4 pixels at 4 bytes each is 64 bytes. The size matches the width and height that
    // tableJson() writes.
    img.rgba.assign(64, 200);
    std::vector<std::uint8_t> out;
    engine::encodePng(img, out);
    return out;
}

TEST(VehicleFrameCheck, ACompleteRosterPasses) {
    const VehicleFrameCheck checker({sourceOf(rosterTables())});
    const auto problems = checker.check();
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(checker.atlasCount(), 2u);
}

TEST(VehicleFrameCheck, AMissingFrameFailsWithItsAtlasAndCharacter) {
    struct Case {
        int id;
        std::string frame;
    };
    // 34 heads the game's vehicle list and 40 ends it; 6 owns no special vehicle.
    for (const Case& c : std::vector<Case>{{34, "moto_still_d@2x"},
                                           {40, "dicemoto_b_2@2x"},
                                           {0, "car_02a_1@2x"},
                                           {6, "dicemoto_a_1@2x"},
                                           {41, "dicemoto_b_1@2x"}}) {
        const VehicleFrameCheck checker({sourceOf(rosterTables(c.id, c.frame))});
        const auto problems = checker.check();
        // Stops here unless there is exactly one problem, which also keeps the index below valid.
        ASSERT_EQ(problems.size(), 1u) << c.id << " " << c.frame;
        const std::string atlas = c.id % 2 == 0 ? "Char_classic1_Atlas" : "Char_classic2_Atlas";
        EXPECT_EQ(problems[0], "pack suit_xms_ " + atlas + ": " + VehicleFrameCheck::prefix(c.id) +
                                   " lacks " + c.frame);
    }
    // A character without a special vehicle needs none of its frames.
    EXPECT_FALSE(VehicleFrameCheck::ownsVehicle(6));
    // Prefixes count from 1, so player07_ is id 6. The list holds its standing frame and plain
    // dice frames, with no special ones.
    std::vector<std::string> plain{"player07_still_a@2x", "player07_dicemoto_a_1@2x",
                                   "player07_dicemoto_b_1@2x"};
    // Id 6 is taken out of both roster atlases, so the third atlas has to be what satisfies the
    // check.
    auto tables = rosterTables(-1, "", 6);
    tables.push_back(tableJson("Char_zqk_Atlas", plain));
    EXPECT_TRUE(VehicleFrameCheck({sourceOf(tables)}).check().empty());
}

TEST(VehicleFrameCheck, ACharacterInNoAtlasFails) {
    const auto problems = VehicleFrameCheck({sourceOf(rosterTables(-1, "", 12))}).check();
    // A character that is wholly absent gives one line for the source, not one for each frame it
    // lacks.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "pack suit_xms_: player13_ is in none of its 2 character atlases");
}

// The built-tree reader: packaged folders and packs, costume packs checked on their own.
TEST(VehicleFrameCheck, ReadsThePackagedTreeAndThePacks) {
    test::TempDir dir;
    const auto tables = rosterTables();
    writeFile(dir.path() / "res/Atlas/0_0/Char_classic1_Atlas.json", tables[0]);
    writeFile(dir.path() / "res/Atlas/0_0/Char_classic2_Atlas.json", tables[1]);
    // This is not JSON, so reading it would add a problem. The exact counts below show that the
    // name filter skipped it.
    writeFile(dir.path() / "res/Atlas/0_0/map_road_Atlas.json", "not read: not a character atlas");

    // Id 21 is odd, so the gap is in the second table and is reported as player22_ in
    // Char_classic2_Atlas.
    const auto costume = rosterTables(21, "moto_02d_2@2x");
    engine::PackWriter w("suit_undersea_");
    ASSERT_TRUE(w.addAtlas("Char_classic1_Atlas", tinyPng(), costume[0]));
    ASSERT_TRUE(w.addAtlas("Char_classic2_Atlas", tinyPng(), costume[1]));
    const auto bytes = *w.build();
    writeFile(dir.path() / "packs/suit_undersea_.pack", std::string(bytes.begin(), bytes.end()));
    writeFile(dir.path() / "packs/ui.pack", "not a zip");

    const VehicleFrameCheck checker(dir.path() / "res", dir.path() / "packs");
    // Two atlases from the folder and two from the costume pack. The pack that does not open adds
    // none.
    EXPECT_EQ(checker.atlasCount(), 4u);
    const auto problems = checker.check();
    // The opening failure comes before the frame problem. The complete roster in the folder does
    // not fill the costume pack's gap, because each source must be complete by itself.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("pack ui.pack does not open"), std::string::npos) << problems[0];
    EXPECT_EQ(problems[1],
              "pack suit_undersea_ Char_classic2_Atlas: player22_ lacks moto_02d_2@2x");
}

TEST(VehicleFrameCheck, NothingToCheckIsAProblem) {
    test::TempDir dir;
    // An empty tree must not pass just because there was nothing to find fault with, for instance
    // when the path is wrong.
    const auto problems = VehicleFrameCheck(dir.path(), {}).check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "no character atlas (Char_<set>_Atlas) was found");

    writeFile(dir.path() / "Atlas/0_0/Char_ha_Atlas.json", "{broken");
    const auto bad = VehicleFrameCheck(dir.path(), {}).check();
    // The unreadable table is reported first and contributes no atlas, so a second problem follows
    // it.
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_NE(bad[0].find("atlas table Atlas/0_0/Char_ha_Atlas is bad"), std::string::npos)
        << bad[0];
}

}  // namespace
