// The packs the build staged agree with the checksum table it wrote for the game.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "Harness.h"
#include "engine/assets/Crc32.h"
#include "engine/assets/GraphicsPack.h"
#include "engine/assets/Json.h"
#include "engine/assets/ResourceTree.h"

namespace {

TEST(StagedPacks, TheTableMatchesThePacks) {
    engine::ResourceTree tree(test::resourceRoot());
    const auto text = tree.readText("packs/pack-tags.json");
    ASSERT_TRUE(text.has_value()) << "build the packs target first (packtool)";
    const auto table = engine::parseJson(*text);
    ASSERT_TRUE(table && table->is_object());
    EXPECT_EQ((*table)["folder"], "GP_v7_0");
    const std::filesystem::path served = (*table)["served"].get<std::string>();
    EXPECT_EQ(served.filename(), "GP_v7_0");
    EXPECT_EQ((*table)["base"].get<std::string>().rfind("file://", 0), 0u);

    // The game's list: five fixed packs, then the suit and ui pack of every costume.
    std::vector<std::string> expected = {"basicmap",  "ui",         "uimenu",
                                         "map_basic", "map_normal", "suit_normal"};
    for (const char* w : {"xms_", "ny_", "swim_", "pirate_", "undersea_", "fairy_"}) {
        expected.push_back(std::string("suit_") + w);
        expected.push_back(std::string("ui_") + w);
    }
    std::vector<std::string> names;
    std::set<std::string> tags;
    for (const auto& p : (*table)["packs"]) {
        const std::string name = p["name"].get<std::string>();
        names.push_back(name);
        const auto file = served / p["file"].get<std::string>();
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        EXPECT_EQ(engine::crcTag(engine::crc32Of(bytes)), p["tag"].get<std::string>()) << name;
        EXPECT_EQ(bytes.size(), p["bytes"].get<std::size_t>()) << name;
        tags.insert(p["tag"].get<std::string>());
        std::string why;
        auto pack = engine::GraphicsPack::open(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &why);
        ASSERT_NE(pack, nullptr) << name << ": " << why;
        EXPECT_EQ(pack->name(), name);
        // The board and character art is in these two; costume packs may still be empty.
        if (name == "basicmap" || name == "map_basic") {
            EXPECT_GT(pack->assetCount(), 0u) << name;
        }
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(tags.size(), names.size());  // every pack has its own tag
    EXPECT_EQ(tags.count("00000000"), 0u);
}

}  // namespace
