// The account dialogs, the collection book and its information page, the achievement
// screens and the developer panel in a real window (under Xvfb in CI), with the built art
// and texts: screenshots for a person to review (kept in DALBRIX_SCREENSHOT_DIR when set).
// The test checks that each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowFixture.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/AchieveView.h"
#include "game/menus/AchievementView.h"
#include "game/menus/ChoseRecordView.h"
#include "game/menus/CollectionBookView.h"
#include "game/menus/CollectionInfoView.h"
#include "game/menus/DebugView.h"
#include "game/menus/TransferDataView.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace {

using WindowMeta = windowtest::WindowTest;

TEST_F(WindowMeta, TheAccountDialogsTheCollectionBookAndTheAchievementScreensShowTheirArt) {
    auto platform = std::make_unique<engine::Platform>();
    platform->facts.isEditor = true;  // the developer panel opens
    rt.services().set<engine::Platform>(std::move(platform));
    useShotLanguage();

    const auto shoot = shots("meta_", 20);

    // The record-choice dialog's four pages.
    game::Globals::records = {{{"title", "Server Record"},
                               {"time", "2026/1/1 10:00"},
                               {"tickets", "12"},
                               {"ccards", "30"},
                               {"players", "9"},
                               {"token", "1,200"},
                               {"coin", "35,000"}},
                              {{"title", "Local Record"},
                               {"time", "2026/1/3 18:30"},
                               {"tickets", "4"},
                               {"ccards", "8"},
                               {"players", "3"},
                               {"token", "50"},
                               {"coin", "900"}}};
    for (const int page : {2, 1, 0, 3}) {
        game::ChoseRecordView::create(page);
        window.run(0.4);
        shoot("record_" + std::to_string(page));
    }
    game::ChoseRecordView::_ChoseRecordView->exitViewWithAnimation(
        game::BasicView::Transition::None);

    // The transfer dialog's eight pages.
    game::LoginData::mysid = "S00042";
    game::TransferDataView::create(0);
    window.run(0.4);
    for (int page = 0; page < 8; ++page) {
        game::TransferDataView::delegates()->state = page;
        window.run(0.2);
        shoot("transfer_" + std::to_string(page));
    }
    game::TransferDataView::delegates()->exitViewWithAnimation(game::BasicView::Transition::None);

    // The collection book: a few characters collected, then one's information page.
    for (const int c : {0, 1, 4, 6, 9, 15})
        game::GameData::ownedSuit["A-" + std::to_string(c)] = "1";
    game::GameData::ownedSuit[game::GameData::getStoreSuitID(game::_SUIT_XMS_) + "-4"] = "1";
    game::CollectionBookView::create();
    window.run(0.6);
    shoot("book_page1");
    game::CollectionBookView::_staticView->nextPage();
    window.run(1.0);
    shoot("book_page2");
    game::CollectionInfoView::create(4);
    window.run(0.6);
    shoot("info_walk");
    game::CollectionInfoView::_staticView->selectSuit(game::_SUIT_XMS_);
    game::CollectionInfoView::_staticView->selectVehicle(game::_VEHICLE_MOTO_);
    game::CollectionInfoView::_staticView->animate_play = true;
    window.run(0.3);
    shoot("info_moto_xmas");
    game::CollectionInfoView::_staticView->exitViewWithAnimation(game::BasicView::Transition::None);
    game::CollectionBookView::_staticView->exitViewWithAnimation(game::BasicView::Transition::None);
    window.run(0.1);

    // The achievement list (off in the product: added here for the picture) and the
    // announcement.
    for (int i = 0; i < 12; ++i) game::AchieveView::increaseAchievement(game::PLAYED);
    game::AchieveView::doneAchievement(game::PASS_MAP, 1);
    play().addComponent<game::AchievementView>().expireView();
    window.run(0.5);
    shoot("achievements");
    game::AchievementView::_staticView->exitViewWithAnimation(game::BasicView::Transition::None);
    game::AchieveView::chechAchievementFinished();
    game::AchieveView::create();
    window.run(0.6);
    shoot("achieve_announce");
    game::AchieveView::_staticView->exitViewWithAnimation(game::BasicView::Transition::None);

    // The developer panel over a seat's turn.
    root->gamedata->playTurnIds = {4};
    root->gamedata->whosTurn = 0;
    game::Char::initWithId(play(), 4, nullptr);
    game::DebugView::create();
    window.run(0.3);
    shoot("debug_panel");
}

}  // namespace
