// A new game's set-up: the turn order, costumes, start squares and facing of the seats, the
// first day, the hidden character's stages, the automatic save before a human's first
// turn, a map that cannot be played, and the costumes put back on returning to a game.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "../map/BoardFixtures.h"
#include "PlayFixture.h"
#include "engine/store/SealedStore.h"
#include "game/data/GameStores.h"
#include "game/map/MapCodes.h"
#include "game/shell/SystemMsgView.h"

using namespace playtest;

namespace {

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The facing a start cell gives a seat before the set-up turns half of them round.
int startFacing(game::BackGroundView& board, game::CGPoint cell) {
    return board.map(game::LAYER_DIRECTION, static_cast<int>(cell.x), static_cast<int>(cell.y)) -
           game::MAP_DIR_ID;
}

TEST_F(PlayTest, ANewGameSeatsEveryCharacterOnAParkInARandomOrder) {
    game::GameData::wearSuit[9] = 2;
    newGame({4, 9, 17, 21, 30}, {9, 17, 21, 30});
    EXPECT_EQ(gd.totalPlayers, 5);
    EXPECT_EQ(sorted(gd.playTurnIds), (std::vector<int>{4, 9, 17, 21, 30}));
    ASSERT_EQ(gd.playSuits.size(), 5u);
    const auto parks = board().searchMapForId(game::MAP_PARK);
    ASSERT_GE(parks.size(), 5u);
    std::set<std::string> cells;
    int turned = 0;
    for (int i = 0; i < 5; ++i) {
        game::Char& s = seat(i);
        EXPECT_EQ(s._id, gd.playTurnIds[static_cast<std::size_t>(i)]);
        EXPECT_EQ(gd.playSuits[static_cast<std::size_t>(i)],
                  game::GameData::wearSuit[static_cast<std::size_t>(s._id)]);
        EXPECT_EQ(s.isAI, s._id != 4) << s._id;
        EXPECT_TRUE(std::any_of(parks.begin(), parks.end(),
                                [&](const auto& p) {
                                    return p[1] == static_cast<int>(s.currPos.x) &&
                                           p[2] == static_cast<int>(s.currPos.y);
                                }))
            << s._id << " starts off the parks";
        cells.insert(s.currPos.ToString());
        if (s.direction != startFacing(board(), s.currPos)) ++turned;
    }
    EXPECT_EQ(cells.size(), 5u) << "six parks: no two seats share one";
    EXPECT_EQ(turned, 2) << "half the seats, rounded down, face the other way";
    // The first day has run, and the turn is the first seat's.
    EXPECT_EQ(gd.round, 1);
    EXPECT_EQ(gd.roundCount, 1);
    EXPECT_EQ(gd.whosTurn, 0);
    EXPECT_EQ(gd.govPriceIndex, 1) << "every seat has its starting money";
    EXPECT_EQ(gd.bankCaculateRound, 32);
    EXPECT_TRUE(gd.autoSave);
    EXPECT_FALSE(board().npcData.empty()) << "the first figures are placed";
    EXPECT_TRUE(vp->isReadyToPlay()) << "offline the hand-over ends at once";
    EXPECT_TRUE(logged("initGame"));
    EXPECT_TRUE(logged("readMapData"));
}

TEST_F(PlayTest, TheTurnOrderIsShuffledForEachGame) {
    std::set<std::vector<int>> orders;
    for (int game = 0; game < 4; ++game) {
        newGame({4, 9, 17, 21}, {9, 17, 21});
        orders.insert(gd.playTurnIds);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(PlayTest, SeatsShareParksWhenThereAreFewerThanSeats) {
    // A board of two parks: the seats at turn indices 2 to 5 share with 0 and 1.
    const auto bytes = boardtest::parseSource(boardtest::kLoop).bytes();
    ASSERT_TRUE(board().readMapBytes(bytes));
    gd.playTurnIds = {4, 9, 17, 21, 30, 33};
    gd.aiCharId = {9, 17, 21, 30, 33};
    vp->initCharOrigin();
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(seat(i).currPos.ToString(), seat(i % 2).currPos.ToString()) << i;
    EXPECT_NE(seat(0).currPos.ToString(), seat(1).currPos.ToString());
}

TEST_F(PlayTest, TheHiddenCharacterStageIsKeptOnlyOnItsOwnMap) {
    engine::SealedStore& sealed = *game::GameStores::sealed();
    struct Case {
        int owned, stored, level, expect;  // expect -1: deleted
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{0, 3, 3, 3}, Case{0, 3, 0, 0}, Case{0, -1, 0, 0},
                         Case{1, 3, 3, -1}}) {
        game::GameData::ownedChars[game::_CHAR_GRIVELLO_] = c.owned;
        if (c.stored >= 0)
            sealed.setInt("hiding_char_grivello_condition", c.stored);
        else
            sealed.deleteKey("hiding_char_grivello_condition");
        sealed.setInt("hiding_char_malthorne_condition", 5);
        gd.level = static_cast<game::LEVEL_ID>(c.level);
        newGame({4, 9}, {9});
        EXPECT_FALSE(sealed.hasKey("hiding_char_malthorne_condition"));
        if (c.expect < 0)
            EXPECT_FALSE(sealed.hasKey("hiding_char_grivello_condition")) << c.level;
        else
            EXPECT_EQ(sealed.getInt("hiding_char_grivello_condition", -9), c.expect)
                << "stored " << c.stored << " on map " << c.level;
    }
}

TEST_F(PlayTest, AHumanFirstSeatIsSavedBeforeTheCurtainFades) {
    newGame({4, 9, 17});  // all human
    EXPECT_TRUE(gd.loadGame(0).has_value());

    game::GameData::wearSuit[4] = 0;
    gd.autoSave = true;
    game::GameStores::plain()->deleteKey(game::GameData::saveSlotKey(0));
    newGame({9, 17}, {9, 17});  // all computer: the game is over at once, nothing saved
    EXPECT_FALSE(gd.loadGame(0).has_value());
    EXPECT_TRUE(logged("only one live"));
}

TEST_F(PlayTest, ReloadSuitPutsBackTheCostumesOfTheRunningGame) {
    game::GameData::wearSuit[4] = 1;
    game::GameData::wearSuit[9] = 2;
    newGame({4, 9}, {9});
    game::GameData::wearSuit[4] = 5;  // changed in the menus
    game::GameData::wearSuit[9] = 6;
    vp->reloadSuit();
    EXPECT_EQ(game::GameData::wearSuit[4], 1);
    EXPECT_EQ(game::GameData::wearSuit[9], 2);
}

// A resource tree whose Taiwan map has no park square.
class NoParkMap : public PlayTest {
protected:
    NoParkMap() : PlayTest(options()) {}
    static test::HarnessOptions options() {
        test::HarnessOptions o;
        o.resourceDir = tree().path();
        std::string source = boardtest::kLoop;
        std::replace(source.begin(), source.end(), 'P', '.');
        const auto file = tree().path() / game::mapResourcePath(game::_LEVEL_TAIWAN_);
        std::filesystem::create_directories(file.parent_path());
        const auto bytes = boardtest::parseSource(source).bytes();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return o;
    }
    static test::TempDir& tree() {
        static test::TempDir dir;
        return dir;
    }
};

TEST_F(NoParkMap, AMapWithoutAParkIsRefusedWithAMessage) {
    newGame({4, 9}, {9});
    EXPECT_EQ(vp->getChar(0), nullptr) << "no seat is made";
    EXPECT_FALSE(vp->isReadyToPlay());
    EXPECT_EQ(gd.contiGameId, -1);
    ASSERT_NE(game::SystemMsgView::delegates(), nullptr);
    EXPECT_TRUE(game::SystemMsgView::delegates()->enabled());
    EXPECT_TRUE(logged("has no park square"));
    // Its button leaves the game (the root controller would open the menu).
    game::SystemMsgView::doTargetSel("ViewPlay", "leaveRefusedGame");
    h.frames(2);
    EXPECT_TRUE(board().unBuildData.empty());
}

}  // namespace
