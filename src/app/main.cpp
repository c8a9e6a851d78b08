// dalbrix: the game. Runs in a window, or headless on a virtual clock.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backend/headless/HeadlessBackend.h"
#ifdef DALBRIX_HAVE_SDL
#include "backend/sdl/SdlBackend.h"
#include "backend/sdl/SdlMixerDevice.h"
#endif
#include "AppConfig.h"
#include "backend/standin/Standins.h"
#include "engine/assets/PackCache.h"
#include "engine/assets/ResourceTree.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/sprite/SpriteSystem.h"
#include "engine/store/Stores.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/minigames/MiniGames.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"

namespace {

constexpr const char* kUsage =
    "usage: dalbrix [options]\n"
    "  --headless          run without a window on a virtual clock\n"
    "  --seconds N         headless: run N seconds of game time, then quit (default 10)\n"
    "  --seed S            seed of the game's random streams\n"
    "  --data-dir DIR      where settings and saves live (default $XDG_DATA_HOME/dalbrix)\n"
    "  --resources DIR     the packaged resource tree\n"
    "  --window WxH        window size in pixels (default 960x640)\n"
    "  --screenshot FILE   run --seconds of game time in a window, then save it as PNG\n"
    "  --quiet             no log lines\n"
    "  --start-state NAME  development: open that screen state at start (LITTLEGAME)\n"
    "  --help, --version\n";

struct Args {
    bool headless = false;
    double seconds = 10;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::filesystem::path dataDir;
    std::filesystem::path resources;
    bool quiet = false;
    int width = 960;
    int height = 640;
    std::filesystem::path screenshot;
    bool secondsGiven = false;
    bool startLittleGame = false;  // --start-state LITTLEGAME
};

std::filesystem::path defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x != '\0')
        return std::filesystem::path(x) / "dalbrix";
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0')
        return std::filesystem::path(h) / ".local" / "share" / "dalbrix";
    return std::filesystem::current_path() / "dalbrix-data";
}

// A seed is a whole decimal number of 64 bits: read as a double, a larger one would be
// undefined to convert and one above 2^53 would silently become another seed.
bool parseSeed(std::string_view s, std::uint64_t& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool parseNumber(std::string_view s, double& out) {
    char* end = nullptr;
    const std::string str(s);
    out = std::strtod(str.c_str(), &end);
    return end != nullptr && *end == '\0' && !str.empty();
}

int parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("dalbrix %s\n", DALBRIX_VERSION);
            return 0;
        } else if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--quiet") {
            a.quiet = true;
        } else if (arg == "--seconds" && value(v)) {
            if (!parseNumber(v, a.seconds) || a.seconds < 0) return 2;
            a.secondsGiven = true;
        } else if (arg == "--window" && value(v)) {
            const std::string s(v);
            const auto x = s.find('x');
            double w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(s.substr(0, x), w) || !parseNumber(s.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return 2;
            a.width = static_cast<int>(w);
            a.height = static_cast<int>(h);
        } else if (arg == "--screenshot" && value(v)) {
            a.screenshot = std::string(v);
        } else if (arg == "--seed" && value(v)) {
            if (!parseSeed(v, a.seed)) return 2;
            a.seedGiven = true;
        } else if (arg == "--data-dir" && value(v)) {
            a.dataDir = std::string(v);
        } else if (arg == "--start-state" && value(v)) {
            if (v != "LITTLEGAME") return 2;  // the one screen that can open without the menu
            a.startLittleGame = true;
        } else if (arg == "--resources" && value(v)) {
            a.resources = std::string(v);
        } else {
            std::fprintf(stderr, "dalbrix: unknown or incomplete option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return -1;
}

// The engine services every run has: the resource tree, the stores in the data folder, the
// GUI, the sprite kit and the players on the given audio device.
bool bootServices(engine::Runtime& rt, std::unique_ptr<engine::AudioDevice> audio, bool headless) {
    auto& tree = rt.services().set(std::make_unique<engine::ResourceTree>(rt.resourceDir()));
    std::string error;
    auto stores = engine::Stores::open(rt.dataDir(), engine::SealedStore::defaultKeyStrings(), &error);
    if (!stores) {
        std::fprintf(stderr, "dalbrix: cannot open the settings in %s: %s\n", rt.dataDir().c_str(), error.c_str());
        return false;
    }
    rt.services().set(std::move(stores));
    engine::Gui::attach(rt);
    engine::SpriteSystem::of(rt);
    engine::installAudio(rt, std::move(audio), [&tree](std::string_view path) { return tree.readBytes(path); });

    const app::AppConfig config = app::AppConfig::load(app::AppConfig::defaultFile());
    engine::HttpOptions http;
    // Headless frames outrun real time; a short wait per poll keeps replies in step.
    if (headless) http.pollWaitMillis = 2;
    auto& client = rt.services().set(std::make_unique<engine::HttpClient>(rt, http));
    engine::ReachabilityOptions reach;
    reach.serverBase = config.gameServer;
    rt.services().set(std::make_unique<engine::Reachability>(rt, reach));
    rt.services().set(std::make_unique<engine::PackCache>(client));
    backend::StandinSettings standins;
    standins.headless = headless;
    standins.advertsAvailable = config.advertsAvailable;
    standins.displayName = config.displayName;
    standins.webHosts = config.webHosts;
    backend::installStandins(rt, standins);
    return true;
}

// Starts the game, and with --start-state opens that screen once the root controller is up.
void startGame(engine::Runtime& rt, const Args& args) {
    game::AppStart::start(rt);
    game::registerMiniGames(rt);
    if (!args.startLittleGame) return;
    auto hook = std::make_shared<engine::Runtime::HookId>();
    *hook = rt.addPhaseHook(engine::Phase::EndFrame, [&rt, hook] {
        game::RootViewController* root = game::RootViewController::shareDelegate;
        if (root == nullptr) return;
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
    Args args;
    if (int rc = parse(argc, argv, args); rc >= 0) {
        if (rc == 2) std::fputs("dalbrix: bad arguments (see --help)\n", stderr);
        return rc;
    }
    if (args.quiet) engine::setLogSink(engine::discardSink);

    engine::RuntimeOptions opt;
    opt.seed = args.seedGiven ? args.seed : static_cast<std::uint64_t>(std::random_device{}());
    opt.dataDir = args.dataDir.empty() ? defaultDataDir() : args.dataDir;
    opt.resourceDir = args.resources.empty() ? std::filesystem::path(DALBRIX_DEFAULT_RESOURCES) : args.resources;
    std::error_code ec;
    std::filesystem::create_directories(opt.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "dalbrix: cannot create the data folder %s: %s\n", opt.dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    engine::Runtime rt(std::move(opt));

    if (!args.headless) {
#ifdef DALBRIX_HAVE_SDL
        backend::SdlOptions so;
        so.width = args.width;
        so.height = args.height;
        so.paced = args.screenshot.empty();
        backend::SdlBackend window(rt, so);
        if (!window.ok()) {
            std::fprintf(stderr, "dalbrix: cannot open a window: %s\n", window.error().c_str());
            return 1;
        }
        auto mixer = std::make_unique<backend::SdlMixerDevice>();
        if (!bootServices(rt, mixer->ok() ? std::unique_ptr<engine::AudioDevice>(std::move(mixer)) : nullptr, false))
            return 1;
        startGame(rt, args);
        const double limit = args.screenshot.empty() && !args.secondsGiven ? -1.0 : args.seconds;
        const std::uint64_t frames = window.run(limit);
        if (!args.screenshot.empty() && !window.screenshot(args.screenshot)) {
            std::fprintf(stderr, "dalbrix: cannot write %s: %s\n", args.screenshot.c_str(), window.error().c_str());
            return 1;
        }
        printSummary(rt, frames);
        return 0;
#else
        std::fputs("dalbrix: built without SDL2; run with --headless\n", stderr);
        return 1;
#endif
    }

    backend::HeadlessBackend headless(rt, args.width, args.height);
    if (!bootServices(rt, nullptr, true)) return 1;
    startGame(rt, args);
    const std::uint64_t frames = headless.runSeconds(args.seconds);
    printSummary(rt, frames);
    return 0;
}
