// The new game's hand-over on a socket-free transport: the check before the launch answers
// the set-up screen exactly once (pass, newest, and pass after a time-out of the record
// download), and the game start reaches the play controller's switchToPlay by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "OnlineStart.h"
#include "RecordingTransport.h"
#include "engine/core/ClassRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/online/RequestTransport.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace handover {

using Transport = onlinetest::RecordingTransport;

// The set-up screen and the play controller as the hand-over sees them: named operations.
class SelectView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(SelectView, engine::Behaviour)

public:
    std::vector<std::string> answers;
    std::vector<double> at;
    // Both lists grow together, so at[i] is the clock time of answers[i].
    void answer(const std::string& a) {
        answers.push_back(a);
        at.push_back(runtime().clock().seconds());
    }
};
ENGINE_OPS(SelectView) {
    // One operation per possible answer, each recording its own name and ignoring the argument.
    // The pointer is captured by value and leads to a string literal, so it stays good after the
    // loop.
    for (const char* a :
         {"checkServerRecordIsNewest", "checkServerRecordIsPass", "checkServerRecordIsModify"})
        ops.addFn(a, [a](SelectView& v, const std::string&) { v.answer(a); });
}

class ViewPlay : public engine::Behaviour {
    ENGINE_BEHAVIOUR(ViewPlay, engine::Behaviour)

public:
    std::vector<std::string> ran;
    // Negative until switchToPlay runs; the tests wait for playAt >= 0, so the start value must
    // stay below any clock time.
    double playAt = -1;
    void switchToPlay() {
        ran.emplace_back("switchToPlay");
        playAt = runtime().clock().seconds();
    }
    void checkGameActivityNPC() { ran.emplace_back("checkGameActivityNPC"); }
};
ENGINE_OPS(ViewPlay) {
    ops.add("switchToPlay", &ViewPlay::switchToPlay);
    ops.add("checkGameActivityNPC", &ViewPlay::checkGameActivityNPC);
}

// The app-update prompt the "Update" answer opens by name.
class UpdateAppView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(UpdateAppView, engine::Behaviour)
};
// No operations are needed: the class only has to exist under its name so that the prompt can be
// opened.
ENGINE_OPS(UpdateAppView) {}

// One complete world per test or per case. The harness owns the runtime; the raw pointers only
// look into services and components that the runtime holds, so they are good just as long as h is.
struct HandOver {
    test::Harness h;
    Transport* net = nullptr;
    engine::Reachability* reach = nullptr;
    SelectView* setUp = nullptr;
    ViewPlay* play = nullptr;

    explicit HandOver(bool withGlobals = true) {
        engine::Runtime& rt = h.rt();
        engine::Gui::attach(rt);
        game::BasicViewStatics::install(rt);
        rt.services().set<engine::Platform>(std::make_unique<engine::Platform>());
        reach = &rt.services().set(std::make_unique<engine::Reachability>(rt));
        // Offline at first, because startOnline expects the notice and version steps to run
        // without a server and switches to online itself at its end.
        reach->setMode(engine::ReachabilityMode::ForceOffline);
        auto t = std::make_unique<Transport>();
        // The raw pointer is taken before the transport is moved into the services; afterwards t
        // is empty.
        net = t.get();
        rt.services().set<game::RequestTransport>(
            std::unique_ptr<game::RequestTransport>(std::move(t)));
        // Both recorders sit on the one object handed to setPlayObject, so the answers of the
        // check and the calls of the start are looked for in the same place.
        auto& obj = rt.scene().createObject("Play");
        game::BasicView::setPlayObject(&obj);
        setUp = &obj.addComponent<SelectView>();
        play = &obj.addComponent<ViewPlay>();
        auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
        cam.addComponent<game::RootViewController>();
        // startOnline creates the Globals and runs frames, so the services and scene objects above
        // must be in place first. Without this step Globals::create is not called at all.
        if (withGlobals) onlinetest::startOnline(h, *reach);
        h.frames(1);
    }
    double now() { return h.rt().clock().seconds(); }
    // Tells three states apart: "(none)" for no box or a disabled one, an empty text for an open
    // box that only spins, and otherwise the message shown.
    std::string boxText() {
        const auto* box = game::SystemMsgView::delegates();
        return box != nullptr && box->enabled() ? box->message : "(none)";
    }
};

TEST(NewGameHandOver, WithoutTheOnlineComponentItPassesAndPlaysAtOnce) {
    HandOver o(false);
    // No frame runs between the call and the expectation, so the answer has to arrive inside the
    // call itself. The same holds for the start below.
    game::Globals::check_before_start_new_game();
    EXPECT_EQ(o.setUp->answers, (std::vector<std::string>{"checkServerRecordIsPass"}));
    game::Globals::start_new_game(false);
    EXPECT_EQ(o.play->ran, (std::vector<std::string>{"switchToPlay"}));
    // The restore's collection step plays after 1 s.
    o.play->ran.clear();
    // The list was emptied first, so the wait below ends on the new switchToPlay and not on the
    // one recorded above.
    const double t0 = o.now();
    game::Globals::updateCollectionMonthAvailable(false);
    ASSERT_TRUE(o.h.runUntil([&] { return !o.play->ran.empty(); }, 2.0));
    EXPECT_NEAR(o.play->playAt - t0, 1.0, 0.05);
}

TEST(NewGameHandOver, NotSignedInTheCheckPassesAfterItsWaitsWithoutARequest) {
    HandOver o;
    game::LoginData::SIDUpDownloadable = false;
    const double t0 = o.now();
    game::Globals::check_before_start_new_game();
    o.h.frames(1);
    EXPECT_EQ(o.boxText(), "") << "the busy box, spinner only";
    ASSERT_TRUE(o.h.runUntil([&] { return !o.setUp->answers.empty(); }, 5.0));
    // Even with nothing to ask the server, the answer comes only after two seconds of waits; the
    // 0.05 leaves room for the frame steps.
    EXPECT_NEAR(o.setUp->at[0] - t0, 2.0, 0.05);
    EXPECT_EQ(o.setUp->answers, (std::vector<std::string>{"checkServerRecordIsPass"}));
    EXPECT_TRUE(o.net->sent.empty());
    // The start uploads nothing and plays through the collection step.
    game::Globals::start_new_game(false);
    // The wait is on playAt and not on a filled list, because checkGameActivityNPC is recorded
    // first and would end the wait too early.
    ASSERT_TRUE(o.h.runUntil([&] { return o.play->playAt >= 0; }, 5.0));
    EXPECT_EQ(o.play->ran, (std::vector<std::string>{"checkGameActivityNPC", "switchToPlay"}));
    EXPECT_TRUE(o.net->sent.empty());
    EXPECT_EQ(o.boxText(), "(none)");
}

TEST(NewGameHandOver, SignedInTheRecordIsDownloadedAndACurrentOneIsNewest) {
    HandOver o;
    game::LoginData::SIDUpDownloadable = true;
    game::LoginData::lastSyncTime_server = "1700000000000";
    game::Globals::check_before_start_new_game();
    ASSERT_TRUE(o.h.runUntil([&] { return !o.net->sent.empty(); }, 2.0));
    // A reference into the sent list, used only before the reply: a further post could make the
    // vector grow and leave it dangling.
    const Transport::Sent& post = o.net->sent[0];
    EXPECT_EQ(post.name, "downloadRecord");
    ASSERT_FALSE(post.form.fields().empty());
    // The device's last sync time goes out as the last field of the form, exactly as stored.
    EXPECT_EQ(post.form.fields().back().first, "utime");
    EXPECT_EQ(post.form.fields().back().second, "1700000000000");
    // UpdateTime equals the device's last sync time, so there is nothing newer to take over and
    // the answer is "newest".
    o.net->reply(0, R"({"Result":"Success","Record":[],"UpdateTime":"1700000000000"})");
    ASSERT_TRUE(o.h.runUntil([&] { return !o.setUp->answers.empty(); }, 3.0));
    EXPECT_EQ(o.setUp->answers, (std::vector<std::string>{"checkServerRecordIsNewest"}));
    EXPECT_EQ(game::Globals::serverRecord["UpdateTime"], "1700000000000");
    // Three more seconds show that no leftover step answers a second time.
    o.h.advance(3);
    EXPECT_EQ(o.setUp->answers.size(), 1u);
}

TEST(NewGameHandOver, ANewerServerRecordIsWrittenAndOnlyChangedTicketsStepBack) {
    // The device last synced at "100". The server's record: its time, and the coins or the
    // tickets of map 3 that another device changed.
    struct Case {
        const char* what;
        const char* updateTime;
        const char* entry;  // one record entry
        const char* answer;
        int coins;    // on the device after the check
        int tickets;  // of map 3
        std::string syncTime;
        bool diffBox;
    };
    // With "100" against "100" the 4500 coins in the reply are left alone and the device keeps 0.
    // With "200" the record is written: coins become 4500 and the answer is still "newest", while
    // "3@2" gives map 3 two tickets and turns the answer into "modify". The sync time follows in
    // both newer cases.
    const Case cases[] = {
        {"the same time: nothing written", "100", R"({"type":"coin","title":"","data":"4500"})",
         "checkServerRecordIsNewest", 0, 0, "100", false},
        {"newer, coins changed", "200", R"({"type":"coin","title":"","data":"4500"})",
         "checkServerRecordIsNewest", 4500, 0, "200", false},
        {"newer, tickets changed", "200", R"({"type":"ticket","title":"","data":"3@2"})",
         "checkServerRecordIsModify", 0, 2, "200", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandOver o;
        game::LoginData::SIDUpDownloadable = true;
        game::LoginData::lastSyncTime_server = "100";
        // The coin and map values are static and outlive a case, so they are loaded again from the
        // new harness. The check for 0 proves that the 4500 of the case before is gone and that a
        // later 4500 can only come from the reply.
        game::GameData::loadOwnedCoin();
        game::GameData::loadOwnedMaps();
        ASSERT_EQ(game::GameData::ownedCoin, 0);
        game::Globals::check_before_start_new_game();
        ASSERT_TRUE(o.h.runUntil([&] { return !o.net->sent.empty(); }, 2.0));
        // NowTime differs from both update times on purpose of the check below: the stored sync
        // time must come out as UpdateTime, "200", and not as "300".
        o.net->reply(0, std::string(R"({"Result":"Success","Record":[)") + c.entry +
                            R"(],"UpdateTime":")" + c.updateTime + R"(","NowTime":"300"})");
        ASSERT_TRUE(o.h.runUntil([&] { return !o.setUp->answers.empty(); }, 3.0));
        EXPECT_EQ(o.setUp->answers, (std::vector<std::string>{c.answer}));
        EXPECT_EQ(game::GameData::ownedCoin, c.coins);
        EXPECT_EQ(game::GameData::ownedMaps[3], c.tickets);
        EXPECT_EQ(game::LoginData::lastSyncTime_server, c.syncTime);
        if (c.diffBox)
            EXPECT_EQ(o.boxText(), game::REQUEST_API::getString("newgame_check_diff"))
                << "the box stays over the set-up screen";
        else
            EXPECT_EQ(o.boxText(), "(none)");
        o.h.advance(3);
        EXPECT_EQ(o.setUp->answers.size(), 1u);
        // One download is enough: writing the newer record sends nothing back.
        EXPECT_EQ(o.net->sent.size(), 1u);
    }
}

TEST(NewGameHandOver, AFailedDownloadShowsItsTextAndPasses) {
    HandOver o;
    game::LoginData::SIDUpDownloadable = true;
    game::Globals::check_before_start_new_game();
    // The first refusal leads to a second download and only the second one ends the check. Each
    // round waits until post i exists, since reply uses at(i), which throws for a post not yet
    // made.
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(o.h.runUntil([&] { return o.net->sent.size() > i; }, 2.0));
        o.net->reply(i, R"({"Result":"Fail"})");
    }
    ASSERT_TRUE(o.h.runUntil(
        [&] { return o.boxText() == game::REQUEST_API::getString("newgame_check_fail"); }, 2.0));
    // Measured from the moment the text is seen, so the 2.5 s below is the time the text stands
    // before the set-up screen gets its answer.
    const double shown = o.now();
    ASSERT_TRUE(o.h.runUntil([&] { return !o.setUp->answers.empty(); }, 4.0));
    EXPECT_NEAR(o.setUp->at[0] - shown, 2.5, 0.05);
    EXPECT_EQ(o.setUp->answers, (std::vector<std::string>{"checkServerRecordIsPass"}));
    EXPECT_EQ(o.net->sent.size(), 2u);
}

TEST(NewGameHandOver, ATimedOutDownloadStillAnswersPassOnce) {
    HandOver o;
    game::LoginData::SIDUpDownloadable = true;
    game::Globals::check_before_start_new_game();
    ASSERT_TRUE(o.h.runUntil([&] { return !o.net->sent.empty(); }, 2.0));
    // No answer: the stop-all time-out ends every flow, the check included.
    ASSERT_TRUE(o.h.runUntil([&] { return !o.setUp->answers.empty(); }, 35.0));
    EXPECT_EQ(o.setUp->answers, (std::vector<std::string>{"checkServerRecordIsPass"}));
    EXPECT_EQ(o.boxText(), game::REQUEST_API::getString("server_no_response"));
    o.h.advance(5);
    EXPECT_EQ(o.setUp->answers.size(), 1u);
    // The flow was stopped from outside instead of running to its end, and the busy flag must be
    // down all the same.
    EXPECT_FALSE(game::Globals::isDoing);
}

TEST(NewGameHandOver, SignedInTheStartGoesOnToPlayWhenTheUploadFails) {
    // Without a ticket taken the start sends the four slots. Whether the server takes them
    // or not, the game goes into play: 0.5 s, the upload and its 0.5 s, the collection's 1 s.
    for (const char* reply : {R"({"Result":"Fail"})", R"({"Result":"Success"})"}) {
        SCOPED_TRACE(reply);
        HandOver o;
        game::LoginData::SIDUpDownloadable = true;
        // Taken before the start, so the waits add up from here: 0.5 + 0.5 + 1 = 2.0 s. The reply
        // comes one frame after the post is seen, and the few frames in between fit in the 0.1
        // allowed below.
        const double t0 = o.now();
        game::Globals::start_new_game(false);
        ASSERT_TRUE(o.h.runUntil([&] { return !o.net->sent.empty(); }, 2.0));
        const Transport::Sent& post = o.net->sent[0];
        EXPECT_EQ(post.name, "uploadGame");
        std::vector<std::string> slots;
        // rfind with position 0 matches only at the start of the key, so this collects the data_0
        // fields in form order; the comparison below fixes both their number and their order.
        for (const auto& [key, value] : post.form.fields())
            if (key.rfind("data_0", 0) == 0) slots.push_back(key);
        EXPECT_EQ(slots, (std::vector<std::string>{"data_00", "data_01", "data_02", "data_03"}));
        o.h.frames(1);
        EXPECT_EQ(o.boxText(), game::REQUEST_API::getString("uploading_record"));
        o.net->reply(0, reply);
        ASSERT_TRUE(o.h.runUntil([&] { return o.play->playAt >= 0; }, 5.0));
        EXPECT_NEAR(o.play->playAt - t0, 2.0, 0.1);
        EXPECT_EQ(o.play->ran, (std::vector<std::string>{"checkGameActivityNPC", "switchToPlay"}));
        EXPECT_EQ(o.net->sent.size(), 1u) << "a refused slot upload is not sent again";
        EXPECT_EQ(o.boxText(), "(none)") << "the collection step closed the busy box";
    }
}

TEST(NewGameHandOver, AnUpdateAnswerStopsTheCheckAndALaterTimeOutAnswersNothing) {
    HandOver o;
    // Registered only here, because this is the test whose reply makes the shell open the prompt
    // by its class name.
    o.h.rt().classes().add<UpdateAppView>();
    game::LoginData::SIDUpDownloadable = true;
    game::Globals::check_before_start_new_game();
    ASSERT_TRUE(o.h.runUntil([&] { return !o.net->sent.empty(); }, 2.0));
    o.net->reply(0, R"({"Result":"Update"})");
    o.h.advance(5);
    EXPECT_TRUE(o.setUp->answers.empty()) << "the app must be updated: nothing goes on";
    // A stop-all time-out of a later request finds no answer owed.
    game::Globals* g = game::Globals::delegates();
    // A request of another kind is started and left without a reply. The 35 s that follow are
    // enough for its time-out, which must not hand the set-up screen an answer for the check that
    // ended earlier.
    g->startSteps(g->doHttpRequest("checkLogin", game::Globals::basic_login_form()));
    o.h.advance(35);
    EXPECT_TRUE(o.setUp->answers.empty());
}

TEST(NewGameHandOver, AStopAllTimeOutDuringTheStartStillReachesPlay) {
    HandOver o;
    game::LoginData::SIDUpDownloadable = true;
    game::Globals::start_new_game(false);
    // 0.2 s lies inside the first 0.5 s wait, so the start is under way but its upload has not
    // gone out.
    o.h.advance(0.2);
    // A stop-all time-out (the record download inside a refused upload) stops every flow.
    game::Globals::_request = "downloadRecord";
    // timeOut is called directly, with no request open, which is why the request name is put in
    // place by hand just before.
    game::Globals::delegates()->timeOut();
    ASSERT_TRUE(o.h.runUntil([&] { return o.play->playAt >= 0; }, 3.0));
    // Only the last entry is compared, which leaves open whether checkGameActivityNPC ran before
    // the stop.
    EXPECT_EQ(o.play->ran.back(), "switchToPlay");
    o.h.advance(3);
    // Exactly one switchToPlay after three more seconds: the stopped start must not go on and play
    // a second time.
    EXPECT_EQ(std::count(o.play->ran.begin(), o.play->ran.end(), "switchToPlay"), 1);
}

}  // namespace handover
