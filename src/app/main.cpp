// dalbrix: the game. Runs in a window, or headless on a virtual clock.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#ifdef DALBRIX_HAVE_SDL
#include "backend/sdl/SdlBackend.h"
#include "backend/sdl/SdlMixerDevice.h"
#endif
#include "app/AppConfig.h"
#include "app/Boot.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/GameStart.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"

namespace {

// An environment variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the
// result is /data/dalbrix; with only HOME=/home/ann it is /home/ann/.local/share/dalbrix; with
// neither, a folder under the working directory. The path is only computed here: main() creates
// the folder.
std::filesystem::path defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x != '\0')
        return std::filesystem::path(x) / "dalbrix";
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0')
        return std::filesystem::path(h) / ".local" / "share" / "dalbrix";
    return std::filesystem::current_path() / "dalbrix-data";
}

// Hands the status back so that callers can report and leave in one statement. The pointer to
// --help is added only for a refused command line, since it would not help with a failed run.
int fail(int status, const std::string& why) {
    std::fprintf(stderr, "dalbrix: %s\n", why.c_str());
    if (status == app::kExitUsage) std::fputs("(see dalbrix --help)\n", stderr);
    return status;
}

// The values are matched by position, so their order here must follow the order GameSettings takes
// them in.
game::GameSettings gameSettings(const app::AppConfig& config) {
    return {config.gameServer,  config.fileServer, config.storePage, config.fanPage,
            config.privacyPage, config.webHosts,   config.testing};
}

// Starts the game; with --start-state, opens that screen once the start-up road has reached
// the main menu (opened earlier, the loading screen would switch to the menu over it).
void startGame(engine::Runtime& rt, const app::CommandLine& args,
               const game::GameSettings& settings) {
    game::GameStart::start(rt, settings);
    if (args.startState.empty()) return;
    // The id is known only after addPhaseHook() returns, yet the callback needs it to remove
    // itself. Both therefore share it through a heap cell, which the callback's copy keeps alive
    // after this function returns.
    auto hook = std::make_shared<engine::Runtime::HookId>();
    *hook = rt.addPhaseHook(engine::Phase::EndFrame, [&rt, hook] {
        // Until the root controller exists and has reached the menu, the callback leaves without
        // removing itself and so looks again at the end of the next frame.
        game::RootViewController* root = game::RootViewController::shareDelegate;
        if (root == nullptr || root->nowState != game::MENU) return;
        root->setState(game::LITTLEGAME);
        rt.removePhaseHook(*hook);
    });
}

// The last lines of every run, which the smoke test reads.
void printSummary(const engine::Runtime& rt, std::uint64_t frames) {
    std::printf("%s\n", game::AppStart::stateLine().c_str());
    std::printf("frames=%llu seconds=%.3f\n", static_cast<unsigned long long>(frames),
                rt.clock().seconds());
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine args;
    const app::ParseOutcome parsed =
        app::parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc), args);
    if (!parsed.run()) {
        std::fputs(parsed.output.c_str(), stdout);
        return parsed.exitCode == 0 ? 0 : fail(parsed.exitCode, parsed.error);
    }
    if (std::string why = app::checkPaths(args); !why.empty()) return fail(app::kExitUsage, why);
    // Set before the Runtime is built, so that the log lines of the start-up are dropped too.
    if (args.quiet) engine::setLogSink(engine::discardSink);

    engine::RuntimeOptions opt;
    // The option is tested for presence, not value, so --seed 0 is a real seed and gives a
    // repeatable run.
    opt.seed = args.seed ? *args.seed : static_cast<std::uint64_t>(std::random_device{}());
    opt.dataDir = args.dataDir.empty() ? defaultDataDir() : args.dataDir;
    opt.resourceDir =
        args.resources.empty() ? std::filesystem::path(DALBRIX_DEFAULT_RESOURCES) : args.resources;
    // The staged tree of the build is missing: nothing to run on (a --resources folder
    // was checked above).
    if (std::string why = app::resourceFolderProblem(opt.resourceDir); !why.empty())
        return fail(app::kExitFailed, "no resource tree at " + opt.resourceDir.string() + ": " +
                                          why + " (build it, or give --resources DIR)");
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(opt.dataDir, ec);
    if (ec)
        return fail(app::kExitFailed,
                    "cannot create the data folder " + opt.dataDir.string() + ": " + ec.message());

    // The options are moved from here, so opt must not be read below this line.
    engine::Runtime rt(std::move(opt));
    app::BootOptions boot;
    boot.config = app::AppConfig::load(app::AppConfig::defaultFile());
    boot.developer = args.developer;
    std::string error;

    if (!args.headless) {
#ifdef DALBRIX_HAVE_SDL
        backend::SdlOptions so;
        so.width = args.width;
        so.height = args.height;
        so.paced = args.screenshot.empty();
        // Declared after rt and so destroyed before it, which the backend's destructor needs in
        // order to take its hook off the Runtime.
        backend::SdlBackend window(rt, so);
        if (!window.ok()) return fail(app::kExitFailed, "cannot open a window: " + window.error());
        auto mixer = std::make_unique<backend::SdlMixerDevice>();
        // A mixer that did not open is not fatal: boot.audio is left as it was and the run goes
        // on.
        if (mixer->ok()) boot.audio = std::move(mixer);
        boot.headless = false;
        // Taken before boot is moved into app::boot(), after which boot.config can no longer be
        // relied on.
        const game::GameSettings settings = gameSettings(boot.config);
        if (!app::boot(rt, std::move(boot), error)) return fail(app::kExitFailed, error);
        startGame(rt, args, settings);
        // A negative limit means no limit. Without options the window runs until closed; --seconds
        // 3 stops after 3 seconds of game time; --screenshot alone uses the default of 10, because
        // the picture is taken only once run() returns.
        const double limit = args.screenshot.empty() && !args.secondsGiven ? -1.0 : args.seconds;
        const std::uint64_t frames = window.run(limit);
        if (!args.screenshot.empty() && !window.screenshot(args.screenshot))
            return fail(app::kExitFailed,
                        "cannot write " + args.screenshot.string() + ": " + window.error());
        printSummary(rt, frames);
        return 0;
#else
        return fail(app::kExitFailed, "built without SDL2; run with --headless");
#endif
    }

    backend::HeadlessBackend headless(rt, args.width, args.height);
    const game::GameSettings settings = gameSettings(boot.config);
    if (!app::boot(rt, std::move(boot), error)) return fail(app::kExitFailed, error);
    startGame(rt, args, settings);
    const std::uint64_t frames = headless.runSeconds(args.seconds);
    printSummary(rt, frames);
    return 0;
}
