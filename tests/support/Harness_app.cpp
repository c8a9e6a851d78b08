// The app mode of the harness, apart from Harness.cpp so that the engine's tests link no
// game: only test_app holds this file.

#include "Harness_app.h"

#include <stdexcept>
#include <string>

#include "app/Boot.h"
#include "game/GameStart.h"

namespace test {

Harness::Harness(const BootApp& app, HarnessOptions options) : Harness(std::move(options), Bare{}) {
    app::BootOptions boot;
    boot.headless = true;
    boot.config = app.config;
    boot.developer = app.developer;
    boot.packCacheRoot = dataDir() / "packs";  // never the user's own cache
    const game::GameSettings settings{
        app.config.gameServer, app.config.fileServer, app.config.storePage, {}, {},
        app.config.webHosts,   app.config.testing};
    std::string error;
    if (!app::boot(*rt_, std::move(boot), error)) throw std::runtime_error("app boot: " + error);
    if (app.beforeStart) app.beforeStart(*rt_);
    game::GameStart::start(*rt_, settings);
}

}  // namespace test
