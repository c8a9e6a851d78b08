#pragma once
// PlayWebView: the web page the play controller opens over the game (the server's notices
// and activity pages), in the platform's web-view overlay. Each opening makes a new scene
// object named kObjectName with this component, which owns the overlay; destroying the
// object closes it. `webView` names the component of the last opening.
//
// An address from outside decides what is shown, so:
//   - a web page must be https and of a host in allowedHosts (exact, any letter case; an
//     empty list allows none); plain http and anything else is refused and logged;
//   - any other text names a page packaged under kPageFolder of the resource tree: a
//     relative resource path ending in ".html" (no "..", no leading "/", no scheme). The
//     page's ".jpg" and ".js" companions and then the page are copied to the fixed folder
//     kCopyFolder of the writable data folder, and the copy is opened as "file://...". A
//     companion that cannot be read or written is logged and skipped (an older copy stays
//     as it was); a page that cannot be read or written is not opened.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Task.h"
#include "engine/platform/WebView.h"

namespace game {

class PlayWebView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(PlayWebView, engine::Behaviour)

public:
    static constexpr const char* kObjectName = "WebViewObject";
    static constexpr const char* kPageFolder = "web/";  // packaged pages, in the resource tree
    static constexpr const char* kCopyFolder = "web";   // their copies, in the data folder
    static constexpr int kMargin = 150;                 // ActivateWebView's margins
    static constexpr const char* kUaScript =
        "window.location.href = 'dalbrix:ua=' + navigator.userAgent;";

    static PlayWebView* webView;                   // shared: the last opening, or null
    static std::vector<std::string> allowedHosts;  // shared: the hosts a web page may come from

    static void ActivateWebView(const std::string& url);  // margins of 150
    static void ActivateWebVie_0(const std::string& url, int ma_L, int ma_T, int ma_R, int ma_B);
    static void closeWebView();  // one opening; nothing when none is open
    static PlayWebView* GetWebView() { return webView; }

    // The overlay of this opening; null when the platform has no web view.
    engine::WebView* overlay() const { return view_.get(); }

    // Whether a web page may be shown; the reason of a refusal in `why`.
    static bool allowedWebPage(const std::string& url, std::string* why = nullptr);
    // Whether a text names a packaged page that may be copied; the reason in `why`.
    static bool allowedPagePath(const std::string& url, std::string* why = nullptr);

protected:
    void onDestroy() override;

private:
    static void open(const std::string& url, const engine::WebViewMargins& margins);
    engine::Task<> webView_Start(std::string url, engine::WebViewMargins margins);
    bool copyPagePart(const std::string& part, std::string& destination);  // false on a failure

    std::unique_ptr<engine::WebView> view_;
};

}  // namespace game
