// The computer player at the card shop: whether it shops, what it buys, what goes back on
// the pile, and the cards it gives up at the shop or over the hand limit.

#include "AiFixtures.h"
#include "game/data/Constants.h"

using game::Char;
using game::Constants;

namespace aitest {
namespace {

// The card count rule is one rule: a seat shops exactly when the count it would buy is at
// least one, which is exactly a draw at or above the row's first weight.
TEST(AiCardRule, ShoppingIsTheCountOfOneOrMore) {
    for (int id = 0; id < 42; ++id)
        for (int r = 0; r < 100; ++r)
            EXPECT_EQ(Constants::aiBuyCardCount(id, r) > 0,
                      r >= Constants::_AI_BUY_CARD_RATE_[static_cast<std::size_t>(id)][0])
                << "character " << id << " draw " << r;
}

class AiCardsTest : public AiTest {
protected:
    bool walkGoesOn() { return bg.isPending("endOfWalking") || bg.isPending("startWalking"); }
};

TEST_F(AiCardsTest, ADrawBelowTheRateBuysNothingAndTheWalkGoesOn) {
    Char& s = seat(0);  // shops when r >= 40
    s.cardPoint = 1000;
    gd.cardBufferArr = {9, 11, 0, 7, 38, 29, 30, 47, 6, 1, 4, 8, 16};
    const auto pile = gd.cardBufferArr;
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) < 40; });
    s.AI_checkForBuyCard();
    EXPECT_TRUE(s.allCards.empty());
    EXPECT_EQ(gd.cardBufferArr, pile);  // not even looked at
    EXPECT_TRUE(host.lines.empty());
    EXPECT_TRUE(walkGoesOn());
}

TEST_F(AiCardsTest, BuysByCopyLimitChanceAndPriceAndPutsTheRestBackInDrawingOrder) {
    Char& s = seat(0);  // must-buy 11 and 9; chances 0 / 50 / 50
    s.cardPoint = 1000;
    s.allCards = {9, 9, 6};
    // 48 is no card of the shop; the third 0 is drawn but not offered.
    gd.cardBufferArr = {48, 6, 9, 9, 0, 0, 0, 7, 38, 29, 30, 47, 11, 2, 3};
    // r >= 40, then one draw per card that passes the copy limit and the caps (9, 0, 7,
    // 38, 29, 30, 47, 11), each below 50.
    drawsWhere([](engine::RandomStream& r) {
        if (r.belowInt(100) < 40) return false;
        for (int i = 0; i < 8; ++i)
            if (r.belowInt(100) >= 50) return false;
        return true;
    });
    s.AI_checkForBuyCard();
    // 6 is held (one copy at most), the second 9 would be a fourth of a must-buy card, the
    // second 0 a second copy.
    EXPECT_EQ(s.allCards, (std::vector<int>{9, 9, 6, 9, 0, 7, 38, 29, 30, 47, 11}));
    EXPECT_EQ(s.cardPoint, 1000 - (25 + 200 + 60 + 100 + 0 + 0 + 50 + 20));
    // Every drawn card not bought is back on top, in drawing order, above the rest.
    EXPECT_EQ(gd.cardBufferArr, (std::vector<int>{48, 6, 9, 0, 0, 2, 3}));
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].family, game::_SYS_TEXT_STR_);
    EXPECT_EQ(host.lines[0].entry, game::_SYS_STR_BUY_CARD_);
    EXPECT_EQ(host.lines[0].speaker, 0);
    EXPECT_EQ(host.lines[0].values,
              (std::vector<std::string>{"9", "0", "7", "38", "29", "30", "47", "11"}));
    EXPECT_FALSE(walkGoesOn());  // the board's end goes on
}

TEST_F(AiCardsTest, TooFewPointsBuyNothing) {
    Char& s = seat(0);
    s.cardPoint = 5;  // below every price of the offer but 29 and 30
    gd.cardBufferArr = {0, 7, 38, 47, 11, 9, 6, 1, 4, 8, 16, 17, 24};
    drawsWhere([](engine::RandomStream& r) {
        if (r.belowInt(100) < 40) return false;
        for (int i = 0; i < 12; ++i)
            if (r.belowInt(100) >= 50) return false;
        return true;
    });
    const auto pile = gd.cardBufferArr;
    s.AI_checkForBuyCard();
    EXPECT_TRUE(s.allCards.empty());
    EXPECT_EQ(s.cardPoint, 5);
    EXPECT_EQ(gd.cardBufferArr, pile);
    EXPECT_TRUE(walkGoesOn());
}

TEST_F(AiCardsTest, HandSizeCapsSkipTheCardWithoutADraw) {
    Char& s = seat(5);  // caps: attributes 0 and 2 above 12 cards
    s.cardPoint = 1000;
    s.allCards.assign(13, 4);  // 4 is of attribute 1 and held
    gd.cardBufferArr = {2, 0, 3, 6, 4, 5, 7, 10, 9, 12, 11, 13, 14};
    drawsWhere([](engine::RandomStream& r) { return r.belowInt(100) >= 10; });
    engine::RandomStream afterShopDraw = logic();
    afterShopDraw.belowInt(100);
    const auto pile = gd.cardBufferArr;
    s.AI_checkForBuyCard();
    EXPECT_EQ(s.allCards.size(), 13u);
    EXPECT_TRUE(drewNothingSince(afterShopDraw));
    EXPECT_EQ(gd.cardBufferArr, pile);
}

// ---- giving cards up ----

TEST_F(AiCardsTest, SpareCopiesGoFirstAndMustBuyCardsStay) {
    Char& s = seat(0);  // discard order 0, 1, 2; must-buy 11, 9
    s.allCards = {11, 11, 5, 5, 2};
    const int points = s.cardPoint;
    engine::RandomStream before = logic();
    EXPECT_EQ(s.AI_checkForThrowCard(2), (std::vector<int>{5, 5}));
    EXPECT_EQ(s.allCards, (std::vector<int>{11, 11, 2}));
    EXPECT_TRUE(drewNothingSince(before));  // spares need no draw; the count stops the pass
    EXPECT_EQ(s.cardPoint, points);         // only the shop pays
}

TEST_F(AiCardsTest, APassThatCanChooseNothingEndsAndKeepsTheExcess) {
    Char& s = seat(0);
    for (const std::vector<int>& hand :
         {std::vector<int>{}, std::vector<int>{11, 11, 11, 9}, std::vector<int>{48, 49, 50, 11}}) {
        s.allCards = hand;
        EXPECT_TRUE(s.AI_checkForThrowCard(3).empty());
        EXPECT_EQ(s.allCards, hand);
    }
}

TEST_F(AiCardsTest, ShortOfTheCountAnotherPassDrawsAgainOverTheHandLeft) {
    Char& s = seat(0);
    s.allCards = {5, 2, 3};  // all of attribute 0: 60 % each
    // Pass 1: 5 chosen, 2 and 3 kept; pass 2 over {2, 3}: both chosen.
    drawsWhere([](engine::RandomStream& r) {
        return r.belowInt(100) < 60 && r.belowInt(100) >= 60 && r.belowInt(100) >= 60 &&
               r.belowInt(100) < 60 && r.belowInt(100) < 60;
    });
    EXPECT_EQ(s.AI_checkForThrowCard(3), (std::vector<int>{5, 2, 3}));
    EXPECT_TRUE(s.allCards.empty());
}

TEST_F(AiCardsTest, DiscardChancesFollowTheCharactersOrder) {
    Char& s = seat(7);  // discard order 2, 1, 0: 60 / 30 / 10 %
    // One draw each for 0 (attribute 2), 1 (attribute 1) and 2 (attribute 0), in that order,
    // just below 60, just below 30 and at or above 10.
    drawsWhere([](engine::RandomStream& r) {
        const int a = r.belowInt(100), b = r.belowInt(100), c = r.belowInt(100);
        return a >= 55 && a < 60 && b >= 25 && b < 30 && c >= 10 && c < 16;
    });
    s.allCards = {2, 1, 0};
    EXPECT_EQ(s.AI_checkForThrowCard(-1), (std::vector<int>{0, 1}));
    EXPECT_EQ(s.allCards, (std::vector<int>{2}));
}

TEST_F(AiCardsTest, TheShopBuysOnlyFromAFullHandForHalfThePrice) {
    Char& s = seat(0);
    play.event = game::_EVENT_CARD_STORE_;
    gd.cardMax = 4;
    const int points = s.cardPoint;
    s.allCards = {5, 11, 5};  // below the limit: spares chosen, nothing sold
    EXPECT_TRUE(s.AI_checkForThrowCard(-1).empty());
    EXPECT_EQ(s.allCards.size(), 3u);
    EXPECT_EQ(s.cardPoint, points);

    s.allCards = {5, 11, 5, 11};  // at the limit
    EXPECT_EQ(s.AI_checkForThrowCard(-1), (std::vector<int>{5, 5}));
    EXPECT_EQ(s.allCards, (std::vector<int>{11, 11}));
    EXPECT_EQ(s.cardPoint, points + 2 * (160 / 2));
}

}  // namespace
}  // namespace aitest
