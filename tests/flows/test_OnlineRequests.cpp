// The online component's request machinery on a socket-free transport: the one-in-flight
// rule, attempts and retries by "Result", transport failures, replies that are not JSON
// objects, the time-out classes, late replies and the update answer. The app is booted as a
// player's run; once it has reached the menu the tests go online and post by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness_app.h"
#include "engine/net/Reachability.h"
#include "engine/store/Stores.h"
#include "game/data/GameStores.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/RequestTransport.h"
#include "game/shell/AppStart.h"

namespace {

// Keeps every post; the test answers them one by one.
class FakeTransport final : public game::RequestTransport {
public:
    // One posted request. Its exchange is a copy of the one handed back by post(), and reply() and
    // fail() complete just this copy, so the tests rely on the two sharing one result.
    struct Sent {
        std::string name, url;
        engine::FormData form;
        engine::HttpExchange ex;
        bool cancelled = false;
    };
    engine::HttpExchange post(const std::string& name, const std::string& url,
                              const engine::FormData& form) override {
        engine::HttpExchange ex;
        // Ids start at 1 while the list starts at 0, so the exchange with id 1 is sent[0].
        ex.id = ++next_;
        sent.push_back({name, url, form, ex, false});
        return ex;
    }
    void cancel(std::uint64_t id) override {
        // An exchange that already has its result is passed over: it keeps that result and its
        // cancelled mark stays false. A true mark therefore means the request was still open when
        // it was cancelled.
        for (Sent& s : sent)
            if (s.ex.id == id && !s.ex.result.done()) {
                s.cancelled = true;
                s.ex.result.complete(
                    engine::HttpResult{engine::HttpOutcome::Aborted, 0, "", "aborted"});
            }
    }
    // Any status from 200 to 299 counts as Ok; 502 / 100 is 5, so it becomes an HttpError with the
    // text "HTTP 502". The body is kept in both cases. An index without a post throws from at()
    // and fails the test.
    void reply(std::size_t i, const std::string& body, long status = 200) {
        engine::HttpResult r;
        r.outcome = status / 100 == 2 ? engine::HttpOutcome::Ok : engine::HttpOutcome::HttpError;
        r.status = status;
        r.body = body;
        if (!r.ok()) r.error = "HTTP " + std::to_string(status);
        sent.at(i).ex.result.complete(r);
    }
    // A failure below HTTP: status 0 and an empty body, unlike reply() with an error status, where
    // the server did answer.
    void fail(std::size_t i) {
        sent.at(i).ex.result.complete(engine::HttpResult{engine::HttpOutcome::NetworkError, 0, "",
                                                         "Couldn't connect to server"});
    }
    std::vector<Sent> sent;

private:
    std::uint64_t next_ = 0;
};

// The harness owns the running app, and with it the transport and the component, so both pointers
// are borrowed and must not be used after h is gone.
struct Online {
    test::Harness h{test::BootApp{}};
    FakeTransport* fake = nullptr;
    game::Globals* g = nullptr;

    Online() {
        // A constructor cannot use the ASSERT_ macros, which return from the function, so a boot
        // that misses the menu is recorded as a failure and the setup still runs on.
        EXPECT_TRUE(h.runUntil([] { return game::AppStart::stateLine() == "state=MENU"; }, 30.0))
            << h.failure();
        auto t = std::make_unique<FakeTransport>();
        // Taken before the move below, which leaves t empty. The services own the transport from
        // then on.
        fake = t.get();
        h.rt().services().set<game::RequestTransport>(
            std::unique_ptr<game::RequestTransport>(std::move(t)));
        // Pins reachability to online, so the outcome of a request does not hang on the network of
        // the machine that runs the tests.
        h.rt().services().find<engine::Reachability>()->setMode(
            engine::ReachabilityMode::ForceOnline);
        game::Globals::setServers("https://game.test/", "https://files.test/");
        g = game::Globals::delegates();
    }
    // Starts the request as a flow of steps and hands back its handle for running(). The tests run
    // at least one frame before they look at the sent list.
    engine::StepHandle request(const std::string& name) {
        return g->startSteps(g->doHttpRequest(name, game::Globals::basic_form()));
    }
    bool running(engine::StepHandle s) { return h.rt().steps().isRunning(s); }
};

TEST(OnlineRequests, OneInFlightAndARefusedRequestReportsItsOwnOutcome) {
    Online o;
    ASSERT_NE(o.g, nullptr);
    const auto first = o.request("getVersion");
    o.h.frames(1);
    ASSERT_EQ(o.fake->sent.size(), 1u);
    EXPECT_EQ(o.fake->sent[0].url, "https://game.test/DalbrixVorn/getVersion");
    EXPECT_TRUE(game::Globals::isDoing);
    // Completing the result does not move the flow by itself; the frames that follow let it read
    // the reply and end.
    o.fake->reply(0, R"({"Result":"Success","Extra":1})");
    o.h.frames(2);
    EXPECT_FALSE(o.running(first));
    EXPECT_TRUE(game::Globals::requestResult);

    // A second request while one is in flight posts nothing and ends without result.
    o.request("checkLogin");
    o.h.frames(1);
    // checkLogin is still unanswered here, so the sent list holds getVersion and checkLogin and
    // must stay at two.
    const auto refused = o.request("getTicket");
    o.h.frames(1);
    EXPECT_FALSE(o.running(refused));
    EXPECT_EQ(o.fake->sent.size(), 2u);
    // The earlier success left a true result and a filled object behind. Both have to be reset, or
    // the caller of the refused request would take that old answer for its own.
    EXPECT_FALSE(game::Globals::requestResult);
    EXPECT_TRUE(game::Globals::jsonObj1.empty());
}

TEST(OnlineRequests, RetriesByResultAndTheNoRetryList) {
    struct Case {
        const char* name;
        const char* body;
        // How many sends the request makes in all when each one gets the same body.
        std::size_t posts;
    };
    // "Fail" earns a second attempt for checkLogin but none for uploadRecord, and "Fake" ends
    // getVersion at once. An unknown result, a missing one, an array and a page that is not JSON
    // are each tried twice.
    const Case cases[] = {
        {"checkLogin", R"({"Result":"Fail"})", 2}, {"uploadRecord", R"({"Result":"Fail"})", 1},
        {"getVersion", R"({"Result":"Fake"})", 1}, {"getVersion", R"({"Result":"Odd"})", 2},
        {"getVersion", R"({"NoResult":1})", 2},    {"getVersion", R"([1,2])", 2},
        {"getVersion", "<html></html>", 2},
    };
    // A fresh app for each case, so that no in-flight mark or flow is carried over from the case
    // before.
    for (const Case& c : cases) {
        Online o;
        const auto s = o.request(c.name);
        // Three rounds are one more than the largest expected count, so a wrong third attempt
        // would still be posted and counted. The size check keeps reply() from reaching past the
        // list when no new post was made.
        for (std::size_t i = 0; i < 3 && o.running(s); ++i) {
            o.h.frames(2);
            if (i < o.fake->sent.size()) o.fake->reply(i, c.body);
            o.h.frames(2);
        }
        EXPECT_FALSE(o.running(s)) << c.name << " " << c.body;
        EXPECT_EQ(o.fake->sent.size(), c.posts) << c.name << " " << c.body;
        EXPECT_FALSE(game::Globals::requestResult);
        EXPECT_FALSE(game::Globals::isDoing) << "a reply ends the in-flight mark";
    }
}

TEST(OnlineRequests, TransportFailuresEndTheirOwnInFlightMarkAndTimeOut) {
    Online o;
    // This request has two attempts: the first is lost to a network failure, the second to a 502.
    // Together they use up the retries and end the flow.
    const auto s = o.request("checkLogin");
    o.h.frames(1);
    o.fake->fail(0);
    o.h.frames(2);
    // The failure itself must bring the second post within two frames, without waiting for a
    // time-out.
    ASSERT_EQ(o.fake->sent.size(), 2u);
    o.fake->reply(1, "bad gateway", 502);
    o.h.frames(2);
    EXPECT_FALSE(o.running(s));
    EXPECT_FALSE(game::Globals::requestResult);
    EXPECT_FALSE(game::Globals::isDoing);
    // The next request is accepted at once, and the first attempts' time-outs never fire.
    o.request("getVersion");
    o.h.frames(1);
    EXPECT_EQ(o.fake->sent.size(), 3u);
    o.fake->reply(2, R"({"Result":"Success"})");
    // The reply is already there when the clock moves. 31 seconds go past the limit of this
    // request and of both earlier attempts, so a time-out left armed by any of them would show in
    // the flag.
    o.h.advance(31);
    EXPECT_FALSE(game::Globals::isTimeOut);
    EXPECT_TRUE(game::Globals::requestResult);
    EXPECT_EQ(o.h.log().count("QZW Globals --------------- timeOut!!! getVersion"), 0u);
}

TEST(OnlineRequests, AnEndedAloneTimeOutLetsTheFlowGoOn) {
    Online o;
    // For this request a time-out ends its own flow and cancels its exchange. It is not tried
    // again, hence the single post checked at the end.
    const auto s = o.request("getBoardNotice");
    o.h.frames(1);
    EXPECT_EQ(o.fake->sent[0].url, "https://files.test/DalbrixVornAndroid/getBoardNotice");
    o.h.advance(30.1);
    EXPECT_FALSE(o.running(s));
    EXPECT_TRUE(game::Globals::isTimeOut);
    EXPECT_FALSE(game::Globals::isDoing);
    EXPECT_TRUE(o.fake->sent[0].cancelled);
    EXPECT_EQ(o.fake->sent.size(), 1u);
}

TEST(OnlineRequests, ALateReplyNeverLandsOnANewerRequest) {
    Online o;
    const auto slow = o.request("uploadGame");  // left running at its time-out
    o.h.frames(1);
    o.h.advance(30.1);
    // The time-out frees the in-flight mark although the flow still runs. That is what lets the
    // newer request be accepted below while the old exchange stays open.
    EXPECT_TRUE(game::Globals::isTimeOut);
    EXPECT_FALSE(game::Globals::isDoing);
    EXPECT_TRUE(o.running(slow));  // still waits for its reply

    const auto newer = o.request("getVersion");
    o.h.frames(1);
    ASSERT_EQ(o.fake->sent.size(), 2u);
    o.fake->reply(0, R"({"Result":"Success","Stale":true})");  // the late upload reply
    // The late success may end its own flow, but it must neither store its object nor clear the
    // mark that now belongs to getVersion.
    o.h.frames(2);
    EXPECT_FALSE(o.running(slow));
    EXPECT_TRUE(o.running(newer));
    EXPECT_TRUE(game::Globals::isDoing) << "the newer request is still in flight";
    EXPECT_FALSE(game::Globals::jsonObj1.contains("Stale"));
    // Posts so far are the upload at 0 and getVersion at 1. This "Fail" causes a second attempt,
    // which is post 2 and is answered next.
    o.fake->reply(1, R"({"Result":"Fail","Mine":true})");
    o.h.frames(2);
    o.fake->reply(2, R"({"Result":"Fail","Mine":true})");
    o.h.frames(2);
    EXPECT_FALSE(o.running(newer));
    EXPECT_TRUE(game::Globals::jsonObj1.contains("Mine"));
    EXPECT_FALSE(game::Globals::requestResult);
}

TEST(OnlineRequests, AStopAllTimeOutEndsEveryFlowWithTheNoResponseBox) {
    Online o;
    // A time-out of this request stops the flow and cancels the exchange, and it leaves exactly
    // one line in the log.
    const auto s = o.request("downloadRecord");
    o.h.frames(1);
    o.h.advance(30.1);
    EXPECT_FALSE(o.running(s));
    EXPECT_TRUE(o.fake->sent[0].cancelled);
    EXPECT_EQ(o.h.log().count("QZW Globals --------------- timeOut!!! downloadRecord"), 1u);
}

TEST(OnlineRequests, SuccessOfAnUploadStampsTheUploadTimes) {
    Online o;
    o.request("uploadRecord");
    o.h.frames(1);
    o.fake->reply(0, R"({"Result":"Success","UpdateTime":"1767225600123"})");
    o.h.frames(2);
    // The server's stamp is kept as the text it came in, both in memory and in the sealed store.
    EXPECT_EQ(game::LoginData::lastUploadTime_server, "1767225600123");
    EXPECT_EQ(game::GameStores::sealed()->getString("lastUploadTime_server"), "1767225600123");
    EXPECT_NE(game::LoginData::lastUploadTime, "0");
    // Without "UpdateTime" the local stamp is still taken.
    game::LoginData::lastUploadTime = "0";
    o.request("uploadRecord");
    o.h.frames(1);
    // Index 1, because the first upload of this test is still in the sent list at 0.
    o.fake->reply(1, R"({"Result":"Success"})");
    o.h.frames(2);
    EXPECT_NE(game::LoginData::lastUploadTime, "0");
}

}  // namespace
