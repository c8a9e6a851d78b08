// The server lists, the collection events, the hunts and the earn logs as a signed-in
// player's run takes them, against the loopback game server over a real socket: the list
// refresh at the end of the login, the gift claim, the collection state, pick-ups and
// redeems, the hunt steps, the game-over log and the lost-log upload. The screens of later
// parts are not in this build: the flows skip them by name and go on.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameServer.h"
#include "OnlineDevice.h"
#include "engine/core/ClassRegistry.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace {

using game::Activity;
using game::GameData;
using game::Globals;
using game::LoginData;
using R = test::GameServer;

// The sign-in's account id. Tests that end with expectNotLogged pass it there too, so its text
// must not appear in the log.
constexpr const char* kSaid = "said-4711";
// The one host on the device's list. The pages expected to keep their address are https pages of
// this host; a page of another host loses its address and keeps its entry.
constexpr const char* kHost = "www.dalbrix.example";

// What a hunt step's caller sees: its "sel" calls.
class HuntCaller : public engine::Behaviour {
    ENGINE_BEHAVIOUR(HuntCaller, engine::Behaviour)
public:
    // Goes up by one for each goOn call, so the hunt test can tell how many steps came back to
    // their caller, whether they were carried out or refused.
    int done = 0;
    void goOn() { ++done; }
};

}  // namespace

ENGINE_OPS(HuntCaller) {
    // The hunt info names its callback as text ("sel": "goOn"), so the method has to be registered
    // under exactly that name. Renaming one without the other cuts the link without a compile
    // error.
    ops.add("goOn", &HuntCaller::goOn);
}

namespace {

// The list pages' host allowed, the lists' "testing" field as told.
struct Device : test::OnlineDevice {
    // `testing` comes out as the text field "testing" of the event and activity requests: the
    // default sends "1", and the test that passes 0 expects "0". The base gets the server by
    // reference, so a test declares the server first and it outlives the device.
    explicit Device(test::GameServer& server, int testing = 1)
        : OnlineDevice(
              server, {.said = kSaid, .testing = testing, .webHosts = {kHost}, .afterLogin = 2.5}) {
    }
};

// Expected box texts come from the app's own string table, so the tests name a key and do not
// depend on the wording or the language.
std::string text(const char* key) {
    return game::REQUEST_API::getString(key);
}

// The flag turns on at the first post named `first` and stays on, so the result holds that post
// and everything after it, repeats included. With posts a, b, a, c and first "b" it returns b, a,
// c. A name that was never posted gives an empty list, which then fails the comparison.
std::vector<std::string> namesAfter(const test::GameServer& server, const std::string& first) {
    std::vector<std::string> names;
    bool on = false;
    for (const auto& p : server.posts()) {
        on = on || p.name == first;
        if (on) names.push_back(p.name);
    }
    return names;
}

// Later matches overwrite earlier ones, so a repeated request yields its newest post. The pointer
// leads into the caller's vector: tests keep server.posts() in a local first, since the pointer is
// good only as long as that vector lives unchanged. Without a match the result is null.
const R::Post* lastPost(const std::vector<R::Post>& posts, const std::string& name) {
    const R::Post* found = nullptr;
    for (const auto& p : posts)
        if (p.name == name) found = &p;
    return found;
}

using Names = std::vector<std::string>;

// One successful login is followed from its slot upload through the list refresh. The exact list
// of names checks the order and also that no further request follows; the later checks read what
// the replies left in Activity.
TEST(OnlineLists, TheLoginEndsWithTheListRefreshInOrder) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(LoginData::SIDUpDownloadable);
    EXPECT_EQ(namesAfter(server, "uploadGame"),
              (Names{"uploadGame", "getStoreList", "CollectEvent/getEventList", "getActivityList",
                     "getGiftList", "getTicket"}));
    EXPECT_EQ(server.count("getBoardNotice"), 1u) << "the notices are fresh: not fetched again";
    const auto posts = server.posts();
    EXPECT_EQ(lastPost(posts, "CollectEvent/getEventList")->field("testing"), "1");
    EXPECT_EQ(lastPost(posts, "getActivityList")->field("testing"), "1");
    // With "saname" as the last field, nothing is appended to the gift list's form, while the two
    // requests above carry "testing".
    EXPECT_EQ(lastPost(posts, "getGiftList")->fields.back().first, "saname");

    const std::string sid = d.sealed()->getString("sid");
    ASSERT_TRUE(Activity::activityList && Activity::lotteryActivityList && Activity::giftList);
    ASSERT_EQ(Activity::activityList->size(), 2u);
    // This page has no query of its own, so the account fields open one with "?". A page that
    // already has a query gets them behind "&", as the next test shows with "r?lang=en".
    EXPECT_EQ((*Activity::activityList)[0]["Site"],
              "https://www.dalbrix.example/redeem?sid=" + sid + "&platform=AndroidGP");
    EXPECT_EQ((*Activity::activityList)[1]["Site"], "https://www.dalbrix.example/daily?day=1")
        << "only a redeem-code page gets the account";
    // The lottery page gets the same account fields, and its own LotteryID comes behind them.
    EXPECT_EQ(
        (*Activity::lotteryActivityList)[0]["Site"],
        "https://www.dalbrix.example/lottery?sid=" + sid + "&platform=AndroidGP&LotteryID=L1");
    EXPECT_EQ(Activity::mails, 3);
    EXPECT_EQ(Activity::gifts, 2);
    EXPECT_TRUE(Activity::actDownloaded && Activity::giftDownloaded);
    EXPECT_EQ(Activity::collect_event_id().value_or(""), "E1");
    EXPECT_TRUE(Activity::showCollection);
    EXPECT_FALSE(d.boxUp());
    d.expectNotLogged({sid, kSaid});

    // Within 3 minutes the mail box and the gift box open without a request.
    Globals::updateList_Act();
    Globals::updateList_Gift();
    // A request would need time to reach the server. The second of run time lets one arrive if it
    // was sent, so the unchanged counts below mean something.
    d.h->advance(1);
    EXPECT_EQ(server.count("getActivityList"), 1u);
    EXPECT_EQ(server.count("getGiftList"), 1u);
    // The limit is 3 minutes, or 180,000 ms, and 181,000 puts the clock one second past it. Just
    // the wall clock moves, so the test need not play three minutes of frames.
    d.h->wall().set(d.h->wall().nowMillis() + 181'000);
    Globals::updateList_Act();
    ASSERT_TRUE(d.settled()) << d.h->failure();
    EXPECT_EQ(server.count("getActivityList"), 2u);
}

TEST(OnlineLists, PagesOfOtherHostsAndUnusualRepliesAreKeptSafely) {
    test::GameServer server;
    // Three entries, each with its own twist: an http address on the allowed host with a number as
    // ActivityID, an https address on another host, and an allowed address that already has a
    // query.
    server.setActivities(nlohmann::json::parse(R"([
          {"ActivityID": 5, "Type": "redeemcode", "Name": "a,b,English,d",
           "Site": "http://www.dalbrix.example/redeem"},
          {"ActivityID": "6", "Type": "redeemcode", "Site": "https://evil.example/steal"},
          {"ActivityID": "7", "Type": "redeemcode",
           "Site": "https://www.dalbrix.example/r?lang=en"}])"),
                         nlohmann::json::array());
    // RecID is a number here and "Get" already says "YES". The list is expected to hold the text
    // "9" and "NO", so neither value is taken over as it came.
    server.script("getGiftList", R::result("Success", {{"Gift", nlohmann::json::parse(R"([
                      {"giftID": "G9", "RecID": 9, "Name": "n", "Msg": "m", "Get": "YES"}])")}}));
    Device d(server, /*testing=*/0);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    const std::string sid = d.sealed()->getString("sid");
    ASSERT_TRUE(Activity::activityList);
    ASSERT_EQ(Activity::activityList->size(), 3u) << "entries without a page stay";
    // The allowed host is not enough: over http the address is emptied just like the foreign one
    // below, while the entry and its other values stay.
    EXPECT_EQ((*Activity::activityList)[0]["Site"], "");
    EXPECT_EQ((*Activity::activityList)[0]["ActivityID"], "5");
    EXPECT_EQ((*Activity::activityList)[1]["Site"], "");
    EXPECT_EQ((*Activity::activityList)[2]["Site"],
              "https://www.dalbrix.example/r?lang=en&sid=" + sid + "&platform=AndroidGP");
    ASSERT_TRUE(Activity::giftList);
    EXPECT_EQ((*Activity::giftList)[0]["Get"], "NO") << "a gift that arrives marked is not claimed";
    EXPECT_EQ((*Activity::giftList)[0]["RecID"], "9");
    EXPECT_EQ(Activity::gifts, 1);
    EXPECT_TRUE(d.h->log().contains("activity page of host \"evil.example\" refused"));
    const auto posts = server.posts();
    EXPECT_EQ(lastPost(posts, "getActivityList")->field("testing"), "0") << "a setting";
    EXPECT_EQ(lastPost(posts, "CollectEvent/getEventList")->field("testing"), "0");

    // A successful reply without the lists reads as empty lists.
    server.script("getActivityList", R::result("Success"));
    server.script("getGiftList", R::result("Success"));
    // 200,000 ms is past the 3 minutes in which a kept list is used again. Without the jump the
    // two calls below would send nothing and the scripted replies would stay unread.
    d.h->wall().set(d.h->wall().nowMillis() + 200'000);
    Globals::updateList_Act();
    ASSERT_TRUE(d.settled()) << d.h->failure();
    Globals::updateList_Gift();
    ASSERT_TRUE(d.settled()) << d.h->failure();
    // A set pointer with an empty list means the download succeeded with no entries. After a
    // failed first download the pointer is null, which the next test checks, so the two outcomes
    // must not be merged.
    EXPECT_TRUE(Activity::activityList && Activity::activityList->empty());
    EXPECT_TRUE(Activity::lotteryActivityList && Activity::lotteryActivityList->empty());
    EXPECT_TRUE(Activity::giftList && Activity::giftList->empty());
    d.expectNotLogged({sid});
}

TEST(OnlineLists, AFailedListKeepsWhatWasThereAndTheLoginStillEnds) {
    // `replies` are scripted in order for the request `name`, and `posts` is how often that
    // request must then have been sent.
    struct Case {
        const char* what;
        const char* name;
        std::vector<R::Reply> replies;
        std::size_t posts;
    };
    // Day 40 exists in no month. The date range is wide and the other members are well formed, so
    // the day is the one thing that can make this event fail.
    const nlohmann::json badEvent = nlohmann::json::parse(
        R"([{"EventID": "E1", "EventType": 1, "StartTime": "2020-01-01", "EndTime": "2099-12-31",
             "MapSets": [{"MapID": 0, "GenerateDay": [40]}]}])");
    // The count follows the kind of fault. An HTTP error, a dropped connection, a body that is no
    // JSON object and the result "Fail" are each tried a second time, so two replies are scripted.
    // "Fake", or a "Success" whose content does not pass its check, is final after one post.
    const std::vector<Case> cases = {
        {"event list: HTTP 500", "CollectEvent/getEventList", {R::status(500), R::status(500)}, 2},
        {"event list: a day off the month",
         "CollectEvent/getEventList",
         {R::result("Success", {{"EventList", badEvent}})},
         1},
        {"activities: a dropped connection", "getActivityList", {R::drop(), R::drop()}, 2},
        {"activities: Activity not a list",
         "getActivityList",
         {R::result("Success", {{"Activity", "A1"}})},
         1},
        {"gifts: not a JSON object", "getGiftList", {R::notJson(), R::array()}, 2},
        {"gifts: Fail is posted again", "getGiftList", {R::result("Fail"), R::result("Fail")}, 2},
        {"gifts: Fake", "getGiftList", {R::result("Fake")}, 1},
        {"gifts: an entry that is a text",
         "getGiftList",
         {R::result("Success", {{"Gift", nlohmann::json::array({"G1"})}})},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameServer server;
        // The replies are queued before the device exists, so they are in place when its login
        // reaches the request.
        for (const auto& r : c.replies) server.script(c.name, r);
        Device d(server);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_TRUE(LoginData::SIDUpDownloadable);
        EXPECT_EQ(server.count(c.name), c.posts);
        // The gift list comes after the event and activity lists in the refresh, so a post of it
        // shows that a failure further up did not stop the chain.
        EXPECT_EQ(server.count("getGiftList") > 0, true) << "the refresh goes on to its end";
        const std::string name = c.name;
        if (name == "CollectEvent/getEventList") {
            // On failure the list pointer stays null rather than becoming an empty list, and the
            // collection stays hidden.
            EXPECT_FALSE(Activity::gameActivityList);
            EXPECT_FALSE(Activity::showCollection);
            EXPECT_NE(Activity::lastTimeUpdateEvent, "0") << "a failed download is stamped too";
        }
        if (name == "getActivityList") {
            EXPECT_FALSE(Activity::activityList);
            EXPECT_FALSE(Activity::actDownloaded);
        }
        if (name == "getGiftList") {
            EXPECT_FALSE(Activity::giftList);
            EXPECT_FALSE(Activity::giftDownloaded);
        }
        EXPECT_FALSE(d.boxUp());
    }
}

TEST(OnlineLists, AStopAllTimeOutOfTheGiftListStillEndsTheLogin) {
    test::GameServer server;
    server.script("getGiftList", R::never());
    Device d(server);
    // The reply never comes, so the login can end only after the request's time-out; the wait is
    // raised to 60 to leave room for it.
    ASSERT_TRUE(d.loginEnded(60)) << d.h->failure();
    EXPECT_TRUE(LoginData::SIDUpDownloadable);
    EXPECT_FALSE(Activity::giftList);
    EXPECT_FALSE(d.boxUp());
    server.releaseHeld();
}

TEST(OnlineLists, AGiftIsClaimedOnceAndItsItemsComeWithTheRecord) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(Activity::giftList && Activity::giftList->size() == 2);
    // The count before the claim. The gift is worth two of card 26, and the checks compare with
    // this value, so they hold whatever the device started with.
    const int cards = GameData::ownedCards[26];
    // A copy, not a reference: the claim sets "Get" to "YES" in the list, and the second claim
    // below needs the entry as it was before that.
    const nlohmann::json gift = (*Activity::giftList)[0];
    Globals::requestGetGift(gift);
    EXPECT_TRUE(d.pressOkBox(text("got_gift"))) << d.boxText();
    const auto posts = server.posts();
    EXPECT_EQ(lastPost(posts, "getGift")->field("giftID"), "G1");
    EXPECT_EQ(lastPost(posts, "getGift")->field("RecID"), "R1");
    // The claim does not add the cards by itself. The record download behind it brings the new
    // count, which is why exactly these two posts are expected.
    EXPECT_EQ(namesAfter(server, "getGift"), (Names{"getGift", "downloadRecord"}));
    EXPECT_EQ(GameData::ownedCards[26], cards + 2);
    EXPECT_EQ((*Activity::giftList)[0]["Get"], "YES");
    EXPECT_EQ(Activity::gifts, 1);

    // The same gift again: the server pays it once.
    Globals::requestGetGift(gift);
    EXPECT_TRUE(d.pressOkBox(text("downloading_gifts_fail"))) << d.boxText();
    // One post for the claim that was paid and two for the repeat, whose "Fail" is tried again: 1
    // + 2 = 3.
    EXPECT_EQ(server.count("getGift"), 3u) << "\"Fail\" is posted again";
    EXPECT_EQ(GameData::ownedCards[26], cards + 2);
    // The gift box's next opening with a fresh list drops the claimed entry.
    Globals::updateList_Gift();
    // Read directly after the call, with no waiting: the entry marked "YES" is dropped from the
    // list in memory, two entries becoming one.
    ASSERT_EQ(Activity::giftList->size(), 1u);
    EXPECT_EQ((*Activity::giftList)[0]["giftID"], "G2");

    // Signed out: nothing is sent.
    LoginData::SIDUpDownloadable = false;
    // G2 is still unclaimed, so the sign-in is the one thing missing. The count stays at 3 because
    // the check comes before any request.
    Globals::requestGetGift((*Activity::giftList)[0]);
    EXPECT_TRUE(d.pressOkBox(text("please_loginfb"))) << d.boxText();
    EXPECT_EQ(server.count("getGift"), 3u);
}

TEST(OnlineLists, TheCollectionStatePickUpsAndARedeem) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    const std::string sid = d.sealed()->getString("sid");
    ASSERT_TRUE(Activity::collect_event_id());
    GameData* gd = GameData::current();
    ASSERT_NE(gd, nullptr);
    gd->level = game::_LEVEL_TAIWAN_;  // map 0: the event's days 3, 13 and 23
    // The argument arrives at the server as "newgame", "1" for true. Further down false stands for
    // a restored game, which gets no new collectibles.
    Globals::updateCollectionMonthAvailable(true);
    ASSERT_TRUE(d.settled()) << d.h->failure();
    const auto posts = server.posts();
    const R::Post* state = lastPost(posts, "CollectEvent/getEvent");
    ASSERT_NE(state, nullptr);
    std::vector<std::string> tail;
    // Reads the last six names, so with 15 fields it takes indices 9 to 14. The form must have at
    // least six fields: the subtraction is unsigned and would wrap round for a shorter one.
    for (std::size_t i = state->fields.size() - 6; i < state->fields.size(); ++i)
        tail.push_back(state->fields[i].first);
    EXPECT_EQ(tail, (Names{"testing", "eventid", "gameid", "gametime", "mapid", "newgame"}));
    EXPECT_EQ(state->field("eventid"), "E1");
    EXPECT_EQ(state->field("newgame"), "1");
    EXPECT_EQ(state->field("mapid"), "0");
    EXPECT_EQ(state->field("gametime").size(), 10u) << state->field("gametime");
    EXPECT_EQ(Globals::collect_valid, 3) << "the map's three days";

    for (int i = 1; i <= 3; ++i) {
        Globals::updateCollection();
        // A box being up does not yet mean the answer is there. The wait also asks that no request
        // is pending, that the flow is no longer busy and that the box has its one button, since
        // the lines below read index 0 of the button lists.
        ASSERT_TRUE(d.pumpUntil([&d] {
            return d.boxUp() && d.g().isPending() == false && !Globals::isDoing &&
                   game::SystemMsgView::delegates()->btnimage.size() == 1;
        }));
        EXPECT_EQ(game::SystemMsgView::delegates()->btnimage[0], "event_btn_ok");
        EXPECT_EQ(game::SystemMsgView::delegates()->callback[0], "imgBG.startWalking");
        game::SystemMsgView::delegates()->close();
        // `collected` climbs 1, 2, 3 while the map's three collectibles run out, so collect_valid
        // is 0 after the loop.
        EXPECT_EQ(Activity::collected, i);
    }
    EXPECT_EQ(Globals::collect_valid, 0);
    // A fourth report: the game has no collectible left.
    Globals::updateCollection();
    EXPECT_TRUE(d.pressOkBox(text("collect_add_fail"))) << d.boxText();
    EXPECT_EQ(server.eventItems(sid, "E1"), 3);
    // A restore in the same game month gets no new collectibles.
    Globals::updateCollectionMonthAvailable(false);
    ASSERT_TRUE(d.settled()) << d.h->failure();
    EXPECT_EQ(Globals::collect_valid, 0);

    // The redeem: the server picks the award its items reach.
    const int cards = GameData::ownedCards[26];
    Globals::updateCollectionReward();
    ASSERT_TRUE(d.settled()) << d.h->failure();
    EXPECT_EQ(namesAfter(server, "CollectEvent/redeemGoods"),
              (Names{"CollectEvent/redeemGoods", "downloadRecord"}));
    // The player has three items, and GIFT-13 is the award marked as redeemed. The card count
    // grows through the record download, as with a claimed gift.
    EXPECT_EQ(Activity::findEvent("E1")->at("GIFT-13").at("isRedeem"), "1");
    EXPECT_EQ(GameData::ownedCards[26], cards + 2);
    // Nothing more to redeem: a failure, logged, and nothing changes.
    Globals::updateCollectionReward();
    ASSERT_TRUE(d.settled()) << d.h->failure();
    EXPECT_TRUE(d.h->log().contains("CollectEvent/redeemGoods failed"));
    // The second try must not move on to the next award, so GIFT-14 has no mark at all, not even a
    // "0".
    EXPECT_FALSE(Activity::findEvent("E1")->at("GIFT-14").contains("isRedeem"));
    EXPECT_FALSE(d.boxUp());
    d.expectNotLogged({sid});
}

TEST(OnlineLists, ALateCollectionStateReplyIsStillRead) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // Scripted after the login and used for one post: the first state request hangs and the one
    // after it gets the server's normal answer.
    server.script("CollectEvent/getEvent", R::never());
    ASSERT_NE(GameData::current(), nullptr);
    GameData::current()->level = game::_LEVEL_TAIWAN_;
    // A marker value. It is neither the 0 of no collectibles nor the 3 the map will get, so a 9
    // further down proves that the time-out itself wrote nothing.
    Globals::collect_valid = 9;
    Globals::updateCollectionMonthAvailable(true);
    ASSERT_TRUE(d.pumpUntil([] { return Globals::isTimeOut; }, 60)) << d.h->failure();
    d.h->advance(3);
    EXPECT_EQ(Globals::collect_valid, 9) << "the flow waits for the reply";
    server.releaseHeld();  // answered now (503); the second attempt gets the state
    ASSERT_TRUE(d.pumpUntil([] { return Globals::collect_valid == 3; })) << d.h->failure();
    // The held post and the second attempt. The time-out alone sends no further post.
    EXPECT_EQ(server.count("CollectEvent/getEvent"), 2u);
}

TEST(OnlineLists, AHuntGoesThroughItsStepsToTheNewCharacter) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // findOrCreate looks the class up by its name, so it has to be registered before the call
    // below; otherwise the cast would have nothing to return.
    d.h->rt().classes().add<HuntCaller>();
    auto* caller = dynamic_cast<HuntCaller*>(
        d.h->rt().classes().findOrCreate("HuntCaller", *game::BasicView::playObject()));
    ASSERT_NE(caller, nullptr);
    int skipped = 0;
    // Runs one hunt step to its end. The last argument is called when a step is refused, and
    // "goOn" is called on the caller in either case, so the two counters together tell what
    // happened. Character -1 means nobody speaks, so no speech box holds the step up.
    const auto step = [&](int n) {
        engine::JsonValue info = {
            {"hiding_char", "40"}, {"hiding_step", n}, {"speak_charid", "-1"}, {"sel", "goOn"}};
        Globals::updateCollectionHidingChar(info, caller, [&skipped] { ++skipped; });
        return d.settled();
    };
    ASSERT_TRUE(step(3));
    EXPECT_EQ(skipped, 1) << "a step out of order is refused";
    EXPECT_EQ(caller->done, 1) << "and the caller goes on";
    // Steps 1, 2 and 3 in order each add one call: done goes from 1 to 4 while skipped stays at 1.
    // The refused step 3 did not spoil the later one.
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(step(n));
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(caller->done, 4);
    const auto posts = server.posts();
    EXPECT_EQ(lastPost(posts, "SecretChar")->field("charid"), "UC-40");
    EXPECT_EQ(lastPost(posts, "SecretChar")->field("step"), "3");
    // A field that is not in the form reads as empty text, so this checks that it is absent.
    EXPECT_EQ(lastPost(posts, "SecretChar")->field("testing"), "") << "no testing field";
    EXPECT_EQ(namesAfter(server, "SecretChar").back(), "downloadRecord");
    // The default -1 tells a missing key from a stored character number.
    EXPECT_EQ(d.sealed()->getInt("showNewChar", -1), 40);
    EXPECT_EQ(GameData::ownedChars[40], 1) << "the server granted the character";

    // A speaking step (character 39's, spoken by 38): no text, so the picture and the
    // portrait show, for 3 s.
    engine::JsonValue speech = {{"hiding_char", "39"},
                                {"hiding_step", "1"},
                                {"speak_charid", "38"},
                                {"sel", "goOn"},
                                {"speak_image", "player40_talk_17@2x"},
                                {"speak_image_folder", "charspeak/char40"},
                                {"atlas", "map_charicon_Atlas"}};
    // No refusal callback is given this time; step 1 of character 39 is in order and is expected
    // to go through. This info also writes hiding_step as text, where the steps above used a
    // number.
    Globals::updateCollectionHidingChar(speech, caller, nullptr);
    ASSERT_TRUE(d.pumpUntil([&d] {
        return d.boxUp() && game::SystemMsgView::delegates()->subviewInfo.size() == 2;
    })) << d.h->failure();
    EXPECT_EQ(game::SystemMsgView::delegates()->boardname, "board_c1");
    // The caller goes on only once the speech has been shown: done rises from 4 to 5.
    ASSERT_TRUE(d.pumpUntil([caller] { return caller->done == 5; })) << d.h->failure();
    EXPECT_EQ(GameData::ownedChars[39], 1);
}

// The game-over log's answer as the victory screen gets it.
struct Answer {
    int calls = 0;
    bool granted = false;
    int reward = 0;
    float rate = 0;
    // The callback keeps a pointer to this object, so the Answer must live until the call has
    // come. The tests wait for calls == 1 before their block ends, and that also shows the
    // callback came once by then.
    std::function<void(bool, int, float)> fn() {
        return [this](bool g, int r, float t) {
            ++calls;
            granted = g;
            reward = r;
            rate = t;
        };
    }
};

std::vector<std::pair<std::string, std::string>> gameOver(const std::string& stamp) {
    // The stamp is the last part of "ways", so "100" gives the title 0/1/-1/100. The server pays a
    // title once, so each new game in these tests needs a stamp of its own.
    return {{"ways", "0/1/-1/" + stamp},
            {"months", "5"},
            {"property", "90000"},
            {"cardpoint", "3"},
            {"initmoney", "50000"}};
}

// The blocks build on one another: they share one server and device, and the logs left
// unacknowledged in the middle blocks are what the lost-log upload later sends. Moving or removing
// a block changes the counts below it.
TEST(OnlineLists, TheGameOverLogIsAcknowledgedByItsTitle) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    const std::string sid = d.sealed()->getString("sid");
    {
        SCOPED_TRACE("acknowledged: the coins, the record and the slots");
        Answer a;
        Globals::uploadGOLog(gameOver("100"), a.fn());
        ASSERT_TRUE(d.pumpUntil([&a] { return a.calls == 1; })) << d.h->failure();
        EXPECT_TRUE(a.granted);
        EXPECT_EQ(a.reward, 550);
        EXPECT_FLOAT_EQ(a.rate, 1.5f);
        EXPECT_EQ(namesAfter(server, "passMapLog"),
                  (Names{"passMapLog", "downloadRecord", "uploadGame"}));
        const auto posts = server.posts();
        // "Record" is always a list, here a single encoded log between brackets, so the same form
        // can carry several waiting logs.
        EXPECT_EQ(
            lastPost(posts, "passMapLog")->field("Record"),
            "[" + Globals::encodeGORewardToServerFormat("0/1/-1/100", "5", "90000", "3", "50000") +
                "]");
        EXPECT_EQ(GameData::ownedCoin, 550);
        // The waiting logs are kept per account id. An acknowledged log leaves the buffer, which
        // is also what clears hasLostLogs.
        EXPECT_EQ(Globals::loadBuffer("passMapLog", sid)->size(), 0u);
        EXPECT_FALSE(Globals::hasLostLogs);
    }
    {
        SCOPED_TRACE("a reply that acknowledges nothing: the log stays, the balance is taken");
        // "Success" alone does not acknowledge a log. With an empty Item list the log stays in the
        // buffer, although the reply brings a balance.
        server.script("passMapLog",
                      R::result("Success", {{"Item", nlohmann::json::array()}, {"Coin", 777}}));
        Answer a;
        Globals::uploadGOLog(gameOver("200"), a.fn());
        ASSERT_TRUE(d.pumpUntil([&a] { return a.calls == 1; })) << d.h->failure();
        EXPECT_FALSE(a.granted);
        EXPECT_EQ(Globals::loadBuffer("passMapLog", sid)->size(), 1u);
        EXPECT_TRUE(Globals::hasLostLogs);
    }
    {
        SCOPED_TRACE("a reply without Item: nothing acknowledged, no balance");
        server.script("passMapLog", R::result("Success"));
        Answer a;
        Globals::uploadGOLog(gameOver("300"), a.fn());
        ASSERT_TRUE(d.pumpUntil([&a] { return a.calls == 1; })) << d.h->failure();
        // Each unacknowledged log is added to the ones before it: the buffer holds 1 after the
        // block above, 2 here and 3 after the next.
        EXPECT_EQ(Globals::loadBuffer("passMapLog", sid)->size(), 2u);
    }
    {
        SCOPED_TRACE("failed twice: two sends, never re-posted on Fail");
        // The count before this game, so the check below sees just the two sends made here.
        const std::size_t before = server.count("passMapLog");
        server.script("passMapLog", R::result("Fail"));
        server.script("passMapLog", R::result("Success", {{"Coin", -4}}));  // fails its check
        Answer a;
        Globals::uploadGOLog(gameOver("400"), a.fn());
        ASSERT_TRUE(d.pumpUntil([&a] { return a.calls == 1; })) << d.h->failure();
        EXPECT_FALSE(a.granted);
        // -1 reports that no answer was usable. It differs from 0, which means an acknowledged log
        // that paid nothing, as in the repeat further down.
        EXPECT_EQ(a.reward, -1);
        EXPECT_EQ(server.count("passMapLog"), before + 2);
        EXPECT_TRUE(d.pressOkBox(text("get_coins_fail"))) << d.boxText();
        EXPECT_EQ(Globals::loadBuffer("passMapLog", sid)->size(), 3u);
    }
    {
        SCOPED_TRACE("the lost-log upload sends the three waiting logs; a title is paid once");
        const int coins = GameData::ownedCoin;
        // Three logs of 550 coins each make 1,650, which the box shows with its thousands
        // separator. The sum is added to the coins read just above.
        d.g().uploadLostLog();
        EXPECT_TRUE(d.pressOkBox(
            game::Game::combine(text("get_coins_success"), std::vector<std::string>{"1,650"})))
            << d.boxText();
        EXPECT_EQ(Globals::loadBuffer("passMapLog", sid)->size(), 0u);
        EXPECT_EQ(GameData::ownedCoin, coins + 1650);
        // The first game and the three logs sent late: four titles paid.
        EXPECT_EQ(server.paidLogs(sid), 4u);
        // The first log sent again: acknowledged, but paid nothing.
        Answer a;
        // The title is enough to recognise the log: cardpoint and initmoney are left out here, and
        // the repeat is still acknowledged.
        Globals::uploadGOLog({{"ways", "0/1/-1/100"}, {"months", "5"}, {"property", "90000"}},
                             a.fn());
        ASSERT_TRUE(d.pumpUntil([&a] { return a.calls == 1; })) << d.h->failure();
        EXPECT_TRUE(a.granted);
        EXPECT_EQ(a.reward, 0);
        // 550 + 1,650 = 2,200, unchanged by the repeat, so the server's total proves that nothing
        // was paid twice.
        EXPECT_EQ(server.paidCoins(sid), 550 + 1650);
        // The server's program keeps what it paid across a restart (--state).
        test::GameServer again;
        again.loadState(server.saveState());
        EXPECT_EQ(again.paidLogs(sid), 4u);
        EXPECT_EQ(again.paidCoins(sid), server.paidCoins(sid));
    }
    {
        SCOPED_TRACE("the offer wall's coins: the grant and the balance, then the paused target");
        // Two separate numbers: earnCoin is what the box reports, and Coin is the new balance,
        // which replaces the old one instead of being added to it. It must reach both the field in
        // memory and the sealed store.
        server.script("getCoin", R::result("Success", {{"earnCoin", 40}, {"Coin", 5000}}));
        d.g().uploadOFFERWALL();
        EXPECT_TRUE(d.pressOkBox(
            game::Game::combine(text("get_coins_success"), std::vector<std::string>{"40"})))
            << d.boxText();
        EXPECT_EQ(GameData::ownedCoin, 5000);
        EXPECT_EQ(d.sealed()->getInt("ownedCoin"), 5000);
        // The negative grant spoils the whole reply, so its balance of 9 is not taken either and
        // the 5,000 stay.
        server.script("getCoin", R::result("Success", {{"earnCoin", -40}, {"Coin", 9}}));
        d.g().uploadOFFERWALL();
        ASSERT_TRUE(d.settled()) << d.h->failure();
        d.h->advance(1);
        EXPECT_FALSE(d.boxUp()) << "a grant that fails its check: the box just closes";
        EXPECT_EQ(GameData::ownedCoin, 5000);
        EXPECT_EQ(server.count("getCoin"), 2u) << "never re-posted";
    }
    d.expectNotLogged({sid, kSaid});
}

TEST(OnlineLists, AGameWonSignedOutKeepsItsLogForTheNextLogin) {
    test::GameServer server;
    Device d(server);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    const std::string sid = d.sealed()->getString("sid");
    LoginData::SIDUpDownloadable = false;  // as after a sign-in that failed
    Answer a;
    Globals::uploadGOLog(gameOver("500"), a.fn());
    ASSERT_TRUE(d.pumpUntil([&a] { return a.calls == 1; })) << d.h->failure();
    EXPECT_FALSE(a.granted);
    // The same -1 as for a failed upload, but here nothing was sent. The log still goes into the
    // buffer of the account that was signed in, where the next login finds it.
    EXPECT_EQ(a.reward, -1);
    EXPECT_TRUE(d.pressOkBox(text("get_coins_fail_nonet"))) << d.boxText();
    EXPECT_EQ(server.count("passMapLog"), 0u);
    EXPECT_EQ(Globals::loadBuffer("passMapLog", sid)->size(), 1u);

    // The next login asks, and its answer resends the log.
    LoginData::loginChecked = false;
    // Starts a new login in the running app. The flag above is cleared first so that the login
    // counts as not yet checked.
    d.g().socialType("Google");
    ASSERT_TRUE(d.pumpUntil([&d] { return d.boxText() == text("get_coins_now"); }))
        << d.h->failure();
    EXPECT_EQ(game::SystemMsgView::delegates()->callback[0],
              "RootViewController.shareDelegate.contiPause");
    // Accepts the offer. The log is sent after this answer and not by the login itself.
    game::SystemMsgView::delegates()->conticlose();
    ASSERT_TRUE(d.pumpUntil([&server] { return server.count("passMapLog") == 1; }))
        << d.h->failure();
    EXPECT_TRUE(d.pressOkBox(
        game::Game::combine(text("get_coins_success"), std::vector<std::string>{"550"})))
        << d.boxText();
    // Paid once and out of the buffer: the log changes from waiting to paid without a second copy
    // left to send.
    EXPECT_EQ(Globals::loadBuffer("passMapLog", sid)->size(), 0u);
    EXPECT_EQ(GameData::ownedCoin, 550);
    EXPECT_EQ(server.paidLogs(sid), 1u);
}

}  // namespace
