// The sign-in and the server login check as a player's run takes them: the app boots,
// signs in through the scripted identity provider and talks to the loopback game server
// over a real socket. The record-choice dialog's choices are the player's taps on its
// buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Drawn.h"
#include "GameServer.h"
#include "OnlineDevice.h"
#include "backend/standin/ScriptedIdentityProvider.h"
#include "engine/assets/Json.h"
#include "engine/core/ClassRegistry.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"
#include "game/data/MyAppStore.h"
#include "game/menus/ChoseRecordView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace {

using game::GameData;
using game::Globals;
using game::LoginData;

}  // namespace

namespace {

// A well-formed two-seat slot list with that game id.
engine::JsonValue goodSlot(int gameId) {
    // A slot is a positional list: these 17 values, one list for each of the two seats, then five
    // closing values, 24 in all. Adding or dropping one shifts everything behind it.
    engine::JsonValue s = engine::JsonValue::array(
        {"7.0", "2024/2/9", "2024/1/1", 0, engine::JsonValue::array({0, 0}),
         engine::JsonValue::array({3, 9}), engine::JsonValue::array({9}), 0, 2, 10, 30, 12, 0, 0,
         50000, -1, 0});
    for (int i = 0; i < 2; ++i) s.push_back(engine::JsonValue::array({1, 2, 3}));
    s.push_back(engine::JsonValue::array());
    s.push_back("False");
    s.push_back(0);
    s.push_back(5);
    // The id is the last element, index 23, and the one thing that differs between two slots made
    // here. Comparing the dumped text therefore tells which game a slot holds.
    s.push_back(gameId);
    return s;
}
std::string slotText(int gameId) {
    // The server's form of a slot: the list, ";;", the game id, ";" and the version, so id 1 ends
    // in ";;1;7.0". An upload of a game that can still be rewarded has -1 in place of the id.
    return engine::dump(goodSlot(gameId)) + ";;" + std::to_string(gameId) + ";7.0";
}

constexpr const char* kSaid = "said-4711";
// The update time the server gives an account added without one. A device whose
// lastSyncTime_server holds this text counts as in step with the server, while another value, such
// as "5", makes the server's record come down.
constexpr long long kT0 = 1767225600000;

// One device: the app booted against the server, signed in as kSaid, the way in asked
// before unless told otherwise.
struct Device : test::OnlineDevice {
    // loginTool 2 is the value a Google sign-in leaves behind, so the way in counts as asked. -1
    // makes the first start show the dialog.
    explicit Device(test::GameServer& server, bool askedTool = true)
        : OnlineDevice(server,
                       {.said = kSaid, .loginTool = askedTool ? 2 : -1, .afterLogin = 2.5}) {}

    // Waits for the record-choice dialog to stand open and taps its button with that
    // picture; the page it showed is noted in `opened`.
    bool answer(const std::string& image) {
        // The dialog can exist before it may be tapped. It must be enabled, its own animation must
        // be complete and no view may be animating; a tap before that could miss the button. The
        // pointer is read anew at each poll because the dialog may not exist yet.
        const auto ready = [] {
            const game::ChoseRecordView* v = game::ChoseRecordView::delegates();
            return v != nullptr && v->enabled() && v->isAnimationComplete &&
                   !game::BasicView::isAnimating;
        };
        if (!pumpUntil(ready)) return false;
        // Noted before the tap, because the tap may close the dialog or turn it to another page.
        // The login's checking mark is taken at the same moment for the same reason.
        opened.push_back(game::ChoseRecordView::delegates()->state);
        checkingWhenOpen = LoginData::loginChecking;
        h->frames(1);
        return tapImage(image);
    }
    // Pages in the order they were answered. Comparing the whole list also shows that no further
    // page was answered on the way.
    std::vector<int> opened;
    bool checkingWhenOpen = false;
};

// The names the login posted, without the start-up's notices and version check and the
// list refresh of a successful login (tests/flows/test_OnlineLists.cpp checks that).
std::vector<std::string> loginPosts(const test::GameServer& server) {
    // These names are dropped wherever they occur, not just at the start or the end. What remains
    // is the login's own chain, and a new start-up or refresh request has to be added here or each
    // expected chain breaks.
    static const std::vector<std::string> kLeftOut = {
        "getBoardNotice",  "getVersion",  "getStoreList", "CollectEvent/getEventList",
        "getActivityList", "getGiftList", "getTicket"};
    std::vector<std::string> names;
    for (const auto& p : server.posts())
        if (std::find(kLeftOut.begin(), kLeftOut.end(), p.name) == kLeftOut.end())
            names.push_back(p.name);
    return names;
}
const test::GameServer::Post* lastPost(const std::vector<test::GameServer::Post>& posts,
                                       const std::string& name) {
    // Overwritten at each match, so the last post of that name wins. The result points into
    // `posts` and is null when the name never occurs.
    const test::GameServer::Post* found = nullptr;
    for (const auto& p : posts)
        if (p.name == name) found = &p;
    return found;
}
std::vector<std::string> fieldNames(const test::GameServer::Post& p) {
    // Keeps the order of the form and any repeated name, so a test can compare the exact layout
    // that is sent.
    std::vector<std::string> keys;
    for (const auto& [k, v] : p.fields) keys.push_back(k);
    return keys;
}

using Names = std::vector<std::string>;

TEST(OnlineLogin, ANewDeviceAndSignInMakeAnAccountAndUploadBoth) {
    test::GameServer server;
    Device d(server);
    // The stores are filled after the device is made and before loginEnded runs the frames, so the
    // login already finds these values.
    d.sealed()->setInt("ownedToken", 7);
    d.plain()->setString("saveGameId[1]", engine::dump(goodSlot(4)));
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    // A new account has nothing to bring down, so the chain has no download: the check, the
    // device's record, then its slots.
    EXPECT_EQ(loginPosts(server), (Names{"checkLogin", "uploadRecord", "uploadGame"}));
    const auto posts = server.posts();
    const auto* check = lastPost(posts, "checkLogin");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(fieldNames(*check), (Names{"platform", "version", "os", "device", "locale", "sid",
                                         "did", "said", "saname", "init"}))
        << "no identity token from this provider: the form is unchanged";
    EXPECT_EQ(check->field("said"), kSaid);
    EXPECT_EQ(check->field("saname"), "Google");
    // The token count set above goes out as "init", and after the upload the new account's record
    // holds the same 7.
    EXPECT_EQ(check->field("init"), "7");
    // The device has no account id yet. The server makes one during the check, and the store must
    // hold that id at the end.
    EXPECT_EQ(check->field("sid"), "");
    const auto* up = lastPost(posts, "uploadRecord");
    EXPECT_EQ(fieldNames(*up).back(), "utoken");
    EXPECT_EQ(up->field("testing"), "1");
    EXPECT_TRUE(nlohmann::json::parse(up->field("Record")).is_array());

    EXPECT_TRUE(LoginData::SIDUpDownloadable);
    const auto accounts = server.accounts();
    ASSERT_EQ(accounts.size(), 1u);
    const std::string sid = accounts.begin()->first;
    EXPECT_EQ(d.sealed()->getString("sid"), sid);
    EXPECT_EQ(accounts.begin()->second.record.at("token"), "7");
    // The game is still rewardable: its id goes up as -1.
    EXPECT_EQ(server.slots(sid).at("data_01"), engine::dump(goodSlot(4)) + ";;-1;7.0");
    // An empty slot is sent as empty text and not left out, so the server knows that it is empty.
    EXPECT_EQ(server.slots(sid).at("data_00"), "");
    EXPECT_FALSE(d.boxUp());
}

// Each case prepares an account and a device, runs one login and compares the chain of requests,
// since the chain shows which record won. uploadRecord means the device's was sent, downloadGame
// that the server's came down, and a lone uploadGame that both were equal.
TEST(OnlineLogin, TheStatusMatrixChoosesTheRecordAndLeavesTheDeviceAsItShould) {
    struct Case {
        const char* what;
        // Runs between the making of the device and its login, so it can fill the stores and add
        // accounts that the login check will meet.
        std::function<void(test::GameServer&, Device&)> setUp;
        Names posts;
        bool success;
        std::function<void(test::GameServer&, Device&)> check;
    };
    // Counts are written as number@count: "3@4" becomes ownedMaps[3] = 4, and "4@1" becomes
    // ownedVehicle4 = 1.
    const std::map<std::string, std::string> serverItems = {
        {"token", "7"}, {"coin", "500"}, {"ticket", "3@4"}, {"vehicle", "4@1"}};
    const std::vector<Case> cases = {
        {"CreateNew_UnBind: a device id bound to no sign-in",
         [](test::GameServer& s, Device& d) { d.sealed()->setString("sid", s.addAccount("", {})); },
         {"checkLogin", "uploadRecord", "uploadGame"},
         true,
         [](test::GameServer& s, Device& d) {
             // The account keeps its id and is now bound to this sign-in; no second account is
             // needed.
             EXPECT_EQ(s.accounts().at(d.sealed()->getString("sid")).said, kSaid);
         }},
        {"Login_NoClientSID, a server record of tokens and coins only: the device's goes up",
         [](test::GameServer& s, Device& d) {
             // Tokens and coins alone do not make this record count as filled. The device's two of
             // map 3 are therefore sent, and appear in the server's ticket text as "3@2".
             s.addAccount(kSaid, {{"token", "0"}, {"coin", "90"}});
             d.sealed()->setInt("ownedMap3", 2);
         },
         {"checkLogin", "downloadRecord", "uploadRecord", "uploadGame"},
         true,
         [](test::GameServer& s, Device& d) {
             const auto rec = s.accounts().at(d.sealed()->getString("sid")).record;
             EXPECT_NE(rec.at("ticket").find("3@2"), std::string::npos) << rec.at("ticket");
         }},
        {"Login_NoClientSID, an account without a record yet (\"U\", time \"0\")",
         [&serverItems](test::GameServer& s, Device&) { s.addAccount(kSaid, serverItems, 0); },
         {"checkLogin", "downloadRecord", "uploadRecord", "uploadGame"},
         true,
         [](test::GameServer&, Device&) { EXPECT_EQ(GameData::ownedMaps[3], 0); }},
        {"Login_NoClientSID, a filled server record: the server's comes down",
         [&serverItems](test::GameServer& s, Device& d) {
             // Slot 0 is filled on both sides, slots 1 and 3 just on the server, and slot 2 on
             // neither. That covers the outcomes checked below: kept, filled and still without a
             // key.
             const std::string sid = s.addAccount(kSaid, serverItems);
             s.setSlots(sid, {{"data_00", slotText(1)},
                              {"data_01", slotText(2)},
                              {"data_02", ""},
                              {"data_03", slotText(3)}});
             d.plain()->setString("saveGameId[0]", engine::dump(goodSlot(8)));
         },
         {"checkLogin", "downloadRecord", "downloadGame"},
         true,
         [](test::GameServer&, Device& d) {
             EXPECT_EQ(GameData::ownedToken, 7);
             EXPECT_EQ(GameData::ownedCoin, 500);
             EXPECT_EQ(GameData::ownedMaps[3], 4);
             EXPECT_EQ(d.sealed()->getInt("ownedVehicle4"), 1);
             EXPECT_EQ(d.sealed()->getString("lastSyncTime_server"), std::to_string(kT0));
             // The device's slot 0 stays; the empty ones fill from the server.
             EXPECT_EQ(d.plain()->getString("saveGameId[0]"), engine::dump(goodSlot(8)));
             EXPECT_EQ(d.plain()->getString("saveGameId[1]"), engine::dump(goodSlot(2)));
             EXPECT_FALSE(d.plain()->hasKey("saveGameId[2]"));
             EXPECT_EQ(d.plain()->getString("saveGameId[3]"), engine::dump(goodSlot(3)));
         }},
        {"Login_Normal, \"U\" and equal records: only the slots go up",
         [](test::GameServer& s, Device& d) {
             // The card text is encoded from the device's own state, so both sides are equal by
             // construction. With both times at kT0 nothing has changed since the last sync, and
             // the record stays where it is.
             d.sealed()->setString(
                 "sid", s.addAccount(
                            kSaid, {{"consumercard", Globals::intArrayToString("consumercard")}}));
             d.sealed()->setString("lastSyncTime_server", std::to_string(kT0));
             d.sealed()->setString("lastUploadTime_server", std::to_string(kT0));
         },
         {"checkLogin", "downloadRecord", "uploadGame"},
         true,
         nullptr},
        {"Login_Normal, \"U\" and one map count different: the device's record goes up",
         [](test::GameServer& s, Device& d) {
             // The times agree again, but the device has one of map 5 that the server lacks. This
             // one difference is enough to send the record.
             d.sealed()->setString("sid",
                                   s.addAccount(kSaid, {{"token", "0"}, {"vehicle", "4@1"}}));
             d.sealed()->setString("lastSyncTime_server", std::to_string(kT0));
             d.sealed()->setInt("ownedMap5", 1);
         },
         {"checkLogin", "downloadRecord", "uploadRecord", "uploadGame"},
         true,
         [](test::GameServer& s, Device& d) {
             const auto rec = s.accounts().at(d.sealed()->getString("sid")).record;
             EXPECT_NE(rec.at("ticket").find("5@1"), std::string::npos);
             EXPECT_EQ(rec.at("vehicle"), "4@1") << "types the device never sends stay";
         }},
        {"Login_Normal, not \"U\": the server's record comes down",
         [&serverItems](test::GameServer& s, Device& d) {
             // The stored time "5" does not match the server's, so the server's record is taken
             // and its 500 coins replace the device's.
             d.sealed()->setString("sid", s.addAccount(kSaid, serverItems));
             d.sealed()->setString("lastSyncTime_server", "5");
         },
         {"checkLogin", "downloadRecord", "downloadGame"},
         true,
         [](test::GameServer&, Device&) { EXPECT_EQ(GameData::ownedCoin, 500); }},
        {"Login_DifferentSID: the sign-in's account replaces the device's id",
         [&serverItems](test::GameServer& s, Device& d) {
             // Both ids have an account. The sign-in decides: the device drops the id it had and
             // goes on with the account of kSaid, without asking the player.
             d.sealed()->setString("sid", s.addAccount("someone-else", {}));
             s.addAccount(kSaid, serverItems);
         },
         {"checkLogin", "downloadRecord", "downloadGame"},
         true,
         [](test::GameServer& s, Device& d) {
             EXPECT_EQ(s.accounts().at(d.sealed()->getString("sid")).said, kSaid);
             EXPECT_EQ(GameData::ownedCoin, 500);
         }},
        {"Login_Normal, a refused upload (\"DTOKEN\"): the login ends without a record",
         [](test::GameServer& s, Device& d) {
             // The times agree, so the device tries to send its 900 tokens against the server's 3.
             // The server refuses, the login ends without success, and no slots are sent.
             d.sealed()->setString("sid", s.addAccount(kSaid, {{"token", "3"}}));
             d.sealed()->setString("lastSyncTime_server", std::to_string(kT0));
             d.sealed()->setInt("ownedToken", 900);
         },
         {"checkLogin", "downloadRecord", "uploadRecord"},
         false,
         [](test::GameServer& s, Device& d) {
             EXPECT_EQ(s.accounts().at(d.sealed()->getString("sid")).record.at("token"), "3");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameServer server;
        Device d(server);
        c.setUp(server, d);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_EQ(loginPosts(server), c.posts);
        EXPECT_EQ(LoginData::SIDUpDownloadable, c.success);
        EXPECT_FALSE(d.boxUp());
        // A case may have no check of its own (nullptr); calling an empty std::function would
        // throw.
        if (c.check) c.check(server, d);
    }
}

TEST(OnlineLogin, ANewRecordOrNoAccountWhenTheDeviceBelongsToAnotherSignIn) {
    for (const std::string choice : {"new", "DD"}) {
        SCOPED_TRACE(choice);
        test::GameServer server;
        Device d(server);
        // The device's id belongs to another sign-in and kSaid has no account yet. This is what
        // brings up the dialog; where kSaid has one, the login switches to it unasked.
        d.sealed()->setString("sid", server.addAccount("someone-else", {{"token", "40"}}));
        d.sealed()->setInt("ownedToken", 40);
        d.plain()->setString("saveGameId[0]", engine::dump(goodSlot(8)));
        ASSERT_TRUE(d.answer(choice == "new" ? "options_w1_btn6" : "options_w1_btn1"))
            << d.h->failure();
        EXPECT_FALSE(d.checkingWhenOpen) << "the page's opening ends the check's mark";
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_EQ(d.opened, (std::vector<int>{game::SELECTION_NEW_OR_LOGOUT}));
        EXPECT_FALSE(game::ChoseRecordView::delegates()->enabled()) << "the dialog closed";
        if (choice == "new") {
            // getSID fetches a fresh account id, and the upload behind it starts that account's
            // record.
            EXPECT_EQ(loginPosts(server),
                      (Names{"checkLogin", "getSID", "uploadRecord", "uploadGame"}));
            EXPECT_TRUE(LoginData::SIDUpDownloadable);
            // A new record starts from nothing: the old game is removed and the 40 tokens become 0
            // before the upload, so the other player's values do not reach the new account.
            EXPECT_FALSE(d.plain()->hasKey("saveGameId[0]"));
            EXPECT_EQ(GameData::ownedToken, 0);
            const std::string sid = d.sealed()->getString("sid");
            EXPECT_EQ(server.accounts().at(sid).said, kSaid);
            EXPECT_EQ(server.accounts().at(sid).record.at("token"), "0");
        } else {
            // Declining ends the login after the check. The device's saved game stays and the way
            // in is set back to 0.
            EXPECT_EQ(loginPosts(server), (Names{"checkLogin"}));
            EXPECT_FALSE(LoginData::SIDUpDownloadable);
            EXPECT_EQ(LoginData::toolCode(), 0);
            EXPECT_TRUE(d.plain()->hasKey("saveGameId[0]"));
        }
        EXPECT_FALSE(d.boxUp());
    }
}

TEST(OnlineLogin, TheFirstStartAsksTheWayIn) {
    test::GameServer server;
    Device d(server, /*askedTool=*/false);
    // The dialog comes before the sign-in, so no request of the login is sent until this button is
    // tapped.
    ASSERT_TRUE(d.answer("options_btn2_google")) << d.h->failure();
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    EXPECT_EQ(d.opened, (std::vector<int>{game::SELECTION_LOGIN_WAY}));
    EXPECT_EQ(loginPosts(server), (Names{"checkLogin", "uploadRecord", "uploadGame"}));
    // The Google button sets the same value 2 that the other tests start with, and the choice is
    // remembered as asked.
    EXPECT_EQ(LoginData::toolCode(), 2);
    EXPECT_TRUE(LoginData::askedloginTool());
}

TEST(OnlineLogin, FaultsOfTheLoginCheckEndTheLoginWithoutARecord) {
    using R = test::GameServer;
    struct Case {
        const char* what;
        std::vector<R::Reply> replies;
        std::size_t posts;
    };
    // Faults of the transport, bodies that are no JSON object and "Fail" are tried twice; "Fake"
    // and a reply whose members do not pass are final after one post. The last case differs from a
    // known Status in one letter's case, so the names are compared exactly.
    const std::vector<Case> cases = {
        {"HTTP 500", {R::status(500), R::status(500)}, 2},
        {"dropped connection", {R::drop(), R::drop()}, 2},
        {"not a JSON object", {R::notJson(), R::array()}, 2},
        {"Fail is posted again", {R::result("Fail"), R::result("Fail")}, 2},
        {"Fake", {R::result("Fake")}, 1},
        {"a sid that is not text",
         {R::result("Success", {{"Status", "Login_Normal"}, {"sid", 5}})},
         1},
        {"a sid with a control byte",
         {R::result("Success", {{"Status", "Login_Normal"}, {"sid", "S1\n"}})},
         1},
        {"a Status that is not text",
         {R::result("Success", {{"Status", nlohmann::json::array()}, {"sid", "S1"}})},
         1},
        {"an unknown Status",
         {R::result("Success", {{"Status", "Login_normal"}, {"sid", "S1"}})},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameServer server;
        for (const auto& r : c.replies) server.script("checkLogin", r);
        Device d(server);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_EQ(server.count("checkLogin"), c.posts);
        // loginPosts counts each request of the login chain. Being equal to the number of checks,
        // it leaves no room for a record or slot request.
        EXPECT_EQ(loginPosts(server).size(), c.posts) << "nothing follows a failed check";
        EXPECT_FALSE(LoginData::SIDUpDownloadable);
        // Some of these replies carry the well-formed id "S1". It must not be stored while the
        // rest of the reply is unusable.
        EXPECT_EQ(d.sealed()->getString("sid"), "");
        EXPECT_FALSE(d.boxUp());
    }
}

TEST(OnlineLogin, AMalformedRecordDownloadWritesNothing) {
    using R = test::GameServer;
    const std::vector<std::pair<const char*, R::Reply>> cases = {
        {"no Record", R::result("Success", {{"action", "D"}, {"UpdateTime", "9"}})},
        {"Record not a list", R::result("Success", {{"Record", "token@5"}, {"action", "D"}})},
        {"an entry with a number",
         R::result("Success", {{"Record", nlohmann::json::parse(R"([{"type":"coin","data":5}])")},
                               {"action", "D"}})},
        {"a hostile count",
         R::result("Success",
                   {{"Record", nlohmann::json::parse(R"([{"type":"coin","data":"-99"}])")},
                    {"action", "D"}})},
        {"action not text",
         R::result("Success", {{"Record", nlohmann::json::array()}, {"action", 1}})},
        {"HTTP 500 twice", R::status(500)},
    };
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        test::GameServer server;
        // Scripted twice so that a second attempt meets the same fault. Without the second one, a
        // repeat would get the server's normal answer and the login could succeed.
        server.script("downloadRecord", reply);
        server.script("downloadRecord", reply);
        Device d(server);
        d.sealed()->setString("sid", server.addAccount(kSaid, {{"coin", "1"}}));
        // Values the server does not have: its record says 1 coin and no maps. If 321 and 2 are
        // still there afterwards, no part of the reply was written, not even the members that were
        // well formed.
        d.sealed()->setInt("ownedCoin", 321);
        d.sealed()->setInt("ownedMap3", 2);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_FALSE(LoginData::SIDUpDownloadable);
        EXPECT_EQ(d.sealed()->getInt("ownedCoin"), 321);
        EXPECT_EQ(d.sealed()->getInt("ownedMap3"), 2);
        // The slots come down only behind a record that was read in full.
        EXPECT_EQ(server.count("downloadGame"), 0u);
        EXPECT_FALSE(d.boxUp());
    }
}

TEST(OnlineLogin, FailOfARecordOrSlotRequestIsNotPostedAgain) {
    {
        SCOPED_TRACE("uploadRecord Fail: no account");
        test::GameServer server;
        // One "Fail" is enough here: a repeat would show as a second uploadRecord in the chain.
        // The lists and the login check do repeat on "Fail", so this rule belongs to the record
        // and slot requests.
        server.script("uploadRecord", test::GameServer::result("Fail"));
        Device d(server);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_EQ(loginPosts(server), (Names{"checkLogin", "uploadRecord"}));
        EXPECT_FALSE(LoginData::SIDUpDownloadable);
        EXPECT_EQ(d.sealed()->getString("sid"), "") << "the id is kept only for a settled record";
        EXPECT_FALSE(d.boxUp());
    }
    {
        SCOPED_TRACE("uploadGame Fail: the record is settled all the same");
        test::GameServer server;
        server.script("uploadGame", test::GameServer::result("Fail"));
        Device d(server);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_EQ(loginPosts(server), (Names{"checkLogin", "uploadRecord", "uploadGame"}));
        // By the time the slots are sent the record is accepted, so a failed slot upload does not
        // take the sign-in's success away.
        EXPECT_TRUE(LoginData::SIDUpDownloadable);
    }
    {
        SCOPED_TRACE("downloadGame Fail and malformed members in the server-record choice");
        test::GameServer server;
        server.script("downloadGame", test::GameServer::result("Fail"));
        const std::string sid = server.addAccount(kSaid, {{"coin", "77"}});
        Device d(server);
        d.sealed()->setString("sid", sid);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_EQ(loginPosts(server), (Names{"checkLogin", "downloadRecord", "downloadGame"}));
        EXPECT_TRUE(LoginData::SIDUpDownloadable);
        // The coins came with the record before the slot request failed, and they stay.
        EXPECT_EQ(GameData::ownedCoin, 77);
    }
}

TEST(OnlineLogin, AccountTransferMovesTheRecordToTheNewSignIn) {
    // Lets the start-up sign-in end first, then signs in again with tool code 4, which leads
    // OnSignIn into the transfer instead of a plain login. An ASSERT in here leaves just the
    // lambda, so a failure is recorded but the test itself runs on.
    const auto transferSignIn = [](Device& d) {
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        d.sealed()->setInt("useLoginTool", 4);
        d.identity->succeedWith(kSaid, "Player");
        game::RootViewController::shareDelegate->OnSignIn();
    };
    {
        SCOPED_TRACE("the record moves, and the login goes on with the new sign-in");
        test::GameServer server;
        const std::string sid = server.addAccount("fb-0042", {{"token", "10"}, {"ticket", "3@1"}});
        Device d(server);
        d.identity->failWith(1, "not yet");  // the start-up sign-in ends without account
        transferSignIn(d);
        // The source account must be set before the frames run, since the transfer reads it while
        // it works. The next block leaves it out and sends an empty sorce_SAID.
        LoginData::mysaid_sorce = "fb-0042";
        // State 6 is the end of a move that went through; 5, in the last block, is the end without
        // one.
        ASSERT_TRUE(d.pumpUntil([] { return Globals::transferState == 6; })) << d.h->failure();
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_EQ(loginPosts(server),
                  (Names{"AndroidTrans_checkAccount", "AndroidTrans_transAccount", "checkLogin",
                         "downloadRecord", "downloadGame"}));
        const auto posts = server.posts();
        const auto* check = lastPost(posts, "AndroidTrans_checkAccount");
        EXPECT_EQ(fieldNames(*check),
                  (Names{"platform", "version", "os", "device", "locale", "said", "saname"}));
        EXPECT_EQ(check->field("saname"), "Google");
        const auto* move = lastPost(posts, "AndroidTrans_transAccount");
        EXPECT_EQ(move->field("sorce_SAName"), "FB");
        EXPECT_EQ(move->field("target_SAID"), kSaid);
        EXPECT_TRUE(LoginData::getFreeTokenReward);
        // The code 4 was just for the transfer. Afterwards the device is an ordinary Google
        // sign-in with code 2.
        EXPECT_EQ(LoginData::toolCode(), 2);
        EXPECT_TRUE(LoginData::SIDUpDownloadable);
        // The account keeps its id and changes its sign-in, so the record needs no copying and the
        // login behind the move brings it down as usual.
        EXPECT_EQ(d.sealed()->getString("sid"), sid);
        EXPECT_EQ(GameData::ownedToken, 60) << "the server granted the move's 50 tokens";
        // The device's own grant is a claim the server's ledger refuses: an OK box says so.
        Globals* g = Globals::delegates();
        g->startSteps(g->FreeTokenReward(50));
        ASSERT_TRUE(d.pumpUntil([&d] {
            return d.boxUp() && game::SystemMsgView::delegates()->btnimage.size() == 1;
        })) << "an OK box";
        // The record would stand at 110 had the claim been taken. It stays at 10 + 50 = 60, and
        // the one upload counted is the claim that was refused.
        EXPECT_EQ(server.count("uploadRecord"), 1u);
        EXPECT_EQ(server.accounts().at(sid).record.at("token"), "60");
    }
    {
        SCOPED_TRACE("no source account: the failure shows in an OK box");
        test::GameServer server;
        Device d(server);
        d.identity->failWith(1, "not yet");
        transferSignIn(d);
        ASSERT_TRUE(d.pumpUntil([&d] {
            return d.boxUp() && game::SystemMsgView::delegates()->btnimage.size() == 1;
        })) << "an OK box, with its button";
        // The move differs from the record requests: its "Fail" is tried a second time before the
        // box appears.
        EXPECT_EQ(server.count("AndroidTrans_transAccount"), 2u) << "\"Fail\" is posted again";
        EXPECT_EQ(server.posts().back().field("sorce_SAID"), "");
    }
    {
        SCOPED_TRACE("the new sign-in has a record already: no move");
        test::GameServer server;
        server.addAccount(kSaid, {});
        Device d(server);
        d.identity->failWith(1, "not yet");
        transferSignIn(d);
        ASSERT_TRUE(d.pumpUntil([] { return Globals::transferState == 5; })) << d.h->failure();
        // Gives a wrongly sent move time to arrive before the zero is checked.
        d.h->advance(1);
        EXPECT_EQ(server.count("AndroidTrans_transAccount"), 0u);
        EXPECT_FALSE(d.boxUp());
    }
}

TEST(OnlineLogin, TheRecordUploadWithItsFollowUps) {
    test::GameServer server;
    Device d(server);
    // Becomes the server's count through the login's upload, and is the 5 that the refused block
    // below gets back.
    d.sealed()->setInt("ownedToken", 5);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(LoginData::SIDUpDownloadable);
    const std::string sid = d.sealed()->getString("sid");
    Globals* g = Globals::delegates();
    {
        SCOPED_TRACE("accepted, a gift waits, the slots follow");
        server.script("uploadRecord",
                      test::GameServer::result(
                          "Success", {{"action", "U"}, {"Msg", "gift"}, {"UpdateTime", "42"}}));
        // uploadRecord returns its steps, and startSteps runs them over the coming frames. That is
        // why the effects are awaited and not read directly after the call.
        g->startSteps(g->uploadRecord(Globals::encodeRecordsToServerFormat("ticket"), true, true));
        // The login already made one slot upload and one gift list request, so 2 stands for the
        // first follow-up of each.
        ASSERT_TRUE(d.pumpUntil([&server] { return server.count("uploadGame") == 2; }));
        ASSERT_TRUE(d.pumpUntil([&server] { return server.count("getGiftList") == 2; }))
            << "the waiting gift's list comes down";
        ASSERT_TRUE(d.pumpUntil(
            [&d] { return d.boxUp() && game::SystemMsgView::delegates()->btnimage.size() == 1; }));
        EXPECT_EQ(game::SystemMsgView::delegates()->message,
                  game::REQUEST_API::getString("goto_gift_box"));
        game::SystemMsgView::delegates()->conticlose();
        EXPECT_FALSE(game::Activity::newgift) << "cleared by the gift list's download";
        // The update time of an accepted upload is stored, so the next login can tell whether the
        // server has changed since.
        EXPECT_EQ(d.sealed()->getString("lastSyncTime_server"), "42");
    }
    {
        SCOPED_TRACE("refused: the server's record and the empty slots come down");
        d.sealed()->setInt("ownedToken", 999);
        // setInt changes just the store. The count must be loaded into GameData as well, because
        // the record is encoded from there.
        game::GameData::loadOwnedToken();
        d.plain()->setString("saveGameId[0]", engine::dump(goodSlot(8)));
        server.setSlots(sid, {{"data_00", slotText(1)}, {"data_01", slotText(2)}});
        g->startSteps(g->uploadRecord(Globals::encodeRecordsToServerFormat("token"), true, true));
        ASSERT_TRUE(d.pumpUntil([&server] { return server.count("downloadGame") == 1; }));
        ASSERT_TRUE(d.pumpUntil([&d] { return !d.boxUp(); }));
        EXPECT_EQ(game::GameData::ownedToken, 5) << "the server's ledger wins";
        EXPECT_EQ(server.accounts().at(sid).record.at("token"), "5");
        EXPECT_EQ(d.plain()->getString("saveGameId[0]"), engine::dump(goodSlot(8)));
        // The server's slot 1 fills the empty place, while slot 0 above keeps the device's own
        // game, the same rule as at login.
        EXPECT_EQ(d.plain()->getString("saveGameId[1]"), engine::dump(goodSlot(2)));
        EXPECT_EQ(server.count("uploadGame"), 2u) << "a refused record sends no slots";
    }
}

TEST(OnlineLogin, AMalformedSlotIsSkippedAndTheOthersAreWritten) {
    test::GameServer server;
    const std::string sid = server.addAccount(kSaid, {{"coin", "5"}});
    // Slot 0 is good. The others break in different places: a list that is too short, a text
    // without the separators, and a complete list whose id is not a number.
    server.setSlots(sid, {{"data_00", slotText(1)},
                          {"data_01", "[1,2,3];;2;7.0"},
                          {"data_02", "not a slot"},
                          {"data_03", engine::dump(goodSlot(3)) + ";;x;7.0"}});
    Device d(server);
    d.sealed()->setString("sid", sid);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    EXPECT_TRUE(LoginData::SIDUpDownloadable);
    EXPECT_EQ(d.plain()->getString("saveGameId[0]"), engine::dump(goodSlot(1)));
    // A slot that fails its check leaves no key at all, so the app sees an empty slot and not a
    // damaged one.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(d.plain()->hasKey(GameData::saveSlotKey(i))) << i;
    // The game of slot 0 was rewarded on the other device.
    ASSERT_NE(game::RootViewController::shareDelegate, nullptr);
    // slotText(1) carries the real id 1 where a rewardable game would have -1, so this device must
    // not reward game 1 again.
    EXPECT_FALSE(game::RootViewController::shareDelegate->gamedata->isRewardableGameID(1));
}

TEST(OnlineLogin, TimeOutsEndTheWaitingFlowAndASlotTimeOutDoesNotChangeTheOutcome) {
    {
        SCOPED_TRACE("stop-all downloadRecord");
        test::GameServer server;
        server.script("downloadRecord", test::GameServer::never());
        Device d(server);
        d.sealed()->setString("sid", server.addAccount(kSaid, {}));
        // 60 leaves room for the request's time-out to pass. This kind of time-out stops the whole
        // flow, so the login ends without success and without waiting for the reply.
        ASSERT_TRUE(d.loginEnded(60)) << d.h->failure();
        EXPECT_FALSE(LoginData::SIDUpDownloadable);
        EXPECT_FALSE(d.boxUp());
        server.releaseHeld();
    }
    {
        SCOPED_TRACE("stop-all checkLogin");
        test::GameServer server;
        server.script("checkLogin", test::GameServer::never());
        Device d(server);
        ASSERT_TRUE(d.loginEnded(60)) << d.h->failure();
        EXPECT_FALSE(LoginData::SIDUpDownloadable);
        EXPECT_FALSE(d.boxUp());
        server.releaseHeld();
    }
    {
        SCOPED_TRACE("left-running uploadGame, answered after its time-out");
        test::GameServer server;
        server.script("uploadGame", test::GameServer::never());
        Device d(server);
        // The slot upload's time-out raises the flag but lets the request run on. loginChecked
        // staying false after 5 more seconds shows that the flow still waits.
        ASSERT_TRUE(d.pumpUntil([] { return Globals::isTimeOut; }, 60)) << d.h->failure();
        d.h->advance(5);
        EXPECT_FALSE(LoginData::loginChecked) << "the flow waits for the reply";
        server.releaseHeld();  // the held post is answered now (503); the retry succeeds
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        // The held post and its retry; the login then ends with the same success as without the
        // delay.
        EXPECT_EQ(server.count("uploadGame"), 2u);
        EXPECT_TRUE(LoginData::SIDUpDownloadable);
        EXPECT_FALSE(d.boxUp());
    }
}

TEST(OnlineLogin, SignInOutcomesOfTheIdentityProvider) {
    {
        SCOPED_TRACE("a fault ends the sign-in at once");
        test::GameServer server;
        Device d(server);
        // Set before the frames run, so the start-up sign-in itself meets the fault. No request
        // follows, because there is no account id to check.
        d.identity->failWith(7, "network");
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_TRUE(loginPosts(server).empty());
        EXPECT_EQ(LoginData::toolCode(), 0);
        EXPECT_FALSE(d.boxUp());
    }
    {
        SCOPED_TRACE("a cancellation too");
        test::GameServer server;
        Device d(server);
        d.identity->cancelSignIns();
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_TRUE(loginPosts(server).empty());
        EXPECT_FALSE(d.boxUp());
    }
    {
        SCOPED_TRACE("no answer: 10 s after the return to the foreground");
        test::GameServer server;
        Device d(server);
        d.identity->setHold(true);
        // One sign-in is held without an answer. Waiting for it makes sure the 30 seconds below
        // are spent inside the sign-in.
        ASSERT_TRUE(d.pumpUntil([&d] { return d.identity->held() == 1; })) << d.h->failure();
        d.h->advance(30);
        EXPECT_FALSE(LoginData::loginChecked) << "nothing ends a sign-in in the foreground";
        EXPECT_TRUE(d.boxUp());
        // The provider's own screen took the foreground; the player comes back.
        d.h->backend().leaveForeground();
        // Frames run between leaving and returning so that the app sees both changes, one after
        // the other.
        d.h->frames(2);
        d.h->backend().returnForeground();
        d.h->frames(2);
        // 9 s are still under the limit of 10, so the login is open. The next wait allows 5 more,
        // which takes in the tenth second.
        d.h->advance(9);
        EXPECT_FALSE(LoginData::loginChecked);
        ASSERT_TRUE(d.loginEnded(5)) << d.h->failure();
        EXPECT_EQ(LoginData::toolCode(), 0);
        EXPECT_FALSE(d.boxUp());
        // The provider's late answer is ignored.
        d.identity->release();
        // The sign-in has been given up by now. An answer that still started the login check would
        // show up in the posts below.
        d.h->advance(2);
        EXPECT_TRUE(loginPosts(server).empty());
    }
}

TEST(OnlineLogin, TheStrictServerNeedsTheIdentityToken) {
    {
        SCOPED_TRACE("with a token");
        test::GameServer server;
        server.setStrict(true);
        // The token has to come from this server, which is the one that checks it, and it is
        // issued for the same account id the provider reports.
        const std::string token = server.issueToken(kSaid);
        Device d(server);
        d.identity->succeedWith(kSaid, "Player", token);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_TRUE(LoginData::SIDUpDownloadable);
        const auto posts = server.posts();
        const auto* check = lastPost(posts, "checkLogin");
        ASSERT_NE(check, nullptr);
        // The token goes behind the usual fields, so the form without a token keeps its layout.
        EXPECT_EQ(fieldNames(*check).back(), "idtoken");
        EXPECT_EQ(check->field("idtoken"), token);
        EXPECT_EQ(lastPost(posts, "uploadRecord")->field("idtoken"), "")
            << "only the sign-in requests carry it";
    }
    {
        SCOPED_TRACE("without");
        test::GameServer server;
        server.setStrict(true);
        Device d(server);
        ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        EXPECT_FALSE(LoginData::SIDUpDownloadable);
        // The strict server turns the check down, it is tried once more, and the login ends
        // without an account.
        EXPECT_EQ(server.count("checkLogin"), 2u);
    }
}

TEST(OnlineLogin, TwoDevicesOneAccount) {
    test::GameServer server;
    std::string sid;
    {
        // The first device lives in its own block and is gone before the second boots. GameData
        // and LoginData are static, so two devices at once would share them. The id is copied out
        // for the comparison below.
        Device first(server);
        first.sealed()->setInt("ownedCoin", 2500);
        first.sealed()->setInt("ownedMap3", 3);
        first.plain()->setString("saveGameId[0]", engine::dump(goodSlot(1)));
        first.plain()->setString("saveGameId[2]", engine::dump(goodSlot(2)));
        ASSERT_TRUE(first.loginEnded()) << first.h->failure();
        ASSERT_TRUE(LoginData::SIDUpDownloadable);
        sid = first.sealed()->getString("sid");
    }
    Device second(server);
    // The first device left games in slots 0 and 2. This one has its own game in slot 0, so the
    // login must keep that and fill just slot 2.
    second.plain()->setString("saveGameId[0]", engine::dump(goodSlot(5)));
    ASSERT_TRUE(second.loginEnded()) << second.h->failure();
    EXPECT_TRUE(LoginData::SIDUpDownloadable);
    EXPECT_EQ(second.sealed()->getString("sid"), sid);
    EXPECT_EQ(GameData::ownedCoin, 2500);
    EXPECT_EQ(GameData::ownedMaps[3], 3);
    EXPECT_EQ(second.plain()->getString("saveGameId[0]"), engine::dump(goodSlot(5)))
        << "its own slot stays";
    EXPECT_EQ(second.plain()->getString("saveGameId[2]"), engine::dump(goodSlot(2)));
    // The comparison tables of the record state: server first, then the device.
    Globals::delegates()->recordToTempRecordList("", "", Globals::serverRecord);
    // Exactly two tables, so a third one left over from the login would be noticed. The coins and
    // tickets are texts ready to show.
    ASSERT_EQ(Globals::records.size(), 2u);
    EXPECT_EQ(Globals::records[0].at("title"), "Server Record");
    EXPECT_EQ(Globals::records[0].at("coin"), "2500");
    EXPECT_EQ(Globals::records[0].at("tickets"), "3");
    EXPECT_EQ(Globals::records[1].at("title"), "Local Record");
    EXPECT_EQ(Globals::records[1].at("tickets"), "3");
}

TEST(OnlineLogin, TheLoadScreenButtonsSendTheSlotsUpAndBringThemBack) {
    test::GameServer server;
    Device d(server);
    d.plain()->setString("saveGameId[3]", engine::dump(goodSlot(6)));
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(LoginData::SIDUpDownloadable);
    const std::string sid = d.sealed()->getString("sid");
    d.plain()->setString("saveGameId[1]", engine::dump(goodSlot(7)));
    Globals::delegates()->uploadGameData();
    // The login sent the slots once, so 2 means the button's upload has arrived.
    ASSERT_TRUE(d.pumpUntil([&server] { return server.count("uploadGame") == 2; }));
    ASSERT_TRUE(d.pumpUntil([&d] { return !d.boxUp(); }));
    // The game is sent with -1 in place of its id 7, since it has not been rewarded yet.
    EXPECT_EQ(server.slots(sid).at("data_01"), engine::dump(goodSlot(7)) + ";;-1;7.0");
    // The download replaces every local slot with the server's.
    d.plain()->setString("saveGameId[0]", engine::dump(goodSlot(9)));
    // After this the server has a game in slot 1 alone. The device's slots 0, 1 and 3 all hold
    // something else, so a download that just filled empty places would fail the checks below.
    server.setSlots(sid, {{"data_00", ""}, {"data_01", slotText(2)}});
    Globals::delegates()->downloadGameData();
    ASSERT_TRUE(d.pumpUntil([&server] { return server.count("downloadGame") > 0; }));
    ASSERT_TRUE(d.pumpUntil([&d] { return !d.boxUp(); }));
    EXPECT_FALSE(d.plain()->hasKey("saveGameId[0]"));
    EXPECT_EQ(d.plain()->getString("saveGameId[1]"), engine::dump(goodSlot(2)));
    EXPECT_FALSE(d.plain()->hasKey("saveGameId[3]"));
    EXPECT_FALSE(d.boxUp());
}

TEST(OnlineLogin, NoAccountIdTokenOrRecordInTheLog) {
    test::GameServer server;
    const std::string token = server.issueToken(kSaid);
    Device d(server);
    d.identity->succeedWith(kSaid, "Player", token);
    // An unusual number, so finding it in the log means the coin count was written there. The date
    // looked for below comes from the slot list of goodSlot in the same way.
    d.sealed()->setInt("ownedCoin", 918273);
    d.plain()->setString("saveGameId[0]", engine::dump(goodSlot(1)));
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(LoginData::SIDUpDownloadable);
    const std::string sid = d.sealed()->getString("sid");
    auto* p = d.h->rt().services().find<engine::Platform>();
    // An empty text is found at the start of any line, so the search would fail for the wrong
    // reason if the id or the device id were missing.
    ASSERT_FALSE(sid.empty());
    ASSERT_FALSE(p->device.did.empty());
    for (const std::string& secret : {std::string(kSaid), sid, token, p->device.did,
                                      std::string("918273"), std::string("2024/2/9")}) {
        // Each line is searched for each of the six texts, so a value counts as logged even inside
        // a longer message, such as a dumped form or slot.
        for (const auto& line : d.h->log().lines())
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

}  // namespace
