#pragma once
// Our web-view overlay. It shows only https pages of the hosts a setting allows: fetched
// through the engine's HTTP client and shown as text with links (PageText), or, with
// `external` set, handed to the system browser (BrowserLauncher: posix_spawn, no shell).
// Any other address (plain http, another host, file:, a packaged page, no network) is
// refused through the error callback; an HTTP error status goes to the HTTP-error
// callback. Loading reports started, then loaded (or an error); a page handed to the
// browser reports hooked. Pages run no script: evaluateJs does nothing. Callbacks arrive
// on the main loop, never inside the call. WebOverlayView draws the visible views.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/standin/BrowserLauncher.h"
#include "backend/standin/PageText.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MainLoopQueue.h"
#include "engine/platform/WebView.h"

namespace backend {

struct WebViewSettings {
    std::vector<std::string> allowedHosts;  // exact host names, any letter case
    bool external = false;                  // hand allowed pages to the system browser
};

class StandinWebViewService;

class StandinWebView final : public engine::WebView {
public:
    using Opener = std::function<bool(const std::string& url)>;

    StandinWebView(engine::Runtime& rt, StandinWebViewService& owner,
                   const WebViewSettings& settings, Opener opener);
    ~StandinWebView() override;  // abandons a page still loading
    StandinWebView(const StandinWebView&) = delete;
    StandinWebView& operator=(const StandinWebView&) = delete;

    void init(engine::WebViewCallbacks callbacks, const engine::WebViewOptions& options) override;
    void setMargins(const engine::WebViewMargins& margins) override { margins_ = margins; }
    void setTextZoom(int percent) override { zoom_ = percent; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool visible() const override { return visible_; }
    void load(const std::string& url) override;
    void evaluateJs(const std::string&) override {}

    // What the overlay shows.
    const std::optional<PageText>& page() const { return page_; }
    const std::string& url() const { return url_; }
    const engine::WebViewMargins& margins() const { return margins_; }
    int textZoom() const { return zoom_; }
    bool loading() const { return exchange_ != 0; }
    // The player chose a link of the page.
    void follow(std::size_t link);

    // Whether the view may show an address; the reason of a refusal in why.
    static bool allowed(const std::string& url, const std::vector<std::string>& hosts,
                        std::string* why = nullptr);

private:
    void report(const std::function<void(const std::string&)> engine::WebViewCallbacks::*which,
                std::string message);
    void abandon();

    engine::Runtime& rt_;
    StandinWebViewService& owner_;
    WebViewSettings settings_;
    Opener opener_;
    engine::MainLoopQueue queue_;
    engine::WebViewCallbacks callbacks_;
    engine::WebViewMargins margins_;
    int zoom_ = 100;
    bool visible_ = false;
    std::string url_;
    std::optional<PageText> page_;
    std::uint64_t exchange_ = 0;
};

// Makes our web views, and knows the live ones so that the overlay can draw them.
class StandinWebViewService final : public engine::WebViewService {
public:
    StandinWebViewService(engine::Runtime& rt, WebViewSettings settings);
    // A replacement for the system browser (tests); null restores it.
    void setOpener(StandinWebView::Opener opener) { opener_ = std::move(opener); }

    std::unique_ptr<engine::WebView> create() override;
    const std::vector<StandinWebView*>& views() const { return views_; }  // in order of making

private:
    friend class StandinWebView;
    engine::Runtime& rt_;
    WebViewSettings settings_;
    BrowserLauncher launcher_;
    StandinWebView::Opener opener_;
    std::vector<StandinWebView*> views_;
};

}  // namespace backend
