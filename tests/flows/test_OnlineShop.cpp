// The shop list, purchases, item uses, the daily check-in and the advert rewards as a
// player's run takes them: the app boots, signs in through the scripted identity provider
// and talks to the loopback game server over a real socket. The gift board and the card
// shop's pending list are stood in for by recording fakes under their names.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameServer.h"
#include "OnlineDevice.h"
#include "engine/core/Scene.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"
#include "game/online/Activity.h"
#include "game/online/CardShopPending.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace {

using game::GameData;
using game::Globals;
using game::LoginData;
using test::GiftView;

// The card shop's pending list: the cards it handed out, not yet confirmed.
class FakePending : public game::CardShopPending {
public:
    // Both pointers lead to locals of the test, which reads them after each pass. They are not
    // owned, so the fake has to be uninstalled before those locals end.
    std::vector<int>* cards;
    int* rollbacks;
    FakePending(std::vector<int>* c, int* r) : cards(c), rollbacks(r) {}
    // Takes out one copy per call. With {26, 27, 26, 28} pending, two confirmed uses of 26 need
    // two calls; a card that is not in the list changes nothing.
    void removeToTempBag(int card) override {
        const auto it = std::find(cards->begin(), cards->end(), card);
        if (it != cards->end()) cards->erase(it);
    }
    // An empty list is not counted as a rollback. After a pass that confirmed each card the
    // counter therefore stays at 0, even if this is called.
    bool clearUnUploadTempBag() override {
        const bool had = !cards->empty();
        if (had) ++*rollbacks;
        cards->clear();
        return had;
    }
};

// The identity the scripted provider signs in with. Tests that need a prepared record add their
// account under this same value, so that the sign-in finds it.
constexpr const char* kSaid = "said-5150";
// The harness's wall clock: 2026-01-01 08:00 in its UTC+8 zone, as a local stamp.
constexpr long long kLocalNow = 1767254400000;
// In milliseconds, the unit of the stamps and of the wall clock.
constexpr long long kHour = 3'600'000;

using Names = std::vector<std::string>;
using R = test::GameServer;

// The gift board's recording stand-in, or a class of its name without its operations (a
// build without the board). The login has ended once its last step has run or it waits
// for the board.
struct Device : test::OnlineDevice {
    // The server is declared before the device in each test, so it outlives it. Where a test needs
    // stock, an account or scripted replies at sign-in, it sets them up before making the device,
    // since the login already fetches them.
    explicit Device(test::GameServer& server, bool giftBoard = true)
        : OnlineDevice(
              server, {.said = kSaid,
                       .giftBoard = giftBoard ? test::GiftBoard::Recording : test::GiftBoard::Inert,
                       .loginLastStep = true}) {}
};

// The names of the posts in order of arrival. The notice and version calls are left out, so the
// expected sequences need not list them.
std::vector<std::string> names(const test::GameServer& server) {
    std::vector<std::string> out;
    for (const auto& p : server.posts())
        if (p.name != "getBoardNotice" && p.name != "getVersion") out.push_back(p.name);
    return out;
}
// One value for each post of that name, repeats included, in order of arrival. An index therefore
// stands for a send, not for a distinct order.
std::vector<std::string> fieldsOf(const test::GameServer& server, const std::string& name,
                                  const std::string& key) {
    std::vector<std::string> out;
    for (const auto& p : server.posts())
        if (p.name == name) out.push_back(p.field(key));
    return out;
}

// The amounts later checks start from: 1000 tokens, 10000 coins, two of card 26, one of card 27,
// three of tool DO and one of tool DE.
const std::map<std::string, std::string> kRecord = {{"token", "1000"},
                                                    {"coin", "10000"},
                                                    {"ticket", "3@1"},
                                                    {"consumercard", "26@2,27@1"},
                                                    {"tools", "DO@3,DE@1"}};

std::vector<R::ShopItem> shopItems() {
    // After the id come the start and end of the window, the token price and the coin price; the
    // last value is a reduced coin price. C-26 is inside its window, so it costs 250 coins instead
    // of 500. M-3 has no coin price and is bought for 30 tokens.
    return {{"C-26", kLocalNow - 24 * kHour, kLocalNow + 24 * kHour, "1", "500", "0", "250"},
            {"C-28", 0, 0, "1", "400", "0", "0"},
            {"TL-DO-1", 0, 0, "2", "2000", "0", "0"},
            {"UC-12", 0, 0, "100", "0", "0", "0"},
            {"M-3", 0, 0, "30", "0", "0", "0"},
            {"SC-B-7", 0, 0, "60", "0", "0", "0"},
            {"SC-C-1", 0, 0, "60", "0", "0", "0"},
            {"VH-3", 0, 0, "200", "0", "0", "0"},
            {"R-300000", 0, 0, "50", "0", "0", "0"}};
}

// A server with a shop and a week of awards whose clock is two minutes behind the device.
void stock(test::GameServer& server) {
    // The awards are listed by day from 0: the first day gives 500 coins, the second one DO tool.
    // The 120000 ms by which the server lags are what the client has to add to the windows in the
    // list.
    server.setShopItems(shopItems());
    server.setServerNow(kLocalNow - 120'000);
    server.setDailyAwards({"Rx500", "TL-DOx1", "C-26x2", "Rx1000", "TL-DEx1", "M-3x1", "R-ax1"});
    server.setDailyAdGift("Rx300");
}

TEST(OnlineShop, TheLoginTailFetchesTheShopListThenChecksInAndResumesOnceTheBoardCloses) {
    test::GameServer server;
    stock(server);
    // The returned account id is the key to the server's copy of the record and the first part of
    // each order id.
    const std::string sid = server.addAccount(kSaid, kRecord);
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(LoginData::SIDUpDownloadable) << d.trace();
    // The record is downloaded a second time after getTicket, because the gift is booked on the
    // server and reaches the device with the record.
    EXPECT_EQ(names(server), (Names{"checkLogin", "downloadRecord", "downloadGame", "getStoreList",
                                    "CollectEvent/getEventList", "getActivityList", "getGiftList",
                                    "getTicket", "downloadRecord"}));
    EXPECT_EQ(fieldsOf(server, "getTicket", "maps").at(0),
              "2,4,27,26,25,24,23,22,21,20,18,19,7,16,17,14,15,8,0,5,1,6,3,9,10,11,12,13")
        << "every playable map";
    // The shop list, its windows moved onto the device clock.
    ASSERT_TRUE(Globals::shoplist);
    EXPECT_EQ(Globals::shoplist->size(), shopItems().size());
    // The start was sent as one day before the device's time. The server's clock is 120000 ms
    // behind, so the same moment on the device's clock lies 120000 ms later.
    EXPECT_EQ(Globals::shoplist->at("C-26").at("StartTime"),
              std::to_string(kLocalNow - 24 * kHour + 120'000));
    // 250 is the reduced price; 500 here would mean the window was not taken as open.
    EXPECT_EQ(game::MyAppStore::payby("R", true, "C-26"), "250") << "the catalogue reads it";
    ASSERT_TRUE(Globals::suitlist);
    // The two suit items of the shop list, SC-B-7 and SC-C-1, without their leading "SC-".
    EXPECT_EQ(*Globals::suitlist, (Names{"B-7", "C-1"}));
    // Today's gift came down with the record, and the board opened with it.
    EXPECT_EQ(GameData::ownedCoin, 10500);
    EXPECT_EQ(GiftView::opened, (Names{"Rx500"}));
    EXPECT_EQ(game::Activity::dailyActivity.size(), 7u);
    EXPECT_EQ(game::Activity::daily_day, 0);
    // The login's last step waits for the board, and no unrelated resume can fire it.
    d.h->advance(3);
    EXPECT_EQ(d.count("QZW Globals finishLoginCheckPartIII"), 0u);
    // A resume that has nothing to do with the board. If the last step hung on resumes in general,
    // it would run here with the board still open.
    game::RootViewController::shareDelegate->contiPause();
    d.h->advance(1);
    EXPECT_EQ(d.count("QZW Globals finishLoginCheckPartIII"), 0u);
    GiftView::closeBoard();
    d.h->advance(1);
    EXPECT_EQ(d.count("QZW Globals finishLoginCheckPartIII"), 1u);
    // A second close and another resume find nothing waiting any more, so the count stays at 1.
    GiftView::closeBoard();
    game::RootViewController::shareDelegate->contiPause();
    d.h->advance(1);
    EXPECT_EQ(d.count("QZW Globals finishLoginCheckPartIII"), 1u) << "once, and only once";
    EXPECT_FALSE(d.boxUp());
    // Device and server must agree: 10000 coins plus the 500 of the gift.
    EXPECT_EQ(server.accounts().at(sid).record.at("coin"), "10500");
}

TEST(OnlineShop, WithoutAGiftBoardTheLastStepRunsAtOnceAndTheCheckInComesOncePerLocalDay) {
    test::GameServer server;
    stock(server);
    server.addAccount(kSaid, kRecord);
    Device d(server, false);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    EXPECT_EQ(server.count("getTicket"), 1u);
    // The inert board never opens, so waiting for it to close would leave the login hanging. The
    // last step has to follow the check-in directly.
    EXPECT_EQ(d.count("QZW Globals finishLoginCheckPartIII"), 1u);
    EXPECT_EQ(GameData::ownedCoin, 10500);
    EXPECT_FALSE(d.boxUp());
    // The log keeps the lines of earlier logins, so the helper waits for the count to grow past
    // its value at the start. A test for "more than none" would be true at once.
    const auto login = [&d] {
        const std::size_t before = d.count("QZW Globals finishLoginCheckPartIII");
        Globals::delegates()->socialType("Google");
        return d.pumpUntil([&] { return d.count("QZW Globals finishLoginCheckPartIII") > before; });
    };
    // Later the same local day: no check-in.
    d.h->wall().advanceMillis(15 * kHour);
    // The clock started at 08:00 local time; 15 hours later it is 23:00 on the same day. The two
    // hours added further down make it 01:00 on the next.
    ASSERT_TRUE(login()) << d.h->failure();
    EXPECT_EQ(server.count("getTicket"), 1u);
    // After local midnight (and the server's next day) the check-in comes again.
    d.h->wall().advanceMillis(2 * kHour);
    // The server's clock is set by hand and does not follow the device's. Without this line it
    // would still be on the first day and would not give the second award.
    server.setServerNow(kLocalNow + 24 * kHour);
    ASSERT_TRUE(login()) << d.h->failure();
    EXPECT_EQ(server.count("getTicket"), 2u);
    // Three DO tools in the record plus the one from the second day's "TL-DOx1".
    EXPECT_EQ(d.sealed()->getInt("ownedTool-DO"), 4) << "the second day's gift";
    // The player's own check-in the same day opens the board without a request.
    Globals::delegates()->callNow("check_Daily_Gift", "press");
    d.h->advance(2);
    // The login has already checked in on this day, so the count from before must not change.
    EXPECT_EQ(server.count("getTicket"), 2u);
}

TEST(OnlineShop, TheShopListIsFetchedAgainOnlyWhenHalfAnHourOld) {
    test::GameServer server;
    stock(server);
    server.addAccount(kSaid, kRecord);
    Device d(server, false);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_EQ(server.count("getStoreList"), 1u);
    // 29 minutes are just under the limit. The two added below bring the age to 31 and make the
    // list due.
    d.h->wall().advanceMillis(29 * 60'000);
    Globals::delegates()->updateShopList();
    d.h->advance(2);
    EXPECT_EQ(server.count("getStoreList"), 1u);
    d.h->wall().advanceMillis(2 * 60'000);
    // One item instead of nine, so a list that was merged rather than replaced would show in its
    // size.
    server.setShopItems({{"C-28", 0, 0, "1", "400", "0", "0"}});
    Globals::delegates()->updateShopList();
    ASSERT_TRUE(d.pumpUntil([&] { return server.count("getStoreList") == 2 && !d.boxUp(); }));
    ASSERT_TRUE(Globals::shoplist);
    EXPECT_EQ(Globals::shoplist->size(), 1u) << "replaced whole";
    // The new list has no suit item, so the suit names must be rebuilt with it and not keep B-7
    // and C-1.
    EXPECT_TRUE(Globals::suitlist->empty());
    // Signed out: nothing is fetched.
    d.h->wall().advanceMillis(31 * 60'000);
    // With 31 more minutes the list is old enough to be fetched, so it is the sign-out alone that
    // stops the request.
    LoginData::SIDUpDownloadable = false;
    Globals::delegates()->updateShopList();
    d.h->advance(2);
    EXPECT_EQ(server.count("getStoreList"), 2u);
}

TEST(OnlineShop, FaultsOfTheListAndTheCheckInLeaveTheListsAndTheLoginEnds) {
    struct Case {
        const char* what;
        std::string name;
        // Answers queued for that request, one for each attempt. When they run out the server
        // answers normally, so a fault that is retried needs two entries to last.
        std::vector<R::Reply> replies;
        bool timeOut;
    };
    // "Fake", a malformed success and a time-out each have a single entry, as no second attempt
    // follows them. The eight-day reply is well formed JSON with "Success" but does not fit a week
    // of seven days.
    const std::vector<Case> cases = {
        {"shop list HTTP 500", "getStoreList", {R::status(500), R::status(500)}, false},
        {"shop list dropped", "getStoreList", {R::drop(), R::drop()}, false},
        {"shop list not JSON", "getStoreList", {R::notJson(), R::array()}, false},
        {"shop list Fail", "getStoreList", {R::result("Fail"), R::result("Fail")}, false},
        {"shop list Fake", "getStoreList", {R::result("Fake")}, false},
        {"shop list malformed", "getStoreList", {R::result("Success", {{"Item", "C-26"}})}, false},
        {"shop list time-out", "getStoreList", {R::never()}, true},
        {"check-in Fail", "getTicket", {R::result("Fail"), R::result("Fail")}, false},
        {"check-in with eight days",
         "getTicket",
         {R::result("Success", {{"Awards",
                                 {{"day0", "a"},
                                  {"day1", "a"},
                                  {"day2", "a"},
                                  {"day3", "a"},
                                  {"day4", "a"},
                                  {"day5", "a"},
                                  {"day6", "a"},
                                  {"day7", "a"}}},
                                {"Day", 0},
                                {"Gift", "Rx500"}})},
         false},
        {"check-in time-out", "getTicket", {R::never()}, true},
    };
    // Server and device are new for each case; a list or a gift date from the case before would
    // hide a failed fetch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameServer server;
        stock(server);
        server.addAccount(kSaid, kRecord);
        // Queued before the device exists, because the very first login has to meet the fault.
        for (const R::Reply& r : c.replies) server.script(c.name, r);
        Device d(server, false);
        // The request must have reached the server before the clock moves, so that the 31 seconds
        // count against this request and not an earlier one.
        ASSERT_TRUE(d.pumpUntil([&] { return server.count(c.name) > 0; })) << d.h->failure();
        if (c.timeOut) d.h->advance(31);
        // The two time-outs differ. One for the shop list lets the login continue on its own,
        // while one for the check-in stops the flows and puts up a box that has to be answered.
        if (c.timeOut && c.name == "getTicket") {
            // Every flow stopped; the OK box's button resumes the login's last step.
            EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("server_no_response"));
            // Stands in for the press on the OK button.
            Globals::delegates()->myCloseDialogConti();
        }
        ASSERT_TRUE(d.pumpUntil([&] { return d.count("QZW Globals finishLoginCheckPartIII") > 0; }))
            << d.h->failure() << d.trace();
        if (c.name == "getStoreList") {
            // The list stays unset, which is not the same as a shop with no items.
            EXPECT_FALSE(Globals::shoplist) << "no list from a failed fetch";
            EXPECT_EQ(server.count("getTicket"), 1u) << "the login goes on";
        } else {
            EXPECT_TRUE(Globals::shoplist);
            EXPECT_TRUE(GiftView::opened.empty());
            EXPECT_EQ(LoginData::giftDate, "0") << "the next login tries again";
            // No part of a failed check-in may be booked: the coins are those of the record,
            // without the 500 of the gift.
            EXPECT_EQ(GameData::ownedCoin, 10000);
        }
        d.h->advance(3);
        // Three more seconds give a second, mistaken run of the last step time to show up.
        EXPECT_EQ(d.count("QZW Globals finishLoginCheckPartIII"), 1u);
        // Lets go of the requests kept unanswered by R::never() before this case's server and
        // device end.
        server.releaseHeld();
    }
}

TEST(OnlineShop, ThePurchasePassOverEachKindAppliesTheReplyAndTheRecord) {
    test::GameServer server;
    stock(server);
    const std::string sid = server.addAccount(kSaid, kRecord);
    Device d(server, false);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // The check runs once the box is up, when the reply and the record should both have been
    // applied.
    struct Case {
        const char* item;
        const char* pay;
        std::function<void()> check;
    };
    // "T" pays with tokens and "R" with coins. The order matters for the last entry: its 310500
    // coins less 250 and 2000 count the card and the tool bought before it.
    const std::vector<Case> cases = {
        {"UC-12", "T", [] { EXPECT_EQ(GameData::ownedChars[12], 1); }},
        {"M-3", "T", [] { EXPECT_EQ(GameData::ownedMaps[3], 2); }},
        {"SC-B-7", "T", [] { EXPECT_EQ(GameData::ownedSuit.at("B-7"), "1"); }},
        {"C-26", "R", [] { EXPECT_EQ(GameData::ownedCards[26], 3); }},
        {"TL-DO-1", "R", [&d] { EXPECT_EQ(d.sealed()->getInt("ownedTool-DO"), 4); }},
        {"VH-3", "T", [&d] { EXPECT_EQ(d.sealed()->getInt("ownedVehicle3"), 1); }},
        {"R-300000", "T", [] { EXPECT_EQ(GameData::ownedCoin, 310500 - 250 - 2000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Globals::delegates()->requestShopby(c.pay, c.item);
        // The box has to be read before the check, as the purchase is carried on by the flow and
        // not finished when requestShopby() returns.
        EXPECT_EQ(d.okBox().value_or("none"), game::REQUEST_API::getString("shopping_success"));
        c.check();
    }
    // The five token purchases come to 440, which leaves 560. The card and the tool were paid in
    // coins and must not touch this amount.
    EXPECT_EQ(GameData::ownedToken, 1000 - 100 - 30 - 60 - 200 - 50);
    EXPECT_EQ(server.charges(sid), cases.size());
    // Each purchase went up as its own order, priced by the server (the sale price for C-5).
    const auto orders = fieldsOf(server, "buyItem", "orderid");
    // Asserted, not just expected, since the loop below uses the same index for the orders and the
    // cases.
    ASSERT_EQ(orders.size(), cases.size());
    for (std::size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orders[i].rfind(sid + "-" + cases[i].item + "-", 0), 0u) << orders[i];
    // The buffer holds orders not yet confirmed. A key left behind here would send a finished
    // purchase again on the next pass.
    EXPECT_FALSE(d.plain()->hasKey(Globals::bufferPrefKey("buyItem", sid)));
    // No account id in any log line, not even inside an order id.
    for (const auto& line : d.h->log().lines())
        EXPECT_EQ(line.text.find(sid), std::string::npos) << line.text;
}

TEST(OnlineShop, RefusalsFailuresTimeOutsAndRepliesForAnotherOrder) {
    test::GameServer server;
    stock(server);
    const std::string sid = server.addAccount(kSaid, kRecord);
    Device d(server, false);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // Looked up once, because the refusal shows the item's readable name in front of the server's
    // text.
    const std::string name = Globals::decodeItemIDName("UC-12");
    {
        SCOPED_TRACE("refused: the server's text in the player's language, as plain text");
        // The change is made on the server alone; the device still holds its list with a price of
        // 100. The player has 1000 tokens, so the refusal shows that it is the server's price that
        // counts.
        server.setShopItems({{"UC-12", 0, 0, "5000", "0", "0", "0"}});
        Globals::delegates()->requestShopby("T", "UC-12");
        // The text carries one wording per language, split by commas, and decodeLanguageString()
        // picks the one for the player. Going through it keeps the test independent of the
        // language set.
        EXPECT_EQ(
            d.okBox().value_or(""),
            name + " " + Globals::decodeLanguageString("餘額不足,余额不足,Not enough,残高不足"));
        EXPECT_EQ(GameData::ownedToken, 1000);
    }
    {
        SCOPED_TRACE("Fail: posted again, 3 sends of 2 attempts, one order id");
        // Three sends with two attempts each take six answers; with fewer, a later attempt would
        // reach the server's normal answer and buy the card.
        for (int i = 0; i < 6; ++i)
            server.script("buyItem",
                          R::result("Fail", {{"Description", "<color=red>out of stock</color>"}}));
        const std::size_t before = server.count("buyItem");
        Globals::delegates()->requestShopby("R", "C-28");
        // The opening bracket is shown as its full-width form, the bytes EF BC 9C, so the text box
        // finds no tag to act on; the closing one stays. The literal is split after \x9C because
        // the "c" of "color" would otherwise be read as another hex digit.
        EXPECT_EQ(d.okBox().value_or(""), Globals::decodeItemIDName("C-28") +
                                              " \xEF\xBC\x9C"
                                              "color=red>out of stock\xEF\xBC\x9C"
                                              "/color>")
            << "the server's text as plain text, without markup";
        const auto orders = fieldsOf(server, "buyItem", "orderid");
        ASSERT_EQ(orders.size(), before + 6);
        // Repeats have to carry the same order id, as that is how the server can tell a resend
        // from a new purchase.
        for (std::size_t i = before; i < orders.size(); ++i) EXPECT_EQ(orders[i], orders[before]);
    }
    {
        SCOPED_TRACE("a time-out on every send: the raw item id and the time-out text");
        // Three answers and not six: a time-out ends its send without a second attempt.
        for (int i = 0; i < 3; ++i) server.script("buyItem", R::never());
        Globals::delegates()->requestShopby("R", "C-28");
        for (int i = 0; i < 3; ++i) {
            // Waits until the next send is in flight. Moving the clock between two sends would
            // time nothing out, and the loop would run out of steps.
            ASSERT_TRUE(d.pumpUntil([&] { return Globals::isDoing; }));
            d.h->advance(31);
        }
        // Here the id is put directly before the text, with no space and no readable name, unlike
        // the refusals above.
        EXPECT_EQ(d.okBox().value_or(""), "C-28" + game::REQUEST_API::getString("timeout"));
        server.releaseHeld();
    }
    {
        SCOPED_TRACE("a reply for another order changes nothing and claims nothing");
        // Brings back the full list, which the first block cut down to the one overpriced item.
        server.setShopItems(shopItems());
        // A success that does not belong to the order just sent. If the client took its amounts,
        // both balances would jump to 999999.
        server.script("buyItem", R::result("Success", {{"OrderID", "someone-else"},
                                                       {"ItemID", "C-28"},
                                                       {"Token", "999999"},
                                                       {"Coin", "999999"}}));
        const std::size_t downloads = server.count("downloadRecord");
        Globals::delegates()->requestShopby("R", "C-28");
        // The record is still fetched after such a reply, so the balances checked below are the
        // server's own.
        ASSERT_TRUE(d.pumpUntil([&] { return server.count("downloadRecord") > downloads; }));
        d.h->advance(2);
        EXPECT_FALSE(d.boxUp()) << "no success box for an order the server did not answer: "
                                << d.box()->message << "\n"
                                << d.trace();
        EXPECT_EQ(GameData::ownedCoin, 10500);
        EXPECT_EQ(GameData::ownedToken, 1000);
    }
    {
        SCOPED_TRACE("a resend of a buffered order is charged once");
        // A buffered order as saveBuffer() expects it, with an order id made of account, item and
        // a stamp. The id is fixed so that both rounds send the same order.
        const std::string entry =
            R"({"itemid":"C-28","payby":"R","orderid":")" + sid + R"(-C-28-1767254400001"})";
        for (int round = 0; round < 2; ++round) {
            const std::vector<std::string> buffer = {entry};
            // Puts the order back as if its first send had never been confirmed.
            Globals::saveBuffer("buyItem", sid, &buffer);
            Globals::uploadBeforShopping("all");
            EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("shopping_success"));
        }
        // One charge for the whole test: the refusal, the failures, the time-outs and the foreign
        // reply booked nothing. So 400 coins are gone once, leaving 10100, and there is one card
        // 28.
        EXPECT_EQ(server.charges(sid), 1u);
        EXPECT_EQ(GameData::ownedCoin, 10500 - 400);
        EXPECT_EQ(GameData::ownedCards[28], 1);
    }
}

TEST(OnlineShop, TheCardShopsPassSendsMergedUsesThenPurchasesAndRollsBackWhenASendFails) {
    test::GameServer server;
    stock(server);
    const std::string sid = server.addAccount(kSaid, kRecord);
    Device d(server, false);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    std::vector<int> pending;
    int rollbacks = 0;
    // Installed after the login, so the fake sees nothing but the passes of this test.
    game::CardShopPending::install(d.h->rt(), std::make_unique<FakePending>(&pending, &rollbacks));
    Globals* g = Globals::delegates();
    {
        SCOPED_TRACE("uses of 26, 27, 26 and a bought 28: all confirmed");
        // The cards as the shop handed them out: three to be used up and the 28 to be bought.
        pending = {26, 27, 26, 28};
        g->useby("consume", "C-26");
        g->useby("consume", "C-27");
        g->useby("consume", "C-26");
        g->shopby("R", "C-28");
        const auto uses = Globals::loadBuffer("consumeItem", sid).value();
        // The two uses of 26 are merged into one entry with the number 2. That entry stands behind
        // 27, so the later use moved it to the end instead of raising the count in its old place.
        ASSERT_EQ(uses.size(), 2u);
        EXPECT_NE(uses[0].find(R"("itemid":"C-27")"), std::string::npos) << uses[0];
        EXPECT_NE(uses[1].find(R"("itemnum":"2")"), std::string::npos) << uses[1];
        // Sends both buffers, the uses first. The names at the end of this block confirm the
        // order.
        Globals::uploadBeforShopping("consumercard");
        EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("shopping_success"));
        // Emptied card by card through removeToTempBag(). The rollback count of 0 shows that the
        // list was not simply cleared.
        EXPECT_TRUE(pending.empty());
        EXPECT_EQ(rollbacks, 0);
        // The record had two of card 26 and one of card 27, and the pass spent exactly these
        // three.
        EXPECT_EQ(GameData::ownedCards[26], 0);
        EXPECT_EQ(GameData::ownedCards[27], 0);
        EXPECT_EQ(GameData::ownedCards[28], 1);
        EXPECT_EQ(server.usesSpent(sid), 3u);
        const auto posted = names(server);
        // Just the last three posts are compared, as the login's own come before them. The list is
        // long enough by then, because the login alone makes more than three.
        EXPECT_EQ(Names(posted.end() - 3, posted.end()),
                  (Names{"consumeItem", "buyItem", "downloadRecord"}))
            << "no slot upload without a rollback";
    }
    {
        SCOPED_TRACE("the use request fails: both buffers go, the hand is rolled back");
        pending = {27};
        // Two errors, one for each attempt, so the use request fails for good.
        server.script("consumeItem", R::status(500));
        server.script("consumeItem", R::status(500));
        g->useby("consume", "C-27");
        g->shopby("R", "C-28");
        // Read before the pass, so the check can show that the purchase was not sent once the use
        // had failed.
        const std::size_t buys = server.count("buyItem");
        Globals::uploadBeforShopping("consumercard");
        // One use request from the first block and two attempts here make three.
        ASSERT_TRUE(d.pumpUntil([&] { return server.count("consumeItem") == 3; }));
        ASSERT_TRUE(d.boxClosed());
        // Card 27 was still pending, so the fake counts this as a true rollback.
        EXPECT_EQ(rollbacks, 1);
        EXPECT_EQ(server.count("buyItem"), buys);
        // The purchase goes together with the failed use. A later pass must not buy the card after
        // the hand has been rolled back.
        EXPECT_FALSE(d.plain()->hasKey(Globals::bufferPrefKey("buyItem", sid)));
        EXPECT_FALSE(d.plain()->hasKey(Globals::bufferPrefKey("consumeItem", sid)));
    }
    {
        SCOPED_TRACE("a resent use is spent once");
        server.addAccount("other", {});
        const std::string entry =
            R"({"itemnum":"1","itemid":"C-26","payby":"consume","orderid":")" + sid +
            R"(-C-26-1767254400009"})";
        // Taken after the blocks above, so just what the two resends spend can change it.
        const std::size_t spent = server.usesSpent(sid);
        // Both rounds send the same order id. Card 26 was used up in the first block, so there is
        // none left to spend in either.
        for (int round = 0; round < 2; ++round) {
            const std::vector<std::string> buffer = {entry};
            Globals::saveBuffer("consumeItem", sid, &buffer);
            Globals::uploadBeforShopping("all");
            ASSERT_TRUE(d.boxClosed());
        }
        EXPECT_EQ(server.usesSpent(sid), spent) << "no card 26 left: nothing spent, twice";
    }
    // The fake points at pending and rollbacks, which end with this test, so it has to leave the
    // app before they do.
    game::CardShopPending::uninstall(d.h->rt());
    // The use and purchase lines name items and counts: no account id, no order id.
    for (const auto& line : d.h->log().lines())
        EXPECT_EQ(line.text.find(sid), std::string::npos) << line.text;
}

TEST(OnlineShop, ADiceToolUseSetsTheDiceModeAndAnEmptyReplyStartsNothing) {
    test::GameServer server;
    stock(server);
    server.addAccount(kSaid, kRecord);
    Device d(server, false);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    GameData* gd = game::RootViewController::shareDelegate->gamedata.get();
    // A success whose list of items is empty: the request went through, but nothing was used, so
    // the dice must stay as they are.
    server.script("consumeItem", R::result("Success", {{"Item", nlohmann::json::array()}}));
    Globals::delegates()->requestUseby("consume", "TL-DO");
    // Waits for the post first; before it the box may not be up yet, and the next wait could pass
    // too early.
    ASSERT_TRUE(d.pumpUntil([&] { return server.count("consumeItem") == 1; }));
    ASSERT_TRUE(d.boxClosed());
    EXPECT_EQ(gd->diceMode, game::_DICE_NORMAL_);
    Globals::delegates()->requestUseby("consume", "TL-DE");
    // Compares the start of the message, because more text may follow the success phrase. The
    // server answers this use normally, as the one scripted reply has been taken.
    ASSERT_TRUE(d.pumpUntil([&] {
        return d.boxUp() &&
               d.box()->message.rfind(game::REQUEST_API::getString("use_success"), 0) == 0;
    }));
    EXPECT_EQ(gd->diceMode, game::_DICE_EVEN_);
    // The record had one DE tool, and this use spends it.
    EXPECT_EQ(d.sealed()->getInt("ownedTool-DE"), 0);
    ASSERT_TRUE(d.boxClosed(10));
    // Without a play view the wish to start the dice ends in a log line. Exactly one such line
    // also shows that the empty reply before did not ask for a start.
    if (d.h->rt().scene().findLive("ViewPlay") == nullptr) {
        EXPECT_EQ(d.count("QZW Globals no play controller for startPlayDice"), 1u) << d.trace();
    }
    // Signed out: nothing is sent.
    LoginData::SIDUpDownloadable = false;
    Globals::delegates()->requestUseby("consume", "TL-DO");
    EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("please_loginfb"));
    // Still the two requests from above: the sign-in is checked before anything is posted.
    EXPECT_EQ(server.count("consumeItem"), 2u);
}

TEST(OnlineShop, AdvertRewardsAreGrantedByTheServerAndLimitedPerDay) {
    test::GameServer server;
    stock(server);
    // 500 coins for each advert, granted at most twice a day.
    server.setAdReward(500, "R", 2);
    const std::string sid = server.addAccount(kSaid, kRecord);
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // The board opened with the daily gift. Closing it lets the login's last step run, so that it
    // does not mix with the advert requests.
    GiftView::closeBoard();
    d.h->advance(2);
    // Three adverts against a limit of two: 10500 coins plus two rewards make 11500, and the third
    // adds nothing.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::size_t before = server.count("getADReward");
        // The call returns false in each round, the rewarded ones as well, so its value says
        // nothing about the grant. That comes later with the server's answer.
        EXPECT_FALSE(Globals::delegates()->check_AD_RewardAd());
        // The next advert waits for this post and for the box to close, so that no two requests
        // overlap.
        ASSERT_TRUE(d.pumpUntil([&] { return server.count("getADReward") > before; }));
        ASSERT_TRUE(d.boxClosed());
    }
    EXPECT_EQ(GameData::ownedCoin, 10500 + 1000) << "the third is over the day's limit";
    EXPECT_EQ(server.accounts().at(sid).record.at("coin"), "11500");
    // The gift board's advert gift: once a day.
    for (int i = 0; i < 2; ++i) {
        const std::size_t before = server.count("getDailyAdReward");
        Globals::delegates()->check_Daily_Gift_RewardAd();
        ASSERT_TRUE(d.pumpUntil([&] { return server.count("getDailyAdReward") > before; }));
        ASSERT_TRUE(d.boxClosed());
    }
    // One entry after two tries: the second is answered by the server but gives no gift. The 300
    // coins bring 11500 to 11800.
    EXPECT_EQ(GiftView::adGifts, (Names{"Rx300"}));
    EXPECT_EQ(GameData::ownedCoin, 11800);
    // A reply that names neither kind grants nothing.
    server.script("getADReward", R::result("Success", {{"RewardNum", 500}, {"RewardType", "X"}}));
    Globals::delegates()->check_AD_RewardAd();
    // Three adverts in the loop and this one make four.
    ASSERT_TRUE(d.pumpUntil([&] { return server.count("getADReward") == 4; }));
    ASSERT_TRUE(d.boxClosed());
    EXPECT_EQ(GameData::ownedCoin, 11800);
}

TEST(OnlineShop, TheVideoOfferSetsItsSlotAndAsksOncePerTurn) {
    test::GameServer server;
    // No stock and no prepared account: the offer is decided on the device and needs neither.
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // Cleared to stand for the start of a turn. The first check below sets it, which is why the
    // second one returns false.
    LoginData::askedInGameADVedio = false;
    EXPECT_TRUE(Globals::check_InGameADVedio());
    EXPECT_FALSE(Globals::check_InGameADVedio()) << "one offer per turn";
    Globals::check_ADVedio({{"next", "ask"}, {"adSlot", "destiny"}, {"msg", "Watch?"}});
    ASSERT_TRUE(d.pumpUntil([&] { return d.boxUp() && d.box()->message == "Watch?"; }));
    // The slot named "destiny" is number 3.
    EXPECT_EQ(LoginData::adSlot, 3);
    EXPECT_EQ(d.box()->btnimage, (Names{"continue_movie_btn1", "achievements_x"}));
    // Takes the first box away, so the second offer can show its own.
    game::SystemMsgView::deleteSelf();
    Globals::check_ADVedio({{"next", "ask"}, {"msg", "Again?"}});
    ASSERT_TRUE(d.pumpUntil([&] { return d.boxUp() && d.box()->message == "Again?"; }));
    // An offer that names no slot falls back to 1 and must not keep the 3 of the offer before.
    EXPECT_EQ(LoginData::adSlot, 1);
}

}  // namespace
