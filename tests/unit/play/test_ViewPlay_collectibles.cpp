// The collection event's figures on the board: on a day the running event lists for the
// map, the day's tasks add a collectible while fewer than the game's allowance stand; the
// allowance removes any beyond it; no event, no figure.

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/board/NPC.h"
#include "game/map/MapCodes.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"

using namespace playtest;

namespace {

class CollectibleTest : public PlayTest {
protected:
    void startDay(int day) {
        gd.round = gd.totalPlayers * (day - 1);
        gd.roundCount = day - 1;
        gd.whosTurn = gd.totalPlayers - 1;
        vp->readyToNextTurn();
    }
    std::size_t collectibles() { return board().getNPCs(game::MAP_ACTIVITY).size(); }
    // A collection event running today (the harness's 2026-01-01) on map 0, days 2 and 3.
    static void eventOnMap0() {
        game::Activity::gameActivityList = game::Activity::decodeEventList(nlohmann::json::parse(
            R"([{"EventID": "E1", "EventType": 1, "StartTime": "2025-12-01",
                 "EndTime": "2026-01-31", "MapSets": [{"MapID": 0, "GenerateDay": [2, 3]}]}])"));
    }
};

TEST_F(CollectibleTest, TheEventsDaysPlaceCollectiblesUpToTheAllowance) {
    newGame({4, 9}, {9});
    eventOnMap0();
    ASSERT_TRUE(game::Activity::collect_event_time_valid());
    game::Globals::collect_valid = 1;
    startDay(1);
    EXPECT_EQ(collectibles(), 0u) << "not one of the event's days";
    startDay(2);
    EXPECT_EQ(collectibles(), 1u);
    startDay(3);
    EXPECT_EQ(collectibles(), 1u) << "the allowance is 1";
    game::Globals::collect_valid = 0;
    vp->checkGameActivityNPC();
    EXPECT_EQ(collectibles(), 0u) << "the allowance removes what stands beyond it";
}

TEST_F(CollectibleTest, NoRunningEventNoFigure) {
    newGame({4, 9}, {9});
    game::Globals::collect_valid = 3;
    startDay(2);
    EXPECT_EQ(collectibles(), 0u);
    gd.level = game::_LEVEL_MINI_;  // an event that lists another map only
    eventOnMap0();
    startDay(3);
    EXPECT_EQ(collectibles(), 0u);
}

}  // namespace
