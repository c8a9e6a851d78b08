#pragma once
// GameStart: what main() and the flow tests' harness call once the engine services are
// up. It hands the app's server settings to the game (the online component's bases, the
// graphics packs' address, the store page), registers the classes that are opened by
// name (the screens of the menus, the online component) and then starts the shell
// (AppStart::start), whose play scene opens the loading screen.

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace game {

struct GameSettings {
    std::string gameServer;  // empty: offline
    std::string fileServer;  // the packs' and notices' host; empty: the build's pack folder
    std::string storePage;   // the app's store page, opened by the app-update prompt

    // The customer-service box's links; empty: the button opens nothing.
    std::string fanPage;
    std::string privacyPage;
    // The https hosts whose pages the web view may show (the notices, the mail box's pages).
    std::vector<std::string> webHosts;
    int testing = 1;  // the game server's "testing" field on the list requests
};

class GameStart {
public:
    static void start(engine::Runtime& rt, const GameSettings& settings);
    static void registerClasses(engine::Runtime& rt);  // every class opened by name
    static void applySettings(const GameSettings& settings);
    // The online calls of the screens that sit above the online layer (the victory screen).
    static void installOnlineServices();
};

}  // namespace game
