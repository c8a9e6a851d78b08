/*
 * Opens packs built in memory and checks what the reader returns, what it refuses and which
 * textures it keeps. Well-formed packs come from samplePack(); malformed ones are zipped by
 * rawZip() around an index text from index(), and patchEntry() then falsifies sizes or names where
 * needed. refusal() opens such bytes, expects no pack and hands back the reason for the test to
 * compare. Structure, sizes and checksums are settled in open(), but an image is decoded when its
 * texture is first asked for, so a broken picture can still sit in a pack that opens.
 */
#include "engine/assets/GraphicsPack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "PackFixtures.h"
#include "engine/core/Log.h"

namespace {

using engine::GraphicsPack;
using engine::PackAssetType;

// Splices both parts in as raw JSON, so a test can spoil a single field. `assets` is a
// comma-separated run of objects, and an empty one gives an empty list; `head` replaces the three
// leading fields as a whole.
std::string index(
    const std::string& assets,
    const std::string& head = R"("format":"dalbrix-pack","formatVersion":1,"pack":"p")") {
    return "{" + head + R"(,"assets":[)" + assets + "]}";
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the pack opens
// after all, the failure is recorded here and the caller still compares whatever reason it got.
std::string refusal(const std::vector<std::uint8_t>& bytes, const engine::PackLimits& limits = {}) {
    std::string why;
    auto p = GraphicsPack::open(bytes, &why, limits);
    EXPECT_EQ(p, nullptr);
    return why;
}

TEST(GraphicsPack, AnswersEachAssetByNameAndType) {
    const auto bytes = test::samplePack();
    std::string why;
    auto pack = GraphicsPack::open(bytes, &why);
    ASSERT_NE(pack, nullptr) << why;
    EXPECT_EQ(pack->name(), "basicmap");
    // One of each type: texture, atlas, clip and template. The atlas counts once although it
    // brings both an image and a table.
    EXPECT_EQ(pack->assetCount(), 4u);

    EXPECT_TRUE(pack->has("menu_btn_1@2x", PackAssetType::Texture));
    EXPECT_FALSE(pack->has("menu_btn_1@2x", PackAssetType::Atlas));  // by type, too
    // The "@2x" is part of the name; a lookup does not add it.
    EXPECT_FALSE(pack->has("menu_btn_1", PackAssetType::Texture));
    EXPECT_EQ(pack->names(PackAssetType::Atlas), std::vector<std::string>{"Char_classic1_Atlas"});

    auto tex = pack->texture("menu_btn_1@2x");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 12);
    EXPECT_EQ(tex->height(), 7);
    EXPECT_EQ(tex->name(), "basicmap:menu_btn_1@2x");
    // The same pointer comes back, not merely an equal picture.
    EXPECT_EQ(pack->texture("menu_btn_1@2x"), tex);  // decoded once
    EXPECT_EQ(pack->texture("nothing"), nullptr);
    EXPECT_EQ(pack->texture("Char_classic1_Atlas"), nullptr);  // an atlas is not a texture

    auto atlasTex = pack->atlasTexture("Char_classic1_Atlas");
    ASSERT_NE(atlasTex, nullptr);
    EXPECT_EQ(atlasTex->width(), 4);
    // An atlas answers twice under one name: atlasTexture() gives its image and text() its table.
    EXPECT_EQ(pack->text("Char_classic1_Atlas", PackAssetType::Atlas),
              test::atlasTable("Char_classic1_Atlas", 4, 4));
    EXPECT_EQ(pack->text("walk", PackAssetType::Clip), R"({"frames":["a@2x"]})");
    EXPECT_NE(pack->text("imgRoad", PackAssetType::Template).find("dalbrix-template"),
              std::string::npos);
    // Asking under the wrong type gives empty data, not the clip's bytes.
    EXPECT_TRUE(pack->data("walk", PackAssetType::Template).empty());
    const auto png = pack->data("menu_btn_1@2x", PackAssetType::Texture);
    // The pack hands out the PNG as it was added. The comparison relies on samplePack() and
    // pngOf() sharing the default shade of 128.
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.end()), test::pngOf(12, 7));

    // Textures held outside stay; the others are released and decoded again on demand.
    atlasTex.reset();
    // The count is 1 because `tex` is still held here, while the atlas image lost its last outside
    // holder in the reset just before. Without that reset nothing could be released.
    EXPECT_EQ(pack->releaseUnused(), 1u);
    EXPECT_EQ(pack->texture("menu_btn_1@2x"), tex);
    EXPECT_NE(pack->atlasTexture("Char_classic1_Atlas"), nullptr);
}

TEST(GraphicsPack, RefusesMalformedPacksWithAReason) {
    const std::string png = test::asString(test::pngOf(2, 2));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // a fragment of the refusal
    };
    auto zip = [](std::vector<std::pair<std::string, std::string>> e) { return test::rawZip(e); };
    // Builds a zip whose index lists `assets`, with the index as the first entry and the data
    // entries in `more` behind it. Leaving `more` out gives an index that points at nothing.
    auto one = [&](const std::string& assets,
                   std::vector<std::pair<std::string, std::string>> more = {}) {
        more.insert(more.begin(), {"index.json", index(assets)});
        return zip(more);
    };
    // A row spoils one thing and keeps the rest in order, so that the reason is the one intended.
    // The script asset, for example, has its data entry present, which leaves its type as the
    // fault. The repeated asset shares both name and type, since a name alone may occur again
    // under another type.
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a zip"},
        {"no index", zip({{"t/0.png", png}}), "missing entry index.json"},
        {"index not JSON", zip({{"index.json", "{oops"}}), "bad index"},
        {"index not an object", zip({{"index.json", "[]"}}), "bad index"},
        {"other format",
         zip({{"index.json", index("", R"("format":"x","formatVersion":1,"pack":"p")")}}),
         "not a graphics pack"},
        {"other version",
         zip({{"index.json",
               index("", R"("format":"dalbrix-pack","formatVersion":2,"pack":"p")")}}),
         "version"},
        {"pack name as a path",
         zip({{"index.json",
               index("", R"("format":"dalbrix-pack","formatVersion":1,"pack":"../x")")}}),
         "bad pack name"},
        {"unknown type", one(R"({"name":"run","type":"script","data":"x"})", {{"x", "echo"}}),
         "unknown asset type"},
        {"missing data", one(R"({"name":"a","type":"texture","data":"t/9.png"})"),
         "missing entry t/9.png"},
        {"texture not a PNG", one(R"({"name":"a","type":"texture","data":"x"})", {{"x", "GIF89a"}}),
         "not a PNG"},
        {"clip not JSON", one(R"({"name":"c","type":"clip","data":"x"})", {{"x", "{"}}),
         "not JSON"},
        {"atlas without image", one(R"({"name":"A","type":"atlas","data":"x"})", {{"x", "{}"}}),
         "no texture"},
        {"repeated asset",
         one(R"({"name":"a","type":"clip","data":"x"},{"name":"a","type":"clip","data":"x"})",
             {{"x", "{}"}}),
         "repeated"},
        {"control character in a name",
         one(R"({"name":"a\nb","type":"clip","data":"x"})", {{"x", "{}"}}), "bad asset name"},
        {"name not text", one(R"({"name":7,"type":"clip","data":"x"})", {{"x", "{}"}}),
         "bad asset name"},
    };
    for (const auto& c : cases) {
        const std::string why = refusal(c.bytes);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(GraphicsPack, BoundsSizesAndChecksEveryEntry) {
    const auto bytes = test::samplePack();
    engine::PackLimits small;
    // The limits go back to their defaults before the next one is lowered, so a refusal can be put
    // down to a single bound.
    small.maxEntryBytes = 64;
    EXPECT_NE(refusal(bytes, small).find("unpacked; an entry may hold at most 64 bytes"),
              std::string::npos);
    small = {};
    small.maxEntries = 3;
    // Entries are counted, not assets: the index takes one as well, and the sample has four
    // assets.
    EXPECT_EQ(refusal(bytes, small), "too many entries");
    small = {};
    // One byte below the real size, the closest bound that must still refuse.
    small.maxPackBytes = bytes.size() - 1;
    EXPECT_EQ(refusal(bytes, small), "pack too large");
    small = {};
    small.maxTotalBytes = 200;
    EXPECT_NE(refusal(bytes, small).find("unpacked; a pack may hold at most 200 bytes"),
              std::string::npos);

    // Cut short anywhere, the pack is refused, never half read.
    for (std::size_t cut : {bytes.size() - 1, bytes.size() / 2, std::size_t{30}}) {
        std::vector<std::uint8_t> shorter(bytes.begin(),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(refusal(shorter).empty()) << cut;
    }

    // A byte changed inside a stored PNG fails the entry's CRC.
    auto damaged = bytes;
    static constexpr std::uint8_t sig[4] = {0x89, 'P', 'N', 'G'};
    // The signature can be found in the pack's bytes because the PNG is stored without
    // compression.
    auto at = std::search(damaged.begin(), damaged.end(), std::begin(sig), std::end(sig));
    ASSERT_NE(at, damaged.end());
    // Byte 20 lies in the PNG's header chunk, behind the signature. The entry still starts like a
    // PNG, which leaves the checksum to notice the change.
    at[20] ^= 0x55;
    EXPECT_NE(refusal(damaged).find("damaged entry"), std::string::npos);
}

TEST(GraphicsPack, DeclaredSizesAreAddedUpBeforeAnythingIsInflated) {
    // Twelve entries that declare 30 MiB each behind an index that is not even JSON: the
    // sizes refuse the pack, so nothing (not the index) was read.
    std::vector<std::pair<std::string, std::string>> entries = {{"index.json", "{oops"}};
    // The entries really hold one byte, "x"; the loop below makes them claim 30 MiB. That is under
    // the 32 MiB an entry may have, so the sum has to be what refuses the pack.
    for (int i = 0; i < 12; ++i) entries.push_back({"t/" + std::to_string(i) + ".png", "x"});
    auto declared = test::rawZip(entries);
    for (int i = 0; i < 12; ++i)
        test::patchEntry(declared, "t/" + std::to_string(i) + ".png", 30u << 20);

    // Three real 30 MiB images, deflated to a small file: each fits an entry, not a pack.
    std::string big = test::asString(test::pngOf(2, 2));
    // The zeros behind the real PNG bring it to 30 MiB while keeping its signature, and they
    // deflate to almost nothing.
    big.resize(30u << 20, '\0');
    const auto real =
        test::rawZip({{"index.json", index(R"({"name":"a","type":"texture","data":"t/0"},)"
                                           R"({"name":"b","type":"texture","data":"t/1"},)"
                                           R"({"name":"c","type":"texture","data":"t/2"})")},
                      {"t/0", big},
                      {"t/1", big},
                      {"t/2", big}});
    // Shows that the file itself is small, so the refusal below is about unpacked sizes.
    ASSERT_LT(real.size(), 1u << 20);

    auto fourGiB = test::rawZip({{"index.json", index("")}});
    // All bits set is the zip format's mark for a size kept in a zip64 record. One less, as used
    // below, is an ordinary size and so meets the limit per entry instead.
    test::patchEntry(fourGiB, "index.json", 0xFFFFFFFFu);
    auto almostFourGiB = test::rawZip({{"index.json", index("")}});
    test::patchEntry(almostFourGiB, "index.json", 0xFFFFFFFEu);
    // libzip will not add the same name twice, so the second index is written under a name of
    // equal length and renamed in the bytes. patchEntry() also writes a size, hence the true one
    // is passed to leave it unchanged.
    auto twoIndexes = test::rawZip({{"index.json", index("")}, {"indey.json", index("")}});
    test::patchEntry(twoIndexes, "indey.json", static_cast<std::uint32_t>(index("").size()),
                     "index.json");

    // Whole messages are compared here, and their MiB figures are rounded up: 12 x 30 is 360 MiB
    // plus a few index bytes, reported as 361; 3 x 30 becomes 91; and two bytes short of 4 GiB
    // becomes 4096.
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
        const char* reason;
    } cases[] = {
        {"12 x 30 MiB declared", declared,
         "the entries declare 361 MiB unpacked; a pack may hold at most 64 MiB"},
        {"3 x 30 MiB real", real,
         "the entries declare 91 MiB unpacked; a pack may hold at most 64 MiB"},
        {"4 GiB without zip64", fourGiB,
         "an entry declares a size or offset of 4 GiB or more, which a pack never needs"},
        {"just under 4 GiB", almostFourGiB,
         "entry index.json declares 4096 MiB unpacked; an entry may hold at most 32 MiB"},
        {"a second index.json", twoIndexes, "two entries are named index.json"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.reason) << c.what;
}

TEST(GraphicsPack, AnImageThatDoesNotDecodeIsMissingAndLoggedOnce) {
    engine::LogCapture log;
    // The first 16 bytes are the PNG signature and the start of its header chunk. That is enough
    // for open(), but the picture's size is missing, so decoding fails.
    std::string bad = test::asString(test::pngOf(2, 2)).substr(0, 16) + "garbage";
    const auto bytes = test::rawZip(
        {{"index.json", index(R"({"name":"b@2x","type":"texture","data":"x"})")}, {"x", bad}});
    auto pack = GraphicsPack::open(bytes);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->texture("b@2x"), nullptr);
    // The failure is remembered: this second request must not log again, or the count below would
    // be 2.
    EXPECT_EQ(pack->texture("b@2x"), nullptr);
    std::size_t warnings = 0;
    for (const auto& l : log.lines()) warnings += l.text.find("b@2x") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

TEST(GraphicsPack, WriterIsReproducibleAndRefusesBadInput) {
    // Equal input gives equal bytes, so nothing that varies between runs may enter a pack. One
    // step of shade is enough to change it.
    EXPECT_EQ(test::samplePack("ui", 9), test::samplePack("ui", 9));
    EXPECT_NE(test::samplePack("ui", 9), test::samplePack("ui", 10));

    engine::PackWriter w("ui");
    EXPECT_TRUE(w.addTexture("x@2x", test::pngOf(1, 1)));
    EXPECT_FALSE(w.addTexture("x@2x", test::pngOf(1, 1)));
    EXPECT_TRUE(w.addClip("x@2x", "{}"));  // another type may share the name
    EXPECT_FALSE(w.addTexture("y", {1, 2, 3}));
    EXPECT_FALSE(w.addClip("z", "not json"));
    EXPECT_FALSE(w.addAtlas("A", {1, 2}, "{}"));
    EXPECT_FALSE(w.addTemplate("", "{}"));
    // Refused additions leave no trace; what remains is the texture and the clip that share a
    // name.
    EXPECT_EQ(w.assetCount(), 2u);
    std::string why;
    // The constructor takes a bad pack name without complaint; build() is what reports it.
    EXPECT_FALSE(engine::PackWriter("a/b").build(&why));
    EXPECT_NE(why.find("bad pack name"), std::string::npos);
}

}  // namespace
