/*
 * Keeps one web-view request on the installed component: the static calls write the address and
 * flags there, and the frame step hands the address to openUrl. LoadUrl, Show, Hide and SetMargin
 * do nothing while no component is installed.
 */
#include "game/shell/WebMediator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

ENGINE_OPS(WebMediator) {}

WebMediator* WebMediator::instance = nullptr;
bool WebMediator::isClearCache = false;
std::function<void(const std::string&)> WebMediator::openUrl;

namespace {

// Statics outlive a runtime, so they are put back here; otherwise instance could point into a
// scene that is gone.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.WebMediator", [] {
        WebMediator::instance = nullptr;
        WebMediator::isClearCache = false;
        WebMediator::openUrl = nullptr;
    });
    return true;
}();

}  // namespace

void WebMediator::Install() {
    (void)kReset;
    if (instance != nullptr) return;
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return;
    instance = &rt->scene().createObject("WebMediator").addComponent<WebMediator>();
}

void WebMediator::LoadUrl(const std::string& url) {
    if (instance == nullptr) return;
    instance->lastRequestedUrl = url;
    instance->loadRequest = true;
}

void WebMediator::Show() {
    if (instance != nullptr) instance->visibility = true;
}

void WebMediator::Hide() {
    if (instance != nullptr) instance->visibility = false;
}

bool WebMediator::IsVisible() {
    return instance != nullptr && instance->visibility;
}

void WebMediator::SetMargin(int left, int top, int right, int bottom) {
    if (instance == nullptr) return;
    instance->leftMargin = left;
    instance->topMargin = top;
    instance->rightMargin = right;
    instance->bottomMargin = bottom;
}

void WebMediator::onUpdate() {
    // The flags are read only here, so LoadUrl and Show may come in either order before the step.
    // Two LoadUrl calls before it open just the later address.
    if (visibility && loadRequest) {
        loadRequest = false;
        if (openUrl) openUrl(lastRequestedUrl);
    }
    loadRequest = false;  // a request made while hidden is dropped
}

void WebMediator::onDestroy() {
    // Destroying another component of this type leaves the installed one in place.
    if (instance == this) instance = nullptr;
}

}  // namespace game
