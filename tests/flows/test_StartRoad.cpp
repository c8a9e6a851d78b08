// The road from start-up to the main menu, as a player's run takes it: the loading screen,
// the online component's notices and version check (against the loopback game server over
// a real socket), the graphics packs from the build's pack folder and the prompts.

#include <gtest/gtest.h>

#include "AppFlow.h"
#include "Drawn.h"
#include "GameServer.h"
#include "Harness_app.h"
#include "engine/platform/Platform.h"
#include "engine/store/Stores.h"
#include "game/data/GameStores.h"
#include "game/menus/LoadingView.h"
#include "game/menus/MenuView.h"
#include "game/menus/UpdateAppView.h"
#include "game/menus/UpdateSourceView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/shell/BasicView.h"
#include "game/shell/SystemMsgView.h"

namespace {

TEST(StartRoad, AFreshOfflineStartLoadsEveryPackAndReachesTheMenu) {
    test::Harness h(test::BootApp{});
    ASSERT_TRUE(h.runUntil([] { return game::LoadingView::delegates() != nullptr; }, 1.0));
    // Offline the loading screen is resumed after the waits of the notice and version steps.
    ASSERT_TRUE(h.runUntil([] { return game::Globals::isOKVersion; }, 5.0)) << h.failure();
    EXPECT_NEAR(h.rt().clock().seconds(), 2.0, 0.1);
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 40.0)) << h.failure();
    EXPECT_TRUE(game::LoadingView::loadedAssets);
    EXPECT_EQ(game::BasicView::packs.size(), 18u);
    for (const std::string& pack : game::LoadingView::downloadFilenames()) {
        EXPECT_EQ(game::GameStores::sealed()->getString("CRC_" + pack).rfind("7.0&", 0), 0u)
            << pack;
        EXPECT_EQ(game::Globals::versions_table.count(pack), 1u);
    }
    // The packs were kept in the harness's folder, not the user's cache.
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "packs" / "basicmap"));
    // The intro ends, the sign-in check ends without an account, the menu draws its buttons.
    ASSERT_TRUE(h.runUntil(
        [] {
            return game::MenuView::delegates() != nullptr &&
                   game::MenuView::delegates()->state == 1;
        },
        3.0));
    // Offline the sign-in ends without an account 1 s after it starts.
    EXPECT_TRUE(h.runUntil([] { return game::LoginData::loginChecked; }, 2.0));
    EXPECT_EQ(game::UpdateSourceView::_staticView, nullptr)
        << "local packs need no download prompt";
    test::expectNoErrorLine(h);
}

TEST(StartRoad, AFinalCheckNeedsEveryPackLoadedNotOnlyRecorded) {
    test::Harness h(test::BootApp{});
    // Records from an earlier run whose packs are gone and whose tag no longer matches.
    for (const std::string& pack : game::LoadingView::downloadFilenames())
        game::GameStores::sealed()->setString("CRC_" + pack, "7.0&deadbeef");
    h.advance(20);
    EXPECT_TRUE(test::inState("LOGO")) << "the menu must not open without its art";
    EXPECT_FALSE(game::LoadingView::loadedAssets);
    EXPECT_TRUE(game::BasicView::packs.empty());
    ASSERT_NE(game::UpdateSourceView::_staticView, nullptr) << "the prompt offers a retry";
    EXPECT_TRUE(game::UpdateSourceView::_staticView->enabled());
}

TEST(StartRoad, OnlineTheNoticesAndTheVersionCheckComeFirstInThatOrder) {
    test::GameServer server;
    server.script(
        "getBoardNotice",
        test::GameServer::result("Success", {{"Notice", "1"}, {"Url", "news/1.html,b,c,d"}}));
    test::BootApp app;
    app.config.gameServer = server.base();
    test::Harness h(app);
    ASSERT_TRUE(test::pumpUntil(
        h, [] { return game::Globals::isOKVersion; }, 20.0))
        << h.failure();
    const auto posts = server.posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].path, "/DalbrixVornAndroid/getBoardNotice");
    EXPECT_EQ(posts[1].path, "/DalbrixVorn/getVersion");
    std::vector<std::string> keys;
    for (const auto& [k, v] : posts[1].fields) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"platform", "version", "os", "device", "locale"}));
    EXPECT_EQ(posts[1].field("platform"), "AndroidGP");
    EXPECT_EQ(posts[1].field("version"), "7.0");
    // The notice base is plain http here: its page is not kept.
    EXPECT_TRUE(game::Activity::noticeList.empty());
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 40.0)) << h.failure();
    test::expectNoErrorLine(h);
}

TEST(StartRoad, AnUpdateAnswerOpensTheUpdatePromptAndTheLoadingScreenStays) {
    test::GameServer server;
    server.script("getVersion", test::GameServer::result("Update"));
    test::BootApp app;
    app.config.gameServer = server.base();
    app.config.storePage = "https://store.example/dalbrix";
    test::Harness h(app);
    ASSERT_TRUE(test::pumpUntil(
        h, [] { return game::UpdateAppView::_staticView != nullptr; }, 20.0))
        << h.failure();
    h.advance(5);
    EXPECT_TRUE(test::inState("LOGO"));
    EXPECT_FALSE(game::Globals::isOKVersion);
    EXPECT_EQ(server.count("getVersion"), 1u);
    (void)test::drawn(h.rt());  // record the drawing from the next pass on
    h.frames(2);
    // The store page opens, and the prompt stays; the back key changes nothing.
    for (int i = 0; i < 2; ++i) {
        const engine::DrawnImage* button = test::findImage(test::drawn(h.rt()), "update_btn_1@2x");
        ASSERT_NE(button, nullptr);
        h.backend().tapAt(button->device.x + button->device.width / 2,
                          button->device.y + button->device.height / 2);
        h.frames(3);
    }
    h.back();
    h.frames(3);
    const auto* platform = h.rt().services().find<engine::Platform>();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->browserRequests,
              (std::vector<std::string>{"https://store.example/dalbrix",
                                        "https://store.example/dalbrix"}));
    EXPECT_TRUE(game::UpdateAppView::_staticView->enabled());
}

TEST(StartRoad, TheNoticeAndVersionCheckSurviveAServerThatFails) {
    test::GameServer server;
    server.script("getBoardNotice", test::GameServer::status(500));
    server.script("getBoardNotice", test::GameServer::drop());
    server.script("getVersion", test::GameServer::notJson());
    server.script("getVersion", test::GameServer::array());
    test::BootApp app;
    app.config.gameServer = server.base();
    test::Harness h(app);
    ASSERT_TRUE(test::pumpUntil(
        h, [] { return game::Globals::isOKVersion; }, 20.0))
        << h.failure();
    EXPECT_EQ(server.count("getBoardNotice"), 2u);
    EXPECT_EQ(server.count("getVersion"), 2u);
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 40.0)) << h.failure();
}

}  // namespace

namespace {

TEST(StartRoad, FromTheMenuThePlayAreaOpensTheModeChooserAndBackReturns) {
    test::Harness h(test::BootApp{});
    ASSERT_TRUE(h.runUntil(test::menuStands, 40.0)) << h.failure();
    h.frames(2);
    h.tap(477, 273);  // the play area
    ASSERT_TRUE(h.runUntil([] { return test::inState("SELECTLOAD"); }, 2.0)) << h.failure();
    h.frames(5);
    // Slot 0 is empty: the resume button is inert, and back returns to the menu.
    h.tap(520 + 10, 162 + 10);
    h.frames(5);
    EXPECT_TRUE(test::inState("SELECTLOAD"));
    h.back();
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 2.0)) << h.failure();
    // The back key asks whether to quit, once.
    h.frames(30);
    h.back();
    h.frames(3);
    h.back();
    h.frames(3);
    ASSERT_NE(game::SystemMsgView::delegates(), nullptr);
    EXPECT_TRUE(game::SystemMsgView::delegates()->enabled());
    EXPECT_TRUE(test::inState("MENU"));
    test::expectNoErrorLine(h);
}

}  // namespace
