// The restore of a saved game: the game goes on where it was, a human seat on automatic
// play comes back human, a computer seat missing from the list is added, the day and the
// price index are recomputed, and a damaged slot is refused whole with a message.

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/store/SealedStore.h"
#include "game/data/GameStores.h"
#include "game/data/SaveSlot.h"
#include "game/shell/SystemMsgView.h"

using namespace playtest;

namespace {

constexpr std::size_t kSeatIsAI = 3;
constexpr std::size_t kSeatUseAI = 4;

class RestoreTest : public PlayTest {
protected:
    // A three-seat game a few turns in, saved to slot 0; its list.
    engine::JsonValue savedGame() {
        newGame({4, 9, 17}, {9, 17});
        for (int i = 0; i < 4; ++i) vp->readyToNextTurn();
        EXPECT_TRUE(gd.saveGame(0));
        std::optional<engine::JsonValue> list = gd.loadGame(0);
        EXPECT_TRUE(list.has_value());
        return list.value_or(engine::JsonValue::array());
    }
    static engine::JsonValue& seatRecord(engine::JsonValue& slot, std::size_t turnIndex) {
        return slot[game::SaveSlot::kHeaderItems + turnIndex];
    }
    std::size_t turnIndexOf(int charId) const {
        return static_cast<std::size_t>(
            std::find(gd.playTurnIds.begin(), gd.playTurnIds.end(), charId) -
            gd.playTurnIds.begin());
    }
    void restore(const engine::JsonValue& slot) {
        gd.contiGameId = 0;
        vp->initLoadGame(slot);
    }
};

TEST_F(RestoreTest, ARestoredGameGoesOnWhereItWasSaved) {
    const engine::JsonValue slot = savedGame();
    const int round = gd.round, whosTurn = gd.whosTurn, day = gd.roundCount;
    const std::vector<int> order = gd.playTurnIds;
    const std::string cell = seatOf(9).currPos.ToString();
    const int cash = seatOf(9).money;
    seatOf(9).money += 5000;
    gd.round += 10;
    gd.whosTurn = (gd.whosTurn + 1) % 3;
    restore(slot);
    EXPECT_EQ(gd.round, round);
    EXPECT_EQ(gd.whosTurn, whosTurn);
    EXPECT_EQ(gd.roundCount, day);
    EXPECT_EQ(gd.playTurnIds, order);
    EXPECT_EQ(seatOf(9).money, cash);
    EXPECT_EQ(seatOf(9).currPos.ToString(), cell);
    EXPECT_EQ(vp->happendEvent(), game::_EVENT_NON_);
    EXPECT_TRUE(vp->isReadyToPlay());
    EXPECT_EQ(vp->getChar(3), nullptr);
    EXPECT_TRUE(logged("initLoadGame"));
    EXPECT_TRUE(logged("aiCharId :"));
    // The turn goes on from the seat whose turn it was.
    vp->readyToNextTurn();
    EXPECT_EQ(gd.round, round + 1);
}

TEST_F(RestoreTest, AutomaticPlayEndsAndMissingComputerSeatsAreListed) {
    engine::JsonValue slot = savedGame();
    const std::size_t human = turnIndexOf(4);
    seatRecord(slot, human)[kSeatIsAI] = true;
    seatRecord(slot, human)[kSeatUseAI] = true;
    slot[game::SVINDEX_AI] = engine::JsonValue::array({9});  // 17 left out
    restore(slot);
    EXPECT_FALSE(seatOf(4).isAI);
    EXPECT_FALSE(seatOf(4).useAI);
    EXPECT_TRUE(seatOf(17).isAI);
    EXPECT_EQ(gd.aiCharId, (std::vector<int>{9, 17}));
}

TEST_F(RestoreTest, TheDayAndThePriceIndexAreRecomputed) {
    engine::JsonValue slot = savedGame();
    slot[game::SVINDEX_ROUND] = 7;
    gd.govPriceIndex = 4;  // the index is not saved; the fortunes give 1
    restore(slot);
    EXPECT_EQ(gd.roundCount, 3) << "(7 - 1) / 3 + 1";
    EXPECT_EQ(gd.govPriceIndex, 1);
    // The costumes the seats wear are what the sealed store keeps.
    for (const int id : {4, 9, 17})
        EXPECT_EQ(game::GameStores::sealed()->getInt("wearSuit" + std::to_string(id), -1),
                  game::GameData::wearSuit[static_cast<std::size_t>(id)]);
}

TEST_F(RestoreTest, ADamagedSlotIsRefusedWholeWithAMessage) {
    const engine::JsonValue good = savedGame();
    struct Case {
        const char* what;
        std::function<void(engine::JsonValue&)> damage;
    };
    const std::vector<Case> cases = {
        {"seven seats",
         [](engine::JsonValue& s) {
             s[game::SVINDEX_P] = engine::JsonValue::array({1, 2, 3, 4, 5, 6, 7});
         }},
        {"an id outside 0..41", [](engine::JsonValue& s) { s[game::SVINDEX_P][0] = 99; }},
        {"a list cut in its header",
         [](engine::JsonValue& s) {
             while (s.size() > 10) s.erase(s.size() - 1);
         }},
        {"a damaged seat record", [](engine::JsonValue& s) { seatRecord(s, 1)[1] = "lots"; }},
        {"a damaged board record",
         [](engine::JsonValue& s) { s[game::SaveSlot::kHeaderItems + 3] = "board"; }},
    };
    for (const Case& c : cases) {
        engine::JsonValue slot = good;
        c.damage(slot);
        gd.level = game::_LEVEL_CHINA_;
        gd.round = 99;
        gd.playTurnIds = {1, 2};
        game::SystemMsgView::deleteSelf();
        restore(slot);
        EXPECT_EQ(gd.level, game::_LEVEL_CHINA_) << c.what;
        EXPECT_EQ(gd.round, 99) << c.what;
        EXPECT_EQ(gd.playTurnIds, (std::vector<int>{1, 2})) << c.what;
        EXPECT_EQ(gd.contiGameId, -1) << c.what;
        EXPECT_FALSE(vp->isReadyToPlay()) << c.what;
        ASSERT_NE(game::SystemMsgView::delegates(), nullptr) << c.what;
        EXPECT_TRUE(game::SystemMsgView::delegates()->enabled()) << c.what;
    }
}

}  // namespace
