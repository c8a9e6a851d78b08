// The auction: who bids and in which order, the standing price, turns of humans and
// computer seats on the virtual clock, raises only when the bidder can pay the raised
// price, the "going" lines, and the settlement of a card sale and a government sale.

#include "game/dialogs/AuctionView.h"

#include <gtest/gtest.h>

#include "SquareDialogFixture.h"
#include "game/board/BuildData.h"
#include "game/data/Game.h"
#include "game/data/SYSTEM_MSG.h"

namespace squaredialogtest {
namespace {

using game::AuctionView;

// A government sale comes with any modal event but a card use.
constexpr int kGovernment = game::_EVENT_NON_;

class AuctionViewTest : public SquareDialogTest {
protected:
    game::BuildData& land(int owner) {
        bg->selectPoint = at(2, 1);
        game::BuildData* l = bg->getBuildData(2, 1);
        EXPECT_NE(l, nullptr);
        l->buOwner = owner;
        l->buFloor = 2;
        return *l;
    }
    AuctionView& open(game::BuildData& l, int event) {
        vp.event = event;
        AuctionView::create(l);
        h->advance(0.3);
        return *AuctionView::_staticView;
    }
    std::string line(int entry) const {
        return game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BANK_SALE_, entry);
    }
    std::vector<int> states(const AuctionView& view) const {
        std::vector<int> out;
        for (const auto& b : view.playerInfo) out.push_back(b.state);
        return out;
    }
};

TEST_F(AuctionViewTest, AGovernmentSaleNobodyBidsOnLosesTheLandToTheJackpot) {
    game::Char& human = addSeat(0);
    addSeat(1, true);
    game::BuildData& l = land(3);
    const int worth = l.getTotalWorth();
    gd->lottery = 500;
    AuctionView& view = open(l, kGovernment);
    EXPECT_EQ(view.sellerId, -1);
    EXPECT_EQ(view.nowPrice, worth / 2);
    EXPECT_EQ(view.basePrice, game::Game::numberCommaFormat(worth / 2));
    EXPECT_EQ(view.message, line(0));
    EXPECT_TRUE(view.lockButton);

    h->advance(2.4);  // line 1: the human's turn
    EXPECT_EQ(view.whosTurn, 0);
    EXPECT_TRUE(view.myTurn);
    EXPECT_TRUE(drew("auction_t1"));
    h->advance(3.7);  // the human lets the turn pass; the computer thinks for 1.2 s
    EXPECT_EQ(view.whosTurn, 1);
    EXPECT_FALSE(view.myTurn);
    EXPECT_TRUE(view.lockButton);
    h->advance(1.3);
    ASSERT_EQ(vp.saleAsked.size(), 1u);
    EXPECT_EQ(vp.saleAsked[0], std::make_tuple(1, worth / 2));
    EXPECT_EQ(states(view), (std::vector<int>{game::AUCTION_NON, game::AUCTION_PASS}));
    h->advance(0.6);  // a full round with no raise: the first "going" line
    EXPECT_EQ(view.message, line(2));
    h->advance(2.4);
    EXPECT_EQ(view.message, line(3));
    h->advance(2.4);
    EXPECT_EQ(view.message, line(4));
    h->advance(1.5);
    EXPECT_EQ(l.buOwner, -1);
    EXPECT_EQ(l.buFloor, 0);
    EXPECT_EQ(gd->lottery, 500 + worth);
    EXPECT_EQ(human.money, 100000);
    EXPECT_EQ(vp.event, game::_EVENT_NON_);
    EXPECT_EQ(vp.stateChecks, 1);
    EXPECT_FALSE(view.enabled());
}

TEST_F(AuctionViewTest, ACardSaleGoesToTheLastRaiseAndTheSellerTakesThePrice) {
    addSeat(0);  // the seller
    game::Char& human = addSeat(1);
    game::Char& robot = addSeat(2, true);
    game::Char& patient = addSeat(3, true);
    patient.char_state = game::HURT;  // in the hospital: not bidding
    vp.aiSale[2] = 3;                 // raises by 1000
    vp.buffer.push_back("{}");        // an event waits for the magic house to take it up
    game::BuildData& l = land(5);
    gd->lottery = 0;
    AuctionView& view = open(l, game::_EVENT_CARD_USE_);
    ASSERT_EQ(view.playerInfo.size(), 3u);
    EXPECT_EQ(view.sellerId, 0);
    EXPECT_EQ(states(view),
              (std::vector<int>{game::AUCTION_SALER, game::AUCTION_NON, game::AUCTION_NON}));
    const int start = view.nowPrice;

    h->advance(2.4);
    EXPECT_EQ(view.whosTurn, 1);            // the seller never gets a turn
    ASSERT_TRUE(tapImage("auction_btn1"));  // frame 0 is "pass"
    EXPECT_EQ(states(view)[1], game::AUCTION_PASS);
    h->advance(0.5 + 1.2 + 0.1);  // the computer raises by 1000
    EXPECT_EQ(view.nowPrice, start + 1000);
    EXPECT_EQ(view.nowPriceOwner, 2);
    EXPECT_EQ(view.runCount, 0);
    EXPECT_EQ(view.playerInfo[2].pricedStr, game::Game::numberCommaFormat(start + 1000));
    h->advance(0.6);  // the human's turn again
    EXPECT_EQ(view.whosTurn, 1);
    view.pressPrice(4);  // gives up: only the holder is left
    h->advance(0.6);
    EXPECT_EQ(view.speakIndex, 8);
    h->advance(1.3);
    EXPECT_EQ(l.buOwner, 2);
    EXPECT_EQ(robot.money, 100000 - (start + 1000));
    // The seller takes it through the payment rule (which finds it through the play
    // controller); nothing goes to the jackpot.
    EXPECT_EQ(gd->lottery, 0);
    EXPECT_EQ(human.money, 100000);
    EXPECT_EQ(vp.claims, (std::vector<double>{0.5}));
    EXPECT_EQ(vp.stateChecks, 0);
    EXPECT_EQ(vp.event, game::_EVENT_NON_);
}

TEST_F(AuctionViewTest, AGovernmentSaleSoldPaysTheBankNotTheJackpot) {
    game::Char& a = addSeat(0, true);
    game::Char& b = addSeat(1, true);
    vp.aiSale[0] = 1;   // raises by 50
    vp.aiSale[1] = -1;  // gives up
    gd->lottery = 0;
    game::BuildData& l = land(4);
    AuctionView& view = open(l, kGovernment);
    const int price = view.nowPrice + 50;
    h->advance(2.4 + 1.2 + 0.5 + 1.2 + 0.5 + 1.3);
    EXPECT_EQ(l.buOwner, 0);
    EXPECT_EQ(a.money, 100000 - price);
    EXPECT_EQ(b.money, 100000);
    EXPECT_EQ(gd->lottery, 0);
    EXPECT_EQ(vp.stateChecks, 1);
    EXPECT_FALSE(view.enabled());
}

TEST_F(AuctionViewTest, ARaiseStandsOnlyWhenTheBidderCanPayTheRaisedPrice) {
    addSeat(0);
    addSeat(1, true);
    game::BuildData& l = land(3);
    AuctionView& view = open(l, kGovernment);
    game::Char& human = *vp.seats[0];
    human.money = view.nowPrice + 500;  // covers +100 and +50, not +1000
    h->advance(2.4);
    ASSERT_TRUE(view.myTurn);
    EXPECT_FALSE(view.canRaise(1));
    EXPECT_TRUE(view.canRaise(2));
    const int before = view.nowPrice;
    view.pressPrice(1);
    EXPECT_EQ(view.nowPrice, before);
    EXPECT_EQ(view.nowPriceOwner, -1);
    EXPECT_EQ(states(view)[0], game::AUCTION_PASS);  // a refused raise is a pass

    human.money = before - 1;  // not even the standing price
    h->advance(0.5 + 1.2 + 0.6);
    ASSERT_EQ(view.whosTurn, 0);
    view.pressPrice(3);
    EXPECT_EQ(states(view)[0], game::AUCTION_NOMONEY);
}

}  // namespace
}  // namespace squaredialogtest
