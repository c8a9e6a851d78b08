#pragma once
// The harness's app mode: the real app booted and started on a harness's runtime.
//
//   test::Harness h(test::BootApp{});
//   ASSERT_TRUE(h.runUntil([] { return game::AppStart::stateLine() == "state=LOGO"; }, 5));
//
// A program using it links test_app (tests/CMakeLists.txt gives it to the flow tests).

#include <functional>

#include "Harness.h"
#include "app/AppConfig.h"

namespace test {

// What the config file and environment would give the app. By default nothing: offline,
// no web hosts, adverts unavailable; the player's own config is never read in a test.
struct BootApp {
    app::AppConfig config;
    bool developer = false;  // a development run (the platform's developer switch)
    // Runs after the boot and before the game starts: a test registers its own stand-in for
    // a class the game would register by that name.
    std::function<void(engine::Runtime&)> beforeStart;
};

}  // namespace test
