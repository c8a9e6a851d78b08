/*
 * Checks how the reachability answer comes about: a host is cut out of the server address, a
 * forced mode settles the answer by itself, and otherwise it follows a lookup of that host. The
 * lookup test hands in a resolver that reads its answer from the test's own locals, so the result
 * can change between frames. The last test asks the system resolver instead and waits in real
 * time.
 */
#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Harness.h"

namespace {

// A resolver whose answers the test gives.
struct ScriptedResolver : engine::HostResolver {
    // Both pointers lead to locals of the test, which must be declared before the Reachability
    // that owns this resolver so that they outlive it.
    std::vector<std::string>* started;
    std::optional<bool>* answer;
    ScriptedResolver(std::vector<std::string>* s, std::optional<bool>* a) : started(s), answer(a) {}
    void start(const std::string& host) override { started->push_back(host); }
    std::optional<bool> poll() override { return *answer; }
    void cancel() override {}
};

TEST(Reachability, HostOfUrls) {
    using R = engine::Reachability;
    EXPECT_EQ(R::hostOf("http://127.0.0.1:8080/DalbrixVorn/"), "127.0.0.1");
    EXPECT_EQ(R::hostOf("https://game.example/x"), "game.example");
    EXPECT_EQ(R::hostOf("http://[::1]:80/"), "::1");
    EXPECT_EQ(R::hostOf(""), std::nullopt);
    EXPECT_EQ(R::hostOf("not a url"), std::nullopt);
}

TEST(Reachability, SettingsForceEitherAnswer) {
    test::Harness h;
    engine::Reachability r(h.rt(), {});
    EXPECT_FALSE(r.isNetworkReachable());  // no server address: offline
    r.setMode(engine::ReachabilityMode::ForceOnline);
    EXPECT_TRUE(r.isNetworkReachable());
    r.setMode(engine::ReachabilityMode::ForceOffline);
    // A server address is now known, yet the forced mode still decides.
    r.setServerBase("http://127.0.0.1:1/");
    EXPECT_FALSE(r.isNetworkReachable());
}

TEST(Reachability, FollowsTheLookupOfTheServerHost) {
    test::Harness h;
    std::vector<std::string> started;
    std::optional<bool> answer;
    engine::ReachabilityOptions o;
    o.serverBase = "https://game.example/DalbrixVorn/";
    o.recheckSeconds = 1;
    engine::Reachability r(h.rt(), o, std::make_unique<ScriptedResolver>(&started, &answer));
    EXPECT_EQ(started, std::vector<std::string>{"game.example"});
    EXPECT_TRUE(r.isNetworkReachable());  // still looking: not sent down the offline road
    answer = false;
    h.frames(1);
    EXPECT_FALSE(r.isNetworkReachable());
    EXPECT_EQ(started.size(), 1u);
    h.advance(1.1);  // stale: the next question looks again and keeps the old answer meanwhile
    // The answer is emptied before the next question, or the new lookup could finish at once with
    // the old false.
    answer.reset();
    EXPECT_FALSE(r.isNetworkReachable());
    EXPECT_EQ(started.size(), 2u);
    answer = true;
    h.frames(1);
    EXPECT_TRUE(r.isNetworkReachable());
}

TEST(Reachability, TheSystemResolverAnswersForALoopbackAddress) {
    test::Harness h;
    engine::ReachabilityOptions o;
    o.serverBase = "http://127.0.0.1:9/";
    engine::Reachability r(h.rt(), o);
    engine::SystemHostResolver probe;
    probe.start("127.0.0.1");
    std::optional<bool> got;
    // At most 200 polls 5 ms apart, about one second of real time; the harness clock plays no
    // part.
    for (int i = 0; i < 200 && !got; ++i) {
        got = probe.poll();
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(*got);
    // No frame has run for r, and a lookup still under way counts as reachable too.
    EXPECT_TRUE(r.isNetworkReachable());
}

}  // namespace
