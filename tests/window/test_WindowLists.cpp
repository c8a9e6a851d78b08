// The gift box, the mail box and the collection event's board and exchange in a real window
// (under Xvfb in CI), with the built art and texts, on lists set as the online layer leaves
// them: screenshots for a person to review (kept in DALBRIX_SCREENSHOT_DIR when set).
// The test checks that each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowFixture.h"
#include "engine/platform/Platform.h"
#include "game/menus/ActivityListView.h"
#include "game/menus/CollectionActListView.h"
#include "game/menus/GiftListView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/shell/RootViewController.h"

namespace {

using WindowLists = windowtest::WindowTest;

TEST_F(WindowLists, TheGiftBoxTheMailBoxAndTheEventBoardShowTheirArt) {
    rt.services().set<engine::Platform>(std::make_unique<engine::Platform>());
    useShotLanguage();

    const auto shoot = shots("lists_", 20);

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
