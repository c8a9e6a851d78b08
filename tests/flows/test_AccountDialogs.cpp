// The account dialogs as a player meets them: the app boots against the loopback game
// server (a real socket) and the scripted identity provider, and the test taps the dialogs'
// buttons. The record-choice dialog's pages (the sign-in way on and offline, the record
// choice, the shortcut question, a page switched while open) and the transfer dialog's
// eight pages, with the transfer's requests, a failing and a silent server under the open
// dialog, and the state walk that only a development run takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Drawn.h"
#include "GameServer.h"
#include "OnlineDevice.h"
#include "backend/standin/ScriptedIdentityProvider.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/ChoseRecordView.h"
#include "game/menus/TransferDataView.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/BasicView.h"
#include "game/shell/SystemMsgView.h"

namespace {

using game::BasicView;
using game::ChoseRecordView;
using game::Globals;
using game::LoginData;
using game::TransferDataView;

// The identity that the scripted provider signs in with. A test that calls addAccount(kSaid, ...)
// makes it an identity with an account on the server; without that call the server has no account
// for it.
constexpr const char* kSaid = "said-4711";

// Passed to tap() as a function, not as a pointer to the dialog, so that every poll asks
// delegates() afresh. A dialog that does not exist yet when the wait begins is found once it has
// been created.
const game::BasicView* recordView() {
    return ChoseRecordView::delegates();
}
const game::BasicView* transferView() {
    return TransferDataView::delegates();
}
// Every test declares its GameServer before its Device. Locals are destroyed in reverse order, so
// the app goes down while the server it talks to still exists; keep that order in new tests.
struct Device : test::OnlineDevice {
    // tool: the stored sign-in tool (1: the retired one, which opens the transfer dialog;
    // -1: never asked, which opens the sign-in question).
    Device(test::GameServer& server, int tool)
        : OnlineDevice(
              server,
              {.said = kSaid, .loginTool = tool, .afterLogin = 2.5, .loadOwnedItems = false}) {}

    // Waits until the view takes taps, then taps the picture of that name.
    bool tap(const BasicView* (*viewOf)(), const std::string& image) {
        // On a timeout the message gives the state that blocked the tap: first the digits for
        // enabled, animation complete and focused, for example 110 for a view that lacks just the
        // focus, then the shared animation and dialog flags and whether a message box is up. A
        // missing view prints "none" in place of the digits.
        if (!pumpUntil([viewOf] { return usable(viewOf()); })) {
            const BasicView* view = viewOf();
            ADD_FAILURE() << "the dialog never took taps for " << image << ": "
                          << (view == nullptr ? "none"
                                              : std::to_string(view->enabled()) +
                                                    std::to_string(view->isAnimationComplete) +
                                                    std::to_string(view->isFocused))
                          << BasicView::isAnimating << BasicView::isShowDialog << boxUp();
            return false;
        }
        // The wait can be satisfied at once, for instance when a test has just written the view's
        // state itself. This frame draws the page that goes with the new state, so tapImage looks
        // for the picture on that page and not on the one drawn before.
        h->frames(1);
        return tapImage(image);
    }
    // Counts the checkLogin requests that reached the server. The tests read it as the number of
    // real sign-ins, so a refused or purely local sign-in leaves it unchanged.
    std::size_t logins(const test::GameServer& server) const { return server.count("checkLogin"); }
};

// Searches the labels of what was last drawn for a part of their text, so a label with more text
// around the part matches too. After a change of state a frame has to run first, or the old page's
// labels are searched.
bool labelShows(test::Harness& h, const std::string& part) {
    return test::findLabelContaining(test::drawn(h.rt()), part) != nullptr;
}

// ---- The record-choice dialog -----------------------------------------------------------------

TEST(AccountDialogs, TheSignInQuestionWithoutAccountAndOfflineTakesNoAccount) {
    // Two ways to end up without an account: the guest button while online, and the provider's
    // button while offline. Both must leave the same state behind, so one set of checks serves
    // both passes, each with its own server and device.
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "provider button, offline" : "guest button");
        test::GameServer server;
        Device d(server, -1);
        ASSERT_TRUE(d.pumpUntil([] { return Device::usable(recordView()); }));
        EXPECT_EQ(ChoseRecordView::delegates()->state, game::SELECTION_LOGIN_WAY);
        EXPECT_TRUE(labelShows(*d.h, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_TRANS_DETAIL, 16)));
        // The network is cut once the question is on screen, so the app has booted online and it
        // is the tap on the provider's button that meets the missing connection.
        if (offline) {
            engine::ReachabilityOptions o;
            o.mode = engine::ReachabilityMode::ForceOffline;
            d.h->rt().services().set(std::make_unique<engine::Reachability>(d.h->rt(), o));
        }
        ASSERT_TRUE(d.tap(recordView, offline ? "options_btn2_google" : "options_btn2_login"));
        ASSERT_TRUE(d.loginEnded());
        EXPECT_EQ(d.logins(server), 0u) << "no account: nothing is checked";
        // The device booted with -1, never asked. The stored 0 together with askedloginTool()
        // shows that the question now counts as answered, although no account came of it.
        EXPECT_EQ(LoginData::toolCode(), 0);
        EXPECT_FALSE(LoginData::SIDUpDownloadable);
        EXPECT_TRUE(LoginData::askedloginTool());
        EXPECT_FALSE(ChoseRecordView::delegates()->enabled());
    }
}

TEST(AccountDialogs, TheRecordPageShowsBothSummariesAndEachButtonTakesItsRecord) {
    for (const bool server_ : {true, false}) {
        SCOPED_TRACE(server_ ? "server record" : "device record");
        test::GameServer server;
        Device d(server, 2);
        // The login has to be over before the posts are counted below. Otherwise its own requests
        // would land behind that mark and be taken for part of the record's exchange.
        ASSERT_TRUE(d.loginEnded());
        ASSERT_TRUE(LoginData::SIDUpDownloadable);
        const std::size_t before = server.posts().size();
        // Row 0 is the server's summary and row 1 the device's. The summaries are planted as
        // display text, "1,200", beside the raw "1200" of the server's record, and have to be in
        // place before create() opens the page. The device row leaves out token and time, and
        // carries markup to show that the text is not interpreted.
        Globals::records = {{{"title", "Server Record"}, {"token", "1,200"}, {"time", "2026/1/1"}},
                            {{"title", "Local Record"}, {"coin", "<color=red>9</color>"}}};
        Globals::serverRecord = {{"token", "1200"}};
        Globals::hasServerRecord = true;
        ChoseRecordView::create(game::SELECTION_RECORD);
        ASSERT_TRUE(d.pumpUntil([] { return Device::usable(recordView()); }));
        for (const char* text : {"Server Record", "1,200", "2026/1/1", "Local Record"})
            EXPECT_TRUE(labelShows(*d.h, text)) << text;
        EXPECT_TRUE(labelShows(*d.h, "<color=red>9</color>")) << "a summary is shown as it is";
        const engine::DrawnImage* first = test::findImage(test::drawn(d.h->rt()), "record_btn1@2x");
        ASSERT_NE(first, nullptr);
        // The two buttons share their picture: the device row's is the lower one.
        float y = first->device.y;
        // Whichever button findImage returned, the loop settles on the wanted row: with buttons at
        // y 200 and 400 the server pass ends at 200 and the device pass at 400. The x position,
        // width and height come from the first match and serve for both.
        for (const auto& i : test::drawn(d.h->rt()).images)
            if (i.texture.find("record_btn1") != std::string::npos)
                y = server_ ? std::min(y, i.device.y) : std::max(y, i.device.y);
        d.h->backend().tapAt(first->device.x + first->device.width / 2,
                             y + first->device.height / 2);
        // Three waits in a row: the dialog closes, the login check finishes with no box left up,
        // and three more seconds let the trailing requests go out. Reading the posts earlier could
        // miss the end of the exchange.
        ASSERT_TRUE(d.pumpUntil([] { return !ChoseRecordView::delegates()->enabled(); }));
        ASSERT_TRUE(d.pumpUntil([&] { return LoginData::loginChecked && !Device::boxUp(); }));
        d.h->advance(3);
        std::vector<std::string> names;
        const auto posts = server.posts();
        // The record's exchange, without the list refresh that ends every login.
        static const std::vector<std::string> kListRefresh = {
            "getStoreList", "CollectEvent/getEventList", "getActivityList", "getGiftList",
            "getTicket"};
        // Keeps the names posted after the mark, in their order, and drops those of the list
        // refresh. Posts of downloadGame, getStoreList and getTicket would leave just
        // downloadGame.
        for (std::size_t i = before; i < posts.size(); ++i)
            if (std::find(kListRefresh.begin(), kListRefresh.end(), posts[i].name) ==
                kListRefresh.end())
                names.push_back(posts[i].name);
        // Comparing whole lists checks order and number as well as names. Taking the server's
        // record is a single download; keeping the device's sends the record first and the game
        // after it, and neither choice may start the other's transfer.
        if (server_)
            EXPECT_EQ(names, (std::vector<std::string>{"downloadGame"}));
        else
            EXPECT_EQ(names, (std::vector<std::string>{"uploadRecord", "uploadGame"}));
    }
}

TEST(AccountDialogs, TheShortcutQuestionIsAnsweredOnceAndAPageSwitchesWhileOpen) {
    test::GameServer server;
    Device d(server, 2);
    ASSERT_TRUE(d.loginEnded());
    // Opened straight from the test once the login is over, since nothing in this login asks the
    // question by itself.
    ChoseRecordView::create(game::SELECTION_QUICK_LINK);
    ASSERT_TRUE(d.pumpUntil([] { return Device::usable(recordView()); }));
    EXPECT_TRUE(labelShows(*d.h, game::REQUEST_API::getString("add_short_cut")));
    // The back key leaves the page open; a new opening only switches the page.
    d.h->back();
    // Gives the back key a few frames to take effect; checked at once, a dialog that was about to
    // close might still count as enabled.
    d.h->frames(3);
    EXPECT_TRUE(ChoseRecordView::delegates()->enabled());
    ChoseRecordView::create(game::SELECTION_LOGIN_WAY);
    d.h->frames(2);
    // create() on an open dialog replaces the page in place: the state changes and the sign-in
    // page's board is drawn, with no closing and reopening in between.
    EXPECT_EQ(ChoseRecordView::delegates()->state, game::SELECTION_LOGIN_WAY);
    EXPECT_NE(test::findImage(test::drawn(d.h->rt()), "options_board1a@2x"), nullptr);
    ChoseRecordView::create(game::SELECTION_QUICK_LINK);
    // No: the answer is stored and the online component decides what follows (signed in
    // with the stored tool, it closes the dialog).
    ASSERT_TRUE(d.tap(recordView, "board_btn_2"));
    // The 1 records that the question was answered, not that a shortcut was wanted, since the
    // button tapped is No. The default of 0 makes the check fail if nothing was stored.
    EXPECT_EQ(game::GameStores::plain()->getInt("askShortCut", 0), 1);
    ASSERT_TRUE(d.pumpUntil([] { return !ChoseRecordView::delegates()->enabled(); }));
}

TEST(AccountDialogs, ANewRecordWhoseServerFailsEndsTheLoginWithoutAnAccount) {
    test::GameServer server;
    Device d(server, 2);
    // The stored sid belongs to another identity than the one the provider signs in, which is what
    // brings up the record dialog here. Both stored values are planted before this test first
    // pumps the app, so the login meets them.
    game::GameStores::sealed()->setString("sid",
                                          server.addAccount("someone-else", {{"token", "40"}}));
    game::GameStores::sealed()->setInt("ownedToken", 40);
    // Two failures are queued so that a second attempt fails like the first. The check below asks
    // for at least one request and so does not depend on how many attempts are made.
    server.script("getSID", test::GameServer::status(500));
    server.script("getSID", test::GameServer::status(500));
    ASSERT_TRUE(d.tap(recordView, "options_w1_btn6"));
    ASSERT_TRUE(d.loginEnded());
    EXPECT_FALSE(LoginData::SIDUpDownloadable);
    EXPECT_FALSE(ChoseRecordView::delegates()->enabled());
    EXPECT_GE(server.count("getSID"), 1u);
    // Without a sid from the server there is no account to send the device's record to, so the
    // failed request must end the exchange before any upload.
    EXPECT_EQ(server.count("uploadRecord"), 0u);
}

// ---- The transfer dialog ----------------------------------------------------------------------

TEST(AccountDialogs, TheTransferPagesWalkByTheirButtonsAndTheNoticeAlternates) {
    test::GameServer server;
    Device d(server, 1);
    ASSERT_TRUE(d.pumpUntil([] { return Device::usable(transferView()); }));
    // This reference is used through the whole test, also after the dialog has closed at the end:
    // closing disables the view, and enabled() is still asked of the same object.
    TransferDataView& v = *TransferDataView::delegates();
    EXPECT_EQ(v.state, 0);
    // The notice: shown first, then the sign-in way.
    ASSERT_TRUE(d.tap(transferView, "options_btn_login"));
    EXPECT_TRUE(BasicView::isShowDialog);
    EXPECT_EQ(BasicView::dialogText, TransferDataView::fbNoticeString(BasicView::language));
    // isShowDialog is a static flag shared by the views, so each step closes the dialog text it
    // brought up. Left open, it would make the next check of the flag pass for the wrong reason.
    BasicView::closeDialog();
    ASSERT_TRUE(d.tap(transferView, "options_btn_login"));
    EXPECT_EQ(v.state, 7);
    ASSERT_TRUE(d.tap(transferView, "achievements_x"));
    EXPECT_EQ(v.state, 0);
    // The button alternates between the notice and page 7. In this test its four taps give notice,
    // page 7, notice, page 7; the visits to other pages in between do not disturb the turn.
    ASSERT_TRUE(d.tap(transferView, "options_btn_login"));
    EXPECT_TRUE(BasicView::isShowDialog) << "going to the sign-in way reset the notice";
    BasicView::closeDialog();
    // Terms, agree, old account.
    ASSERT_TRUE(d.tap(transferView, "options_btn_fb2"));
    EXPECT_EQ(v.state, 1);
    EXPECT_TRUE(labelShows(*d.h, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_NEW_TRANS_, 11)));
    ASSERT_TRUE(d.tap(transferView, "options_btn_cancel"));
    EXPECT_EQ(v.state, 0);
    ASSERT_TRUE(d.tap(transferView, "options_btn_fb2"));
    ASSERT_TRUE(d.tap(transferView, "options_btn_agree"));
    EXPECT_EQ(v.state, 2);
    // The old sign-in does not exist here: it says so and marks nothing as pending.
    ASSERT_TRUE(d.tap(transferView, "options_btn_fb1"));
    EXPECT_EQ(v.state, 2);
    EXPECT_TRUE(BasicView::isShowDialog);
    EXPECT_EQ(BasicView::dialogText, game::REQUEST_API::getString("transfer_old_unavailable"));
    EXPECT_FALSE(BasicView::dialogText.empty());
    // A sign-in left marked as pending would make later ones be refused. The stored tool also
    // stays at 1, the retired one, so the tap on the missing old sign-in has changed nothing but
    // the text shown.
    EXPECT_FALSE(LoginData::loginToolChecking);
    EXPECT_EQ(LoginData::toolCode(), 1);
    BasicView::closeDialog();
    ASSERT_TRUE(d.tap(transferView, "options_btn_cancel"));
    EXPECT_EQ(v.state, 0);
    // So a later sign-in is not blocked: the sign-in way's button signs in (the notice
    // was shown last, so this tap goes to the sign-in way).
    ASSERT_TRUE(d.tap(transferView, "options_btn_login"));
    EXPECT_EQ(v.state, 7);
    ASSERT_TRUE(d.tap(transferView, "options_btn2_google"));
    ASSERT_TRUE(d.loginEnded());
    EXPECT_FALSE(v.enabled());
    // Exactly one checkLogin for the whole walk: none of the earlier page changes, nor the tap on
    // the old sign-in, reached the server as a sign-in. The tool code moves from the retired 1 to
    // 2.
    EXPECT_EQ(d.logins(server), 1u);
    EXPECT_EQ(LoginData::toolCode(), 2);
    EXPECT_TRUE(LoginData::SIDUpDownloadable);
}

TEST(AccountDialogs, TheNewAccountStepSignsInAndTheTransferRepliesSetThePage) {
    {
        SCOPED_TRACE("the transfer succeeds: the gift page, whose button grants the gift");
        test::GameServer server;
        // The old account, known to the server under the source identity. kSaid gets no account in
        // this block, so the new identity is free to take this one over.
        const std::string sid = server.addAccount("fb-0042", {{"token", "10"}});
        Device d(server, 1);
        ASSERT_TRUE(d.pumpUntil([] { return Device::usable(transferView()); }));
        LoginData::mysaid_sorce = "fb-0042";
        TransferDataView::delegates()->state = 4;  // as the old account's check leaves it
        ASSERT_TRUE(d.tap(transferView, "options_btn_google"));
        ASSERT_TRUE(d.pumpUntil([] { return TransferDataView::delegates()->state == 6; }));
        EXPECT_EQ(server.count("AndroidTrans_transAccount"), 1u);
        ASSERT_TRUE(d.loginEnded());
        // The page shows the sid that addAccount returned for the old identity, now marked Google.
        // The account moved to the new sign-in and kept its sid; no second account was made.
        EXPECT_TRUE(labelShows(*d.h, " ID:" + sid + "(Google)"));
        // Counted after the login has ended, so an upload that belongs to the login cannot satisfy
        // the wait for the gift's upload below.
        const std::size_t uploads = server.count("uploadRecord");
        ASSERT_TRUE(d.tap(transferView, "update_btn_1"));
        // The flag is already down right after the tap, before the dialog has closed, so the gift
        // is no longer on offer while the closing runs.
        EXPECT_FALSE(LoginData::getFreeTokenReward);
        ASSERT_TRUE(d.pumpUntil([] { return !TransferDataView::delegates()->enabled(); }));
        ASSERT_TRUE(d.pumpUntil([&] { return server.count("uploadRecord") > uploads; }))
            << "the gift's token record goes up";
    }
    {
        SCOPED_TRACE("the new account has a record: page 5, and back");
        test::GameServer server;
        // Here the new identity already owns an account, so the old one cannot be moved onto it.
        // The check leads to page 5 and the transfer request itself is never sent.
        server.addAccount(kSaid, {});
        Device d(server, 1);
        ASSERT_TRUE(d.pumpUntil([] { return Device::usable(transferView()); }));
        TransferDataView::delegates()->state = 4;
        ASSERT_TRUE(d.tap(transferView, "options_btn_google"));
        ASSERT_TRUE(d.pumpUntil([] { return TransferDataView::delegates()->state == 5; }));
        ASSERT_TRUE(d.tap(transferView, "options_btn_back"));
        EXPECT_EQ(TransferDataView::delegates()->state, 0);
        EXPECT_EQ(server.count("AndroidTrans_transAccount"), 0u);
        // The sign-in way signs in again: nothing is left pending.
        EXPECT_FALSE(LoginData::loginToolChecking);
        TransferDataView::delegates()->state = 7;
        ASSERT_TRUE(d.tap(transferView, "options_btn2_google"));
        // The count reaches 1 only with this sign-in, which also shows that the earlier transfer
        // check sent no checkLogin of its own.
        ASSERT_TRUE(d.pumpUntil([&] { return server.count("checkLogin") == 1; }));
    }
}

TEST(AccountDialogs, AFailingOrSilentServerLeavesTheTransferDialogOpenAndUsable) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "no answer" : "HTTP 500");
        test::GameServer server;
        Device d(server, 1);
        ASSERT_TRUE(d.pumpUntil([] { return Device::usable(transferView()); }));
        // One scripted reply for each of the two attempts. With a single one, the second attempt
        // would get the server's normal answer and the transfer would go on.
        for (int i = 0; i < 2; ++i)
            server.script("AndroidTrans_checkAccount",
                          silent ? test::GameServer::never() : test::GameServer::status(500));
        TransferDataView::delegates()->state = 4;
        ASSERT_TRUE(d.tap(transferView, "options_btn_google"));
        if (silent) {
            // Both attempts time out; the stopped flow leaves no box and the page as it was.
            d.h->advance(70);
        } else {
            // A single button picture means an OK box, which tells this message from a question
            // with two answers. It is closed by hand so that the following tap reaches the
            // transfer dialog again.
            ASSERT_TRUE(d.pumpUntil([] {
                return Device::boxUp() && game::SystemMsgView::delegates()->btnimage.size() == 1;
            })) << "an OK box says it failed";
            game::SystemMsgView::delegates()->exitView();
        }
        EXPECT_GE(server.count("AndroidTrans_checkAccount"), 1u);
        // The dialog stays on page 4, where the transfer was started, so the player can try again
        // or leave by the button tapped next, which leads to page 0.
        EXPECT_EQ(TransferDataView::delegates()->state, 4);
        EXPECT_TRUE(TransferDataView::delegates()->enabled());
        ASSERT_TRUE(d.tap(transferView, "update_btn_2"));
        EXPECT_EQ(TransferDataView::delegates()->state, 0);
        EXPECT_FALSE(LoginData::loginToolChecking) << "the failed transfer blocks no sign-in";
        // Replies scripted with never() are held back by the server, so they are let go before the
        // server and the device of this pass are torn down. The HTTP 500 pass holds none.
        server.releaseHeld();
    }
}

TEST(AccountDialogs, OnlyADevelopmentRunWalksThePagesWithoutTheServer) {
    test::GameServer server;
    Device d(server, 1);
    // In an ordinary run the same button on page 2 just says that the old sign-in is unavailable.
    // With this flag set, the dialog's buttons step through the pages locally instead.
    d.platform->facts.isEditor = true;
    ASSERT_TRUE(d.pumpUntil([] { return Device::usable(transferView()); }));
    TransferDataView& v = *TransferDataView::delegates();
    // The walk alternates between two outcomes. The old sign-in's button leads from page 2 to page
    // 3 the first time and to page 4 the second; the new account's button then leads from page 4
    // to 5 and afterwards to 6. The state is written back by hand before each second try.
    v.state = 2;
    ASSERT_TRUE(d.tap(transferView, "options_btn_fb1"));
    EXPECT_EQ(v.state, 3);
    ASSERT_TRUE(d.tap(transferView, "options_btn_back"));
    v.state = 2;
    ASSERT_TRUE(d.tap(transferView, "options_btn_fb1"));
    EXPECT_EQ(v.state, 4);
    EXPECT_TRUE(labelShows(*d.h, "ID:")) << "the account label reads ID:";
    EXPECT_FALSE(labelShows(*d.h, "1D:"));
    ASSERT_TRUE(d.tap(transferView, "options_btn_google"));
    EXPECT_EQ(v.state, 5);
    v.state = 4;
    ASSERT_TRUE(d.tap(transferView, "options_btn_google"));
    EXPECT_EQ(v.state, 6);
    EXPECT_EQ(server.count("AndroidTrans_checkAccount"), 0u) << "a walk, not a request";
}

TEST(AccountDialogs, TheTransferTexts) {
    // Languages 0 and 3 lie inside the table but have no notice, and 2 has one. The indexes 5 and
    // -1 fall off either end and must give an empty text, not a read outside the table.
    EXPECT_EQ(TransferDataView::fbNoticeString(0), "");
    EXPECT_EQ(TransferDataView::fbNoticeString(3), "");
    EXPECT_NE(TransferDataView::fbNoticeString(2).find("Transfer Data"), std::string::npos);
    EXPECT_EQ(TransferDataView::fbNoticeString(5), "") << "a language past the table: none";
    EXPECT_EQ(TransferDataView::fbNoticeString(-1), "");
}

}  // namespace

// The online layer's own roads through the transfer check: each one that ends without a new
// sign-in ends the sign-in the new-account step marked as pending, so the next sign-in goes
// through.
TEST(AccountDialogs, EveryTransferCheckThatEndsWithoutASignInLeavesNoneMarkedPending) {
    // HasRecord and ErrorReply end at the check's answer, Silent never gets one, and MoveFails
    // passes the check and fails at the request after it. All four have to clear the same pending
    // mark.
    enum class Road { HasRecord, ErrorReply, Silent, MoveFails };
    const std::vector<std::pair<Road, const char*>> roads = {
        {Road::HasRecord, "the new account already has a record"},
        {Road::ErrorReply, "the check gets an HTTP 500"},
        {Road::Silent, "the server stays silent"},
        {Road::MoveFails, "the move itself fails"},
    };
    for (const auto& [road, what] : roads) {
        SCOPED_TRACE(what);
        test::GameServer server;
        // Has to happen before the check is made, as the account is what makes the server answer
        // that the new identity is taken. On the other roads kSaid stays unknown.
        if (road == Road::HasRecord) server.addAccount(kSaid, {});
        Device d(server, 1);
        ASSERT_TRUE(d.pumpUntil([] { return Device::usable(transferView()); }));
        for (int i = 0; i < 2; ++i) {
            if (road == Road::ErrorReply)
                server.script("AndroidTrans_checkAccount", test::GameServer::status(500));
            if (road == Road::Silent)
                server.script("AndroidTrans_checkAccount", test::GameServer::never());
            if (road == Road::MoveFails)
                server.script("AndroidTrans_transAccount", test::GameServer::status(500));
        }
        LoginData::mysaid_sorce = "fb-0042";
        LoginData::loginToolChecking = true;  // as the new-account step leaves it
        // Calls the online layer directly, without the dialog's button, so the source identity and
        // the pending mark that the button's step would have left are set by hand first.
        Globals::delegates()->check_login_account(kSaid, "Google");
        // The silent road has no reply to wait for, so the clock is run past the time-outs of both
        // attempts. The others wait for isDoing to fall, then run two seconds more for what
        // follows the reply.
        if (road == Road::Silent) {
            d.h->advance(70);
        } else {
            ASSERT_TRUE(d.pumpUntil([] { return !Globals::isDoing; }));
            d.h->advance(2);
        }
        EXPECT_GE(server.count("AndroidTrans_checkAccount"), 1u);
        // Compares two truths: a move request was sent exactly on the road where the move fails.
        // For HasRecord the count is 0, so both sides are false and the check holds.
        EXPECT_EQ(server.count("AndroidTrans_transAccount") != 0, road == Road::MoveFails);
        EXPECT_FALSE(LoginData::loginToolChecking) << "every later sign-in would be refused";
        server.releaseHeld();
        // Not every road is sure to have created a message box, hence the null check. A box left
        // up could stand in the way of the sign-in tried next.
        if (game::SystemMsgView::delegates() != nullptr)
            game::SystemMsgView::delegates()->exitView();
        d.h->advance(1);
        // A later sign-in is taken.
        const std::size_t logins = d.logins(server);
        // The mark matters here: if it were still set, this sign-in would be refused, the
        // checkLogin count would stay where it was and the wait would time out.
        Globals::delegates()->socialType("Google");
        EXPECT_TRUE(d.pumpUntil([&] { return d.logins(server) > logins; }));
    }
}
