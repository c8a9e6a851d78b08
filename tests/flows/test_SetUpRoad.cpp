// The road from the main menu into a new game, as a player takes it: the play area opens
// the mode chooser, "menu_play" the set-up screen; the rules are set by their rows, the
// seats page follows, and next launches: the online check, the computer seats, the
// loading screen, the play controller's new game and the online hand-over back to play,
// then the first round.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AppFlow.h"
#include "ContractHook.h"
#include "Drawn.h"
#include "GameServer.h"
#include "Harness_app.h"
#include "engine/core/Scene.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/menus/LoadingView.h"
#include "game/menus/MenuView.h"
#include "game/menus/PlayLaunch.h"
#include "game/menus/SelectView.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/play/ViewPlay.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"

namespace setuproad {

// The play controller's steps of the road, as it logs them.
std::optional<std::size_t> logIndex(test::Harness& h, const std::string& text) {
    const auto& lines = h.log().lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text == text || lines[i].text.rfind(text + " ", 0) == 0) return i;
    return std::nullopt;
}

// The first round has started: a human seat's action bar or a computer seat's driver.
std::optional<std::size_t> firstRound(test::Harness& h) {
    const auto human = logIndex(h, "Player tempBuffer :");
    const auto computer = logIndex(h, "AI");
    if (human && computer) return std::min(*human, *computer);
    return human ? human : computer;
}

bool ready() {
    return game::ViewPlay::delegates != nullptr && game::ViewPlay::delegates->isReadyToPlay();
}

const engine::DrawnLabel* label(test::Harness& h, const std::string& text) {
    return test::findLabel(test::drawn(h.rt()), text);
}

// The view kit's image buttons record their picture as an image and the control without a
// texture: a button is live once a control is drawn over its picture.
const engine::DrawnButton* liveButton(test::Harness& h, const char* image) {
    const engine::GuiRecord& r = test::drawn(h.rt());
    const engine::DrawnImage* pic = test::findImage(r, image);
    if (pic == nullptr) return nullptr;
    for (const engine::DrawnButton& b : r.buttons)
        if (b.visible && b.device.x == pic->device.x && b.device.y == pic->device.y &&
            b.device.width == pic->device.width)
            return &b;
    return nullptr;
}

bool showsButton(test::Harness& h, const char* image) {
    return h.runUntil([&] { return liveButton(h, image) != nullptr; }, 2.0);
}

bool tapImage(test::Harness& h, const char* image) {
    const engine::DrawnButton* b = liveButton(h, image);
    if (b == nullptr) return false;
    h.backend().tapAt(b->device.x + b->device.width / 2, b->device.y + b->device.height / 2);
    return true;
}

TEST(SetUpRoad, FromTheMenuThroughTheSetUpIntoANewGame) {
    test::Harness h(test::BootApp{});
    ASSERT_TRUE(h.runUntil(test::menuStands, 40.0)) << h.failure();
    h.frames(2);
    ASSERT_NE(game::ViewPlay::delegates, nullptr) << "the play scene's controller";
    EXPECT_FALSE(ready());
    test::ContractViolations violations;
    (void)test::drawn(h.rt());  // record the drawing from the next pass on

    h.tap(477, 273);  // the play area
    ASSERT_TRUE(h.runUntil([] { return test::inState("SELECTLOAD"); }, 2.0)) << h.failure();
    ASSERT_TRUE(showsButton(h, "menu_play@2x"));
    ASSERT_TRUE(tapImage(h, "menu_play@2x"));
    ASSERT_TRUE(h.runUntil([] { return test::inState("SELECT"); }, 2.0)) << h.failure();
    game::SelectView* v = game::SelectView::delegates();
    ASSERT_NE(v, nullptr);

    // The first opening shows the new-map hint over a locked page, with Fairy Island chosen.
    h.frames(3);
    EXPECT_TRUE(v->_pageHintClicked_2);
    EXPECT_NE(label(h, "3/28"), nullptr);
    h.tap(480, 600);
    h.frames(3);
    EXPECT_FALSE(v->_pageHintClicked_2);

    // One seat more (four) by its row.
    h.tap(216 + 85, 160 + 3 * 90 + 27);
    h.frames(3);
    EXPECT_EQ(v->totalnum, "4");
    EXPECT_NE(label(h, "4"), nullptr);
    const int chosenMap = v->SetMap_ID;

    ASSERT_TRUE(showsButton(h, "menu_next@2x"));
    ASSERT_TRUE(tapImage(h, "menu_next@2x"));
    h.frames(3);
    ASSERT_EQ(v->state, 1);
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "options_w2@2x"), nullptr);
    const int human = v->selectChar[0];
    ASSERT_GE(human, 0);

    // Launch: offline, the check passes after about 2 s; three computer seats follow.
    ASSERT_TRUE(showsButton(h, "menu_next@2x"));
    ASSERT_TRUE(tapImage(h, "menu_next@2x"));
    h.frames(4);
    EXPECT_EQ(v->state, 2);
    EXPECT_EQ(liveButton(h, "menu_next@2x"), nullptr) << "no next or back while the launch runs";
    ASSERT_TRUE(h.runUntil([] { return test::inState("PLAY"); }, 8.0)) << h.failure();
    ASSERT_NE(game::LoadingView::delegates(), nullptr);
    EXPECT_TRUE(game::LoadingView::delegates()->enabled()) << "the curtain of the start";
    ASSERT_TRUE(h.runUntil([&] { return logIndex(h, "initGame").has_value(); }, 2.0))
        << h.failure();

    const game::GameData& gd = *game::RootViewController::shareDelegate->gamedata;
    EXPECT_EQ(gd.level, chosenMap);
    EXPECT_EQ(gd.playTurnIds.size(), 4u);
    EXPECT_EQ(gd.aiCharId.size(), 3u);
    EXPECT_NE(std::find(gd.playTurnIds.begin(), gd.playTurnIds.end(), human), gd.playTurnIds.end());
    EXPECT_EQ(std::set<int>(gd.playTurnIds.begin(), gd.playTurnIds.end()).size(), 4u);
    EXPECT_EQ(gd.contiGameId, 0);

    // The hand-over ends in switchToPlay; the curtain goes and the first round starts.
    ASSERT_TRUE(h.runUntil([&] { return firstRound(h).has_value(); }, 10.0)) << h.failure();
    EXPECT_TRUE(ready());
    EXPECT_LT(*logIndex(h, "initGame"), *firstRound(h));
    EXPECT_EQ(
        game::LoadingView::delegates() == nullptr || !game::LoadingView::delegates()->enabled(),
        true)
        << "the curtain has gone";
    EXPECT_EQ(violations.size(), 0u);
    test::expectNoErrorLine(h);
}

TEST(SetUpRoad, SignedInTheLaunchChecksTheServerRecordOverTheSocket) {
    test::GameServer server;
    server.script("downloadRecord",
                  test::GameServer::result("Success", {{"Record", nlohmann::json::array()},
                                                       {"UpdateTime", "1767225600000"},
                                                       {"NowTime", "1767225600000"},
                                                       {"action", ""}}));
    test::BootApp app;
    app.config.gameServer = server.base();
    test::Harness h(app);
    // A device whose player answered the sign-in question before: no account.
    game::GameStores::sealed()->setInt("askUseLoginTool", 1);
    ASSERT_TRUE(test::pumpUntil(
        h,
        [&h] {
            return test::menuStands() &&
                   logIndex(h, "QZW Globals finishLoginCheckPartIII").has_value();
        },
        60.0))
        << h.failure();
    // A signed-in account whose record the device last synced at the server's time (set
    // once the start-up's own sign-in, which has no account here, is over).
    game::LoginData::SIDUpDownloadable = true;
    game::LoginData::mysid = "S-1";
    game::LoginData::lastSyncTime_server = "1767225600000";
    game::RootViewController::shareDelegate->setState(game::SELECT);
    game::SelectView* v = game::SelectView::delegates();
    ASSERT_NE(v, nullptr);
    v->_pageHintClicked_2 = false;
    v->pressNext(false);  // the seats page
    v->pressNext(false);  // the launch
    ASSERT_TRUE(test::pumpUntil(
        h, [&] { return logIndex(h, "initGame").has_value(); }, 20.0))
        << h.failure();
    const auto posts = server.posts();
    ASSERT_EQ(server.count("downloadRecord"), 1u);
    const auto& post = posts.back();
    EXPECT_EQ(post.path, "/DalbrixVorn/downloadRecord");
    std::vector<std::string> keys;
    for (const auto& [k, value] : post.fields) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"platform", "version", "os", "device", "locale",
                                              "sid", "did", "said", "saname", "utime"}));
    EXPECT_EQ(post.field("sid"), "S-1");
    EXPECT_EQ(post.field("utime"), "1767225600000");
    // Newest: the account stays signed in, and the game goes into play.
    EXPECT_TRUE(game::LoginData::SIDUpDownloadable);
    EXPECT_TRUE(test::inState("PLAY"));
    ASSERT_TRUE(test::pumpUntil(h, ready, 20.0)) << h.failure();
    // The start of the new game sent the four save slots, after the check.
    ASSERT_EQ(server.count("uploadGame"), 1u);
    const auto after = server.posts();
    const auto up = std::find_if(after.begin(), after.end(),
                                 [](const auto& p) { return p.path == "/DalbrixVorn/uploadGame"; });
    ASSERT_NE(up, after.end());
    EXPECT_EQ(up->field("sid"), "S-1");
    for (const char* slot : {"data_00", "data_01", "data_02", "data_03"})
        EXPECT_TRUE(std::any_of(up->fields.begin(), up->fields.end(), [&](const auto& f) {
            return f.first == slot;
        })) << slot;
}

}  // namespace setuproad
