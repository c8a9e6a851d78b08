// The card shop: the offer drawn from the pile and the unsold draws put back on top, buying
// at the full price within the card points and the hand limit, selling at half, the
// shopkeeper's lines, and the walk going on after closing.

#include "game/dialogs/CardStoreView.h"

#include <gtest/gtest.h>

#include "SquareDialogFixture.h"
#include "game/data/SYSTEM_MSG.h"

namespace squaredialogtest {
namespace {

using game::CardStoreView;

class CardStoreViewTest : public SquareDialogTest {
protected:
    CardStoreViewTest() : buyer(addSeat(2)) {
        // Three copies of card 5 first: the shop keeps two and passes over the third.
        gd->cardBufferArr = {5, 5, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        buyer.cardPoint = 1000;
        vp.event = game::_EVENT_CARD_STORE_;
    }
    CardStoreView& open() {
        CardStoreView::create();
        h->advance(0.3);
        return *CardStoreView::_CardStoreView;
    }
    std::string line(int entry) const {
        return game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_STORE_, entry);
    }

    game::Char& buyer;
};

TEST_F(CardStoreViewTest, ClosingWithoutBuyingPutsEveryDrawBackFirstOnTopAndTheWalkGoesOn) {
    CardStoreView& view = open();
    EXPECT_EQ(view.storeCards, (std::vector<int>{5, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(view.noUseCards, (std::vector<int>{5, 5, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(gd->cardBufferArr, (std::vector<int>{12, 13, 14}));
    EXPECT_TRUE(view.isBuy);
    EXPECT_EQ(view.selectedCard, 5);
    EXPECT_EQ(view.info, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_INTRO_, 6));
    EXPECT_EQ(view.message, line(0));
    EXPECT_TRUE(drew("shop_bg"));
    EXPECT_TRUE(drew("card_6"));

    ASSERT_TRUE(tapImage("exit"));
    h->advance(0.3);
    EXPECT_EQ(gd->cardBufferArr,
              (std::vector<int>{5, 5, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_FALSE(view.enabled());
    EXPECT_EQ(vp.event, game::_EVENT_NON_);
    EXPECT_TRUE(logged("goOnMove"));
}

TEST_F(CardStoreViewTest, BuyingTakesTheFullPriceAndKeepsTheBoughtCardOutOfThePile) {
    CardStoreView& view = open();
    view.chooseOffer(2);  // card 1, 35 points
    ASSERT_EQ(view.selectedCard, 1);
    buyer.cardPoint = 35;
    view.buy();
    EXPECT_EQ(buyer.cardPoint, 0);  // exactly the price leaves nothing
    EXPECT_EQ(buyer.allCards, (std::vector<int>{1}));
    EXPECT_EQ(view.storeCards.size(), 11u);
    EXPECT_EQ(view.selectedIndex, 2);
    EXPECT_EQ(view.selectedCard, 2);  // the next offer moves up into the place
    view.pressX();
    h->advance(0.3);
    EXPECT_EQ(gd->cardBufferArr,
              (std::vector<int>{5, 5, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(CardStoreViewTest, RefusalsSayWhyAndTheShopkeeperGoesOnToTheSecondLine) {
    CardStoreView& view = open();
    h->advance(2.5);
    EXPECT_EQ(view.message, line(1));  // the greeting moved on

    buyer.cardPoint = 10;  // card 5 costs 160
    view.buy();
    EXPECT_EQ(view.message, line(3));
    EXPECT_TRUE(buyer.allCards.empty());
    EXPECT_EQ(buyer.cardPoint, 10);
    h->advance(2.5);
    EXPECT_EQ(view.message, line(1));

    buyer.cardPoint = 1000;
    buyer.allCards.assign(static_cast<std::size_t>(gd->cardMax), 9);
    view.buy();  // the points would do, the hand is full
    EXPECT_EQ(view.message, line(4));
    EXPECT_EQ(buyer.allCards.size(), static_cast<std::size_t>(gd->cardMax));
    EXPECT_EQ(buyer.cardPoint, 1000);
    EXPECT_EQ(view.storeCards.size(), 12u);
    h->advance(2.5);
    EXPECT_EQ(view.message, line(1));
}

TEST_F(CardStoreViewTest, SellingGivesHalfThePriceAndACardPricedZeroStays) {
    buyer.allCards = {9, 26, 0};  // priced 25, 0 and 200
    CardStoreView& view = open();
    buyer.cardPoint = 0;
    view.chooseHand(0);
    EXPECT_FALSE(view.isBuy);
    EXPECT_TRUE(view.sellEnabled());
    EXPECT_FALSE(view.buyEnabled());
    EXPECT_EQ(view.shownPrice(), 12);
    view.sell();
    EXPECT_EQ(buyer.cardPoint, 12);
    EXPECT_EQ(buyer.allCards, (std::vector<int>{26, 0}));
    EXPECT_EQ(view.selectedCard, 26);  // the next hand card is chosen
    EXPECT_FALSE(view.isSale);
    EXPECT_FALSE(view.sellEnabled());
    view.sell();  // not for sale
    EXPECT_EQ(buyer.allCards, (std::vector<int>{26, 0}));
    EXPECT_EQ(buyer.cardPoint, 12);
    frames(1);
    EXPECT_TRUE(test::findLabel(drawn(), view.notForSale) != nullptr);
}

TEST_F(CardStoreViewTest, BuyingTheLastOfferSwitchesToTheCardJustBoughtInTheHand) {
    gd->cardBufferArr = {3};  // a pile of one card: the shop rebuilds the rest from the tables
    CardStoreView& view = open();
    buyer.cardPoint = 100000;
    buyer.allCards = {9};
    while (view.storeCards.size() > 1) {
        view.chooseOffer(0);
        view.buy();
    }
    view.chooseOffer(0);
    const int last = view.storeCards.front();
    ASSERT_TRUE(tapImage("shop_w1"));
    EXPECT_TRUE(view.storeCards.empty());
    EXPECT_FALSE(view.isBuy);
    EXPECT_EQ(view.selectedCard, last);
    EXPECT_EQ(view.selectedIndex, static_cast<int>(buyer.allCards.size()) - 1);
    EXPECT_FALSE(view.buyEnabled());
}

}  // namespace
}  // namespace squaredialogtest
