// Drawing, trimming and packing atlases, and the incremental build.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ArtBuilder.h"
#include "FileIO.h"
#include "Harness.h"
#include "Manifest.h"
#include "engine/assets/Texture.h"
#include "engine/sprite/Atlas.h"

namespace {

using artgen::ArtBuilder;
using artgen::Manifest;

std::vector<std::uint8_t> pngOf(const std::vector<artgen::BuiltFile>& files) {
    for (const auto& f : files)
        if (f.file.isPng()) return f.bytes;
    return {};
}

std::string jsonOf(const std::vector<artgen::BuiltFile>& files) {
    for (const auto& f : files)
        if (!f.file.isPng()) return std::string(f.bytes.begin(), f.bytes.end());
    return {};
}

// A tiny atlas: a 4 x 3 block at (3, 2) of a 10 x 8 picture, an empty picture, and an
// untrimmed one.
const char* kTinyAtlas =
    "atlas tiny_Atlas\n"
    "\tpackaged\n"
    "\tpadding 1\n"
    "\telement block 10 8\n"
    "\t\trect 3 2 4 3 fill=#FF0000\n"
    "\telement empty 6 6\n"
    "\t\trect -20 -20 4 4 fill=#00FF00\n"
    "\telement whole 5 5 trim=no\n"
    "\t\trect 1 1 1 1 fill=#0000FF\n";

TEST(ArtBuilder, TrimsTransparentBordersAndRecordsWhereThePixelsSat) {
    const Manifest m = Manifest::parseTexts({{"tiny.art", kTinyAtlas}});
    std::set<std::string> used;
    const auto files = ArtBuilder::make(m, m.entries()[0], used, 1);
    const std::string json = jsonOf(files);
    const auto png = pngOf(files);
    std::string error;
    auto atlas = engine::Atlas::load(json, png, &error);
    ASSERT_TRUE(atlas) << error;

    const engine::AtlasElement* b = atlas->find("block@2x");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, 4);
    EXPECT_EQ(b->h, 3);
    EXPECT_EQ(b->trimX, 3);
    EXPECT_EQ(b->trimY, 2);
    EXPECT_EQ(b->width, 10);
    EXPECT_EQ(b->height, 8);

    // Nothing drawn inside the picture: a 1 x 1 transparent rectangle, never 0 pixels.
    const engine::AtlasElement* e = atlas->find("empty@2x");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->w, 1);
    EXPECT_EQ(e->h, 1);
    EXPECT_EQ(e->width, 6);

    const engine::AtlasElement* w = atlas->find("whole@2x");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->w, 5);
    EXPECT_EQ(w->trimX, 0);

    // The block's pixels are on the page where the table says, and only there.
    auto img = engine::decodePng(png);
    ASSERT_TRUE(img);
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) EXPECT_EQ(img->pixel(b->x + x, b->y + y), 0xFF0000FFu);
    EXPECT_EQ(img->pixel(b->x - 1, b->y) & 0xFF, 0u);
    EXPECT_EQ(img->pixel(b->x + b->w, b->y) & 0xFF, 0u);
}

TEST(ArtBuilder, TheSameRecipesGiveTheSameBytes) {
    const Manifest m = Manifest::parseTexts({{"tiny.art", kTinyAtlas}});
    std::set<std::string> used;
    const auto a = ArtBuilder::make(m, m.entries()[0], used, 1);
    const auto b = ArtBuilder::make(m, m.entries()[0], used, 4);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].file.path;
}

void writeText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A second build redraws nothing; a changed component redraws only what drew with it.
TEST(ArtBuilder, BuildsIncrementallyByWhatEachPictureUsed) {
    test::TempDir dir;
    const auto src = dir.path() / "art";
    writeText(src / "lib.art",
              "packs map_basic\n"
              "component dot colour\n\tcircle 4 4 3 fill=colour\n"
              "component box\n\trect 1 1 6 6 fill=#00FF00\n");
    writeText(src / "pics.art",
              "image a 8 8\n\tdraw\n\t\tuse dot #FF0000\n"
              "image b 8 8\n\tpack map_basic\n\tdraw\n\t\tuse (\"bo\" + \"x\")\n");
    artgen::BuildOptions o;
    o.source = src;
    o.resources = dir.path() / "res";
    o.packs = dir.path() / "packs";
    o.cache = dir.path() / "cache";
    o.jobs = 2;
    std::ostringstream log;
    auto s1 = ArtBuilder::build(o, log);
    EXPECT_EQ(s1.drawn, 2);
    EXPECT_TRUE(std::filesystem::exists(o.resources / "images/iPhone.lproj/a@2x.png"));
    EXPECT_TRUE(std::filesystem::exists(o.packs / "map_basic/images/b@2x.png"));

    auto s2 = ArtBuilder::build(o, log);
    EXPECT_EQ(s2.drawn, 0);
    EXPECT_EQ(s2.written, 0);

    // "box" is named by a computed name: the cache still knows b drew with it.
    writeText(src / "lib.art",
              "packs map_basic\n"
              "component dot colour\n\tcircle 4 4 3 fill=colour\n"
              "component box\n\trect 1 1 6 6 fill=#0000FF\n");
    auto s3 = ArtBuilder::build(o, log);
    EXPECT_EQ(s3.drawn, 1);
    EXPECT_EQ(s3.written, 1);

    // An entry removed from the manifest takes its file with it.
    writeText(src / "pics.art", "image a 8 8\n\tdraw\n\t\tuse dot #FF0000\n");
    auto s4 = ArtBuilder::build(o, log);
    EXPECT_EQ(s4.removed, 1);
    EXPECT_FALSE(std::filesystem::exists(o.packs / "map_basic/images/b@2x.png"));
    EXPECT_TRUE(std::filesystem::is_directory(o.packs /
                                              "map_basic"));  // every listed pack keeps its folder
}

// Words drawn from the text tables: each language variant draws its own entry, and a
// changed table redraws the pictures that read it and nothing else.
TEST(ArtBuilder, PicturesOfNamesTakeTheirWordsFromTheTextTables) {
    test::TempDir dir;
    const auto src = dir.path() / "art";
    const auto text = dir.path() / "text";
    writeText(src / "pics.art",
              "image plate 120 40\n\tlanguages en jp\n\tdraw\n"
              "\t\ttext 4 30 (msg(29, 0)) size=24 color=#000000\n"
              "image plain 8 8\n\tdraw\n\t\trect 1 1 6 6 fill=#00FF00\n");
    // A "String" whose block 29 (the character names) holds `name`.
    auto names = [](const std::string& name) {
        std::string t;
        for (int b = 0; b < 29; ++b) t += "// " + std::to_string(b) + "\nx\n";
        return t + "// 29 names\n" + name;
    };
    writeText(text / "zh-Hant-TW.lproj/String", names("阿福"));
    writeText(text / "en.lproj/String", names("Afu"));
    writeText(text / "ja.lproj/String", names("アフ"));
    artgen::BuildOptions o;
    o.source = src;
    o.text = text;
    o.resources = dir.path() / "res";
    o.packs = dir.path() / "packs";
    o.cache = dir.path() / "cache";
    std::ostringstream log;
    EXPECT_EQ(ArtBuilder::build(o, log).drawn, 2);
    auto bytes = [&](const char* folder) {
        return artgen::FileIO::read(o.resources / "images" / folder / "plate@2x.png")
            .value_or(std::vector<std::uint8_t>{});
    };
    const auto tw = bytes("iPhone.lproj"), en = bytes("iPhone_en.lproj"),
               jp = bytes("iPhone_jp.lproj");
    EXPECT_FALSE(tw.empty());
    EXPECT_NE(tw, en);
    EXPECT_NE(en, jp);

    // The English name changes: the plate is drawn again (its English variant changes),
    // the picture without words is not.
    writeText(text / "en.lproj/String", names("Ahfoo"));
    const auto s2 = ArtBuilder::build(o, log);
    EXPECT_EQ(s2.drawn, 1);
    EXPECT_EQ(s2.written, 1);
    EXPECT_NE(bytes("iPhone_en.lproj"), en);
    EXPECT_EQ(bytes("iPhone.lproj"), tw);
    EXPECT_EQ(ArtBuilder::build(o, log).drawn, 0);
}

}  // namespace
