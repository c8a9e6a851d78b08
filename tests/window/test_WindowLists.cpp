// The gift box, the mail box and the collection event's board and exchange in a real window
// (under Xvfb in CI), with the built art and texts, on lists set as the online layer leaves
// them: screenshots for a person to review (kept in DALBRIX_SCREENSHOT_DIR when set).
// The test checks that each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "Harness.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/assets/Texture.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "game/menus/ActivityListView.h"
#include "game/menus/CollectionActListView.h"
#include "game/menus/GiftListView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"

namespace {

using windowtest::coloursIn;

TEST(WindowLists, TheGiftBoxTheMailBoxAndTheEventBoardShowTheirArt) {
    test::Harness h;
    auto& rt = h.rt();
    backend::SdlOptions opt;
    opt.paced = false;
    opt.vsync = false;
    backend::SdlBackend window(rt, opt);
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gui::attach(rt);
    auto* tree = &h.resources();
    engine::installAudio(rt, nullptr,
                         [tree](std::string_view path) { return tree->readBytes(path); });
    game::BasicViewStatics::install(rt);
    auto platform = std::make_unique<engine::Platform>();
    rt.services().set<engine::Platform>(std::move(platform));
    auto& play = rt.scene().createObject("Play");
    game::BasicView::setPlayObject(&play);
    auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
    auto& root = cam.addComponent<game::RootViewController>();
    const char* lang = std::getenv("DALBRIX_SCREENSHOT_LANGUAGE");
    const int language = lang != nullptr ? std::atoi(lang) : game::LANGUAGE_ZH;
    root.gamedata->language = static_cast<game::LANGUAGE>(language);
    game::BasicView::language = language;
    root.loadSysString();

    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : h.dataDir();
    const auto shoot = [&](const std::string& name) {
        const auto file = dir / ("lists_" + name + ".png");
        ASSERT_TRUE(window.screenshot(file)) << window.error();
        EXPECT_GT(coloursIn(file), 20u) << file;
    };

    using game::Activity;
    using game::BasicView;
    game::LoginData::SIDUpDownloadable = true;
    const auto gift = [](const char* id, const char* name, const char* msg) {
        return nlohmann::json{
            {"giftID", id}, {"RecID", id}, {"Name", name}, {"Msg", msg}, {"Get", "NO"}};
    };
    Activity::giftList = std::vector<nlohmann::json>{
        gift("G1", "Welcome back", "Two lucky cards"), gift("G2", "Coins", "500 coins"),
        gift("G3", "<color=red>Weekend</color>", "shown as it stands")};
    Activity::giftDownloaded = true;
    game::GiftListView::create();
    (*Activity::giftList)[1]["Get"] = "YES";
    window.run(0.5);
    shoot("gifts");
    Activity::giftList = std::vector<nlohmann::json>{};
    game::GiftListView::updateMessage();
    window.run(0.2);
    shoot("gifts_empty");
    game::GiftListView::_GiftListView->exitViewWithAnimation(BasicView::Transition::None);

    Activity::noticeList = {{"https://www.dalbrix.example/notice/1.html", "Server notice"}};
    Activity::lotteryActivityList = std::vector<nlohmann::json>{
        {{"LotteryID", "L1"}, {"Name", "Lucky draw"}, {"Site", "https://www.dalbrix.example/l"}}};
    Activity::activityList = std::vector<nlohmann::json>{
        {{"ActivityID", "WA1"}, {"Name", "Summer event"}, {"Site", ""}},
        {{"ActivityID", "WA2"}, {"Name", "Daily ticket"}, {"Site", ""}}};
    Activity::actDownloaded = true;
    Activity::doRead("WA1");
    game::ActivityListView::create();
    window.run(0.5);
    shoot("mail");
    game::ActivityListView::_ActivityListView->exitViewWithAnimation(BasicView::Transition::None);

    nlohmann::json event = {{"EventType", 1}};
    event["GIFT-15"] = {{"ItemNum", 30}, {"isRedeem", "0"}};
    event["GIFT-14"] = {{"ItemNum", 10}, {"isRedeem", "1"}};
    event["GIFT-13"] = {{"ItemNum", 3}, {"isRedeem", "1"}};
    Activity::gameActivityList = Activity::EventTable{{"EVENT-W1", event}};
    Activity::collected = 250;
    game::CollectionActListView::create();
    window.run(1.5);
    shoot("event_board");
    game::CollectionExchangeView::create("GIFT-15");
    window.run(0.5);
    shoot("event_exchange");
}

}  // namespace
