/*
 * Puts the engine's services on a Runtime and hands each the part of the config it needs. The
 * order matters: the audio reads its files through the resource tree, and the pack cache is built
 * on the HTTP client, so both must exist first. The stores open early, with the strings
 * sealedKeyStrings() picks, so a failure returns before the GUI, audio and network are set up.
 */
#include "app/Boot.h"

#include "backend/standin/Standins.h"
#include "engine/assets/PackCache.h"
#include "engine/assets/ResourceTree.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/sprite/SpriteSystem.h"
#include "engine/store/SealedStore.h"
#include "engine/store/Stores.h"
#include "game/data/SealedKeySetting.h"

namespace app {

// The sealed store's key strings: the setting when it holds five, else the build's own.
std::vector<std::string> sealedKeyStrings(const AppConfig& config) {
    if (config.sealedKeys.empty()) return engine::SealedStore::defaultKeyStrings();
    // An empty result means the setting was malformed. The warning names the variable but not its
    // text, because these are keys.
    std::vector<std::string> keys = game::SealedKeySetting::parse(config.sealedKeys);
    if (keys.empty()) {
        engine::logWarning(
            "DALBRIX_SEALED_KEYS does not hold five key strings; the built-in setting is used");
        return engine::SealedStore::defaultKeyStrings();
    }
    return keys;
}

bool boot(engine::Runtime& rt, BootOptions options, std::string& error) {
    // The runtime owns the tree. The audio callback below holds a reference to it and is used
    // after boot() returns, so the tree must stay in the services as long as the audio does.
    auto& tree = rt.services().set(std::make_unique<engine::ResourceTree>(rt.resourceDir()));
    std::string why;
    auto stores = engine::Stores::open(rt.dataDir(), sealedKeyStrings(options.config), &why);
    if (!stores) {
        error = "cannot open the settings in " + rt.dataDir().string() + ": " + why;
        return false;
    }
    rt.services().set(std::move(stores));
    engine::Gui::attach(rt);
    engine::SpriteSystem::of(rt);
    engine::installAudio(rt, std::move(options.audio),
                         [&tree](std::string_view path) { return tree.readBytes(path); });

    engine::HttpOptions http;
    if (options.headless) http.pollWaitMillis = 2;
    auto& client = rt.services().set(std::make_unique<engine::HttpClient>(rt, http));
    engine::ReachabilityOptions reach;
    reach.serverBase = options.config.gameServer;
    rt.services().set(std::make_unique<engine::Reachability>(rt, reach));
    engine::PackCacheOptions packs;
    packs.root = options.packCacheRoot;
    rt.services().set(std::make_unique<engine::PackCache>(client, packs));
    backend::StandinSettings standins;
    standins.headless = options.headless;
    standins.isEditor = options.developer;
    standins.advertsAvailable = options.config.advertsAvailable;
    standins.displayName = options.config.displayName;
    standins.webHosts = options.config.webHosts;
    backend::installStandins(rt, standins);
    return true;
}

}  // namespace app
