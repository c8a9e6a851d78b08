#pragma once
// WebMediator: the bridge to the Android side's own web-view activity. Install() puts one
// component on the scene object "WebMediator"; LoadUrl stores the address and asks for a
// load; once per frame, a load asked for while the view is to be shown opens the address
// ("openUrl"), and any other request is dropped, so a load asked for while hidden never
// opens. It has no caller in this edition. Off Android there is no activity: the opener
// is a hook (null here, set by tests or by a platform that has one).

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/shell/WebMediatorMessage.h"

namespace game {

class WebMediator : public engine::Behaviour {
    ENGINE_BEHAVIOUR(WebMediator, engine::Behaviour)

public:
    using WebMediatorMessage = game::WebMediatorMessage;

    static WebMediator* instance;  // shared: the installed component, or null
    static bool isClearCache;      // shared: stored only
    // shared: the Android side's "openUrl"; null: nothing opens (every run off Android)
    static std::function<void(const std::string& url)> openUrl;

    std::string lastRequestedUrl;  // the address to open
    bool loadRequest = false;      // a load is asked for
    bool visibility = false;       // the web view is to be shown
    int leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;  // stored only

    static void Install();  // once
    static void LoadUrl(const std::string& url);
    static void Show();
    static void Hide();
    static bool IsVisible();
    static bool Support() { return instance != nullptr; }
    static void SetMargin(int left, int top, int right, int bottom);
    static void SetClearCache() { isClearCache = true; }
    static void SetCache() { isClearCache = false; }
    static std::optional<WebMediatorMessage> PollMessage() { return std::nullopt; }  // never one

protected:
    void onUpdate() override;
    void onDestroy() override;
};

}  // namespace game
