#pragma once
// The headless test harness: every test makes one Harness, which makes a fresh runtime
// (temporary data folder, seeded random streams, a manual wall clock), the headless
// backend and a log capture, and tears all of it down at the end of the test.
//
//   test::Harness h;
//   auto& obj = h.rt().scene().createObject("play");
//   ...
//   h.advance(0.5);
//   EXPECT_TRUE(h.runUntil([&] { return done; }, 5.0));
//
// The app mode boots the real app on the same runtime, as main() does, and starts it
// (Harness_app.h; only the flow tests link it, through the library test_app):
//
//   #include "Harness_app.h"
//   test::Harness h(test::BootApp{});          // app::boot + game::AppStart::start
//   h.advance(2);
//   ASSERT_TRUE(h.tapButton("btn_start")) << h.failure();
//
// docs/testing.md describes both.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/headless/HeadlessBackend.h"
#include "engine/assets/ResourceTree.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Stores.h"

namespace test {

// A temporary folder removed with everything in it when this goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct HarnessOptions {
    std::uint64_t seed = 1;
    int screenWidth = 960;
    int screenHeight = 640;
    std::int64_t wallMillis = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
    int utcOffsetMinutes = 480;                   // the game's home time zone, UTC+8
    bool failOnContractViolation = true;          // unknown operations fail the test
    std::filesystem::path resourceDir;            // empty: the staged build tree
    bool openStores = true;                       // engine::Stores in the temporary folder
};

struct BootApp;  // the app mode's settings: Harness_app.h

class Harness {
public:
    // The bare mode: the runtime, the headless backend, the resource tree and (when
    // options.openStores) the stores; the test adds what else it needs.
    explicit Harness(HarnessOptions options = {});
    // The app mode: the runtime and backend as above, then app::boot with no audio device
    // (a recording one), the platform fakes and `app.config`, then game::AppStart::start.
    // options.openStores is not read (the app opens its stores). Throws when the boot fails.
    explicit Harness(const BootApp& app, HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Runtime& rt() { return *rt_; }
    backend::HeadlessBackend& backend() { return *backend_; }
    engine::ManualWallClock& wall() { return *wall_; }
    engine::LogCapture& log() { return *log_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    engine::Stores& stores() { return rt_->services().get<engine::Stores>(); }  // needs openStores
    engine::ResourceTree& resources() { return rt_->services().get<engine::ResourceTree>(); }

    void frames(std::uint64_t n);  // runs n frames
    void advance(double seconds);  // runs frames until that much game time has passed
    // Runs frames until pred holds (true) or limit seconds pass or, with the watchdog on,
    // nothing is pending any more (false; the reason is in failure()).
    bool runUntil(const std::function<bool()>& pred, double limitSeconds);
    const std::string& failure() const { return failure_; }

    // The watchdog: a run in which nothing is pending while the game is not over stalls.
    void setWatchdog(bool on) { watchdog_ = on; }
    void setGameOver(std::function<bool()> over) { gameOver_ = std::move(over); }

    // Input in design units (960x640, y down), mapped to device pixels by the UI scale.
    void tap(float x, float y);
    void press(float x, float y);
    void moveTo(float x, float y);
    void release(float x, float y);
    void back();
    // Taps the centre of the first visible control of the last GUI pass whose image is
    // `imageName` (as test::findButtonByImage matches it). False when there is none, with
    // the buttons that were drawn in failure(). The tap lands over the next two frames.
    bool tapButton(std::string_view imageName);

    // Design point -> device pixels (y down) for the current screen size.
    void designToDevice(float x, float y, float& dx, float& dy) const;

private:
    struct Bare {};
    Harness(HarnessOptions options, Bare);  // the runtime and the backend alone

    HarnessOptions options_;
    TempDir data_;
    std::unique_ptr<engine::LogCapture> log_;
    engine::ContractHandler previousHandler_;
    engine::ManualWallClock* wall_ = nullptr;
    std::unique_ptr<engine::Runtime> rt_;
    std::unique_ptr<backend::HeadlessBackend> backend_;
    bool watchdog_ = false;
    std::function<bool()> gameOver_;
    std::string failure_;
};

// The staged resource tree of the build, and the test fixtures folder.
std::filesystem::path resourceRoot();
std::filesystem::path fixturesRoot();

}  // namespace test
