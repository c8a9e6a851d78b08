// The destiny card, the news item and the magic house in a real window (under Xvfb in CI),
// with the built art and texts: screenshots for a person to review. The test checks that
// each shows its pictures (many colours, not one backdrop).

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
#include "game/data/Enums.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DestinyView.h"
#include "game/dialogs/MagicView.h"
#include "game/dialogs/NewsView.h"
#include "game/shell/BasicViewStatics.h"

namespace {

using windowtest::coloursIn;

TEST(WindowFateDialogs, DestinyNewsAndTheMagicHouseShowTheirArt) {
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
    auto& play = rt.scene().createObject("Play");
    game::BasicView::setPlayObject(&play);
    auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
    auto& root = cam.addComponent<game::RootViewController>();
    game::GameData& gd = *root.gamedata;
    gd.level = game::_LEVEL_MINI_;
    gd.roundCount = 1;
    gd.govPriceIndex = 2;
    gd.initGameDate("2012/1/1");
    game::MAPS_INFO::ID_LAND_COST = {game::PriceTable::Row{{1000, 1100, 1200, 1300, 1400, 1500}}};

    dialogtest::FakePlay fake;
    auto& bg = play.addComponent<game::BackGroundView>();
    bg.play = &fake;
    ASSERT_TRUE(bg.readMapBytes(boardtest::parseSource(boardtest::kLoop).bytes()));
    fake.bg = &bg;
    game::DialogPlay::play = &fake;
    for (const int id : {4, 7, 12, 20}) {
        game::Char& c = game::Char::initWithId(play, id, nullptr);
        c.money = 52000;
        c.bank = 48000;
        fake.seats.push_back(&c);
        gd.playTurnIds.push_back(id);
    }
    fake.current = fake.seats[0];
    root.nowState = game::PLAY;

    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : h.dataDir();
    const auto shoot = [&](const std::string& name) {
        const auto file = dir / ("dialogs_" + name + ".png");
        ASSERT_TRUE(window.screenshot(file)) << window.error();
        EXPECT_GT(coloursIn(file), 40u) << file;
    };

    game::DestinyView::create();
    game::DestinyView& destiny = *game::DestinyView::delegates();
    destiny.cancelPending();
    destiny.destinyEventArr = {9, {"16,000"}, -16000};
    destiny.message =
        game::SYSTEM_MSG::msgType(game::_SYS_TEXT_DESTINY_EVENT_, 9, destiny.destinyEventArr.texts);
    window.run(0.4);
    shoot("destiny");
    destiny.exitViewWithAnimation(game::BasicView::Transition::None);

    game::NewsView::create();
    game::NewsView& news = *game::NewsView::delegates();
    news.cancelPending();
    for (int i = 0; i < 500 && news.newsEventArr.id != 5; ++i)
        news.newsEventArr = game::NewsView::runNewsEvent();
    news.message = game::SYSTEM_MSG::msgType(game::_SYS_TEXT_NEWS_EVENT_, news.newsEventArr.id,
                                             news.newsEventArr.texts);
    window.run(0.4);
    shoot("news");
    news.exitViewWithAnimation(game::BasicView::Transition::None);

    fake.seats[2]->money = 52000;  // three seats tied for the most cash
    fake.seats[3]->money = 1000;
    game::MagicView::create();
    game::MagicView& magic = *game::MagicView::delegates();
    window.run(0.6);
    shoot("magic_welcome");
    magic.select_condition = game::MagicView::C_MONEY;
    magic.initCondition();
    while (magic.select_condition != game::MagicView::C_MONEY) magic.initCondition();
    magic.setSpeakIdx(game::MagicView::SHOW_CONDITION);
    window.run(0.3);
    shoot("magic_condition");
    magic.setSpeakIdx(game::MagicView::U_CHOSE);
    window.run(0.6);
    shoot("magic_choose");
    magic.select_item = game::MagicView::MAGIC_STAY;
    magic.setSpeakIdx(game::MagicView::SHOW_MAGIC);
    window.run(0.6);
    shoot("magic_chosen");
    magic.cancelPending();
    magic.exitViewWithAnimation(game::BasicView::Transition::None);

    game::DialogPlay::play = nullptr;
    bg.play = nullptr;
    game::MAPS_INFO::deleteSelf();
}

}  // namespace
