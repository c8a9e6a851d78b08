// The gift box, the mail box and the collection event's board as a signed-in player meets
// them: the app boots against the loopback game server (a real socket), the login fills
// the lists, and the test opens the screens from the main menu's code paths and taps their
// buttons. The centre message in each state, the counts, a claim, the read marks, the rows
// that open the web view or the check-in, and the board's gauge, requirement and stamps on
// the virtual clock.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Drawn.h"
#include "GameServer.h"
#include "OnlineDevice.h"
#include "backend/standin/RecordingWebView.h"
#include "engine/core/Ticks.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/ActivityListView.h"
#include "game/menus/CollectionActListView.h"
#include "game/menus/GiftListView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/BasicView.h"
#include "game/shell/PlayWebView.h"
#include "game/shell/SystemMsgView.h"

namespace {

using game::Activity;
using game::ActivityListView;
using game::BasicView;
using game::CollectionActListView;
using game::CollectionExchangeView;
using game::GameData;
using game::GiftListView;
using game::Globals;
using game::LoginData;

// Drives the list screens from outside. Each test starts a GameServer, builds a Device on it,
// waits for the login, then alternates input with checks on what the last pass drew. The screens
// read static state in Activity, LoginData and BasicView, so tests change it directly to reach a
// case, and scopes inside one test inherit what earlier scopes left there. A change shows in the
// drawing only after another frame has run. Setting a last-update time to "0" makes the next
// opening download again.
constexpr const char* kSaid = "said-6060";
// This is the only host passed as allowed, so the pages in the test data must lie on it to be
// loaded.
constexpr const char* kHost = "www.dalbrix.example";

// The list pages' host allowed, the gift board's recording stand-in in place of the real
// board.
struct Device : test::OnlineDevice {
    explicit Device(test::GameServer& server)
        : OnlineDevice(server, {.said = kSaid,
                                .webHosts = {kHost},
                                .giftBoard = test::GiftBoard::Recording,
                                .afterLogin = 2.5,
                                .loadOwnedItems = false}) {}

    // Taps the picture of that name once the next pass has drawn it.
    bool tap(const std::string& image) {
        // Without this frame the search would use the pass drawn before the latest change, and
        // could miss the picture or tap its old place.
        h->frames(1);
        return tapImage(image);
    }
    void tapAt(const engine::DrawnPlace& p) { test::tapCentre(*h, p); }
    // The pictures of that name in the last pass, in drawing order.
    std::vector<engine::DrawnImage> images(const std::string& image) {
        h->frames(1);
        // The matches are copied, so a caller can keep the places while later frames replace the
        // record that drawn() refers to.
        std::vector<engine::DrawnImage> out;
        for (const auto& i : drawn().images)
            if (i.texture.find("/" + image + "@2x") != std::string::npos) out.push_back(i);
        return out;
    }
    // Replaces the runtime's reachability service while the loopback server keeps running, so an
    // unchanged request count shows that the game itself held the request back. Nothing here
    // switches it back; steps that need a download must come before this call.
    void goOffline() {
        engine::ReachabilityOptions o;
        o.mode = engine::ReachabilityMode::ForceOffline;
        h->rt().services().set(std::make_unique<engine::Reachability>(h->rt(), o));
    }
    // Gives null when the platform's web view service is not the recording one.
    backend::RecordingWebViewService* webViews() {
        return dynamic_cast<backend::RecordingWebViewService*>(platform->webViews.get());
    }
    // Runs no frame, and neither do shows() and drewEither(), which read through it. After a state
    // change, run a frame first or call boardCount(), which runs one itself.
    const engine::GuiRecord& drawn() { return test::drawn(h->rt()); }
    // The count a list board shows (its box is 46 x 46), or "" when none is drawn.
    std::string boardCount() {
        // The count is recognised by its box size alone, within half a unit, and the first match
        // in drawing order wins. Another 46 x 46 label drawn earlier would be taken for it.
        h->frames(1);
        for (const auto& l : drawn().labels)
            if (std::fabs(l.rect.width - 46) < 0.5f && std::fabs(l.rect.height - 46) < 0.5f)
                return l.text;
        return "";
    }
    bool shows(const std::string& text) { return test::findLabel(drawn(), text) != nullptr; }
    // The picture drawn under its name with or without "@2x".
    bool drewEither(const std::string& image) {
        return test::findImage(drawn(), image + "@2x") != nullptr ||
               test::findImage(drawn(), image) != nullptr;
    }
};

// Expected wording comes from the game's own lookup, so the tests check which message is chosen
// and not how it is phrased.
std::string text(const char* key) {
    return game::REQUEST_API::getString(key);
}
std::string noNetwork() {
    return game::SYSTEM_MSG::msgType(game::_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1);
}

// ---- The gift box ---------------------------------------------------------------------------

TEST(ListScreens, TheGiftBoxListsClaimsAndDropsAClaimedGiftOnTheNextOpening) {
    // The server is declared before the device, which is handed a reference to it; locals are
    // destroyed in reverse order, so the server outlives the device.
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    GiftListView::create();
    ASSERT_TRUE(d.ready(GiftListView::_GiftListView));
    EXPECT_EQ(server.count("getGiftList"), 1u) << "a fresh list is not fetched again";
    EXPECT_EQ(d.boardCount(), "2");
    EXPECT_EQ(GiftListView::_GiftListView->message, "");
    EXPECT_TRUE(d.shows("Welcome\nTwo cards"));
    EXPECT_TRUE(d.shows("Coins\n500 coins"));

    ASSERT_TRUE(d.tap("btnok_p"));
    EXPECT_TRUE(d.pressOkBox(text("got_gift"))) << d.boxText();
    EXPECT_EQ(server.count("getGift"), 1u);
    // Two gifts less the claimed one. This counter falls at once, while the board's number still
    // counts rows and stays at 2.
    EXPECT_EQ(Activity::gifts, 1);
    // The claimed row stays, with its tick, until the box is opened again.
    EXPECT_EQ(d.boardCount(), "2");
    EXPECT_TRUE(d.drewEither("loginPrize_check"));

    GiftListView::_GiftListView->exitView();
    // Closing takes time, so the view is checked only after the clock has moved. The box is then
    // disabled but kept, unlike the event board, which is destroyed on closing.
    d.h->advance(0.5);
    EXPECT_FALSE(GiftListView::_GiftListView->enabled());
    ASSERT_NE(GiftListView::_GiftListView, nullptr) << "the box stays on the play object";
    GiftListView::create();
    ASSERT_TRUE(d.ready(GiftListView::_GiftListView));
    EXPECT_EQ(d.boardCount(), "1");
    EXPECT_FALSE(d.shows("Welcome\nTwo cards"));
    EXPECT_FALSE(d.drewEither("loginPrize_check"));
}

TEST(ListScreens, TheGiftBoxCentreMessageInEachState) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    {
        SCOPED_TRACE("an empty list");
        // The list is replaced by hand while the login's update time still counts as fresh, so the
        // opening shows this empty list and does not fetch the server's two gifts.
        Activity::giftList = std::vector<nlohmann::json>{};
        GiftListView::create();
        ASSERT_TRUE(d.ready(GiftListView::_GiftListView));
        EXPECT_EQ(GiftListView::_GiftListView->message, text("no_gift"));
        EXPECT_TRUE(d.shows(text("no_gift")));
        EXPECT_EQ(d.boardCount(), "0");
    }
    {
        SCOPED_TRACE("the download fails");
        // Both scripted failures have to be used up within this scope, because the next one
        // downloads again and expects the two gifts.
        for (int i = 0; i < 2; ++i) server.script("getGiftList", test::GameServer::status(500));
        // A last-update time of "0" makes the list stale, which forces create() to download.
        Activity::lastTimeUpdateGift = "0";
        GiftListView::create();
        EXPECT_TRUE(d.pressOkBox(text("downloading_gifts_fail"))) << d.boxText();
        ASSERT_TRUE(d.settled());
        // The list is empty here as well, but a failed download must show the network text and not
        // the "no_gift" text of the scope above.
        EXPECT_EQ(GiftListView::_GiftListView->message, noNetwork());
        EXPECT_EQ(d.boardCount(), "0");
    }
    {
        SCOPED_TRACE("a claim without network");
        Activity::lastTimeUpdateGift = "0";
        GiftListView::create();
        ASSERT_TRUE(d.settled());
        ASSERT_TRUE(d.ready(GiftListView::_GiftListView));
        ASSERT_EQ(d.boardCount(), "2");
        // The count is taken just before going offline, so the later comparison covers this tap
        // alone, whatever earlier scopes sent.
        const std::size_t claims = server.count("getGift");
        d.goOffline();
        ASSERT_TRUE(d.tap("btnok_p"));
        EXPECT_TRUE(BasicView::isShowDialog);
        EXPECT_EQ(BasicView::dialogText, noNetwork());
        // The dialog state is static. Closing it here keeps it from being taken for the result of
        // a later scope.
        BasicView::closeDialog();
        EXPECT_EQ(server.count("getGift"), claims);
    }
    {
        SCOPED_TRACE("signed out");
        // Signing out is imitated by clearing the flag and the lists the login filled. The message
        // must then ask for a login, although an empty list while signed in gives "no_gift".
        LoginData::SIDUpDownloadable = false;
        Activity::clearLoginLists();
        GiftListView::create();
        d.h->frames(2);
        EXPECT_EQ(GiftListView::_GiftListView->message, text("please_loginfb"));
        EXPECT_EQ(d.boardCount(), "0");
    }
}

// ---- The mail box ---------------------------------------------------------------------------

TEST(ListScreens, TheMailBoxRowsOpenTheirPagesOrTheCheckInAndKeepTheirReadMarks) {
    test::GameServer server;
    // The lists are set before the device is built, because its login is what downloads them.
    server.setActivities(nlohmann::json::parse(R"([
          {"ActivityID": "A1", "Type": "event", "Name": "Summer", "Site": "https://www.dalbrix.example/summer"},
          {"ActivityID": "A2", "Type": "ticket", "Name": "Check in", "Site": ""}])"),
                         nlohmann::json::parse(R"([
          {"LotteryID": "L1", "Name": "Lottery", "Site": "https://www.dalbrix.example/lottery"}])"));
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    Activity::noticeList = {
        {"https://www.dalbrix.example/notice/1.html", "<color=red>News</color>"}};
    ActivityListView::create();
    ASSERT_TRUE(d.ready(ActivityListView::_ActivityListView));
    EXPECT_EQ(d.boardCount(), "4") << "a notice, a lottery and two activities";
    EXPECT_EQ(ActivityListView::_ActivityListView->message, "");
    // A server text is shown as it stands, its markup included.
    const engine::DrawnLabel* news = test::findLabel(d.drawn(), "<color=red>News</color>");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->color.r, 0.0f);
    auto* web = d.webViews();
    ASSERT_NE(web, nullptr);

    // Looks up the newest web view at the time of the call, so every row is checked against its
    // own page. At least one view must exist by then, or the index would wrap below zero.
    const auto lastCalls = [&] { return web->view(web->count() - 1).calls; };
    const auto called = [&](const std::string& line) {
        // The lambda returns a copy of the calls, and the range-for keeps that temporary alive
        // until the loop ends.
        for (const std::string& c : lastCalls())
            if (c == line) return true;
        return false;
    };
    struct Row {
        const char* what;
        int index;  // which "btnok_m" button, in drawing order
        // Left empty when the loaded address is not checked, as for the lottery row.
        std::string page;
        // One value for all four sides: 150 is expected as "margins 150 150 150 150".
        int margin;
    };
    // The indices rest on the drawing order: the notice is 0, the lottery 1, activity A1 is 2 and
    // A2 is 3. A2 is left out because it has no page and starts the check-in instead.
    const std::vector<Row> rows = {
        {"the notice", 0, "https://www.dalbrix.example/notice/1.html", 150},
        {"the lottery", 1, "", 150},
        {"the activity with a page", 2, "https://www.dalbrix.example/summer", 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::size_t before = web->count();
        // The buttons are read afresh for each row. All four are found although the last row lies
        // below the visible area, since a picture is recorded even when it is scrolled out.
        const std::vector<engine::DrawnImage> buttons = d.images("btnok_m");
        ASSERT_EQ(buttons.size(), 4u);
        d.tapAt(buttons[static_cast<std::size_t>(r.index)]);
        ASSERT_TRUE(d.pumpUntil([&] { return web->count() > before; }));
        d.h->advance(0.5);
        const std::string m = std::to_string(r.margin);
        EXPECT_TRUE(called("margins " + m + " " + m + " " + m + " " + m));
        if (!r.page.empty()) {
            EXPECT_TRUE(called("load " + r.page));
        }
        // While the page shows, a tap outside it closes it, even on a row's button, which
        // opens nothing then.
        ASSERT_NE(game::PlayWebView::GetWebView(), nullptr);
        // The count includes closed views, so it must stay equal after the closing tap. If the tap
        // also reached the first row's button, the notice would open and the count would grow by
        // one.
        const std::size_t open = web->count();
        d.tapAt(d.images("btnok_m")[0]);
        d.h->advance(0.5);
        EXPECT_EQ(web->count(), open);
        EXPECT_EQ(game::PlayWebView::GetWebView(), nullptr);
        EXPECT_FALSE(web->view(web->count() - 1).alive);
    }
    EXPECT_TRUE(Activity::isRead("A1"));
    EXPECT_FALSE(Activity::isRead("A2"));

    // The activity without a page starts the check-in (the board opens by name).
    d.h->frames(1);
    // It is the fourth row, below the area: scroll to the end of the list first.
    ActivityListView::_ActivityListView->scrollPosition.y = -120;
    d.h->advance(1);
    // Read again after scrolling, because the places found earlier no longer match where the rows
    // are drawn.
    const std::vector<engine::DrawnImage> all = d.images("btnok_m");
    ASSERT_EQ(all.size(), 4u);
    const std::size_t pages = web->count();
    d.tapAt(all.back());
    ASSERT_TRUE(d.pumpUntil([] { return !test::GiftView::opened.empty(); }));
    EXPECT_EQ(web->count(), pages) << "no page for it";
    EXPECT_TRUE(Activity::isRead("A2"));
    // Four rows less the two read activities leave 2. The notice and the lottery were opened in
    // the loop too, but opening them sets no read mark.
    EXPECT_EQ(Activity::mails, 2) << "the notice and the lottery stay unread";

    // Both activities keep their read look when the box opens again.
    ActivityListView::_ActivityListView->exitView();
    d.h->advance(0.5);
    ActivityListView::create();
    ASSERT_TRUE(d.ready(ActivityListView::_ActivityListView));
    d.h->frames(1);
    // A read row is told by its pictures: one texture name containing "m_bg1" and one containing
    // "mail_btn_2". With two read rows out of four, both sums must come to 2.
    int readRows = 0;
    int readIcons = 0;
    for (const auto& i : d.drawn().images) {
        readRows += i.texture.find("m_bg1") != std::string::npos ? 1 : 0;
        readIcons += i.texture.find("mail_btn_2") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(readRows, 2);
    EXPECT_EQ(readIcons, 2);
}

TEST(ListScreens, TheMailBoxCentreMessageAndARowWithoutNetwork) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    {
        SCOPED_TRACE("no activity downloaded: the lottery alone, the no-network text");
        Activity::activityList = std::vector<nlohmann::json>{};
        Activity::lotteryActivityList = std::vector<nlohmann::json>{};
        ActivityListView::create();
        ASSERT_TRUE(d.ready(ActivityListView::_ActivityListView));
        EXPECT_EQ(ActivityListView::_ActivityListView->message, text("no_mail"));
        EXPECT_EQ(d.boardCount(), "0");
    }
    {
        SCOPED_TRACE("the download fails");
        // As with the gifts, these failures must be spent here, because the next scope needs a
        // download that succeeds.
        for (int i = 0; i < 2; ++i) server.script("getActivityList", test::GameServer::status(500));
        Activity::lastTimeUpdateAct = "0";
        ActivityListView::create();
        EXPECT_TRUE(d.pressOkBox(text("downloading_acts_fail"))) << d.boxText();
        ASSERT_TRUE(d.settled());
        EXPECT_EQ(ActivityListView::_ActivityListView->message, noNetwork());
        EXPECT_FALSE(Activity::actDownloaded);
        EXPECT_EQ(d.boardCount(), "0") << "the activities stay hidden";
    }
    {
        SCOPED_TRACE("a row without network marks nothing read");
        Activity::lastTimeUpdateAct = "0";
        ActivityListView::create();
        ASSERT_TRUE(d.settled());
        ASSERT_TRUE(d.ready(ActivityListView::_ActivityListView));
        ASSERT_EQ(d.boardCount(), "3");
        d.goOffline();
        // Taken before the tap, so that an equal count afterwards proves no page was opened.
        const std::size_t pages = d.webViews()->count();
        const std::vector<engine::DrawnImage> buttons = d.images("btnok_m");
        ASSERT_EQ(buttons.size(), 3u);
        d.tapAt(buttons[1]);
        EXPECT_EQ(BasicView::dialogText, noNetwork());
        BasicView::closeDialog();
        EXPECT_FALSE(Activity::isRead("A1"));
        EXPECT_EQ(d.webViews()->count(), pages);
    }
    {
        SCOPED_TRACE("signed out: a notice still shows, without a message");
        LoginData::SIDUpDownloadable = false;
        // Works the message out from the static state without reopening the box. Signed out with
        // nothing to list it asks for a login; once a notice is there, the row takes the place of
        // the message.
        ActivityListView::updateMessage();
        EXPECT_EQ(ActivityListView::_ActivityListView->message, text("please_loginfb"));
        Activity::noticeList = {{"https://www.dalbrix.example/notice/1.html", "News"}};
        ActivityListView::updateMessage();
        EXPECT_EQ(ActivityListView::_ActivityListView->message, "");
    }
}

// ---- The collection event's board -----------------------------------------------------------

// An event table of one collection event with the three gifts' needs and redeem marks.
void setEvent(const std::vector<std::pair<nlohmann::json, bool>>& gifts) {
    nlohmann::json event = {{"EventType", 1}};
    // gifts[0] goes to GIFT-15, gifts[1] to GIFT-14 and gifts[2] to GIFT-13, so at most three
    // entries may be passed. The redeem mark is written as the text "1" or "0", while the need
    // keeps the JSON type the caller chose.
    const char* keys[] = {"GIFT-15", "GIFT-14", "GIFT-13"};
    for (std::size_t i = 0; i < gifts.size(); ++i)
        event[keys[i]] = {{"ItemNum", gifts[i].first}, {"isRedeem", gifts[i].second ? "1" : "0"}};
    // The whole table is replaced, so events from the login or an earlier case cannot affect the
    // result.
    Activity::gameActivityList = Activity::EventTable{{"EVENT-E9", event}};
}

TEST(ListScreens, TheEventBoardsRequirementIsTheSmallestPositiveNeedOnEveryOpening) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    struct Case {
        const char* what;
        std::vector<std::pair<nlohmann::json, bool>> gifts;
        // 0 means that no gift is left to claim, and the board then draws no claim button.
        int require;
    };
    // A need counts only if it is above 0 and not redeemed. With {30, 10 redeemed, 3 redeemed}
    // only 30 is left; with {0, 10, 3} the 0 is skipped and 3 wins; "x" is no number and counts as
    // no need.
    const std::vector<Case> cases = {
        {"the smallest need", {{30, false}, {10, false}, {3, false}}, 3},
        {"needs as texts", {{"30", false}, {"12", false}, {"40", false}}, 12},
        {"redeemed gifts pass", {{30, false}, {10, true}, {3, true}}, 30},
        {"a need of 0 first is passed over", {{0, false}, {10, false}, {3, false}}, 3},
        {"a negative need never counts", {{-5, false}, {"-7", false}, {8, false}}, 8},
        {"everything redeemed", {{30, true}, {10, true}, {3, true}}, 0},
        {"no positive need", {{0, false}, {-1, false}, {"x", false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setEvent(c.gifts);
        // The board is not closed between cases, so create() must start the minimum afresh. If it
        // kept the 3 from the first case, the second would give 3 and not 12.
        CollectionActListView::create();
        ASSERT_NE(CollectionActListView::_staticView, nullptr);
        EXPECT_EQ(CollectionActListView::_staticView->minimum_require, c.require);
        // A refresh in place works it out again from nothing.
        CollectionActListView::_staticView->expireView();
        EXPECT_EQ(CollectionActListView::_staticView->minimum_require, c.require);
        d.h->frames(2);
        EXPECT_EQ(d.drewEither("event_btn_get"), c.require != 0);
    }
    {
        SCOPED_TRACE("after a redeem the open board takes the next need");
        setEvent({{30, false}, {10, false}, {3, false}});
        CollectionActListView::create();
        // With the 3 now redeemed, the open needs are 30 and 10, so the requirement rises to 10.
        setEvent({{30, false}, {10, false}, {3, true}});
        CollectionActListView::create();
        EXPECT_EQ(CollectionActListView::_staticView->minimum_require, 10);
    }
    {
        SCOPED_TRACE("signed out: the button hides and a box asks to sign in");
        LoginData::SIDUpDownloadable = false;
        CollectionActListView::create();
        // The table still holds open needs of 30 and 10; being signed out overrides them.
        EXPECT_EQ(CollectionActListView::_staticView->minimum_require, 0);
        EXPECT_TRUE(BasicView::isShowDialog);
        EXPECT_EQ(BasicView::dialogText, text("please_loginfb"));
        BasicView::closeDialog();
    }
}

TEST(ListScreens, TheEventBoardsGaugeAndClaimButton) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // The gauge is full at 500 and linear below it, so 250 gives 250 / 500 = 0.5. Values outside 0
    // to 500 are clamped to the ends.
    EXPECT_EQ(CollectionActListView::gaugeRatio(0), 0.0f);
    EXPECT_EQ(CollectionActListView::gaugeRatio(-3), 0.0f);
    EXPECT_EQ(CollectionActListView::gaugeRatio(250), 0.5f);
    EXPECT_EQ(CollectionActListView::gaugeRatio(500), 1.0f);
    EXPECT_EQ(CollectionActListView::gaugeRatio(9000), 1.0f);

    setEvent({{30, false}, {10, false}, {3, false}});
    Activity::collected = 0;
    CollectionActListView::create();
    ASSERT_TRUE(d.ready(CollectionActListView::_staticView));
    d.h->frames(1);
    EXPECT_FALSE(d.drewEither("event_newyear_1b")) << "no gauge at 0";
    EXPECT_TRUE(d.shows("0"));
    // Below the requirement the button is drawn but does nothing.
    ASSERT_TRUE(d.tap("event_btn_get"));
    // Leaves time for a wrongly sent request to reach the server; without it the count of 0 would
    // prove little.
    d.h->advance(1);
    EXPECT_EQ(server.count("CollectEvent/redeemGoods"), 0u);

    // Runs a frame first, so the height reflects the value just put in Activity::collected. It
    // returns -1 when no gauge is drawn, which the check on the full height rejects.
    const auto gaugeHeight = [&] {
        d.h->frames(1);
        const engine::DrawnImage* g = test::findImage(d.drawn(), "event_newyear_1b@2x");
        return g != nullptr ? g->rect.height : -1.0f;
    };
    Activity::collected = 500;
    const float full = gaugeHeight();
    ASSERT_GT(full, 0);
    Activity::collected = 250;
    EXPECT_NEAR(gaugeHeight(), full / 2, 0.5f);
    // 800 lies above the 500 that fills the gauge, so the height stays at full while the label
    // still shows the real number.
    Activity::collected = 800;
    EXPECT_NEAR(gaugeHeight(), full, 0.5f);
    EXPECT_TRUE(d.shows("800"));

    // The server's own event: the items reach the first award, the claim redeems it and
    // the exchange shows its reward; its OK goes back to the board, which stamps it.
    CollectionActListView::_staticView->exitView();
    d.h->advance(0.5);
    EXPECT_EQ(CollectionActListView::_staticView, nullptr) << "the board is destroyed";
    // Five items cover the first need of 3, so this time the tap on the claim button goes through.
    server.setEventItems(LoginData::mysid, "E1", 5);
    Activity::lastTimeUpdateEvent = "0";
    // The board was just destroyed, so finding one after this call shows that the update opens it
    // as well as downloading the event.
    Globals::updateCollectionActivity(true);
    ASSERT_TRUE(d.settled());
    ASSERT_NE(CollectionActListView::_staticView, nullptr);
    EXPECT_EQ(Activity::collected, 5);
    EXPECT_EQ(CollectionActListView::_staticView->minimum_require, 3);
    ASSERT_TRUE(d.ready(CollectionActListView::_staticView));
    ASSERT_TRUE(d.tap("event_btn_get"));
    ASSERT_TRUE(d.pumpUntil([] {
        return CollectionExchangeView::_staticView != nullptr &&
               CollectionExchangeView::_staticView->enabled();
    }));
    ASSERT_TRUE(d.settled());
    EXPECT_EQ(server.count("CollectEvent/redeemGoods"), 1u);
    EXPECT_EQ(CollectionExchangeView::_staticView->reward_pic_name, "event_newyear_2c");
    ASSERT_TRUE(d.ready(CollectionExchangeView::_staticView));
    ASSERT_TRUE(d.tap("event_btn_ok"));
    // Long enough for the exchange to close, the board to return and the new stamp to appear,
    // which takes about 0.3 s from the opening.
    d.h->advance(1.5);
    ASSERT_NE(CollectionActListView::_staticView, nullptr);
    EXPECT_TRUE(CollectionActListView::_staticView->showedGot[2]);
    EXPECT_EQ(CollectionActListView::_staticView->minimum_require, 10);
    EXPECT_EQ(CollectionExchangeView::rewardPicture("GIFT-99"), "");
}

TEST(ListScreens, TheStampsComeOneAfterAnotherAndEndWithTheBoard) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // All three gifts are redeemed, so all three stamps have to come.
    setEvent({{30, true}, {10, true}, {3, true}});
    CollectionActListView::create();
    CollectionActListView* board = CollectionActListView::_staticView;
    ASSERT_NE(board, nullptr);
    // Sample the scales frame by frame on the virtual clock.
    struct Sample {
        double t;
        std::array<bool, 3> shown;
        std::array<float, 3> scale;
    };
    std::vector<Sample> samples;
    const double t0 = engine::ticksToSeconds(d.h->rt().clock().now());
    // Two seconds cover the whole sequence: each stamp waits 0.3 s and settles in about 0.167 s,
    // so three take about 1.4 s.
    for (double t = 0; t < 2.0;) {
        d.h->frames(1);
        t = engine::ticksToSeconds(d.h->rt().clock().now()) - t0;
        samples.push_back({t, board->showedGot, board->showGotAnimate});
    }
    // When each stamp appears and settles.
    std::array<double, 3> shownAt{-1, -1, -1};
    std::array<double, 3> settledAt{-1, -1, -1};
    std::array<std::vector<float>, 3> scales;
    for (const Sample& s : samples)
        for (std::size_t i = 0; i < 3; ++i) {
            if (!s.shown[i]) continue;
            if (shownAt[i] < 0) shownAt[i] = s.t;
            // Only changes of scale are kept. Frames that repeat a value add nothing, so the list
            // holds the animation's steps whatever the frame rate.
            if (scales[i].empty() || scales[i].back() != s.scale[i])
                scales[i].push_back(s.scale[i]);
            if (settledAt[i] < 0 && s.scale[i] == 1.0f) settledAt[i] = s.t;
        }
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(CollectionActListView::kGifts[i]);
        ASSERT_GT(shownAt[i], 0);
        const std::vector<float> expected = {3.0f, 2.316f, 1.714f, 1.268f, 1.030f, 1.0f};
        // An assertion, because the loop below indexes both lists up to this size.
        ASSERT_EQ(scales[i].size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(scales[i][k], expected[k], 0.002);
        // Six values are five steps apart, and at 30 steps a second that is about 0.167 s. The
        // tolerance allows for sampling once a frame.
        EXPECT_NEAR(settledAt[i] - shownAt[i], 5.0 / 30.0, 0.03);
        // The first wait runs from the opening, the later ones from the moment the previous stamp
        // settled. The stamps should thus appear at about 0.3, 0.77 and 1.23 s.
        const double start = i == 0 ? 0.0 : settledAt[i - 1];
        EXPECT_NEAR(shownAt[i] - start, 0.3, 0.05) << "0.3 s after the previous settled";
    }
    EXPECT_TRUE(board->isPending() == false);

    // A board closed while its stamps are coming ends the sequence with it.
    CollectionActListView::_staticView->exitView();
    // The pointer held in board dangles once the closing has finished, so from here on the board
    // is reached only through _staticView.
    d.h->advance(0.5);
    EXPECT_EQ(CollectionActListView::_staticView, nullptr);
    setEvent({{30, true}, {10, true}, {3, true}});
    CollectionActListView::create();
    // At 0.35 s the first stamp has appeared, at about 0.3 s, but not settled, at about 0.47 s, so
    // the board closes in the middle of an animation with two stamps still to come.
    d.h->advance(0.35);
    ASSERT_NE(CollectionActListView::_staticView, nullptr);
    CollectionActListView::_staticView->exitView();
    d.h->advance(2.0);  // nothing runs on the destroyed board
    EXPECT_EQ(CollectionActListView::_staticView, nullptr);
}

}  // namespace
