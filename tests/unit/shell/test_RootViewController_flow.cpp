/*
 * Starts the whole app on a headless harness and checks what the start leaves behind. GUI, audio
 * and platform services go into the runtime first, then the start is called and two seconds of
 * frames carry it to the logo state. Statics and the collected log are inspected last.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "RootFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"
#include "game/shell/pre.h"

namespace {

// The app's start on the staged resource tree, headless, with adverts unavailable.
TEST(AppStartFlow, BootsThroughTheStartSceneIntoThePlaySceneWithoutErrors) {
    test::Harness h;
    engine::Runtime& rt = h.rt();
    engine::Gui::attach(rt);
    auto* tree = &h.resources();
    engine::installAudio(rt, nullptr,
                         [tree](std::string_view path) { return tree->readBytes(path); });
    auto platform = std::make_unique<engine::Platform>();
    auto ads = std::make_unique<roottest::FakeAds>();
    // Set before the move below, which empties this pointer.
    ads->avail = false;
    platform->adverts = std::move(ads);
    rt.services().set<engine::Platform>(std::move(platform));

    game::AppStart::start(rt);
    // No state is entered during the call itself; it changes once frames run.
    EXPECT_EQ(game::AppStart::stateLine(), "state=none");
    h.advance(2);

    // Stops the test on null, since the next line dereferences the pointer.
    ASSERT_NE(game::RootViewController::shareDelegate, nullptr);
    EXPECT_NE(game::RootViewController::shareDelegate->gamedata, nullptr);
    EXPECT_EQ(game::pre::delegates(), nullptr);  // the start-up scene has ended
    EXPECT_TRUE(game::SYSTEM_MSG::_SYSTEM_MSG.has_value());
    EXPECT_EQ(game::AppStart::stateLine(), "state=LOGO");
    EXPECT_EQ(h.log().count("play scene loaded"), 1u);
    for (const auto& line : h.log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
