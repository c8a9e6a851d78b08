#pragma once
// Puts our stand-ins for the phone services on a runtime, as its engine::Platform:
//
//   backend::StandinSettings s;
//   s.headless = true;                        // the scripted and recording fakes
//   engine::Platform& p = backend::installStandins(rt, s);
//
// In a window: the house adverts (HouseAdService, drawn by HouseAdvertView), the local
// identity provider, our web view (StandinWebViewService, drawn by WebOverlayView) and the
// system bridge. Headless: ScriptedAdService, ScriptedIdentityProvider,
// RecordingWebViewService and the same system bridge. Either way isAndroid is false, the
// device facts come from StandinDeviceInfo, and adverts are available only when the
// setting says so. Install after the stores (the account and device ids live there) and
// after the HTTP client (the web view fetches pages through it).

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace backend {

struct StandinSettings {
    bool headless = true;                // fakes in place of the overlays
    bool advertsAvailable = false;       // the "adverts available" capability
    bool isEditor = false;               // a development run
    std::string displayName = "Player";  // the local account's display name
    std::vector<std::string> webHosts;   // https hosts the web view may show
    bool webExternal = false;            // hand allowed pages to the system browser
};

engine::Platform& installStandins(engine::Runtime& rt, const StandinSettings& settings);

}  // namespace backend
