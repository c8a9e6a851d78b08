#pragma once
// The phone services as the game reaches them, hung on the runtime as one service:
//   auto* p = rt.services().find<engine::Platform>();
//   if (p && p->adverts) p->adverts->load(engine::AdFormat::FullScreen, unit);
// backend/standin fills it with our stand-ins (backend::installStandins). Any service may
// be null when a run has none; the game then takes the road of a missing service.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/platform/SystemBridge.h"
#include "engine/platform/WebView.h"

namespace engine {

// Facts about the device the game branches on.
struct PlatformFacts {
    bool isAndroid = false;         // never on Linux
    bool isEditor = false;          // a development run (short time-outs and windows)
    bool advertsAvailable = false;  // adverts can be shown (the fakes may turn it on)
    int versionCode = 0;            // the app's version code (a build constant); 0: unknown
};

// What the device says about itself in every server request.
struct DeviceInfo {
    std::string os;      // "Linux 6.1.0-13-amd64"
    std::string device;  // the device model
    std::string did;     // a random id made once per install
    std::string locale;  // as Locale.h gives it
};

class Platform {
public:
    PlatformFacts facts;
    DeviceInfo device;
    std::unique_ptr<AdService> adverts;
    std::unique_ptr<IdentityProvider> identity;
    std::unique_ptr<WebViewService> webViews;
    std::unique_ptr<SystemBridge> bridge;
    // Opens an http(s) address in the system browser, never through a shell; false when
    // refused. Null: no browser. Headless it only records the address in browserRequests.
    std::function<bool(const std::string& url)> openInBrowser;
    std::vector<std::string> browserRequests;
};

}  // namespace engine
