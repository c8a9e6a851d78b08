// The shop in a real window (under Xvfb in CI), with the built art and texts: its tabs, a
// sale, owned cards and its two popups, as screenshots for a person to review (kept in
// DALBRIX_SCREENSHOT_DIR when set). The test checks that each shows its pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/assets/Json.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/data/ShopLists.h"
#include "game/online/GiftTime.h"
#include "game/online/LoginData.h"
#include "game/shell/RootViewController.h"
#include "game/shop/StoreView.h"

namespace {

using WindowShop = windowtest::WindowTest;

// A ShopLists that answers from public members, so the test can set its content. shoplist() and
// suitlist() return pointers to those members, so an entry added to `list` later is seen through
// the same pointer.
class Lists : public game::ShopLists {
public:
    engine::JsonValue list = engine::JsonValue::object();
    std::vector<std::string> suits{"B-3", "A-7"};
    bool SIDUpDownloadable() const override { return true; }
    const engine::JsonValue* shoplist() const override { return &list; }
    const std::vector<std::string>* suitlist() const override { return &suits; }
};

TEST_F(WindowShop, TheShopsTabsCardsAndPopupsShowTheirArt) {
    rt.services().set<engine::Platform>(std::make_unique<engine::Platform>());
    auto lists = std::make_unique<Lists>();
    // The raw pointer is taken before the move empties `lists`; the services then own the object,
    // and the test goes on filling it through `shop`.
    Lists* shop = lists.get();
    rt.services().set<game::ShopLists>(std::move(lists));
    useShotLanguage();
    game::LoginData::SIDUpDownloadable = true;
    game::GameData::ownedCoin = 123456;
    game::GameData::ownedToken = 780;
    game::GameData::ownedSuit["A-41"] = "1";
    game::GameData::ownedVehicle[6] = 1;

    // Counted in milliseconds, a sale starts one hour ago and ends 1 day, 1 hour, 1 minute and 1
    // second from now, so the current time lies well inside it.
    const long long now = game::GiftTime::now();
    const auto sell = [&](const std::string& id, const char* coin, const char* token,
                          const char* coinD, const char* tokenD) {
        shop->list[id] = {{"StartTime", std::to_string(now - 3'600'000)},
                          {"EndTime", std::to_string(now + 90'061'000)},
                          {"Coin", coin},
                          {"Token", token},
                          {"CoinD", coinD},
                          {"TokenD", tokenD}};
    };
    // The rows cover different price mixes: both D values zero, both set, only CoinD set, and an
    // item whose Token is zero as well.
    sell("UC-41", "30000", "300", "0", "0");
    sell("UC-40", "30000", "300", "24000", "270");
    sell("SC-B-3", "50000", "500", "40000", "0");
    sell("TL-DO-1", "2000", "0", "1500", "0");

    const auto shoot = shots("shop_", 20);

    game::StoreView::create(10000);
    game::StoreView* v = game::StoreView::delegates();
    ASSERT_NE(v, nullptr);
    window.run(0.8);
    shoot("chars");
    v->selectPage(game::StoreView::SUITS);
    // Cleared after the page change and before a frame runs, so the shot has this flag off; the
    // hint shot near the end turns it on.
    v->_pageHintClicked = false;
    window.run(0.4);
    shoot("suits_sale");
    v->selectPage(game::StoreView::VEHICLES);
    v->_pageHintClicked = false;
    v->nextPage();
    v->nextPage();
    window.run(0.4);
    shoot("vehicles");
    v->selectPage(game::StoreView::TOOLS);
    window.run(0.4);
    shoot("tools");
    v->tapMoneyBag();
    window.run(0.3);
    shoot("money_bag");
    v->_pageHintClicked_MB = false;
    v->selectPage(game::StoreView::CHARS);
    v->_pageHintClicked = true;
    window.run(0.3);
    shoot("hint");
    // The flag is static and outlives the test, so it is put back for whatever runs next in the
    // process.
    game::LoginData::SIDUpDownloadable = false;
}

}  // namespace
