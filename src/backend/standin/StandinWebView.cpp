/*
 * Runs a web view as page fetches checked against a host list. load() drops the exchange under
 * way, tests the address with allowed(), then hands it to the opener or starts an HTTP request
 * whose onDone turns the body into page_. Outcomes go through report(), which queues the callback
 * for the main loop. follow() sends a chosen link back through load(), or to the opener when the
 * view itself may not show it. A view enters its service's views_ when made and leaves it when
 * destroyed.
 */
#include "backend/standin/StandinWebView.h"

#include <algorithm>

#include "engine/core/TextUtil.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"

namespace backend {
namespace {

constexpr std::size_t kMaxPageBytes = 4u << 20;

}  // namespace

StandinWebView::StandinWebView(engine::Runtime& rt, StandinWebViewService& owner,
                               const WebViewSettings& settings, Opener opener)
    : rt_(rt), owner_(owner), settings_(settings), opener_(std::move(opener)), queue_(rt) {
    owner_.views_.push_back(this);
}

StandinWebView::~StandinWebView() {
    // The request's onDone holds this view's address, so the exchange has to be aborted before the
    // view goes.
    abandon();
    std::erase(owner_.views_, this);
}

void StandinWebView::init(engine::WebViewCallbacks callbacks, const engine::WebViewOptions&) {
    callbacks_ = std::move(callbacks);
}

bool StandinWebView::allowed(const std::string& url, const std::vector<std::string>& hosts,
                             std::string* why) {
    auto no = [&](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (engine::asciiLower(url.substr(0, url.find(':'))) != "https")
        return no("only https pages are shown");
    const auto host = engine::Reachability::hostOf(url);
    if (!host) return no("not a web address");
    if (std::none_of(hosts.begin(), hosts.end(),
                     [&](const std::string& h) { return engine::equalsNoCase(h, *host); }))
        return no("the host is not allowed");
    return true;
}

void StandinWebView::report(
    const std::function<void(const std::string&)> engine::WebViewCallbacks::*which,
    std::string message) {
    queue_.post([this, which, message = std::move(message)] {
        // The member is looked up when the queue runs, so an init() made in between decides who
        // hears the message; an unset callback is skipped.
        const auto& cb = callbacks_.*which;
        if (cb) cb(message);
    });
}

void StandinWebView::abandon() {
    if (exchange_ == 0) return;
    if (auto* http = rt_.services().find<engine::HttpClient>()) http->abort(exchange_);
    exchange_ = 0;
}

void StandinWebView::load(const std::string& url) {
    abandon();
    std::string why;
    if (!allowed(url, settings_.allowedHosts, &why)) {
        report(&engine::WebViewCallbacks::error, why);
        return;
    }
    if (settings_.external) {
        if (opener_ && opener_(url))
            report(&engine::WebViewCallbacks::hooked, url);
        else
            report(&engine::WebViewCallbacks::error, "the system browser did not start");
        return;
    }
    auto* http = rt_.services().find<engine::HttpClient>();
    if (http == nullptr) {
        report(&engine::WebViewCallbacks::error, "no network");
        return;
    }
    url_ = url;
    // The old page goes at once, so page() stays empty while the new one loads and after a
    // failure.
    page_.reset();
    report(&engine::WebViewCallbacks::started, url);
    engine::HttpRequest req;
    req.name = "web page";  // the address may carry a token: it is not logged
    req.url = url;
    req.maxBytes = kMaxPageBytes;
    req.onDone = [this, url](const engine::HttpResult& r) {
        // Zero means no exchange: loading() turns false before the queued callback runs, and
        // abandon() has nothing left to abort.
        exchange_ = 0;
        if (r.ok()) {
            page_ = PageText::fromHtml(r.body, url);
            report(&engine::WebViewCallbacks::loaded, url);
        } else if (r.outcome == engine::HttpOutcome::HttpError) {
            report(&engine::WebViewCallbacks::httpError, std::to_string(r.status));
        } else {
            report(&engine::WebViewCallbacks::error, r.error);
        }
    };
    exchange_ = http->start(std::move(req)).id;
}

void StandinWebView::follow(std::size_t link) {
    if (!page_ || link >= page_->links.size()) return;
    const std::string url = page_->links[link].url;  // load() replaces the page
    std::string why;
    if (allowed(url, settings_.allowedHosts, &why)) {
        load(url);
    } else if (opener_ && url.starts_with("https://") && BrowserLauncher::acceptable(url) &&
               opener_(url)) {
        report(&engine::WebViewCallbacks::hooked, url);  // another site: the system browser
    } else {
        report(&engine::WebViewCallbacks::error, why);
    }
}

StandinWebViewService::StandinWebViewService(engine::Runtime& rt, WebViewSettings settings)
    : rt_(rt), settings_(std::move(settings)) {}

std::unique_ptr<engine::WebView> StandinWebViewService::create() {
    // The opener is fixed when the view is made, so a later setOpener() affects new views alone.
    // The default one uses this service's launcher_, and a view's destructor edits views_, so the
    // service must outlive its views.
    StandinWebView::Opener opener =
        opener_ ? opener_ : [this](const std::string& url) { return launcher_.open(url); };
    return std::make_unique<StandinWebView>(rt_, *this, settings_, std::move(opener));
}

}  // namespace backend
