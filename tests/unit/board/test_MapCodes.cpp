#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/Constants.h"
#include "game/map/MapCodes.h"

using namespace game;

// The compiler's exits and the game's road table must agree, or a map the compiler accepts
// would walk differently in play.
TEST(MapCodes, RoadExitsAreTheRuleTablesRows) {
    for (int code = 0; code <= 30; ++code) {
        const auto exits = roadExits(code);
        const auto dirs = Constants::roadDirs(code);
        for (int d = 0; d < 4; ++d) {
            const bool listed = std::find(dirs.begin(), dirs.end(), d) != dirs.end();
            EXPECT_EQ(exits[static_cast<std::size_t>(d)], listed)
                << "code " << code << " dir " << d;
        }
        EXPECT_EQ(isRoadCode(code), Constants::isRoadMapID(code)) << code;
    }
}

TEST(MapCodes, EveryLevelHasItsFileWord) {
    EXPECT_EQ(mapResourcePath(0), "textmap/map_taiwan");
    EXPECT_EQ(mapResourcePath(5), "textmap/map_hk");
    EXPECT_EQ(mapResourcePath(27), "textmap/map_FairyIsland");
    EXPECT_EQ(mapResourcePath(28), "textmap/");
    EXPECT_EQ(mapResourcePath(-1), "textmap/");
}
