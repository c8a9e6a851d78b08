/*
 * Assembles the engine::Platform and registers it among the runtime's services. The facts and
 * device data are filled first, because the system bridge takes its locale from them. One branch
 * then adds the scripted fakes, the other the in-window services with the components that draw
 * them. Registration comes last, once the platform is complete.
 */
#include "backend/standin/Standins.h"

#include "backend/standin/BrowserLauncher.h"
#include "backend/standin/HouseAdService.h"
#include "backend/standin/HouseAdvertView.h"
#include "backend/standin/LocalIdentityProvider.h"
#include "backend/standin/RecordingWebView.h"
#include "backend/standin/ScriptedAdService.h"
#include "backend/standin/ScriptedIdentityProvider.h"
#include "backend/standin/StandinDeviceInfo.h"
#include "backend/standin/StandinSystemBridge.h"
#include "backend/standin/StandinWebView.h"
#include "backend/standin/WebOverlayView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace backend {

engine::Platform& installStandins(engine::Runtime& rt, const StandinSettings& s) {
    auto p = std::make_unique<engine::Platform>();
    p->facts.isAndroid = false;
    p->facts.isEditor = s.isEditor;
    p->facts.advertsAvailable = s.advertsAvailable;
    p->facts.versionCode = DALBRIX_VERSION_CODE;
    p->device = StandinDeviceInfo::read(rt);
    p->bridge = std::make_unique<StandinSystemBridge>(rt, p->device.locale);
    if (s.headless) {
        p->adverts = std::make_unique<ScriptedAdService>(rt, s.advertsAvailable);
        p->identity = std::make_unique<ScriptedIdentityProvider>(rt);
        p->webViews = std::make_unique<RecordingWebViewService>();
        // p is moved from at the end, so the closure keeps the address of the Platform itself and
        // not a reference to p.
        engine::Platform* platform = p.get();
        p->openInBrowser = [platform](const std::string& url) {
            // An address the launcher would not accept is refused and leaves no record, so
            // browserRequests lists accepted addresses.
            if (!BrowserLauncher::acceptable(url)) return false;
            platform->browserRequests.push_back(url);
            return true;
        };
    } else {
        auto ads = std::make_unique<HouseAdService>(rt, s.advertsAvailable);
        auto web =
            std::make_unique<StandinWebViewService>(rt, WebViewSettings{s.webHosts, s.webExternal});
        // The overlays sit on an object of their own, above every view of the game.
        auto& obj = rt.scene().createObject("StandinOverlays");
        obj.addComponent<HouseAdvertView>();
        obj.addComponent<WebOverlayView>();
        p->adverts = std::move(ads);
        p->webViews = std::move(web);
        p->identity = std::make_unique<LocalIdentityProvider>(rt, s.displayName);
        // std::function needs a copyable closure; sharing the launcher lets the copies use one
        // object, which lives as long as the last of them.
        auto launcher = std::make_shared<BrowserLauncher>();
        p->openInBrowser = [launcher](const std::string& url) { return launcher->open(url); };
    }
    return rt.services().set<engine::Platform>(std::move(p));
}

}  // namespace backend
