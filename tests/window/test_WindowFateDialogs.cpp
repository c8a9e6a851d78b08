// The destiny card, the news item and the magic house in a real window (under Xvfb in CI),
// with the built art and texts: screenshots for a person to review. The test checks that
// each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "game/data/Enums.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DestinyView.h"
#include "game/dialogs/MagicView.h"
#include "game/dialogs/NewsView.h"

namespace {

using WindowFateDialogs = windowtest::WindowTest;

TEST_F(WindowFateDialogs, DestinyNewsAndTheMagicHouseShowTheirArt) {
    game::GameData& gd = inPlay();
    gd.govPriceIndex = 2;
    landCosts(1);
    ASSERT_NE(addBoard(), nullptr);
    for (const int id : {4, 7, 12, 20}) {
        game::Char& c = seat(id);
        c.money = 52000;
        c.bank = 48000;
    }
    const auto shoot = shots("dialogs_");

    game::DestinyView::create();
    game::DestinyView& destiny = *game::DestinyView::delegates();
    destiny.cancelPending();
    destiny.destinyEventArr = {9, {"16,000"}, -16000};
    destiny.message =
        game::SYSTEM_MSG::msgType(game::_SYS_TEXT_DESTINY_EVENT_, 9, destiny.destinyEventArr.texts);
    window.run(0.4);
    shoot("destiny");
    destiny.exitViewWithAnimation(game::BasicView::Transition::None);

    game::NewsView::create();
    game::NewsView& news = *game::NewsView::delegates();
    news.cancelPending();
    for (int i = 0; i < 500 && news.newsEventArr.id != 5; ++i)
        news.newsEventArr = game::NewsView::runNewsEvent();
    news.message = game::SYSTEM_MSG::msgType(game::_SYS_TEXT_NEWS_EVENT_, news.newsEventArr.id,
                                             news.newsEventArr.texts);
    window.run(0.4);
    shoot("news");
    news.exitViewWithAnimation(game::BasicView::Transition::None);

    fake->seats[2]->money = 52000;  // three seats tied for the most cash
    fake->seats[3]->money = 1000;
    game::MagicView::create();
    game::MagicView& magic = *game::MagicView::delegates();
    window.run(0.6);
    shoot("magic_welcome");
    magic.select_condition = game::MagicView::C_MONEY;
    magic.initCondition();
    while (magic.select_condition != game::MagicView::C_MONEY) magic.initCondition();
    magic.setSpeakIdx(game::MagicView::SHOW_CONDITION);
    window.run(0.3);
    shoot("magic_condition");
    magic.setSpeakIdx(game::MagicView::U_CHOSE);
    window.run(0.6);
    shoot("magic_choose");
    magic.select_item = game::MagicView::MAGIC_STAY;
    magic.setSpeakIdx(game::MagicView::SHOW_MAGIC);
    window.run(0.6);
    shoot("magic_chosen");
    magic.cancelPending();
    magic.exitViewWithAnimation(game::BasicView::Transition::None);
}

}  // namespace
