// A first start of the real app: booted as main() boots it, on an empty data folder, with
// no server (offline) and adverts unavailable.

#include <gtest/gtest.h>

#include "AppFlow.h"
#include "Harness_app.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Platform.h"
#include "engine/store/Stores.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"

namespace {

TEST(FreshStart, ReachesTheFirstScreenStateWithNoErrorLine) {
    test::Harness h(test::BootApp{});
    EXPECT_EQ(game::AppStart::stateLine(), "state=none");  // the play scene comes on frame 1

    ASSERT_TRUE(h.runUntil([] { return game::AppStart::stateLine() == "state=LOGO"; }, 5.0))
        << h.failure();
    h.advance(1);  // and stays there, with nothing else to do yet

    EXPECT_EQ(game::AppStart::stateLine(), "state=LOGO");
    ASSERT_NE(game::RootViewController::shareDelegate, nullptr);
    EXPECT_NE(game::RootViewController::shareDelegate->gamedata, nullptr);
    // The services came from the app's boot: the stores in the harness's data folder and
    // the platform's fakes.
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / engine::Stores::kDatabaseFile));
    EXPECT_NE(h.rt().services().find<engine::Platform>(), nullptr);
    EXPECT_EQ(h.log().count("play scene loaded"), 1u);
    test::expectNoErrorLine(h);
}

// What the config would give reaches the services the app boots.
TEST(FreshStart, TheConfigGivenReachesTheBootedServices) {
    test::BootApp app;
    app.config.gameServer = "http://127.0.0.1:9/";
    app.config.advertsAvailable = true;
    test::Harness h(app);
    h.advance(0.5);
    const auto* reach = h.rt().services().find<engine::Reachability>();
    ASSERT_NE(reach, nullptr);
    EXPECT_EQ(reach->serverBase(), "http://127.0.0.1:9/");
    const auto* platform = h.rt().services().find<engine::Platform>();
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(platform->adverts, nullptr);
    EXPECT_TRUE(platform->adverts->available());
    test::expectNoErrorLine(h);
}

}  // namespace
