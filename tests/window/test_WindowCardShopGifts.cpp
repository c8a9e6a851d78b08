// The in-play card shop, the log-in gift board and the video offer in a real window (under Xvfb in
// CI), with the built art and texts: screenshots for a person to review. The test checks that each
// shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "game/board/BuildData.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/SystemMsgView.h"
#include "game/shop/ConsumeCardStoreView.h"
#include "game/shop/GiftView.h"

namespace {

using WindowCardShop = windowtest::WindowTest;

TEST_F(WindowCardShop, TheCardShopAndTheGiftBoardShowTheirArt) {
    game::Char* first = drawnBoardInPlay();
    ASSERT_NE(first, nullptr);
    game::Char& me = *first;
    const auto shoot = shots("shop_");

    // The card shop: 1,500 tokens, two cards in stock, the third card chosen.
    me.allCards = {2, 21};
    game::ConsumeCardStoreView::create();
    game::GameData::ownedToken = 1500;
    game::GameData::ownedCards[26] = 2;
    game::GameData::ownedCards[35] = 1;
    game::ConsumeCardStoreView::delegates()->selectCell(2);
    window.run(0.6);
    shoot("card_shop");
    game::ConsumeCardStoreView::delegates()->exitView();
    window.run(0.5);

    // The gift board with a week of awards, today's a gift box, at the pop.
    game::Activity::dailyActivity = {{"day0", "Rx500"},  {"day1", "TL-DOx1"}, {"day2", "R-ax1"},
                                     {"day3", "Rx1000"}, {"day4", "TL-DEx1"}, {"day5", "M-3x1"},
                                     {"day6", "C-26x2"}};
    game::Activity::daily_day = 2;
    game::GiftView::create("R-ax1,Rx300,TL-DOx2");
    window.run(1.2);
    shoot("gift_box_open");
    window.run(1.3);
    shoot("gift_pop");
    game::GiftView::delegates()->claim();
    window.run(0.3);
    shoot("gift_claimed");
    game::GiftView::Pop_Gift_AdReward("Rx300,TL-DOx2");
    window.run(0.3);
    shoot("gift_advert");
    game::GiftView::delegates()->exitView();
    window.run(0.5);

    // The video offered before a bad event hits a person.
    game::Globals::openVideoOffer(game::REQUEST_API::getString("vedio_free_destiny"), nullptr,
                                  nullptr);
    window.run(0.6);
    shoot("video_offer");
    game::SystemMsgView::deleteSelf();
    window.run(0.3);
}

}  // namespace
