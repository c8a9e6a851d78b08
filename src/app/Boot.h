#pragma once
// The boot of the app's engine services, shared by main(), the flow tests' harness and the
// simulator, so that all of them run the game on the same services:
//
//   app::BootOptions boot;
//   boot.audio = std::move(mixer);                          // null: a recording device
//   boot.headless = false;                                  // the window's stand-ins
//   boot.config = app::AppConfig::load(app::AppConfig::defaultFile());
//   std::string error;
//   if (!app::boot(rt, std::move(boot), error)) ...;        // nothing to run on
//   game::AppStart::start(rt);                              // the game's first scene
//
// The runtime's data folder and resource folder are the ones booted on. docs/shell.md has
// the order; docs/testing.md how the harness uses it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"

namespace app {

struct BootOptions {
    std::unique_ptr<engine::AudioDevice> audio;  // the sound device; null: a RecordingAudioDevice
    bool headless = true;  // the platform's scriptable fakes in place of the overlays, and a
                           // short HTTP poll wait (headless frames outrun real time)
    AppConfig config;      // servers, web hosts, display name, adverts; taken as it is
    std::filesystem::path packCacheRoot;  // where fetched packs are kept; empty: the user's cache
    bool developer = false;               // a development run: the platform's developer switch
};

// Puts on `rt`, in this order: the resource tree, the stores in the data folder, the GUI,
// the sprite kit, the audio players on the device, the HTTP client, reachability, the pack
// cache and the platform stand-ins. False with the reason in `error` when the stores
// cannot be opened (the only step that can fail); the runtime is then not fit to run.
bool boot(engine::Runtime& rt, BootOptions options, std::string& error);

// The sealed store's five key strings of the config (DALBRIX_SEALED_KEYS), or the build's
// own when it holds none or not five non-empty ones (warned, never logged).
std::vector<std::string> sealedKeyStrings(const AppConfig& config);

}  // namespace app
