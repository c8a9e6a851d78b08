#include "backend/standin/StandinWebView.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Harness.h"
#include "backend/standin/BrowserLauncher.h"
#include "backend/standin/RecordingWebView.h"
#include "engine/net/HttpClient.h"

namespace {

using backend::StandinWebView;
using V = std::vector<std::string>;

// The six callbacks, as "name:message" lines.
engine::WebViewCallbacks recorder(V& out) {
    // The inner lambda outlives rec, which is gone once recorder returns. It therefore holds a
    // reference to the caller's list, which must outlive the callbacks, and a copy of the pointer
    // to the literal name.
    auto rec = [&out](const char* name) {
        return [&out, name](const std::string& m) { out.push_back(std::string(name) + ":" + m); };
    };
    // The struct is filled by position, so this order has to follow the order of its fields; a
    // swap would still compile and only put wrong names on the lines.
    return {rec("message"), rec("error"),   rec("httpError"),
            rec("loaded"),  rec("started"), rec("hooked")};
}

TEST(StandinWebView, ShowsOnlyHttpsPagesOfAllowedHosts) {
    // The mixed-case entry must match "GAME.example", so case is ignored on both sides, and the
    // port 8443 in that address plays no part in the match.
    const V hosts = {"notice.example", "Game.Example"};
    struct Case {
        const char* url;
        bool ok;
    };
    for (auto c :
         {Case{"https://notice.example/a.html", true},
          Case{"https://GAME.example:8443/x?y=1", true}, Case{"HTTPS://notice.example/", true},
          Case{"http://notice.example/a.html", false}, Case{"https://evil.example/", false},
          Case{"https://notice.example.evil/", false}, Case{"file:///data/notice.html", false},
          Case{"notice/page.html", false}, Case{"javascript:alert(1)", false}, Case{"", false}})
        EXPECT_EQ(StandinWebView::allowed(c.url, hosts), c.ok) << c.url;
}

struct Fixture {
    // Members are destroyed in reverse order: the view goes first, then the list its callbacks
    // write to, then the service, and the harness with the runtime they use goes last.
    test::Harness h;
    V opened;
    bool openerWorks = true;
    backend::StandinWebViewService web;
    V calls;
    std::unique_ptr<engine::WebView> view;
    Fixture(backend::WebViewSettings s) : web(h.rt(), std::move(s)) {
        // The flag is read when the opener runs, not when it is set, so a test can make the
        // browser fail halfway through.
        web.setOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerWorks;
        });
        view = web.create();
        view->init(recorder(calls), {});
        view->setVisible(true);
    }
};

TEST(StandinWebView, RefusesOtherAddressesThroughTheErrorCallback) {
    // With the second setting false, pages stay in the view; true hands them to the opener, as the
    // next test does.
    Fixture f({{"notice.example"}, false});
    f.view->load("http://notice.example/a.html");
    f.view->load("file:///tmp/notice.html");
    f.view->load("https://elsewhere.example/");
    EXPECT_TRUE(f.calls.empty());  // on the main loop, not inside load
    f.h.frames(1);
    EXPECT_EQ(f.calls, (V{"error:only https pages are shown", "error:only https pages are shown",
                          "error:the host is not allowed"}));
    EXPECT_TRUE(f.opened.empty());
}

TEST(StandinWebView, HandsAllowedPagesToTheSystemBrowserWhenSetSo) {
    Fixture f({{"notice.example"}, true});
    f.view->load("https://notice.example/a%20b.html");
    f.h.frames(1);
    EXPECT_EQ(f.opened, V{"https://notice.example/a%20b.html"});
    EXPECT_EQ(f.calls, V{"hooked:https://notice.example/a%20b.html"});
    f.openerWorks = false;
    f.view->load("https://notice.example/b.html");
    f.h.frames(1);
    EXPECT_EQ(f.calls.back(), "error:the system browser did not start");
}

TEST(StandinWebView, ReportsAPageThatCannotBeFetched) {
    Fixture f({{"127.0.0.1"}, false});
    // A loopback port that refuses connections: bound, never listening.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which makes the system choose a free one; getsockname
    // then reads back the number for the URL. The socket stays open until the waiting is over, so
    // no other program can take the port meanwhile.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url =
        "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/notice.html";

    f.view->load(url);
    f.h.frames(1);
    EXPECT_EQ(f.calls, (V{"error:no network"}));  // no HTTP client on this runtime

    // The same URL now gets past the "no network" answer and the view starts a real request.
    f.h.rt().services().set<engine::HttpClient>(std::make_unique<engine::HttpClient>(f.h.rt()));
    f.calls.clear();
    f.view->load(url);
    auto* sv = dynamic_cast<StandinWebView*>(f.view.get());
    ASSERT_NE(sv, nullptr);
    EXPECT_TRUE(sv->loading());
    // The connection fails in real time, not in harness frames, so the loop steps frames and
    // sleeps in turn. After 10 seconds it gives up, and the size check below reports the failure
    // instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (f.calls.size() < 2 && std::chrono::steady_clock::now() < end) {
        f.h.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(sock);
    ASSERT_EQ(f.calls.size(), 2u);
    EXPECT_EQ(f.calls[0], "started:" + url);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(f.calls[1].rfind("error:", 0), 0u) << f.calls[1];
    EXPECT_FALSE(sv->loading());
    EXPECT_FALSE(sv->page().has_value());
    // The address goes to the callbacks but its path must not show up in the log.
    for (const auto& l : f.h.log().lines())
        EXPECT_EQ(l.text.find("notice.html"), std::string::npos) << l.text;
}

TEST(StandinWebView, ViewsAreKnownToTheServiceWhileTheyLive) {
    Fixture f({{}, false});
    EXPECT_EQ(f.web.views().size(), 1u);
    auto second = f.web.create();
    EXPECT_EQ(f.web.views().size(), 2u);
    // Destroying a view is enough to take it off the service's list; no other call is made.
    second.reset();
    f.view.reset();
    EXPECT_TRUE(f.web.views().empty());
}

TEST(BrowserLauncher, AcceptsOnlyPlainWebAddresses) {
    for (const char* ok : {"https://a.example/x?y=1", "http://a.example/"})
        EXPECT_TRUE(backend::BrowserLauncher::acceptable(ok)) << ok;
    for (const char* bad : {"-h", "--help https://a.example", "file:///etc/passwd",
                            "https://a.example/ x", "https://a.example/\nx", "javascript:x", ""})
        EXPECT_FALSE(backend::BrowserLauncher::acceptable(bad)) << bad;
    backend::BrowserLauncher l;
    EXPECT_FALSE(l.open("--version"));  // refused before anything is started
    EXPECT_EQ(l.running(), 0u);
}

TEST(RecordingWebView, RecordsCallsAndLetsTheTestPlayThePage) {
    backend::RecordingWebViewService rec;
    auto v = rec.create();
    V got;
    v->init(recorder(got), {});
    v->setMargins({150, 150, 150, 150});
    v->setTextZoom(100);
    v->setVisible(true);
    v->load("https://notice.example/a%20b.html");
    v->evaluateJs("ua()");
    EXPECT_TRUE(v->visible());
    // The result tells whether a callback was reached: a name that is no callback gives false, and
    // so does a view that has been destroyed.
    EXPECT_TRUE(rec.fire(0, "loaded", "https://notice.example/a%20b.html"));
    EXPECT_TRUE(rec.fire(0, "message", "ua=dalbrix"));
    EXPECT_FALSE(rec.fire(0, "nonsense", "x"));
    v.reset();
    EXPECT_FALSE(rec.fire(0, "loaded", "x"));
    // The record belongs to the service and can still be read after the view is gone, which is why
    // "destroy" can be its last entry.
    EXPECT_EQ(rec.view(0).calls,
              (V{"init", "margins 150 150 150 150", "zoom 100", "show",
                 "load https://notice.example/a%20b.html", "js ua()", "destroy"}));
    EXPECT_EQ(got, (V{"loaded:https://notice.example/a%20b.html", "message:ua=dalbrix"}));
}

}  // namespace
