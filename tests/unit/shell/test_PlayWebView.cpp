// The in-game web view: which addresses it shows, how packaged pages are copied, and the
// paths that fail.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/platform/Platform.h"
#include "game/shell/PlayWebView.h"

namespace {

namespace fs = std::filesystem;
using game::PlayWebView;

// Records each overlay's calls as lines; a test fires the callbacks.
struct Calls {
    std::vector<std::string> lines;
    engine::WebViewCallbacks callbacks;
    // Cleared by the overlay's destructor. The record is shared with the service, so a test can
    // still read it after the overlay is gone.
    bool alive = true;
};

class FakeView final : public engine::WebView {
public:
    explicit FakeView(std::shared_ptr<Calls> c) : c_(std::move(c)) {}
    ~FakeView() override { c_->alive = false; }
    // Keeps the callbacks for a test to fire and writes only the options that are set, so zoom
    // without transparency gives the line "init zoom".
    void init(engine::WebViewCallbacks cb, const engine::WebViewOptions& o) override {
        c_->callbacks = std::move(cb);
        c_->lines.push_back(std::string("init") + (o.transparent ? " transparent" : "") +
                            (o.zoom ? " zoom" : ""));
    }
    void setMargins(const engine::WebViewMargins& m) override {
        c_->lines.push_back("margins " + std::to_string(m.left) + " " + std::to_string(m.top) +
                            " " + std::to_string(m.right) + " " + std::to_string(m.bottom));
    }
    void setTextZoom(int p) override { c_->lines.push_back("zoom " + std::to_string(p)); }
    void setVisible(bool v) override {
        visible_ = v;
        c_->lines.push_back(v ? "show" : "hide");
    }
    bool visible() const override { return visible_; }
    void load(const std::string& url) override { c_->lines.push_back("load " + url); }
    void evaluateJs(const std::string& s) override { c_->lines.push_back("js " + s); }

private:
    std::shared_ptr<Calls> c_;
    bool visible_ = false;
};

class FakeService final : public engine::WebViewService {
public:
    // Holds one record for each create call, in order. Records stay after their overlays close, so
    // the last one belongs to the newest overlay and not necessarily to a live one.
    std::vector<std::shared_ptr<Calls>> views;
    std::unique_ptr<engine::WebView> create() override {
        views.push_back(std::make_shared<Calls>());
        return std::make_unique<FakeView>(views.back());
    }
};

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read straight after.
    std::ofstream(file, std::ios::binary) << text;
}

std::string readFile(const fs::path& file) {
    // The text is sized from the file before reading, which matches the bytes read only because
    // the stream is opened in binary mode.
    std::string text(static_cast<std::size_t>(fs::file_size(file)), '\0');
    std::ifstream(file, std::ios::binary)
        .read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

struct WebScene {
    // Declared before the harness so that it is destroyed after it: the resource folder outlasts
    // everything that may read from it.
    test::TempDir res;
    std::unique_ptr<test::Harness> h;
    FakeService* service = nullptr;

    WebScene() {
        test::HarnessOptions o;
        o.resourceDir = res.path();
        h = std::make_unique<test::Harness>(o);
        auto platform = std::make_unique<engine::Platform>();
        auto s = std::make_unique<FakeService>();
        // The pointer is taken before the move, since the platform owns the service from then on.
        // It stays usable as long as the harness keeps that platform.
        service = s.get();
        platform->webViews = std::move(s);
        h->rt().services().set(std::move(platform));
        // The list is static and outlives a scene, so each scene sets it afresh. The capitals are
        // deliberate test data: pages at notice.example must match without regard to case.
        PlayWebView::allowedHosts = {"Notice.Example"};
    }
    // The lines of the last overlay after the opening's steps ran.
    std::vector<std::string> open(const std::string& url) {
        // The opening does its work in steps, so its lines are complete only after frames have
        // run.
        PlayWebView::ActivateWebView(url);
        h->frames(2);
        return service->views.empty() ? std::vector<std::string>{} : service->views.back()->lines;
    }
    std::string loaded(const std::string& url) {
        for (const std::string& l : open(url))
            if (l.rfind("load ", 0) == 0) return l.substr(5);
        return "";
    }
    fs::path copies() const { return h->dataDir() / "web"; }
};

TEST(PlayWebView, AnAllowedHttpsPageOpensWithItsSpacesEscaped) {
    WebScene s;
    const auto lines = s.open("https://notice.example/news/a b c.html");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"init zoom", "margins 150 150 150 150", "zoom 100", "show",
                                        "load https://notice.example/news/a%20b%20c.html"}));
    EXPECT_TRUE(s.h->log().contains("ActivateWebView - host : notice.example"))
        << "the log names the host, never the page's query";
    EXPECT_EQ(PlayWebView::GetWebView(), PlayWebView::webView);
    ASSERT_NE(PlayWebView::webView, nullptr);

    // This form takes the margins from the caller. A port and capitals in the host do not stop the
    // match, and the address is loaded as it was written, not in lower case.
    PlayWebView::ActivateWebVie_0("https://NOTICE.example:443/x", 100, 100, 100, 100);
    s.h->frames(2);
    EXPECT_EQ(s.service->views.back()->lines.at(1), "margins 100 100 100 100");
    EXPECT_EQ(s.service->views.back()->lines.back(), "load https://NOTICE.example:443/x");
}

TEST(PlayWebView, OnlyHttpsPagesOfAllowedHostsLoad) {
    // Besides a wrong scheme and a foreign host, the allowed name appears where it is not the
    // host: as the start of a longer name, before an "@", and in the query. The last address ends
    // in a line break. A new scene for each one keeps an earlier refusal out of the log check.
    for (const std::string url :
         {"http://notice.example/", "https://other.example/", "https://notice.example.evil/",
          "https://notice.example@evil.example/", "https://evil.example/?notice.example",
          "httpx://notice.example/", "https://notice.example/\n"}) {
        WebScene s;
        EXPECT_EQ(s.loaded(url), "") << url;
        EXPECT_TRUE(s.h->log().contains("web view refuses")) << url;
    }
    WebScene none;
    // This must follow the scene's construction, which fills the list. An empty list allows no
    // host at all.
    PlayWebView::allowedHosts.clear();
    EXPECT_EQ(none.loaded("https://notice.example/"), "");
}

TEST(PlayWebView, APackagedPageIsCopiedWithItsCompanionsAndOpenedFromTheCopy) {
    WebScene s;
    writeFile(s.res.path() / "web/news/n 1.jpg", "JPG");
    writeFile(s.res.path() / "web/news/n 1.js", "JS");
    writeFile(s.res.path() / "web/news/n 1.html", "<html>new</html>");
    // An older copy is already in place, so the test also shows that opening the page again brings
    // in the packaged text.
    writeFile(s.copies() / "news/n 1.html", "old");
    const std::string url = s.loaded("news/n 1.html");
    const fs::path page = s.copies() / "news/n 1.html";
    std::string want = "file://" + page.string();
    // The search goes on from the last replacement; "%20" holds no space, so each turn removes one
    // and the loop ends.
    for (std::size_t at = want.find(' '); at != std::string::npos; at = want.find(' ', at))
        want.replace(at, 1, "%20");
    EXPECT_EQ(url, want);
    EXPECT_EQ(readFile(page), "<html>new</html>");
    EXPECT_TRUE(fs::exists(s.copies() / "news/n 1.jpg"));
    EXPECT_TRUE(fs::exists(s.copies() / "news/n 1.js"));
}

TEST(PlayWebView, AMissingCompanionIsSkippedButAMissingPageIsNotOpened) {
    WebScene s;
    writeFile(s.res.path() / "web/p.html", "<p/>");
    // Only the page is packaged, so this older script has no source to be copied from and must
    // keep its text.
    writeFile(s.copies() / "p.js", "older");
    EXPECT_NE(s.loaded("p.html"), "");
    EXPECT_EQ(readFile(s.copies() / "p.js"), "older");  // not overwritten by a failure
    EXPECT_TRUE(s.h->log().contains("web page p.js: not packaged"));

    // The earlier overlay keeps its "load" line, so an empty result here means that this opening
    // made an overlay of its own and loaded nothing into it.
    EXPECT_EQ(s.loaded("gone.html"), "");
    EXPECT_FALSE(fs::exists(s.copies() / "gone.html"));
}

TEST(PlayWebView, ACopyThatCannotBeWrittenIsNotOpened) {
    WebScene s;
    writeFile(s.res.path() / "web/q.html", "<q/>");
    // The folder is not empty, so it can neither be opened for writing nor be replaced by a plain
    // remove or rename.
    fs::create_directories(s.copies() / "q.html" / "blocker");  // a folder where the copy goes
    EXPECT_EQ(s.loaded("q.html"), "");
    EXPECT_TRUE(s.h->log().contains("web page q.html: the copy could not be written"));
}

TEST(PlayWebView, PathsFromOutsideNeverLeaveTheirFolders) {
    WebScene s;
    writeFile(s.res.path() / "secret.html", "<s/>");
    // The cases cover climbing out at the start and in the middle, absolute paths, a file address,
    // a drive letter, a backslash, a wrong ending, a name that is only the ending, and an empty
    // path part.
    for (const std::string url :
         {"../secret.html", "/etc/passwd.html", "file:///etc/x.html", "a/../../secret.html",
          "C:secret.html", "web\\secret.html", "news.txt", ".html", "a//b.html"}) {
        EXPECT_EQ(s.loaded(url), "") << url;
    }
    EXPECT_FALSE(fs::exists(s.h->dataDir() / "secret.html"));
    // Not even the folder for copies exists, so the refusal comes before any work on the disk.
    EXPECT_FALSE(fs::exists(s.copies()));
}

TEST(PlayWebView, CallbacksLogAndTheLoadedPageIsAskedForItsAgent) {
    WebScene s;
    s.open("https://notice.example/");
    Calls& c = *s.service->views.back();
    c.callbacks.loaded("https://notice.example/?sid=S100001");
    c.callbacks.message("ua=Agent/1");
    c.callbacks.error("e");
    c.callbacks.httpError("404");
    c.callbacks.started("s");
    c.callbacks.hooked("h");
    // The script is the newest line because the loaded callback sends it and the other callbacks
    // add nothing to the overlay.
    EXPECT_EQ(c.lines.back(), std::string("js ") + PlayWebView::kUaScript);
    // A loaded address is cut down to its host. The text "s" has no host, so it is logged as a
    // packaged page.
    for (const char* line :
         {"CallOnLoaded[notice.example]", "CallFromJS[ua=Agent/1]", "CallOnError[e]",
          "CallOnHttpError[404]", "CallOnStarted[(packaged page)]", "CallOnHooked[h]"})
        EXPECT_EQ(s.h->log().count(line), 1u) << line;
    EXPECT_FALSE(s.h->log().contains("S100001")) << "a page's query is never logged";
}

TEST(PlayWebView, EachCloseRemovesOneOpening) {
    WebScene s;
    PlayWebView::closeWebView();  // none open: nothing
    s.h->frames(1);
    s.open("https://notice.example/1");
    s.open("https://notice.example/2");
    ASSERT_EQ(s.service->views.size(), 2u);
    PlayWebView::closeWebView();
    s.h->frames(1);
    // The two flags add up to 1 when exactly one overlay is left; the test does not fix which of
    // them goes first.
    EXPECT_EQ(s.service->views[0]->alive + s.service->views[1]->alive, 1);
    PlayWebView::closeWebView();
    s.h->frames(1);
    EXPECT_FALSE(s.service->views[0]->alive || s.service->views[1]->alive);
    EXPECT_EQ(PlayWebView::webView, nullptr);
}

}  // namespace
