/*
 * Opens a page in an overlay owned by a component on a scene object made for that opening. The
 * static calls lead to open, which starts webView_Start; that sets up the overlay, checks the
 * address and loads either a web page or a local copy of a packaged one. allowedHosts must be
 * filled before a web page is asked for. Closing goes through the scene object, whose onDestroy
 * drops the overlay and the shared pointer.
 */
#include "game/shell/PlayWebView.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/assets/ResourceTree.h"
#include "engine/core/FileWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "engine/platform/Platform.h"

namespace game {

ENGINE_OPS(PlayWebView) {}

PlayWebView* PlayWebView::webView = nullptr;
std::vector<std::string> PlayWebView::allowedHosts;

namespace {

// After a reset the host list is empty, so web pages are refused until it is filled again.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.PlayWebView", [] {
        PlayWebView::webView = nullptr;
        PlayWebView::allowedHosts.clear();
    });
    return true;
}();

std::string spacesEscaped(std::string s) {
    // The search resumes three characters on, just past the inserted "%20". Only spaces are
    // replaced; other characters stay as they are.
    for (std::size_t at = s.find(' '); at != std::string::npos; at = s.find(' ', at + 3))
        s.replace(at, 1, "%20");
    return s;
}

// Lets a check store its reason and refuse in one statement; a caller that wants no reason passes
// null.
bool fail(std::string* why, std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
}

constexpr std::string_view kHtml = ".html";

// A page address may carry the account's query: the log names its host only.
std::string hostForLog(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "(packaged page)";
    const std::string rest = url.substr(scheme + 3);
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    // Without an '@', rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept. A port
    // stays in the result.
    return host.substr(host.rfind('@') + 1);
}

}  // namespace

bool PlayWebView::allowedWebPage(const std::string& url, std::string* why) {
    // The limit counts bytes: 2048 pass and 2049 are refused.
    if (url.size() > 2048) return fail(why, "address too long");
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return fail(why, "control character in the address");
    const std::string scheme = "https://";
    if (engine::asciiLower(url.substr(0, scheme.size())) != scheme)
        return fail(why, "not an https address");
    const std::string rest = url.substr(scheme.size());
    const std::size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos) return fail(why, "credentials in the address");
    // The port is cut off before the comparison, so entries in allowedHosts must be bare host
    // names without one.
    std::string host = authority.substr(0, authority.find(':'));
    if (host.empty()) return fail(why, "no host");
    host = engine::asciiLower(host);
    for (const std::string& h : allowedHosts)
        if (engine::asciiLower(h) == host) return true;
    return fail(why, "host " + host + " is not allowed");
}

bool PlayWebView::allowedPagePath(const std::string& url, std::string* why) {
    std::string reason;
    if (!engine::ResourceTree::isValidPath(url, &reason)) return fail(why, reason);
    if (url.find(':') != std::string::npos) return fail(why, "a scheme or drive in the path");
    // The name needs at least one character before the ending, so ".html" alone is refused. The
    // ending is compared by exact case: "a.HTML" is refused too.
    if (url.size() <= kHtml.size() || !url.ends_with(kHtml)) return fail(why, "not an .html page");
    return true;
}

void PlayWebView::ActivateWebView(const std::string& url) {
    ActivateWebVie_0(url, kMargin, kMargin, kMargin, kMargin);
}

void PlayWebView::ActivateWebVie_0(const std::string& url, int ma_L, int ma_T, int ma_R, int ma_B) {
    engine::logInfo("ActivateWebView - host : " + hostForLog(url));
    open(url, {ma_L, ma_T, ma_R, ma_B});
}

void PlayWebView::open(const std::string& url, const engine::WebViewMargins& margins) {
    (void)kReset;
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return;
    // An opening does not close the one before; webView simply moves to the new component. The
    // object stays in the scene even when webView_Start ends early without an overlay.
    auto& view = rt->scene().createObject(kObjectName).addComponent<PlayWebView>();
    webView = &view;
    view.startSteps(view.webView_Start(url, margins));
}

void PlayWebView::closeWebView() {
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return;
    for (const auto& root : rt->scene().roots()) {
        // An object already asked to go is passed over, so a second call takes the next opening
        // instead of the same one. Returning right after destroy also means the loop does not go
        // on over the roots after that change.
        if (root->name() == kObjectName && !root->destroyRequested()) {
            root->destroy();
            return;
        }
    }
}

void PlayWebView::onDestroy() {
    view_.reset();  // closes the overlay
    // With two openings, destroying the older one must leave webView on the newer.
    if (webView == this) webView = nullptr;
}

// The arguments are taken by value so that the sequence holds its own copies. It contains no
// co_await, so once started it runs through to a co_return or its end.
engine::Task<> PlayWebView::webView_Start(std::string url, engine::WebViewMargins margins) {
    engine::Platform* platform = runtime().services().find<engine::Platform>();
    if (platform == nullptr || !platform->webViews) {
        engine::logWarning("web view: the platform has none");
        co_return;
    }
    view_ = platform->webViews->create();
    if (!view_) co_return;
    engine::WebViewCallbacks cb;
    cb.message = [](const std::string& m) { engine::logInfo("CallFromJS[" + m + "]"); };
    cb.error = [](const std::string& m) { engine::logInfo("CallOnError[" + m + "]"); };
    cb.httpError = [](const std::string& m) { engine::logInfo("CallOnHttpError[" + m + "]"); };
    // The callback uses this component, which owns the overlay. The script runs after each load
    // report and sends the page to an address that carries its user agent.
    cb.loaded = [this](const std::string& m) {
        engine::logInfo("CallOnLoaded[" + hostForLog(m) + "]");
        if (view_) view_->evaluateJs(kUaScript);
    };
    cb.started = [](const std::string& m) {
        engine::logInfo("CallOnStarted[" + hostForLog(m) + "]");
    };
    cb.hooked = [](const std::string& m) { engine::logInfo("CallOnHooked[" + m + "]"); };
    engine::WebViewOptions options;  // not transparent, zoom, default agent, no dark, in place
    view_->init(std::move(cb), options);
    view_->setMargins(margins);
    view_->setTextZoom(100);
    view_->setVisible(true);

    std::string why;
    // Only the lower-case prefix picks the web branch. A plain http address lands here and is
    // refused by allowedWebPage, and so is a packaged page named "http.html"; an address starting
    // with "HTTPS" goes to the packaged check, which refuses its colon.
    if (url.rfind("http", 0) == 0) {
        if (!allowedWebPage(url, &why)) {
            engine::logWarning("web view refuses a page: " + why);
            co_return;
        }
        view_->load(spacesEscaped(url));
        co_return;
    }
    if (!allowedPagePath(url, &why)) {
        engine::logWarning("web view refuses a packaged page: " + why);
        co_return;
    }
    const std::string base = url.substr(0, url.size() - kHtml.size());
    std::string destination;
    // For "notice/a.html" the parts are notice/a.jpg and notice/a.js. The page must come last,
    // because each successful copy overwrites destination and the load below needs the page's
    // path.
    for (const char* e : {".jpg", ".js"}) (void)copyPagePart(base + e, destination);
    if (!copyPagePart(url, destination)) co_return;
    view_->load(spacesEscaped("file://" + destination));
}

// destination changes only on success. The part keeps its subfolders: "notice/a.js" is read from
// web/notice/a.js in the tree and written to web/notice/a.js under the data folder, so the page's
// relative references still match.
bool PlayWebView::copyPagePart(const std::string& part, std::string& destination) {
    const auto* tree = runtime().services().find<engine::ResourceTree>();
    const std::filesystem::path& data = runtime().dataDir();
    if (tree == nullptr || data.empty()) {
        engine::logWarning("web page " + part + ": no packaged or writable folder");
        return false;
    }
    std::optional<std::vector<std::uint8_t>> bytes = tree->readBytes(kPageFolder + part);
    if (!bytes) {
        engine::logWarning("web page " + part + ": not packaged");
        return false;
    }
    const std::filesystem::path target = data / kCopyFolder / part;
    std::string error;
    if (!engine::writeFileAtomically(target, *bytes, error, {.makeFolders = true})) {
        engine::logWarning("web page " + part + ": the copy could not be written: " + error);
        return false;
    }
    destination = target.string();
    return true;
}

}  // namespace game
