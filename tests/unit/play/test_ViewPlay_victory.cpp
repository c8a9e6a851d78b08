// The end of a game: the target fortune (the leader wins), a fortune at the integer limit,
// the last seat or no human seat left, the day limit, and the standings with equal totals
// in turn order.

#include <gtest/gtest.h>

#include <limits>

#include "PlayFixture.h"

using namespace playtest;

namespace {

class VictoryTest : public PlayTest {
protected:
    void fortunes(std::initializer_list<std::pair<int, int>> idAndCash) {
        for (const auto& [id, cash] : idAndCash) {
            game::Char& s = seatOf(id);
            s.money = cash;
            s.bank = 0;
            s.credit = 0;
        }
    }
};

TEST_F(VictoryTest, TheTargetFortuneEndsTheGameWithTheLeaderAsTheCurrentSeat) {
    newGame({4, 9, 17}, {9, 17});
    gd.winCondition = 1'000'000;
    fortunes({{4, 999'999}, {9, 100}, {17, 100}});
    EXPECT_FALSE(vp->checkAnyCharVictory());
    // Seat 4 reaches the target exactly, seat 17 passes it too and leads.
    fortunes({{4, 1'000'000}, {9, 100}, {17, 1'500'000}});
    EXPECT_TRUE(vp->checkAnyCharVictory());
    EXPECT_EQ(vp->getCurrChar()->_id, 17);
}

TEST_F(VictoryTest, WithNoTargetAFortuneAtTheIntegerLimitWins) {
    newGame({4, 9, 17}, {9, 17});
    gd.winCondition = 0;
    fortunes({{4, 100}, {9, std::numeric_limits<int>::max()}, {17, 100}});
    EXPECT_TRUE(vp->checkAnyCharVictory());
    EXPECT_EQ(vp->getCurrChar()->_id, 9);
    // With a target set the limit is only a fortune above it.
    gd.winCondition = std::numeric_limits<int>::max();
    fortunes({{4, 100}, {9, std::numeric_limits<int>::max() - 1}, {17, 100}});
    EXPECT_FALSE(vp->checkAnyCharVictory());
}

TEST_F(VictoryTest, TheLastSeatsDecide) {
    newGame({4, 9, 17, 21}, {9, 17, 21});
    // One human and computers alive: the game goes on.
    seatOf(9).char_state = game::DIED;
    EXPECT_FALSE(vp->checkAnyCharVictory());
    // The only human seat gone, three computers alive: the game is over.
    seatOf(9).char_state = game::NORMAL;
    seatOf(4).char_state = game::DIED;
    EXPECT_TRUE(vp->checkAnyCharVictory());
    EXPECT_TRUE(logged("only one live"));
    // One seat left, a human one.
    for (const int id : {9, 17, 21}) seatOf(id).char_state = game::DIED;
    seatOf(4).char_state = game::NORMAL;
    const int turn = gd.whosTurn;
    EXPECT_TRUE(vp->checkAnyCharVictory());
    EXPECT_EQ(gd.whosTurn, turn) << "the current seat does not change";
}

TEST_F(VictoryTest, TheDayLimitEndsTheGameOnItsFirstTurn) {
    newGame({4, 9}, {9});
    fortunes({{4, 500}, {9, 900}});
    struct Case {
        int limit, day;
        bool over;
    };
    for (const Case c :
         {Case{30, 29, false}, Case{30, 30, true}, Case{0, 400, false}, Case{-1, 400, false}}) {
        gd.gameTime = c.limit;
        gd.roundCount = c.day;
        gd.whosTurn = 0;
        EXPECT_EQ(vp->checkGameTime(), c.over) << c.limit << " on day " << c.day;
        if (c.over) {
            EXPECT_EQ(vp->getCurrChar()->_id, 9) << "the leader";
        }
    }
    // Through the turn loop: the first turn of day 30 ends the game.
    gd.gameTime = 30;
    gd.bankCaculateRound = 100;
    gd.round = 2 * 29;
    gd.roundCount = 29;
    gd.whosTurn = 1;
    vp->readyToNextTurn();
    EXPECT_TRUE(logged("startVictoryEvent"));
    EXPECT_FALSE(vp->isReadyToPlay());
}

TEST_F(VictoryTest, TheStandingsRankByTotalWithTiesInTurnOrder) {
    newGame({4, 9, 17, 21}, {9, 17, 21});
    std::vector<int> order = gd.playTurnIds;
    for (game::Char* s : vp->getChars()) {
        s->money = 1000;
        s->bank = 0;
    }
    seatOf(order[2]).money = 5000;
    seatOf(order[1]).char_state = game::DIED;
    const auto rank = vp->checkPropertyRank();
    ASSERT_EQ(rank.size(), 3u);
    EXPECT_EQ(rank[0], (std::vector<int>{order[2], order[0], order[3]}));
    EXPECT_EQ(rank[1], (std::vector<int>{5000, 1000, 1000}));
    EXPECT_EQ(rank[2], (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(logged("checkPropertyRank id:"));

    engine::JsonValue rich = {{game::ViewPlay::PROPERTY, 10}};
    engine::JsonValue poor = {{game::ViewPlay::PROPERTY, 3}};
    EXPECT_LT(game::ViewPlay::CompareProperty(rich, poor), 0);
    EXPECT_GT(game::ViewPlay::CompareProperty(poor, rich), 0);
    EXPECT_EQ(game::ViewPlay::CompareProperty(rich, rich), 0);
}

}  // namespace
