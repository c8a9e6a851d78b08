#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/MapFile.h"

using game::MapFile;

namespace {

// A file of the given header bytes and `layers` layers whose cell i of layer l holds l * 100 + i.
std::vector<std::uint8_t> file(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                               int layers) {
    std::vector<std::uint8_t> out{a, b, c, d};
    const int cells = (a + b) * (c + d);
    for (int l = 0; l < layers; ++l)
        for (int i = 0; i < cells; ++i) {
            const int v = l * 100 + i;
            out.push_back(static_cast<std::uint8_t>(v & 0xFF));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    return out;
}

}  // namespace

TEST(MapFile, SidesAreSumsOfTheirTwoHeaderBytes) {
    const auto bytes = file(200, 100, 1, 0, 5);
    const auto map = MapFile::parse(bytes);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width(), 300);
    EXPECT_EQ(map->height(), 1);
    EXPECT_EQ(map->layerCount(), 5);
    EXPECT_EQ(map->at(4, 299, 0), 400 + 299);
    // The writer splits a side as min(side, 255) and the rest.
    const auto out = map->bytes();
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 45);
    EXPECT_EQ(MapFile::parse(out), map);
}

TEST(MapFile, CellsAreUnsignedLittleEndian) {
    std::vector<std::uint8_t> bytes{2, 0, 1, 0, 0x34, 0x12, 0xFF, 0xFF};
    const auto map = MapFile::parse(bytes);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at(0, 0, 0), 4660);
    EXPECT_EQ(map->at(0, 1, 0), 65535);
}

TEST(MapFile, LayersAreCountedFromTheBytesAfterTheHeader) {
    // 3 x 2 with five layers is 64 bytes.
    const auto bytes = file(3, 0, 2, 0, 5);
    ASSERT_EQ(bytes.size(), 64u);
    const auto map = MapFile::parse(bytes);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layerCount(), 5);
    EXPECT_EQ(map->at(0, 2, 1), 5);  // x + y * width
    EXPECT_EQ(map->at(3, 1, 1), 304);
    // A one-cell map: each layer is two bytes, and the count stays exact.
    const auto one = MapFile::parse(file(1, 0, 0, 1, 5));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->layerCount(), 5);
    EXPECT_EQ(one->at(4, 0, 0), 400);
}

TEST(MapFile, RefusesFilesThatAreNotWholeLayers) {
    const auto good = file(3, 0, 2, 0, 5);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases{
        {"empty", {}},
        {"shorter than the header", {3, 0, 2}},
        {"one byte short", {good.begin(), good.end() - 1}},
        {"two bytes short", {good.begin(), good.end() - 2}},
        {"one byte over", good},
        {"a cell's worth over", good},
        {"bytes after a map without cells", {0, 0, 5, 0, 1, 2}},
        {"more layers than are read", file(1, 0, 1, 0, MapFile::kMaxLayers + 1)},
    };
    cases[4].bytes.push_back(0);
    cases[5].bytes.insert(cases[5].bytes.end(), {1, 0});
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MapFile::parse(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(MapFile, AcceptsTheEdgesOfTheFormat) {
    // A map without cells has no layers; a header with cells but no layer reads none.
    const auto none = MapFile::parse(std::vector<std::uint8_t>{0, 0, 0, 0});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->layerCount(), 0);
    const auto empty = MapFile::parse(std::vector<std::uint8_t>{4, 0, 4, 0});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->layerCount(), 0);
    EXPECT_EQ(empty->at(0, 0, 0), 0);
    // Sixteen layers are the most read.
    const auto many = MapFile::parse(file(1, 0, 1, 0, MapFile::kMaxLayers));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->layerCount(), MapFile::kMaxLayers);
}

TEST(MapFile, CellAccessStopsAtEveryEdge) {
    MapFile map(4, 3);
    ASSERT_TRUE(map.set(0, 3, 2, 7));
    EXPECT_EQ(map.at(0, 3, 2), 7);
    for (const auto& [l, x, y] : std::vector<std::tuple<int, int, int>>{
             {0, -1, 0}, {0, 0, -1}, {0, 4, 0}, {0, 0, 3}, {-1, 0, 0}, {5, 0, 0}}) {
        EXPECT_EQ(map.at(l, x, y), 0) << l << " " << x << " " << y;
        EXPECT_FALSE(map.set(l, x, y, 9)) << l << " " << x << " " << y;
    }
    EXPECT_EQ(map.at(0, 0, 0), 0);  // x = width did not write the next row's first cell
}
