// The HTTP client against a loopback server: what is sent, what comes back, how failures
// read, and that results arrive on the main loop only.

#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "Harness.h"
#include "Loopback.h"
#include "engine/core/Engine.h"

namespace {

using namespace std::chrono_literals;

// Members are destroyed in reverse order, so the client goes first, while the runtime and the
// server it uses still exist. The server then stops and joins its thread.
struct Fixture {
    test::Harness h;
    test::LoopbackServer srv;
    engine::HttpClient http{h.rt(), [] {
                                engine::HttpOptions o;
                                o.pollWaitMillis = 2;
                                return o;
                            }()};
};

// Runs frames until the exchange ends. If the pump's limit passes first, the failure is recorded
// and a default result is returned, so an unfinished value is never read.
engine::HttpResult await(Fixture& f, const engine::HttpExchange& ex) {
    EXPECT_TRUE(test::pump(f.h, [&] { return ex.result.done(); }));
    return ex.result.done() ? ex.result.value() : engine::HttpResult{};
}

// A holder of a behaviour so that a step sequence can await an exchange.
class Waiter : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Waiter, engine::Behaviour)
    std::optional<engine::HttpResult> got;
    // Stays 0 unless the sequence gets past its await.
    std::uint64_t resumedFrame = 0;
    // Takes the exchange by value so that the coroutine keeps its own copy while suspended. A
    // reference to the caller's temporary would dangle once the starting statement ended.
    engine::Task<> wait(engine::HttpExchange ex) {
        got = co_await ex.result;
        resumedFrame = runtime().clock().frame();
    }
};
ENGINE_OPS(Waiter) {}

TEST(HttpClient, PostsTheFormInOrderWithValuesPercentEncoded) {
    Fixture f;
    // The handler runs on a server thread, so the captured values are written and read under this
    // lock.
    std::mutex m;
    std::string body, contentType, method;
    httplib::Params params;
    f.srv.server().Post("/DalbrixVorn/CollectEvent/getEventList",
                        [&](const httplib::Request& req, httplib::Response& res) {
                            std::lock_guard lock(m);
                            body = req.body;
                            contentType = req.get_header_value("Content-Type");
                            params = req.params;
                            method = req.method;
                            res.set_content(R"({"Result":"Success"})", "application/json");
                        });
    // Handlers are registered before the server starts, so its threads never see the routing table
    // change.
    f.srv.start();

    engine::FormData form;
    form.add("platform", "AndroidGP");
    // The value itself contains '&', '=', '+' and a space, any of which would split or alter the
    // field if sent raw.
    form.add("record", R"({"a":1,"b":"x y&z=+"})");
    form.add("name", "\xe5\xa4\xa7\xe5\xaf\x8c\xe7\xbf\x81");  // UTF-8 text
    form.add("empty", "");
    // The first argument is the request's name, and the second is the address actually contacted.
    const auto ex = f.http.post("CollectEvent/getEventList",
                                f.srv.url("/DalbrixVorn/CollectEvent/getEventList"), form);
    const auto r = await(f, ex);

    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"Result":"Success"})");
    std::lock_guard lock(m);
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // A space becomes %20 and not '+', fields keep the order of the add() calls, and an empty
    // value still sends its name and '='.
    EXPECT_EQ(body,
              "platform=AndroidGP"
              "&record=%7B%22a%22%3A1%2C%22b%22%3A%22x%20y%26z%3D%2B%22%7D"
              "&name=%E5%A4%A7%E5%AF%8C%E7%BF%81"
              "&empty=");
    // The server's own decoder gives back every value as it was.
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params.find("record")->second, R"({"a":1,"b":"x y&z=+"})");
    EXPECT_EQ(params.find("name")->second, "\xe5\xa4\xa7\xe5\xaf\x8c\xe7\xbf\x81");
}

TEST(HttpClient, FailuresReadAsTheGameExpects) {
    Fixture f;
    f.srv.server().Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    f.srv.server().Get("/short", [](const httplib::Request&, httplib::Response& res) {
        // Promises 1000 bytes, sends 100 and drops the connection.
        res.set_content_provider(1000, "text/plain",
                                 [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                     const std::string part(100, 'x');
                                     sink.write(part.data(), part.size());
                                     // Returning false makes the server abandon the reply, so the
                                     // client sees 900 bytes fewer than the header promised.
                                     return false;
                                 });
    });
    f.srv.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'b'), "text/plain");
    });
    f.srv.start();

    // A closed port: bound but never listening, so the connection is refused.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so bind() picks a free one and getsockname() reads it back. The
    // port arrives in network byte order, hence ntohs() when the address text is built.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";

    // A reply with an error status is still a reply: it is kept apart from network failures, and
    // its status and body stay readable.
    const auto error = await(f, f.http.get("error", f.srv.url("/error")));
    EXPECT_EQ(error.outcome, engine::HttpOutcome::HttpError);
    EXPECT_EQ(error.status, 500);
    EXPECT_EQ(error.error, "HTTP 500");
    EXPECT_EQ(error.body, "oops");

    const auto cut = await(f, f.http.get("short", f.srv.url("/short")));
    EXPECT_EQ(cut.outcome, engine::HttpOutcome::NetworkError);
    // The exact wording is left open, as long as there is some text to show.
    EXPECT_FALSE(cut.error.empty());

    const auto ref = await(f, f.http.get("refused", refused));
    EXPECT_EQ(ref.outcome, engine::HttpOutcome::NetworkError);
    // Leaves off the first letter so that both "Connect" and "connect" match.
    EXPECT_NE(ref.error.find("onnect"), std::string::npos) << ref.error;
    // The socket stays open until the request has ended. Closing it sooner would free the port for
    // another process, which might then answer.
    close(sock);

    engine::HttpRequest big;
    big.name = "big";
    big.url = f.srv.url("/big");
    // The handler sends 5000 bytes, so this limit is passed and the request fails instead of
    // returning a shortened body.
    big.maxBytes = 1000;
    const auto tooBig = await(f, f.http.start(big));
    EXPECT_EQ(tooBig.outcome, engine::HttpOutcome::NetworkError);
    EXPECT_EQ(tooBig.error, "reply larger than 1000 bytes");

    // Failures are logged by request name; addresses and forms are not.
    EXPECT_TRUE(f.h.log().contains("http error: HTTP 500"));
    for (const auto& line : f.h.log().lines())
        EXPECT_EQ(line.text.find("127.0.0.1:" + std::to_string(f.srv.port())), std::string::npos)
            << line.text;
}

TEST(HttpClient, TimesOut) {
    Fixture f;
    // The handler holds its reply for up to 3 s, ten times the 0.3 s allowed below.
    f.srv.server().Get("/slow", f.srv.heldReply());
    f.srv.start();
    engine::HttpRequest req;
    req.name = "slow";
    req.url = f.srv.url("/slow");
    req.timeoutSeconds = 0.3;
    const auto t0 = std::chrono::steady_clock::now();
    const auto r = await(f, f.http.start(req));
    EXPECT_EQ(r.outcome, engine::HttpOutcome::NetworkError);
    EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
    // Staying under 2.5 s shows that the client gave up by itself, since the held reply would not
    // arrive before about 3 s. The fixture's destructor then releases the handler, so the test
    // does not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2500ms);
}

TEST(HttpClient, DeliversOnTheMainLoopOnly) {
    Fixture f;
    f.srv.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi", "text/plain");
    });
    f.srv.start();
    int calls = 0;
    // Starts at -1, a value that shows the callback never ran.
    int depth = -1;
    engine::HttpRequest req;
    req.name = "hello";
    req.url = f.srv.url("/hello");
    req.onDone = [&](const engine::HttpResult& r) {
        ++calls;
        depth = f.h.rt().callbackDepth();
        EXPECT_EQ(r.body, "hi");
    };
    const auto ex = f.http.start(req);
    EXPECT_TRUE(f.h.rt().hasPending());  // the watchdog sees the exchange
    // No frame runs during this sleep, so even a reply that has already arrived must stay
    // undelivered: the result is not done and the callback count is still 0.
    std::this_thread::sleep_for(300ms);  // the server has long answered
    EXPECT_FALSE(ex.result.done());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(test::pump(f.h, [&] { return ex.result.done(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_GT(depth, 0);  // inside a frame's callback, not on some other thread
    // Delivery also clears the pending mark, or the runtime would go on seeing work that has
    // ended.
    EXPECT_FALSE(f.h.rt().hasPending());
}

TEST(HttpClient, AStepSequenceAwaitsTheResult) {
    Fixture f;
    f.srv.server().Get("/v", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("7", "text/plain");
    });
    f.srv.start();
    auto& w = f.h.rt().scene().createObject("o").addComponent<Waiter>();
    // The temporary exchange returned by get() is copied into the sequence, which resumes during
    // one of the frames pumped below.
    w.startSteps(w.wait(f.http.get("v", f.srv.url("/v"))));
    ASSERT_TRUE(test::pump(f.h, [&] { return w.got.has_value(); }));
    EXPECT_EQ(w.got->body, "7");
    EXPECT_GT(w.resumedFrame, 0u);
}

TEST(HttpClient, AbortEndsAnExchangeWithoutItsCallback) {
    Fixture f;
    f.srv.server().Get("/hold", f.srv.heldReply());
    f.srv.start();
    int calls = 0;
    engine::HttpRequest req;
    req.name = "hold";
    req.url = f.srv.url("/hold");
    req.onDone = [&](const engine::HttpResult&) { ++calls; };
    const auto ex = f.http.start(req);
    // Gives the exchange a few frames in flight, so that abort() acts on a running request and not
    // on one just queued.
    f.h.frames(3);
    EXPECT_TRUE(f.http.isInFlight(ex.id));
    EXPECT_TRUE(f.http.abort(ex.id));
    EXPECT_FALSE(f.http.isInFlight(ex.id));
    // A second abort finds nothing in flight and says so by returning false.
    EXPECT_FALSE(f.http.abort(ex.id));
    // The result is checked after one more frame. An awaiting sequence therefore still gets an
    // answer, marked Aborted, although onDone is not called.
    f.h.frames(1);
    ASSERT_TRUE(ex.result.done());
    EXPECT_EQ(ex.result.value().outcome, engine::HttpOutcome::Aborted);
    EXPECT_EQ(calls, 0);
    // Lets the held handler finish now instead of sleeping out its 3 s.
    f.srv.release = true;
}

TEST(HttpClient, RefusesOtherSchemesAndFilesUnlessAsked) {
    Fixture f;
    test::TempDir dir;
    const auto file = dir.path() / "x.pack";
    std::ofstream(file) << "pack bytes";
    const std::string fileUrl = "file://" + file.string();

    // Covers a foreign scheme, an address with no scheme, an empty one and a file address without
    // permission. c_str() keeps all four list items the same type.
    for (const std::string url : {"ftp://127.0.0.1/x", "127.0.0.1/x", "", fileUrl.c_str()}) {
        int calls = 0;
        engine::HttpRequest req;
        req.name = "bad";
        req.url = url;
        req.onDone = [&](const engine::HttpResult&) { ++calls; };
        const auto ex = f.http.start(req);
        EXPECT_FALSE(ex.result.done()) << url;  // never inside the call
        f.h.frames(1);
        ASSERT_TRUE(ex.result.done()) << url;
        EXPECT_EQ(ex.result.value().outcome, engine::HttpOutcome::NetworkError);
        EXPECT_EQ(ex.result.value().error, "unsupported address");
        // Unlike an abort, a refusal does call onDone, exactly once.
        EXPECT_EQ(calls, 1);
    }

    engine::HttpRequest req;
    req.name = "pack";
    req.url = fileUrl;
    // The same address was refused above, so this flag alone makes the difference.
    req.allowFile = true;
    const auto r = await(f, f.http.start(req));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "pack bytes");

    // The request is reused with allowFile still set, so this failure comes from the absent file
    // and not from the address check.
    req.url = "file://" + (dir.path() / "missing.pack").string();
    const auto missing = await(f, f.http.start(req));
    EXPECT_EQ(missing.outcome, engine::HttpOutcome::NetworkError);
}

TEST(HttpClient, DestructionCompletesWhatIsInFlight) {
    test::Harness h;
    test::LoopbackServer srv;
    srv.server().Get("/hold", srv.heldReply());
    srv.start();
    // Declared outside the block so that the exchange outlives the client and its result can be
    // read afterwards.
    engine::HttpExchange ex;
    {
        engine::HttpClient http(h.rt());
        ex = http.get("hold", srv.url("/hold"));
        // Lets the request get under way before the client is destroyed at the end of the block.
        h.frames(2);
    }
    // No frame has run since the client was destroyed, so the destructor itself must complete the
    // result. Otherwise a sequence awaiting it would never resume.
    ASSERT_TRUE(ex.result.done());
    EXPECT_EQ(ex.result.value().outcome, engine::HttpOutcome::Aborted);
    // The runtime must not keep counting an exchange whose client no longer exists.
    EXPECT_FALSE(h.rt().hasPending());
    srv.release = true;
}

}  // namespace
