/*
 * Builds sprite atlases from a JSON table, alone, with PNG bytes or from a folder on disk, and
 * checks what they hold and how bad input is refused. A failed parse or load returns null and puts
 * its reason in the error string, which the tests search for a telling phrase. The valid cases
 * share one table, and its 64 x 32 size is what the generated images must match.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Harness.h"
#include "engine/assets/ResourceTree.h"
#include "engine/sprite/Atlas.h"

namespace {

// The first element carries trim data and the second leaves it out, so both forms are read. They
// sit side by side and fill the width exactly, 20 + 44 = 64, which the bounds check must still
// accept.
const char* kTable = R"({"format": "dalbrix-atlas", "version": 1, "name": "map_npc_Atlas",
  "image": "map_npc_Atlas.png", "width": 64, "height": 32,
  "elements": [
    {"name": "npc_801@2x", "x": 0, "y": 0, "w": 20, "h": 30, "width": 32, "height": 40, "trimX": 7, "trimY": 4},
    {"name": "npc_802@2x", "x": 20, "y": 0, "w": 44, "h": 32}]})";

// An opaque white image, since the tests look at its size and not at its pixels. The EXPECT
// reports a failed encode but does not stop the calling test.
std::vector<std::uint8_t> png(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w * h * 4), 0xff);
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(engine::encodePng(img, out));
    return out;
}

// Binary mode matters because PNG bytes pass through here too, and newline translation would
// damage them on Windows.
void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

TEST(Atlas, ReadsTrimmedAndUntrimmedElements) {
    std::string err;
    auto a = engine::Atlas::parse(kTable, &err);
    ASSERT_TRUE(a) << err;
    EXPECT_EQ(a->name(), "map_npc_Atlas");
    EXPECT_EQ(a->textureWidth(), 64);
    EXPECT_EQ(a->textureHeight(), 32);
    EXPECT_EQ(a->texture(), nullptr);  // metadata only

    // The pointer is null for an unknown name, so it is asserted before its fields are read.
    const engine::AtlasElement* e = a->find("npc_801@2x");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->w, 20);
    EXPECT_EQ(e->h, 30);
    EXPECT_EQ(e->width, 32);  // the untrimmed width the board adds for mirrored buildings
    EXPECT_EQ(e->height, 40);
    // The picture lies inside its untrimmed frame: 7 + 20 = 27 of 32 across, 4 + 30 = 34 of 40
    // down.
    EXPECT_EQ(e->trimX, 7);
    EXPECT_EQ(e->trimY, 4);

    const engine::AtlasElement* f = a->find("npc_802@2x");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, 20);
    EXPECT_EQ(f->width, 44);  // untrimmed size defaults to the rectangle
    EXPECT_EQ(f->trimX, 0);
}

TEST(Atlas, LookupIsByExactName) {
    auto a = engine::Atlas::parse(kTable);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->contains("npc_801@2x"));
    EXPECT_FALSE(a->contains("npc_801"));  // the suffix is part of the name
    EXPECT_FALSE(a->contains("npc_801_2@2x"));
    // The index is the element's position in the table, counted from 0, with -1 for an unknown
    // name.
    EXPECT_EQ(a->indexOf("npc_802@2x"), 1);
    EXPECT_EQ(a->indexOf("missing@2x"), -1);
    EXPECT_EQ(a->find(""), nullptr);
}

// The limits are worked out per element. In an 8-wide texture x 4 plus w 5 ends at 9, past the
// edge. A trimX of 2 plus w 4 needs 6, more than the untrimmed width of 5.
TEST(Atlas, RefusesBadTablesWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "atlas table"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"format": "other", "version": 1, "width": 8, "height": 8, "elements": []})", "format"},
        {R"({"format": "dalbrix-atlas", "version": 2, "width": 8, "height": 8, "elements": []})",
         "version"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 0, "height": 8, "elements": []})",
         "width"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 9000, "height": 8, "elements": []})",
         "width"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 8, "height": 8})", "elements"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 8, "height": 8,
             "elements": [{"name": "a", "x": 4, "y": 0, "w": 5, "h": 2}]})",
         "runs past the texture"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 8, "height": 8,
             "elements": [{"name": "a", "x": -1, "y": 0, "w": 2, "h": 2}]})",
         "out of range"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 8, "height": 8,
             "elements": [{"name": "a", "x": 0, "y": 0, "w": 2.5, "h": 2}]})",
         "not an integer"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 8, "height": 8,
             "elements": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "width": 5, "trimX": 2}]})",
         "does not fit"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 8, "height": 8,
             "elements": [{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1}, {"name": "a", "x": 1, "y": 0, "w": 1, "h": 1}]})",
         "used twice"},
        {R"({"format": "dalbrix-atlas", "version": 1, "width": 8, "height": 8,
             "elements": [{"x": 0, "y": 0, "w": 1, "h": 1}]})",
         "name"},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps the reason of an earlier one from satisfying the search.
        std::string err;
        EXPECT_EQ(engine::Atlas::parse(c.json, &err), nullptr) << c.json;
        EXPECT_NE(err.find(c.reason), std::string::npos)
            << "error \"" << err << "\" for " << c.json;
    }
}

TEST(Atlas, LoadsItsImageAndChecksItsSize) {
    std::string err;
    auto a = engine::Atlas::load(kTable, png(64, 32), &err);
    ASSERT_TRUE(a) << err;
    ASSERT_NE(a->texture(), nullptr);
    EXPECT_EQ(a->texture()->width(), 64);
    EXPECT_EQ(a->texture()->height(), 32);

    // The PNG itself is valid here; it is refused because its size disagrees with the table.
    EXPECT_EQ(engine::Atlas::load(kTable, png(32, 32), &err), nullptr);
    EXPECT_NE(err.find("the table says 64x32"), std::string::npos) << err;
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    EXPECT_EQ(engine::Atlas::load(kTable, junk, &err), nullptr);
}

// The resource path has no extension: the loader finds the .json and the .png from the same stem.
// The bool chooses whether the image is loaded too.
TEST(Atlas, LoadsFromTheResourceTreeWithOrWithoutItsImage) {
    test::TempDir dir;
    writeFile(dir.path() / "Atlas/0_0/map_npc_Atlas.json", kTable);
    const auto image = png(64, 32);
    writeFile(dir.path() / "Atlas/0_0/map_npc_Atlas.png", std::string(image.begin(), image.end()));
    engine::ResourceTree tree(dir.path());

    std::string err;
    auto meta = engine::Atlas::load(tree, "Atlas/0_0/map_npc_Atlas", false, &err);
    ASSERT_TRUE(meta) << err;
    EXPECT_EQ(meta->texture(), nullptr);
    EXPECT_TRUE(meta->contains("npc_801@2x"));

    auto full = engine::Atlas::load(tree, "Atlas/0_0/map_npc_Atlas", true, &err);
    ASSERT_TRUE(full) << err;
    ASSERT_NE(full->texture(), nullptr);
    // The texture is named by its path in the tree, with the extension, and not by the atlas name
    // in the table.
    EXPECT_EQ(full->texture()->name(), "Atlas/0_0/map_npc_Atlas.png");

    // The folder is part of the path; the same file name under Atlas/0_0 is not found from here.
    EXPECT_EQ(engine::Atlas::load(tree, "Atlas/map_npc_Atlas", false, &err), nullptr);
    EXPECT_NE(err.find("not found"), std::string::npos);

    // The table stays in place, so this failure can come only from the absent image.
    std::filesystem::remove(dir.path() / "Atlas/0_0/map_npc_Atlas.png");
    EXPECT_EQ(engine::Atlas::load(tree, "Atlas/0_0/map_npc_Atlas", true, &err), nullptr);
    EXPECT_NE(err.find("image"), std::string::npos) << err;
}
