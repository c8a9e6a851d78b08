// The shop screen against the loopback game server over a real socket: the app boots,
// signs in through the scripted identity provider, and a tap on a card's buy button goes
// through the purchase pass (the buffer, "buyItem", the record download); the next passes
// show the new balance and the owned badge. A refusal shows the server's text in the
// player's language and changes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Drawn.h"
#include "GameServer.h"
#include "OnlineDevice.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/SystemMsgView.h"
#include "game/shop/StoreView.h"

namespace {

using game::GameData;
using game::Globals;
using game::LoginData;
using game::StoreView;

constexpr const char* kSaid = "said-7070";

// The login has ended once the shop list has come.
struct Device : test::OnlineDevice {
    explicit Device(test::GameServer& server)
        : OnlineDevice(
              server, {.said = kSaid, .loginAlso = [] { return Globals::shoplist.has_value(); }}) {}

    const engine::DrawnImage* image(const std::string& name) {
        return test::findImage(test::drawn(h->rt()), name + "@2x");
    }
    // The shop open on the characters tab with that one character's card.
    StoreView& shopWith(int charId) {
        game::SystemMsgView::deleteSelf();  // the login's last box
        StoreView::create(10000);
        StoreView* v = StoreView::delegates();
        EXPECT_NE(v, nullptr);
        h->advance(0.6);
        EXPECT_TRUE(pumpUntil([v] { return v->isFocused; }, 5));
        v->show_sale_chars = {std::to_string(charId)};
        v->scroll_id = 0;
        v->scroll_page = 1;
        h->frames(2);
        return *v;
    }
};

TEST(ShopScreen, APurchaseTapGoesToTheServerAndTheNextPassShowsTheBalanceAndTheBadge) {
    test::GameServer server;
    server.setShopItems({{"UC-12", 0, 0, "100", "0", "0", "0"}});
    const std::string sid = server.addAccount(
        kSaid, {{"token", "1000"}, {"coin", "10000"}, {"ticket", "3@1"}, {"tools", "DO@3"}});
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(LoginData::SIDUpDownloadable);
    d.shopWith(12);
    ASSERT_EQ(d.image("store_coin_buy1"), nullptr) << "not offered for coins";
    ASSERT_TRUE(d.tapImage("store_ingot_buy1"));
    EXPECT_EQ(d.okBox().value_or("none"), game::REQUEST_API::getString("shopping_success"));
    d.h->frames(3);
    EXPECT_EQ(server.charges(sid), 1u);
    EXPECT_EQ(GameData::ownedToken, 900) << "the server's balance";
    EXPECT_NE(test::findLabel(test::drawn(d.h->rt()), game::Game::numberCommaFormat(900)), nullptr);
    EXPECT_NE(d.image("store_btn_buy3"), nullptr) << "owned after the record came down";
    EXPECT_EQ(d.image("store_ingot_buy1"), nullptr);
}

TEST(ShopScreen, ARefusalShowsTheServersTextInThePlayersLanguageAndChangesNothing) {
    test::GameServer server;
    server.setShopItems({{"UC-13", 0, 0, "100", "0", "0", "0"}});
    const std::string sid =
        server.addAccount(kSaid, {{"token", "1000"}, {"coin", "10000"}, {"ticket", "3@1"}});
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // The server prices the item above the balance the card was enabled by.
    server.setShopItems({{"UC-13", 0, 0, "5000", "0", "0", "0"}});
    d.shopWith(13);
    ASSERT_TRUE(d.tapImage("store_ingot_buy1"));
    EXPECT_EQ(d.okBox().value_or(""),
              Globals::decodeItemIDName("UC-13") + " " +
                  Globals::decodeLanguageString("餘額不足,余额不足,Not enough,残高不足"));
    EXPECT_EQ(GameData::ownedToken, 1000);
    EXPECT_EQ(server.charges(sid), 0u);
    d.h->frames(2);
    EXPECT_NE(d.image("store_ingot_buy1"), nullptr) << "still not owned";
}

}  // namespace
