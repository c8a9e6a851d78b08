#pragma once
// The web-view overlay the game opens over its screens: one per opening, made by the
// platform's WebViewService and closed by destroying it. It is initialised with six
// callbacks, each called on the main loop with a message text:
//   message    from the page's script        error      the page could not be shown
//   httpError  the server answered an error  loaded     the page is shown
//   started    loading began                 hooked     a link was handed elsewhere
// Margins are whole device pixels from the screen's edges.

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WebViewCallbacks {
    std::function<void(const std::string&)> message;
    std::function<void(const std::string&)> error;
    std::function<void(const std::string&)> httpError;
    std::function<void(const std::string&)> loaded;
    std::function<void(const std::string&)> started;
    std::function<void(const std::string&)> hooked;
};

struct WebViewOptions {
    bool transparent = false;
    bool zoom = true;
    std::string userAgent;  // empty: the default
    bool forceDark = false;
    bool separateWindow = false;
};

struct WebViewMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const WebViewMargins&, const WebViewMargins&) = default;
};

class WebView {
public:
    virtual ~WebView() = default;
    virtual void init(WebViewCallbacks callbacks, const WebViewOptions& options) = 0;
    virtual void setMargins(const WebViewMargins& margins) = 0;
    virtual void setTextZoom(int percent) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool visible() const = 0;
    virtual void load(const std::string& url) = 0;
    virtual void evaluateJs(const std::string& script) = 0;
};

class WebViewService {
public:
    virtual ~WebViewService() = default;
    virtual std::unique_ptr<WebView> create() = 0;  // a new, hidden overlay
};

}  // namespace engine
