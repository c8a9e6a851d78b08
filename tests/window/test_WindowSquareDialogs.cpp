// The card shop, the auction, the roulette and the research centre in a real window (under
// Xvfb in CI), with the built art and texts: screenshots for a person to review. The test
// checks that each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "game/board/BuildData.h"
#include "game/data/MAPS_INFO.h"
#include "game/dialogs/AuctionView.h"
#include "game/dialogs/CardStoreView.h"
#include "game/dialogs/DevelopCenterView.h"
#include "game/dialogs/RouletteView.h"

namespace squarewindowtest {
namespace {

using WindowSquareDialogs = windowtest::WindowTest;

TEST_F(WindowSquareDialogs, TheShopTheAuctionTheWheelAndTheCentreShowTheirArt) {
    game::GameData& gd = inPlay();
    gd.govPriceIndex = 1;
    landCosts(10);
    landFees(10);
    ASSERT_NE(addBoard(), nullptr);
    for (int id : {4, 9, 17}) {
        game::Char& c = seat(id);
        c.money = 52000 + 1000 * id;
        c.isAI = id != 4;
    }
    game::Char& human = *fake->seats[0];
    const auto shoot = shots("squares_");

    // The card shop with a few cards in the hand.
    human.cardPoint = 1250;
    human.allCards = {0, 9, 26, 12, 40, 5, 33};
    gd.cardBufferArr = {5, 5, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    game::CardStoreView::create();
    window.run(0.4);
    shoot("shop_buy");
    game::CardStoreView::_CardStoreView->chooseHand(1);
    window.run(0.2);
    shoot("shop_sell");
    game::CardStoreView::_CardStoreView->exitViewWithAnimation(game::BasicView::Transition::None);

    // The auction of a two-floor land, during the human's turn after a computer's raise.
    game::BuildData* small = bg->getBuildData(2, 1);
    ASSERT_NE(small, nullptr);
    small->buOwner = 9;
    small->buFloor = 2;
    small->initFloorFee();
    small->updateLandBuildImage(true);
    fake->aiSale[9] = 3;
    fake->aiSale[17] = 0;
    fake->event = game::_EVENT_NON_;
    game::AuctionView::create(*small);
    window.run(2.6);
    shoot("auction_turn");
    window.run(4.0 + 1.3 + 0.6 + 1.3);
    shoot("auction_raise");
    game::AuctionView::_staticView->cancelPending();
    game::AuctionView::_staticView->exitViewWithAnimation(game::BasicView::Transition::None);

    // The roulette of a hotel, turning, and of a mall at rest.
    game::BuildData* tall = bg->getBuildData(3, 1);
    ASSERT_NE(tall, nullptr);
    tall->buOwner = 9;
    tall->buBuildingId = game::BUILD_HOTEL;
    tall->buFloor = 3;
    tall->initFloorFee();
    human.isAI = false;
    game::RouletteView::create(*tall);
    window.run(0.5);
    shoot("roulette_hotel");
    game::RouletteView::_RouletteView->exitViewWithAnimation(game::BasicView::Transition::None);
    tall->buBuildingId = game::BUILD_MALL;
    game::RouletteView::create(*tall);
    game::RouletteView::_RouletteView->click();
    window.run(3.0);
    shoot("roulette_mall_slowing");
    window.run(1.3);  // at rest: the result is read and the wheel leaves
    EXPECT_TRUE(game::RouletteView::_RouletteView->rotateend);
    window.run(0.4);
    EXPECT_FALSE(game::RouletteView::_RouletteView->enabled());

    // The research centre: the choice of a three-floor centre, then a running development.
    tall->buBuildingId = game::BUILD_DEVELOP;
    tall->buOwner = 4;
    bg->selectPoint = {3, 1};
    game::DevelopCenterView::create(-1);
    game::DevelopCenterView::_DevelopCenterView->select(3);
    window.run(0.4);
    shoot("develop_choice");
    game::DevelopCenterView::_DevelopCenterView->exitViewWithAnimation(
        game::BasicView::Transition::None);
    game::DevelopCenterView::create(1);
    window.run(0.4);
    shoot("develop_running");
}

}  // namespace
}  // namespace squarewindowtest
