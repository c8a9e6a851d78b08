// The in-play card shop, the log-in gift board and the video offer in a real window (under Xvfb in
// CI), with the built art and texts: screenshots for a person to review. The test checks that each
// shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "../unit/dialogs/DialogFixture.h"
#include "Harness.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/assets/Texture.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteSystem.h"
#include "game/board/BuildData.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/SystemMsgView.h"
#include "game/shop/ConsumeCardStoreView.h"
#include "game/shop/GiftView.h"

namespace {

using windowtest::coloursIn;

TEST(WindowCardShop, TheCardShopAndTheGiftBoardShowTheirArt) {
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
    engine::SpriteSystem::of(rt);
    auto& play = rt.scene().createObject("Play");
    play.localPosition = {0, 0, game::BackGroundView::kCameraDepth};
    play.addComponent<engine::Camera>().makeMain();
    game::BasicView::setPlayObject(&play);
    auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
    auto& root = cam.addComponent<game::RootViewController>();
    game::GameData& gd = *root.gamedata;
    gd.level = game::_LEVEL_MINI_;
    gd.roundCount = 1;
    gd.cardMax = 4;
    gd.initGameDate("2012/1/1");
    std::vector<game::PriceTable::Row> cost, fee;
    for (int i = 0; i < 10; ++i) {
        game::PriceTable::Row c, f;
        for (int floor = 0; floor <= 5; ++floor) {
            c.values.push_back(1000 * (i + 1) + 100 * floor);
            f.values.push_back(100 * (i + 1) * (floor + 1));
        }
        cost.push_back(c);
        fee.push_back(f);
    }
    game::MAPS_INFO::ID_LAND_COST = cost;
    game::MAPS_INFO::ID_LAND_FEE = fee;

    dialogtest::FakePlay fake;
    auto& bg = play.addComponent<game::BackGroundView>();
    bg.play = &fake;
    ASSERT_TRUE(bg.readMapBytes(boardtest::parseSource(boardtest::kLoop).bytes()));
    fake.bg = &bg;
    game::DialogPlay::play = &fake;
    game::Char& me = game::Char::initWithId(play, 4, nullptr);
    game::Char& you = game::Char::initWithId(play, 9, nullptr);
    game::Char& them = game::Char::initWithId(play, 17, nullptr);
    for (game::Char* s : {&me, &you, &them}) fake.seats.push_back(s);
    fake.current = &me;
    me.currPos = {2, 2};
    me.direction = game::DIR_UP;
    gd.playTurnIds = {4, 9, 17};
    root.nowState = game::PLAY;
    bg.loadMapImage();

    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : h.dataDir();
    const auto shoot = [&](const std::string& name) {
        const auto file = dir / ("shop_" + name + ".png");
        ASSERT_TRUE(window.screenshot(file)) << window.error();
        EXPECT_GT(coloursIn(file), 40u) << file;
    };

    // The card shop: 1,500 tokens, two cards in stock, the third card chosen.
    me.allCards = {2, 21};
    game::ConsumeCardStoreView::create();
    game::GameData::ownedToken = 1500;
    game::GameData::ownedCards[26] = 2;
    game::GameData::ownedCards[35] = 1;
    game::ConsumeCardStoreView::delegates()->selectCell(2);
    window.run(0.6);
    shoot("card_shop");
    game::ConsumeCardStoreView::delegates()->exitView();
    window.run(0.5);

    // The gift board with a week of awards, today's a gift box, at the pop.
    game::Activity::dailyActivity = {{"day0", "Rx500"},  {"day1", "TL-DOx1"}, {"day2", "R-ax1"},
                                     {"day3", "Rx1000"}, {"day4", "TL-DEx1"}, {"day5", "M-3x1"},
                                     {"day6", "C-26x2"}};
    game::Activity::daily_day = 2;
    game::GiftView::create("R-ax1,Rx300,TL-DOx2");
    window.run(1.2);
    shoot("gift_box_open");
    window.run(1.3);
    shoot("gift_pop");
    game::GiftView::delegates()->claim();
    window.run(0.3);
    shoot("gift_claimed");
    game::GiftView::Pop_Gift_AdReward("Rx300,TL-DOx2");
    window.run(0.3);
    shoot("gift_advert");
    game::GiftView::delegates()->exitView();
    window.run(0.5);

    // The video offered before a bad event hits a person.
    game::Globals::openVideoOffer(game::REQUEST_API::getString("vedio_free_destiny"), nullptr,
                                  nullptr);
    window.run(0.6);
    shoot("video_offer");
    game::SystemMsgView::deleteSelf();
    window.run(0.3);

    game::DialogPlay::play = nullptr;
    bg.play = nullptr;
    game::MAPS_INFO::deleteSelf();
}

}  // namespace
