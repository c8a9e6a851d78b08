/*
 * Guards the game's fixed tables and the functions that read them. Table sizes are checked at
 * compile time, contents and lookups at run time. The tests that draw random numbers create a
 * harness first, because Constants::rand takes its numbers from the running harness's seeded
 * stream; the others need no runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include "DataFixture.h"
#include "game/data/Constants.h"

using game::Constants;

// The shapes later code indexes by id: a short table would read past its end there.
static_assert(Constants::_CHAR_PRICE_.size() == 42 && Constants::CHAR_SEXUAL.size() == 42);
// The four card tables share one index, the card id from 0 to 47, so they must grow together.
static_assert(Constants::_CARD_ATTRIBUTE_.size() == 48 && Constants::_CARD_PRICE_.size() == 48 &&
              Constants::_CARD_VALID_NUMBER_.size() == 48 && Constants::_USEFUL_CARD_.size() == 48);
static_assert(Constants::_CCARD_PRICE_.size() == 44);
// Both map tables hold 28 entries, while mapStr has one more for the closing entry "all".
static_assert(Constants::_TICKET_PRICE_.size() == 28 && Constants::_MAP_OPEN_.size() == 28);
static_assert(Constants::mapStr.size() == 29 && Constants::map_pic_dirs.size() == 25);
static_assert(Constants::_AI_BUILDING_TYPE_.size() == 42 &&
              Constants::_AI_MUST_BUY_CARD_.size() == 42);

// Compares two card tables with a second copy of their figures, so a changed figure must be
// changed here too. The zero counts fall on cards 26 to 30 and 34 to 37, and those must also have
// price 0.
TEST(Constants, CardTablesAgreeWithTheFlatListsOfTheCardRules) {
    // The same figures as written out card by card in the rules of the card shop and pile.
    const std::array<int, 48> attribute{2, 1, 0, 0, 1, 0, 2, 2, 1, 2, 0, 2, 0, 0, 0, 0,
                                        1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 2, 2, 0,
                                        1, 1, 0, 0, 0, 0, 2, 1, 0, 1, 1, 1, 1, 1, 1, 2};
    const std::array<int, 48> validNumber{1, 4, 3, 3, 2, 2, 1, 2, 5, 4, 4, 4, 4, 3, 3, 3,
                                          3, 4, 3, 2, 4, 4, 4, 4, 8, 4, 0, 0, 0, 0, 0, 6,
                                          3, 3, 0, 0, 0, 0, 1, 2, 4, 4, 1, 4, 4, 4, 3, 2};
    for (int c = 0; c < 48; ++c) {
        EXPECT_EQ(Constants::_CARD_ATTRIBUTE_[c], attribute[c]) << "card " << c;
        EXPECT_EQ(Constants::_CARD_VALID_NUMBER_[c], validNumber[c]) << "card " << c;
        // A card that is never drawn is never sold in play either, and the other way round.
        EXPECT_EQ(Constants::_CARD_PRICE_[c] == 0, Constants::_CARD_VALID_NUMBER_[c] == 0)
            << "card " << c;
    }
    // 48 distinct values with least 0 and greatest 47 mean that each card id appears exactly once.
    std::set<int> useful(Constants::_USEFUL_CARD_.begin(), Constants::_USEFUL_CARD_.end());
    EXPECT_EQ(useful.size(), 48u);
    EXPECT_EQ(*useful.begin(), 0);
    EXPECT_EQ(*useful.rbegin(), 47);
}

TEST(Constants, CheckedLookupsGiveTheFallbackOutsideEveryTable) {
    // This table has 44 entries, so 43 is the last valid index and 44 already gives the fallback.
    EXPECT_EQ(Constants::tableAt(Constants::_CCARD_PRICE_, 43), 1000);
    for (int card : {-1, 44, 47, 48, 50})
        EXPECT_EQ(Constants::tableAt(Constants::_CCARD_PRICE_, card), 0) << card;
    // tableEntry returns an empty result outside the table, while tableAt returns the fallback
    // passed to it, 0 if none is given. The -1 here tells a missing card from attribute 0, which
    // is a real value.
    for (int card : {-1, 48, 49, 50}) {
        EXPECT_FALSE(Constants::tableEntry(Constants::_CARD_PRICE_, card)) << card;
        EXPECT_EQ(Constants::tableAt(Constants::_CARD_ATTRIBUTE_, card, -1), -1) << card;
    }
    EXPECT_EQ(Constants::tableAt(Constants::_CHAR_PRICE_, game::_CHAR_NON_), 0);
    EXPECT_EQ(Constants::landCostAt(game::BUILD_MALL, 5), 800);
    EXPECT_EQ(Constants::landFeeAt(game::BUILD_MALL, 5), 19000);
    // Each pair breaks one bound: kind below and above the range, then floor below and above it.
    for (auto [kind, floor] : {std::pair{-1, 0}, {6, 0}, {4, -1}, {4, 6}}) {
        EXPECT_EQ(Constants::landCostAt(kind, floor), 0);
        EXPECT_EQ(Constants::landFeeAt(kind, floor), 0);
    }
}

TEST(Constants, MapTablesAndGodCounts) {
    // No map id may be listed twice.
    std::set<int> open(Constants::_MAP_OPEN_.begin(), Constants::_MAP_OPEN_.end());
    EXPECT_EQ(open.size(), 28u);
    for (int m : {2, 4, 7})
        EXPECT_EQ(std::count(Constants::_MAP_FOR_SALE_.begin(), Constants::_MAP_FOR_SALE_.end(), m),
                  0);
    EXPECT_EQ(Constants::mapStr[28], "all");
    // Maps 1 and 6 have 8, and 7 marks the change to 6; an id outside the maps also gets 6.
    EXPECT_EQ(Constants::mapNpcNums(1), 8);
    EXPECT_EQ(Constants::mapNpcNums(6), 8);
    EXPECT_EQ(Constants::mapNpcNums(7), 6);
    EXPECT_EQ(Constants::mapNpcNums(27), 6);
    EXPECT_EQ(Constants::mapNpcNums(-1), 6);
    EXPECT_EQ(Constants::_MAP_OPEN_CHAR_[0], (std::vector<int>{1, 3, 5, 4, 11}));
    EXPECT_TRUE(Constants::_MAP_OPEN_CHAR_[27].empty());
}

// Road codes run from 2 to 26, and other codes have no exits. The lists are compared in order, so
// code 17 must give 3, 1, 2 and not a sorted list.
TEST(Constants, RoadExitsByCode) {
    EXPECT_EQ(Constants::roadDirs(2), (std::vector<int>{0, 3}));
    EXPECT_EQ(Constants::roadDirs(12), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Constants::roadDirs(17), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Constants::roadDirs(26), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Constants::roadDirs(1).empty());
    EXPECT_TRUE(Constants::roadDirs(27).empty());
    EXPECT_TRUE(Constants::isRoadMapID(2) && Constants::isRoadMapID(26));
    EXPECT_FALSE(Constants::isRoadMapID(1) || Constants::isRoadMapID(27));
    for (int code = 0; code < 30; ++code) {
        // The dot codes form two blocks of five, 12 to 16 and 22 to 26, inside the road range.
        const bool dot = (code >= 12 && code <= 16) || (code >= 22 && code <= 26);
        EXPECT_EQ(Constants::isRoadDotMapID(code), dot) << code;
    }
}

// The results match adding one half and cutting toward zero: 2.5 becomes 3.0 and gives 3, while
// -1.7 becomes -1.2 and gives -1, not -2. Both infinities and NaN give the smallest int, but a
// finite value that is too large stops at the top of the range.
TEST(Constants, FoundRoundsHalfUpAndNeverConvertsOutOfRange) {
    struct Case {
        float in;
        float out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // This power of two is exact as a float; 2147483647.0f is not, and rounds up to 2147483648.
    const float minInt = -2147483648.0f;
    for (const Case& c : {Case{2.5f, 3},
                          {-1.7f, -1},
                          {-0.5f, 0},
                          {0.49f, 0},
                          {7.0f, 7},
                          {inf, minInt},
                          {-inf, minInt},
                          {std::nanf(""), minInt},
                          {1e20f, 2147483647.0f},
                          {-1e20f, minInt}}) {
        EXPECT_EQ(Constants::found(c.in), c.out) << c.in;
    }
}

TEST(Constants, RadiansAndDegrees) {
    EXPECT_FLOAT_EQ(Constants::radians(180), 3.1415927f);
    EXPECT_FLOAT_EQ(Constants::degree(3.1415927f), 180);
}

TEST(Constants, SharedRandomDrawsFromTheSeededLogicStream) {
    std::vector<int> first;
    {
        // The inner block ends this harness before the next one starts, so the second run begins
        // the stream afresh from the same seed.
        test::Harness h(test::HarnessOptions{.seed = 42, .openStores = false});
        for (int i = 0; i < 20; ++i) first.push_back(Constants::rand.Next(100));
        // A bound of zero or less gives 0. These calls follow the twenty recorded draws and so
        // cannot shift the sequence compared below.
        EXPECT_EQ(Constants::rand.Next(0), 0);
        EXPECT_EQ(Constants::rand.Next(-3), 0);
    }
    test::Harness h(test::HarnessOptions{.seed = 42, .openStores = false});
    for (int i = 0; i < 20; ++i) {
        const int v = Constants::rand.Next(100);
        EXPECT_EQ(v, first[i]);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 100);
    }
    EXPECT_GE(Constants::rand.Next(), 0);
}

// The weights are percentages, and the draws that use them count on a row total of 100.
TEST(Constants, WeightRowsSumToOneHundred) {
    for (int c = 0; c < 42; ++c) {
        const auto& b = Constants::_AI_BUILDING_TYPE_[c];
        const auto& r = Constants::_AI_BUY_CARD_RATE_[c];
        EXPECT_EQ(std::accumulate(b.begin(), b.end(), 0), 100) << "building row " << c;
        EXPECT_EQ(std::accumulate(r.begin(), r.end(), 0), 100) << "buy-card row " << c;
        // Only character 20 may draw a park.
        EXPECT_EQ(b[0] > 0, c == 20) << c;
        const auto& order = Constants::_AI_SALE_CARD_ATTRIBUTE_LIST_[c];
        // A set drops repeats, so this shows that 0, 1 and 2 each appear and nothing else does.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2})) << c;
    }
}

// The list is drawn at random, so each character is tried twenty times and the checks are rules
// that must hold for any draw: positive weight, no repeats, and padding only at the end.
TEST(Constants, BuildingPriorityListsOnlyPositiveWeightsOnceAndPadsWithMinusOne) {
    test::Harness h(test::HarnessOptions{.seed = 7, .openStores = false});
    for (int c = 0; c < 42; ++c) {
        const auto& row = Constants::_AI_BUILDING_TYPE_[c];
        for (int trial = 0; trial < 20; ++trial) {
            const auto list = Constants::drawAIBuildingPriority(c);
            std::set<int> seen;
            bool padding = false;
            for (int k : list) {
                if (k < 0) {
                    padding = true;
                    continue;
                }
                // Once a -1 has appeared no kind may follow, so a reader can stop at the first
                // one.
                EXPECT_FALSE(padding) << "a kind after the padding, character " << c;
                EXPECT_GT(row[k], 0) << "character " << c << " kind " << k;
                EXPECT_TRUE(seen.insert(k).second) << "kind listed twice, character " << c;
            }
            // Every kind of positive weight is listed: the weights drawn reach 100 only then.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::count_if(
                                       row.begin(), row.end(), [](int w) { return w > 0; })));
        }
    }
    // An id outside the table gives a list of padding alone.
    const auto none = Constants::drawAIBuildingPriority(-1);
    EXPECT_EQ(none, (std::array<int, 5>{-1, -1, -1, -1, -1}));
}

// The roll r, from 0 to 99, is compared with the running sums of the row. For row 4 these are 10,
// 50, 100 and 100: 9 is below 10 and gives 0 cards, 10 to 49 give 1, and 50 to 99 give 2.
TEST(Constants, BuyCardCountFollowsTheRunningSums) {
    // Row 11 is 0 0 100 0: always two cards.
    for (int r : {0, 50, 99}) EXPECT_EQ(Constants::aiBuyCardCount(11, r), 2) << r;
    // Row 0 is 40 0 0 60: none below 40, three from 40 on.
    EXPECT_EQ(Constants::aiBuyCardCount(0, 39), 0);
    EXPECT_EQ(Constants::aiBuyCardCount(0, 40), 3);
    // Row 4 is 10 40 50 0: 0, 1 or 2 cards.
    EXPECT_EQ(Constants::aiBuyCardCount(4, 9), 0);
    EXPECT_EQ(Constants::aiBuyCardCount(4, 10), 1);
    EXPECT_EQ(Constants::aiBuyCardCount(4, 49), 1);
    EXPECT_EQ(Constants::aiBuyCardCount(4, 50), 2);
    EXPECT_EQ(Constants::aiBuyCardCount(4, 99), 2);
    // The rows end at 41, so character 42 buys nothing.
    EXPECT_EQ(Constants::aiBuyCardCount(42, 50), 0);
}

TEST(Constants, MustBuyRowsPaddedWithMinusOneNameTheSameCards) {
    // Row 27 is -1 -1 -1 9 11: only 9 and 11 are real cards.
    std::vector<int> real;
    // The padding stands in front here, so a reader must skip negative entries rather than stop at
    // the first.
    for (int c : Constants::_AI_MUST_BUY_CARD_[27])
        if (c >= 0) real.push_back(c);
    EXPECT_EQ(real, (std::vector<int>{9, 11}));
    // A row may also be empty, so its first entry cannot be taken for granted.
    EXPECT_TRUE(Constants::_AI_MUST_BUY_CARD_[5].empty());
}
