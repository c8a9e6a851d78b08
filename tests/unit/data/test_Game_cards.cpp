// The card draw pile (its make-up, draws without repeats, refills) and the rematch
// opponents (fill-up from the old opponents, the guarded candidate list, costumes).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "DataFixture.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SlotParts.h"

using game::Game;
using game::GameData;

namespace {

// Seats that the tests fill in directly: an id has a seat only if it has an entry in hands, while
// ai and forHuman list the ids that the computer plays.
class FakePlaySeats : public game::PlaySeats {
public:
    bool hasSeat(int id) const override { return hands.count(id) > 0; }
    std::vector<int> hand(int id) const override {
        return hands.count(id) ? hands.at(id) : std::vector<int>{};
    }
    bool isBankrupt(int) const override { return false; }
    std::string lotteries(int) const override { return ""; }
    bool isComputer(int id) const override { return std::count(ai.begin(), ai.end(), id) > 0; }
    bool playsForHuman(int id) const override {
        return std::count(forHuman.begin(), forHuman.end(), id) > 0;
    }
    std::map<int, std::vector<int>> hands;
    std::vector<int> ai, forHuman;
};

// Starts each test with fresh fake seats and no owned characters.
class CardsTest : public datatest::DataTest {
protected:
    CardsTest() {
        auto s = std::make_unique<FakePlaySeats>();
        // Take the pointer before the move, which passes ownership to the services.
        seats = s.get();
        h().rt().services().set<game::PlaySeats>(std::move(s));
        // The array is static and outlives a test, so the entry a test sets at index 12 would
        // otherwise add cards to another test's pile.
        GameData::ownedChars.fill(0);
    }
    int count(int card) const {
        return static_cast<int>(std::count(gd.cardBufferArr.begin(), gd.cardBufferArr.end(), card));
    }
    GameData gd;
    FakePlaySeats* seats = nullptr;
};

TEST_F(CardsTest, PileMakeUpWithoutAndWithCharacter12) {
    Game::washCardBuffer();
    EXPECT_EQ(gd.cardBufferArr.size(), 126u);
    EXPECT_EQ(count(33), 0);
    EXPECT_EQ(count(24), 8);
    EXPECT_EQ(count(31), 6);
    for (int card : {26, 27, 28, 29, 30, 34, 35, 36, 37, 48, 49, 50})
        EXPECT_EQ(count(card), 0) << card;
    std::set<int> kinds(gd.cardBufferArr.begin(), gd.cardBufferArr.end());
    EXPECT_EQ(kinds.size(), 38u);

    GameData::ownedChars[12] = 1;
    Game::washCardBuffer();
    // A second wash replaces the pile instead of adding to it: 126 cards plus three copies of card
    // 33 make 129.
    EXPECT_EQ(gd.cardBufferArr.size(), 129u);
    EXPECT_EQ(count(33), 3);
    kinds = std::set<int>(gd.cardBufferArr.begin(), gd.cardBufferArr.end());
    EXPECT_EQ(kinds.size(), 39u);
}

TEST_F(CardsTest, SeatsHandsLeaveThePileAndItIsShuffled) {
    gd.playTurnIds = {3, 7, 9};
    // Four cards are held, so 126 - 4 = 122 stay in the pile. Two of the eight copies of 24 are
    // out, which leaves six, and the only copies of 0 and 6 are gone. Id 9 has a turn but no hand,
    // so it takes nothing out.
    seats->hands = {{3, {24, 24, 0}}, {7, {6}}};  // seat 9 has no seat object
    Game::washCardBuffer();
    EXPECT_EQ(gd.cardBufferArr.size(), 122u);
    EXPECT_EQ(count(24), 6);
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(count(6), 0);
    const std::vector<int> first = gd.cardBufferArr;
    Game::washCardBuffer();
    EXPECT_NE(gd.cardBufferArr, first);
    // Sorting removes the order, so equality shows that a new wash keeps the same cards in the
    // same numbers.
    std::vector<int> a = first, b = gd.cardBufferArr;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST_F(CardsTest, GetCardAndRemove) {
    EXPECT_TRUE(gd.cardBufferArr.empty());
    const int top = Game::getCard();  // rebuilds the empty pile
    EXPECT_EQ(gd.cardBufferArr.size(), 126u);
    // The card returned is still at the front and the pile still counts 126, so getCard does not
    // take it out.
    EXPECT_EQ(top, gd.cardBufferArr.front());
    gd.cardBufferArr = {5, 4, 5};
    // Only the first match goes, so {5, 4, 5} becomes {4, 5}; a value not in the pile changes
    // nothing.
    Game::removeBufferCard(5);
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{4, 5}));
    Game::removeBufferCard(9);
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{4, 5}));
}

TEST_F(CardsTest, NoRepeatDrawsKeepOrReturnTheOthers) {
    gd.cardBufferArr = {4, 4, 5, 6, 7, 8};
    // The draw keeps 4, passes over the second 4 and goes on to 5 and 6. With true, the spare 4
    // returns to the pile and other stays unset.
    Game::NoRepeatCards with = Game::getNoRepeatCards(3, true);
    EXPECT_EQ(with.kept, (std::vector<int>{4, 5, 6}));
    EXPECT_FALSE(with.other);
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{4, 7, 8}));

    gd.cardBufferArr = {4, 4, 5, 6, 7, 8};
    // With false nothing returns: other lists all four cards drawn, the kept ones included, and
    // the pile is down to 7 and 8.
    Game::NoRepeatCards without = Game::getNoRepeatCards(3, false);
    EXPECT_EQ(without.kept, (std::vector<int>{4, 5, 6}));
    ASSERT_TRUE(without.other);
    EXPECT_EQ(*without.other, (std::vector<int>{4, 4, 5, 6}));
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{7, 8}));

    EXPECT_TRUE(Game::getNoRepeatCards(0, true).kept.empty());
    EXPECT_TRUE(Game::getNoRepeatCards(-2, false).kept.empty());
}

TEST_F(CardsTest, CopyLimitsOverManyDrawsAndRefillMidDraw) {
    for (int round = 0; round < 60; ++round) {
        // Five cards must all differ, while twelve may hold two of a kind. The pile carries over
        // from draw to draw, and the flag alternates by round.
        for (auto [size, limit] : {std::pair{5, 1}, {12, 2}}) {
            const Game::NoRepeatCards r = Game::getNoRepeatCards(size, round % 2 == 0);
            ASSERT_EQ(static_cast<int>(r.kept.size()), size);
            for (int card : r.kept)
                EXPECT_LE(std::count(r.kept.begin(), r.kept.end(), card), limit) << card;
        }
    }
    // A pile that runs dry during a draw goes on with a new one.
    gd.cardBufferArr = {1, 2};
    const Game::NoRepeatCards r = Game::getNoRepeatCards(4, false);
    EXPECT_EQ(r.kept.size(), 4u);
    // The two old cards come first and in order; the other two come from the refill.
    EXPECT_EQ(r.kept[0], 1);
    EXPECT_EQ(r.kept[1], 2);
}

TEST_F(CardsTest, RematchFillsUpFromOldOpponents) {
    gd.level = game::_LEVEL_WATER_;  // the computer list is fixed: 0 1 2 3 4 5 7 8 9 10
    // Seated: 0 1 2 3 4 5; the only candidates are 7 8 9 10, so with the three computer
    // seats below there are enough, and the humans keep their characters.
    gd.playTurnIds = {0, 1, 2, 3, 4, 5};
    gd.aiCharId = {1, 3, 5};
    seats->ai = {1, 3, 5};
    Game::changeRandAI();
    // Positions 0, 2 and 4 are the human seats and must come through the rematch unchanged.
    EXPECT_EQ(gd.playTurnIds[0], 0);
    EXPECT_EQ(gd.playTurnIds[2], 2);
    EXPECT_EQ(gd.playTurnIds[4], 4);
    ASSERT_EQ(gd.aiCharId.size(), 3u);
    const std::set<int> chosen(gd.aiCharId.begin(), gd.aiCharId.end());
    EXPECT_EQ(chosen.size(), 3u);
    for (int id : gd.aiCharId) {
        EXPECT_TRUE(id == 7 || id == 8 || id == 9 || id == 10) << id;
        EXPECT_TRUE(sealed().hasKey("wearSuit" + std::to_string(id)));
    }
}

TEST_F(CardsTest, RematchWithFewerCandidatesThanOpponents) {
    gd.level = game::_LEVEL_WATER_;
    // Five computer seats and candidates 7 8 9 10: one old opponent is added, so the new
    // opponents are the four candidates and one of the old ones, every character once.
    std::set<int> seen;
    for (int run = 0; run < 30; ++run) {
        // changeRandAI rewrites the turn order and the opponent list, so each run needs the
        // starting seats again.
        gd.playTurnIds = {0, 1, 2, 3, 4, 5};
        gd.aiCharId = {1, 2, 3, 4, 5};
        seats->ai = {1, 2, 3, 4, 5};
        Game::changeRandAI();
        EXPECT_EQ(gd.playTurnIds[0], 0);
        std::set<int> all(gd.playTurnIds.begin(), gd.playTurnIds.end());
        EXPECT_EQ(all.size(), 6u);
        int old = 0;
        for (int id : gd.aiCharId) {
            if (id >= 1 && id <= 5) {
                ++old;
                seen.insert(id);
            }
        }
        EXPECT_EQ(old, 1);
    }
    EXPECT_GT(seen.size(), 1u);  // the start position is random
}

TEST_F(CardsTest, RematchNeverReadsPastTheCandidates) {
    gd.level = game::_LEVEL_WATER_;
    // Computer seats that the computer plays for a human keep their characters; a seat
    // whose only candidates are already placed keeps its own.
    gd.playTurnIds = {7, 8, 9, 10, 0, 1};
    gd.aiCharId = {7, 8, 9, 10, 0, 1};
    seats->ai = {7, 8, 9, 10, 0, 1};
    seats->forHuman = {0};
    for (int run = 0; run < 20; ++run) {
        Game::changeRandAI();
        std::set<int> all(gd.playTurnIds.begin(), gd.playTurnIds.end());
        EXPECT_EQ(all.size(), 6u);
        // The computer plays id 0 for a human, so position 4 stays as it is and only five of the
        // six seats count as opponents.
        EXPECT_EQ(gd.playTurnIds[4], 0);
        EXPECT_EQ(gd.aiCharId.size(), 5u);
        // The result becomes the next run's input, with all six seats marked as computer seats
        // again, so the runs go through changing seatings while id 0 stays fixed.
        seats->ai = gd.playTurnIds;
        gd.aiCharId = gd.playTurnIds;
    }
}

}  // namespace
