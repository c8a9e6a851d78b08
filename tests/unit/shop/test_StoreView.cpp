// The shop screen and its item cards over the staged tree (the real art and texts): the
// opening tab for each range of codes and the tab order, pages and arrows, the daily hints
// and the money bag on the harness's wall clock, the price-and-sale block, and the cards as
// a table over kind and state. The shop list comes from a fake of the online layer's list
// service; the adverts from a scripted service that the test ends by hand.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Drawn.h"
#include "Harness.h"
#include "engine/assets/Json.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "engine/store/SealedStore.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/ShopLists.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"
#include "game/shop/StoreView.h"

namespace {

using game::StoreView;

// The online layer's shop list as the catalogue reads it.
class FakeShopLists : public game::ShopLists {
public:
    // Cleared by a test to act as a signed-out player, while the list itself stays filled.
    bool signedIn = true;
    // The service hands out pointers to these members, so what a test writes here is what the shop
    // reads next, with no reload step.
    engine::JsonValue list = engine::JsonValue::object();
    std::vector<std::string> suits;
    bool SIDUpDownloadable() const override { return signedIn; }
    const engine::JsonValue* shoplist() const override { return &list; }
    const std::vector<std::string>* suitlist() const override { return &suits; }
};

// A rewarded video the test ends: complete() sends what a shown video sends.
class HandAds : public engine::AdService {
public:
    bool loaded = false;
    int shows = 0;
    bool available() const override { return true; }
    void load(engine::AdFormat, const std::string&) override {
        loaded = true;
        // Sent from inside load(), so the listener hears "Loaded" before load() has returned.
        emit({engine::AdFormat::RewardedVideo, engine::AdEventKind::Loaded});
    }
    bool isLoaded(engine::AdFormat) const override { return loaded; }
    // Uses up the loaded video but sends no events. The test sends them later with complete(), so
    // it can look at the state in between.
    bool show(engine::AdFormat) override {
        ++shows;
        loaded = false;
        return true;
    }
    void destroy(engine::AdFormat) override { loaded = false; }
    bool showing() const override { return false; }
    // Sends Opened, then the reward if one is due, then Closed. The reward has to come before
    // Closed, since a video closed without one must count nothing.
    void complete(bool reward) {
        emit({engine::AdFormat::RewardedVideo, engine::AdEventKind::Opened});
        if (reward)
            emit({engine::AdFormat::RewardedVideo, engine::AdEventKind::Reward, "", 100, "T"});
        emit({engine::AdFormat::RewardedVideo, engine::AdEventKind::Closed});
    }
};

// One day in milliseconds, 24 * 60 * 60 * 1000, the unit of the sale windows.
constexpr long long kDay = 86'400'000;

// Builds a shop that can run without a device: real art and texts, adverts and a shop list under
// the test's control, a fixed wall clock, and a player with 5000 coins and 500 tokens. Tests call
// open(), change the fakes or the player's static data, let frames run and then read what was
// drawn.
class StoreScreen : public ::testing::Test {
protected:
    StoreScreen() {
        h = std::make_unique<test::Harness>();
        engine::Runtime& rt = h->rt();
        engine::Gui::attach(rt);
        // The audio callback keeps this pointer for later reads, so the harness has to outlive the
        // audio service.
        auto* tree = &h->resources();
        engine::installAudio(rt, nullptr,
                             [tree](std::string_view path) { return tree->readBytes(path); });
        game::BasicViewStatics::install(rt);
        auto p = std::make_unique<engine::Platform>();
        p->facts.advertsAvailable = true;
        auto a = std::make_unique<HandAds>();
        // Taken before the object is moved into the platform. The runtime owns it from then on,
        // and this pointer serves only to steer it; lists below is used in the same way.
        ads = a.get();
        p->adverts = std::move(a);
        rt.services().set<engine::Platform>(std::move(p));
        engine::ReachabilityOptions online;
        // Keeps the tests independent of the network of the machine they run on.
        online.mode = engine::ReachabilityMode::ForceOnline;
        rt.services().set(std::make_unique<engine::Reachability>(rt, online));
        auto l = std::make_unique<FakeShopLists>();
        lists = l.get();
        rt.services().set<game::ShopLists>(std::move(l));
        // Set before the screen exists, because the daily hints and the money bag compare local
        // dates.
        h->wall().setLocal({2026, 3, 10, 9, 0, 0});
        play = &rt.scene().createObject("Play");
        game::BasicView::setPlayObject(play);
        auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
        auto* root = &cam.addComponent<game::RootViewController>();
        root->gamedata->language = game::LANGUAGE_ZH;
        game::BasicView::language = game::LANGUAGE_ZH;
        game::SYSTEM_MSG::loadFromFile();
        // Static data, not part of the harness, so the destructor sets it back for the tests that
        // follow.
        game::LoginData::SIDUpDownloadable = true;
        game::GameData::ownedCoin = 5000;
        game::GameData::ownedToken = 500;
        h->frames(2);
    }
    ~StoreScreen() override {
        game::LoginData::SIDUpDownloadable = false;
        // Takes the runtime down here, together with the services behind ads and lists, so neither
        // pointer may be used after this.
        h.reset();
    }

    // Opens the shop for a code, not for a tab; the tab follows from the code's range. The clock
    // then moves on by 0.6 s, so checks see a screen that has already been drawn.
    StoreView& open(int code) {
        StoreView::create(code);
        StoreView* v = StoreView::_staticView;
        EXPECT_NE(v, nullptr);
        h->advance(0.6);
        return *v;
    }
    const engine::GuiRecord& drawn() { return test::drawn(h->rt()); }
    // Pictures by name (the staged tree's are "@2x").
    const engine::DrawnImage* image(const std::string& name) {
        return test::findImage(drawn(), name + "@2x");
    }
    bool shows(const std::string& name) { return image(name) != nullptr; }
    // Taps the centre of the picture drawn last pass under that name (a button's face).
    bool tap(const std::string& name) {
        const engine::DrawnImage* d = image(name);
        // An ASSERT needs a function that returns nothing, so this helper records the failure and
        // returns false instead.
        EXPECT_NE(d, nullptr) << "no picture " << name;
        if (d == nullptr) return false;
        // Uses the device rectangle and not the design one, since the tap is given in device
        // pixels. A face at 100 with a width of 40 is hit at 120.
        h->backend().tapAt(d->device.x + d->device.width / 2, d->device.y + d->device.height / 2);
        h->frames(3);
        return true;
    }
    // Shows exactly these card ids on the tab's first page.
    void showOnly(StoreView& v, int page, std::vector<std::string> entries) {
        // Sets the view's fields directly instead of tapping a tab, so no hint opens over the
        // cards. The page number goes back to 0 and the page count is worked out again from the
        // new list; otherwise the old position could lie past its end.
        v.page = page;
        v.show_sale_chars = std::move(entries);
        v.scroll_id = 0;
        v.scroll_page = StoreView::pageCount(static_cast<int>(v.show_sale_chars.size()));
        h->frames(2);
    }
    // Puts one item on the list, replacing an earlier entry for the same id. Times are in
    // milliseconds, and all values are stored as texts, as the shop reads them. coin and token are
    // the normal prices, coinD and tokenD the sale prices.
    void sell(const std::string& id, const char* coin, const char* token, const char* coinD,
              const char* tokenD, long long start, long long end) {
        lists->list[id] = {{"StartTime", std::to_string(start)},
                           {"EndTime", std::to_string(end)},
                           {"Coin", coin},
                           {"Token", token},
                           {"CoinD", coinD},
                           {"TokenD", tokenD}};
    }
    long long now() { return game::GiftTime::now(); }
    engine::SealedStore& sealed() { return *game::GameStores::sealed(); }

    std::unique_ptr<test::Harness> h;
    engine::GameObject* play = nullptr;
    HandAds* ads = nullptr;
    FakeShopLists* lists = nullptr;
};

TEST(StoreRules, OpeningTabForEachRangeOfCodesAndTheTabOrder) {
    struct Case {
        int code;
        StoreView::PAGE page;
    };
    // Both ends of each range are listed, so a limit that moves by one is noticed: 13 is still
    // maps and 14 already tools, 9999 tools and 10000 characters.
    const Case cases[] = {
        {-1, StoreView::MAPS},     {13, StoreView::MAPS},     {14, StoreView::TOOLS},
        {9999, StoreView::TOOLS},  {10000, StoreView::CHARS}, {19999, StoreView::CHARS},
        {20000, StoreView::MAPS},  {29999, StoreView::MAPS},  {30000, StoreView::TOOLS},
        {39999, StoreView::TOOLS}, {40000, StoreView::SUITS}, {49999, StoreView::SUITS},
        {50000, StoreView::TOOLS}};
    for (const Case& c : cases) EXPECT_EQ(StoreView::pageForSpotlight(c.code), c.page) << c.code;
    // With costumes their tab goes in front, and the order of the other four stays the same.
    EXPECT_EQ(StoreView::pageOrder(true), (std::vector<int>{3, 0, 5, 1, 2}));
    EXPECT_EQ(StoreView::pageOrder(false), (std::vector<int>{0, 5, 1, 2}));
    // 90061 is 86400 + 3600 + 60 + 1, so one of each unit. The numbers are not padded with zeros.
    EXPECT_EQ(StoreView::countdownText(90061), "1days 1:1:1");
    EXPECT_EQ(StoreView::countdownText(59), "0days 0:0:59");
}

TEST_F(StoreScreen, OpensOnTheCodesTabWithItsCardsAndNoHint) {
    StoreView& v = open(10005);
    EXPECT_EQ(v.page, StoreView::CHARS);
    EXPECT_FALSE(v._pageHintClicked) << "opening on a tab shows no hint";
    EXPECT_TRUE(shows("store_tab1_a"));
    EXPECT_TRUE(shows("store_tab6_b"));
    EXPECT_FALSE(shows("store_tab4_b")) << "no costume tab without a costume list";
    // The tabs top to bottom in their order, 80 apart.
    const auto* chars = image("store_tab1_a");
    const auto* vehicles = image("store_tab6_b");
    ASSERT_TRUE(chars && vehicles);
    // Compared in design units, so the result does not depend on the size of the window.
    EXPECT_FLOAT_EQ(vehicles->rect.y - chars->rect.y, 80);
    EXPECT_TRUE(shows("store_prod_bg1"));
    EXPECT_NE(test::findLabel(drawn(), game::SYSTEM_MSG::msgType(3, 0)), nullptr);

    StoreView& tools = open(14);
    EXPECT_EQ(tools.page, StoreView::TOOLS);
    EXPECT_EQ(tools.scroll_page, 3);
    EXPECT_EQ(tools.cardIds()[0], "R-300000");
    EXPECT_EQ(tools.cardIds()[1], "TL-DO-1");
    EXPECT_TRUE(shows("store_prod1_coin30"));
    EXPECT_TRUE(shows("store_dice_odd"));

    // Filled only after two openings without costumes, so the next opening must read the list
    // afresh to show the tab.
    lists->suits = {"B-3", "C-7"};
    StoreView& suits = open(40000);
    EXPECT_EQ(suits.page, StoreView::SUITS);
    EXPECT_EQ(suits.pages.front(), StoreView::SUITS);
    // The cards put "SC-" in front of the ids on the list.
    EXPECT_EQ(suits.cardIds(), (std::vector<std::string>{"SC-B-3", "SC-C-7"}));
    EXPECT_TRUE(shows("store_prod_bg1_xms"));
}

TEST_F(StoreScreen, PagesAndArrows) {
    // On the first page only the forward arrow is drawn, on the middle page both, and on the last
    // only the one back. Each tap moves by one page.
    StoreView& v = open(14);  // three pages of tools
    EXPECT_FALSE(shows("btn_arr_1"));
    EXPECT_TRUE(shows("btn_arr_2"));
    tap("btn_arr_2");
    EXPECT_EQ(v.scroll_id, 1);
    EXPECT_TRUE(shows("btn_arr_1"));
    EXPECT_TRUE(shows("btn_arr_2"));
    tap("btn_arr_2");
    EXPECT_EQ(v.scroll_id, 2);
    EXPECT_TRUE(shows("btn_arr_1"));
    EXPECT_FALSE(shows("btn_arr_2")) << "the last page";
    tap("btn_arr_1");
    EXPECT_EQ(v.scroll_id, 1);

    showOnly(v, StoreView::CHARS, {"3"});
    EXPECT_FALSE(shows("btn_arr_1")) << "a single page has no arrow";
    EXPECT_FALSE(shows("btn_arr_2"));

    // The ticket button leads to the map tab in its ticket mode. With no ticket to list the page
    // count is 0 and not 1, and neither arrows nor cards may appear.
    tap("store_btn_buyticket");
    EXPECT_EQ(v.page, StoreView::MAPS);
    EXPECT_TRUE(v._only_ticket_mode);
    EXPECT_EQ(v.scroll_page, 0);
    // Cleared by hand so that the checks below look at the tab and not at a hint lying over it.
    v._pageHintClicked = false;
    h->frames(2);
    EXPECT_FALSE(shows("btn_arr_1"));
    EXPECT_FALSE(shows("btn_arr_2"));
    EXPECT_FALSE(shows("store_prod_bg1")) << "the map tab lists no ticket";
}

TEST_F(StoreScreen, EachTabsHintShowsOncePerLocalDay) {
    // Starts on the tools tab, so the hint of the character tab has not been used up.
    StoreView& v = open(14);
    tap("store_tab1_b");
    EXPECT_EQ(v.page, StoreView::CHARS);
    ASSERT_TRUE(v._pageHintClicked);
    EXPECT_EQ(v._pageHintMsg, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_IAP_HINT_, 0));
    EXPECT_NE(test::findLabel(drawn(), v._pageHintMsg), nullptr);
    h->tap(480, 40);  // anywhere on the fill closes it
    h->frames(3);
    EXPECT_FALSE(v._pageHintClicked);

    tap("store_tab3_b");
    EXPECT_FALSE(v._pageHintClicked) << "the tools tab has no hint";
    tap("store_tab1_b");
    EXPECT_FALSE(v._pageHintClicked) << "shown once today";
    tap("store_tab6_b");
    EXPECT_TRUE(v._pageHintClicked) << "another tab's hint is its own";
    v._pageHintClicked = false;

    // The day is the local calendar date and not a span of 24 hours: one second before midnight is
    // still today, and two seconds later the hint is due again.
    h->wall().setLocal({2026, 3, 10, 23, 59, 59});
    tap("store_tab1_b");
    EXPECT_FALSE(v._pageHintClicked) << "still the same day";
    h->wall().setLocal({2026, 3, 11, 0, 0, 1});
    // A tab has its "_b" picture only while another tab is open, so the test leaves the character
    // tab before tapping it again.
    tap("store_tab3_b");
    tap("store_tab1_b");
    EXPECT_TRUE(v._pageHintClicked) << "after local midnight it shows again";
}

TEST_F(StoreScreen, MoneyBagOffersTwoVideosADayAndRollsOverAtMidnight) {
    StoreView& v = open(10000);
    EXPECT_TRUE(v.rewardedAd) << "the shop loads its video when adverts are available";
    // Closes the popup, taps the bag and returns the type of popup that opens: 0 offers a video, 1
    // only gives a notice. Closing first makes sure the type comes from this tap.
    const auto bag = [&] {
        v._pageHintClicked_MB = false;
        v.tapMoneyBag();
        h->frames(2);
        return v._pageHintMsgType_MB;
    };
    const std::string offer = game::SYSTEM_MSG::msgType(game::_SYS_TEXT_IAP_MONEYBAG_MSG_, 0);
    const std::string limit = game::SYSTEM_MSG::msgType(game::_SYS_TEXT_IAP_MONEYBAG_MSG_, 4);

    // Declining stamps the day and counts nothing.
    EXPECT_EQ(bag(), 0);
    EXPECT_EQ(v._pageHintMsg_MB, offer);
    tap("btn_03");
    EXPECT_FALSE(v._pageHintClicked_MB);
    EXPECT_EQ(sealed().getInt("lastPGDayTime_MoneyBag_Count", 0), 0);
    // The day is stored even though no video was watched, so day and count are kept apart.
    EXPECT_NE(sealed().getString("lastPGDayTime_MoneyBag", "0"), "0");

    // A video closed before its reward counts nothing either.
    EXPECT_EQ(bag(), 0);
    tap("btn_01");
    EXPECT_EQ(ads->shows, 1);
    ads->complete(false);
    EXPECT_EQ(sealed().getInt("lastPGDayTime_MoneyBag_Count", 0), 0);
    // HandAds gave up its video when it was shown, so this needs a new load after the close.
    EXPECT_TRUE(v.rewardedAd) << "the next video is loaded";

    // The count goes up by one for each rewarded video, and two are allowed. The video closed
    // early above did not use up either of them.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(bag(), 0) << k;
        tap("btn_01");
        ads->complete(true);
        EXPECT_EQ(sealed().getInt("lastPGDayTime_MoneyBag_Count", 0), k);
    }
    EXPECT_EQ(bag(), 1) << "the third of the day";
    EXPECT_EQ(v._pageHintMsg_MB, limit);
    tap("btn_02");
    EXPECT_FALSE(v._pageHintClicked_MB);

    h->wall().setLocal({2026, 3, 11, 0, 0, 5});
    EXPECT_EQ(bag(), 0) << "the next day";
    // No video has been watched on the new day, so the stored 2 has to be back at 0 once the bag
    // has been tapped.
    EXPECT_EQ(sealed().getInt("lastPGDayTime_MoneyBag_Count", 0), 0);

    // A signed-out player gets the notice although the day's count is 0, so this is checked apart
    // from the limit.
    game::LoginData::SIDUpDownloadable = false;
    EXPECT_EQ(bag(), 1);
    EXPECT_EQ(v._pageHintMsg_MB, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_IAP_MONEYBAG_MSG_, 5));

    // The popup stays open across visits.
    v.OnPressKeyBack();
    h->advance(0.6);
    open(10000);
    EXPECT_TRUE(v._pageHintClicked_MB);
    EXPECT_TRUE(shows("btn_02"));
}

TEST_F(StoreScreen, SalePriceOnlyInsideItsWindowAndNeverForNothing) {
    open(10000);
    // Read once, so every window and every price lookup refers to the same moment.
    const long long t = now();
    struct Case {
        const char* what;
        long long start, end;
        const char* coinD;
        const char* shown;
        bool onSale;
    };
    // Both edges act as if the distance were cut to whole seconds. 500 ms becomes 0 and the edge
    // counts as passed, while 1500 ms becomes 1 and it is still ahead. In the last case a sale
    // price of 0 is not taken as free: the normal 1000 is shown although the window is on.
    const Case cases[] = {
        {"starts in 0.5 s: started", t + 500, t + kDay, "800", "800", true},
        {"starts in 1.5 s: not yet", t + 1500, t + kDay, "800", "1000", false},
        {"ends in 0.5 s: over", t - kDay, t + 500, "800", "1000", false},
        {"ends in 1.5 s: on", t - kDay, t + 1500, "800", "800", true},
        {"ended", t - 2 * kDay, t - kDay, "800", "1000", false},
        {"no sale price: the normal one", t - kDay, t + kDay, "0", "1000", true},
    };
    for (const Case& c : cases) {
        sell("UC-3", "1000", "50", c.coinD, "45", c.start, c.end);
        const game::ShopPrice p = StoreView::priceOf("R", "UC-3", t);
        EXPECT_EQ(p.shown, c.shown) << c.what;
        EXPECT_EQ(p.onSale, c.onSale) << c.what;
        EXPECT_EQ(p.normal, "1000") << c.what;
    }
    // The extra 400 ms are dropped, which leaves 90061 whole seconds.
    sell("UC-3", "1000", "50", "800", "45", t - kDay, t + 90061 * 1000LL + 400);
    EXPECT_EQ(StoreView::priceOf("R", "UC-3", t).secsLeft, 90061);
    // Tokens go from 50 to 45, and 45 / 50 is 0.9.
    EXPECT_DOUBLE_EQ(StoreView::priceOf("T", "UC-3", t).ratio, 0.9);

    lists->signedIn = false;  // the catalogue's own prices, no sale
    // The sale entry is still on the list with its window open, so equal prices show that the list
    // is not used.
    EXPECT_EQ(StoreView::priceOf("R", "UC-3", t).shown, StoreView::priceOf("R", "UC-3", t).normal);
}

TEST_F(StoreScreen, ItemCardsOverKindAndState) {
    StoreView& v = open(10000);
    const long long t = now();
    // One row of the card table: the tab and entry to show, the pictures that must and must not be
    // drawn, and a step that sets up prices and ownership first.
    struct Case {
        const char* what;
        int page;
        std::string entry;
        std::vector<std::string> present, absent;
        std::function<void()> setUp;
    };
    const std::vector<Case> cases = {
        {"character, not owned",
         StoreView::CHARS,
         "3",
         {"store_coin_buy1", "store_ingot_buy1", "store_player"},
         {"store_btn_buy3", "store_btn_buy5", "store_arr1"},
         [&] { sell("UC-3", "1000", "50", "0", "0", 0, 0); }},
        {"character, owned",
         StoreView::CHARS,
         "3",
         {"store_btn_buy3", "store_coin_buy2", "store_ingot_buy2"},
         {"store_coin_buy1", "store_ingot_buy1", "store_btn_buy5"},
         [&] {
             sell("UC-3", "1000", "50", "0", "0", 0, 0);
             // A character's card is "3", its price is filed under "UC-3" and its ownership under
             // "A-3". The three must name the same item, or the card looks unowned or has no
             // price.
             game::GameData::ownedSuit["A-3"] = "1";
         }},
        {"character on sale",
         StoreView::CHARS,
         "3",
         {"store_btn_buy5", "store_arr1", "store_line", "store_num1"},
         {"store_btn_buy3"},
         [&] { sell("UC-3", "1000", "50", "800", "45", t - kDay, t + kDay); }},
        {"sale window on at the normal price",
         StoreView::CHARS,
         "3",
         {"store_coin_buy1"},
         {"store_btn_buy5", "store_arr1", "store_line"},
         [&] { sell("UC-3", "1000", "50", "1000", "50", t - kDay, t + kDay); }},
        {"not offered in tokens",
         StoreView::CHARS,
         "3",
         {"store_coin_buy1"},
         {"store_ingot_buy1"},
         [&] { sell("UC-3", "1000", "0", "0", "0", 0, 0); }},
        {"the limited character",
         StoreView::CHARS,
         "41",
         {"store_btn_buy6"},
         {"store_btn_buy5"},
         [&] { sell("UC-41", "1000", "50", "0", "0", 0, 0); }},
        {"the limited character, owned",
         StoreView::CHARS,
         "41",
         {"store_btn_buy3"},
         {"store_btn_buy6"},
         [&] {
             sell("UC-41", "1000", "50", "0", "0", 0, 0);
             game::GameData::ownedSuit["A-41"] = "1";
         }},
        {"costume, owned",
         StoreView::SUITS,
         "B-3",
         {"store_prod_bg1_xms", "store_btn_buy3"},
         {"store_coin_buy1"},
         [&] {
             sell("SC-B-3", "1000", "50", "0", "0", 0, 0);
             // A costume is owned under its plain id, without the "SC-" its price uses.
             game::GameData::ownedSuit["B-3"] = "1";
         }},
        {"vehicle, owned",
         StoreView::VEHICLES,
         "3",
         {"store_prod_bg2", "store_btn_buy4", "store_ingot_buy2"},
         {"store_ingot_buy1"},
         [&] {
             sell("VH-3", "0", "200", "0", "0", 0, 0);
             // Vehicles are held in an array indexed by number, not in a map keyed by text.
             game::GameData::ownedVehicle[3] = 1;
         }},
    };
    for (const Case& c : cases) {
        // Prices and ownership are emptied before each row, so a row can't pass because of what an
        // earlier one left behind. setUp then runs before showOnly, whose frames draw the card.
        lists->list = engine::JsonValue::object();
        game::GameData::ownedSuit.clear();
        game::GameData::ownedVehicle.fill(0);
        c.setUp();
        showOnly(v, c.page, {c.entry});
        for (const auto& name : c.present) EXPECT_TRUE(shows(name)) << c.what << ": " << name;
        for (const auto& name : c.absent) EXPECT_FALSE(shows(name)) << c.what << ": " << name;
    }

    // The percentage is the smaller ratio of the two currencies; the countdown its window.
    lists->list = engine::JsonValue::object();
    game::GameData::ownedSuit.clear();
    // Coins are at 800 / 1000, or 80%, and tokens at 45 / 50, or 90%, so the card shows 80%. The
    // extra half second keeps the countdown from dropping below the full minute at once.
    sell("UC-3", "1000", "50", "800", "45", t - kDay, t + 90061 * 1000LL + 500);
    showOnly(v, StoreView::CHARS, {"3"});
    EXPECT_NE(test::findLabel(drawn(), "80%"), nullptr);
    // Compared only up to the minutes, because the seconds may move on while the frames run.
    EXPECT_NE(test::findLabelContaining(drawn(), "1days 1:1:"), nullptr);
}

TEST_F(StoreScreen, DiceToolLimitAndNotAffordable) {
    StoreView& v = open(14);
    // An entry of "0" is present but counts as none, which is a different case from a tool that is
    // not in the map.
    game::GameData::ownedTool = std::map<std::string, std::string>{{"DO", "0"}};
    h->frames(2);
    EXPECT_EQ(test::findLabel(drawn(), "x0"), nullptr) << "no count label for none";

    (*game::GameData::ownedTool)["DO"] = "20";
    h->frames(2);
    EXPECT_NE(test::findLabel(drawn(), "x20"), nullptr);
    // The player still has the fixture's 5000 coins, so the refusal comes from the number held and
    // not from the price.
    ASSERT_TRUE(tap("store_coin_buy1"));
    ASSERT_NE(game::SystemMsgView::delegates(), nullptr);
    EXPECT_TRUE(game::SystemMsgView::delegates()->enabled()) << "held 20: refused";
    EXPECT_NE(
        game::SystemMsgView::delegates()->message.find(game::Globals::decodeItemIDName("TL-DO-1")),
        std::string::npos);
    // The first refusal has to be gone before the next tap, or the check below would find the old
    // box. The frames let the removal finish.
    game::SystemMsgView::deleteSelf();
    h->frames(2);

    // Not enough coins: the button is drawn but does not react (no refusal box either).
    game::GameData::ownedCoin = 10;
    h->frames(2);
    // tap() returning true only proves that the button's picture was there to be tapped. Whether
    // it reacted is checked next.
    ASSERT_TRUE(tap("store_coin_buy1"));
    // No box at all and a box that is switched off both count as no refusal.
    EXPECT_TRUE(game::SystemMsgView::delegates() == nullptr ||
                !game::SystemMsgView::delegates()->enabled());
    EXPECT_EQ(v.page, StoreView::TOOLS);
}

}  // namespace
