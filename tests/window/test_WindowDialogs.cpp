// The information board, the dice prompt and the land dialog in a real window (under Xvfb
// in CI), with the built art and texts: screenshots for a person to review. The test checks
// that each shows its pictures (many colours, not one backdrop).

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
#include "game/data/MAPS_INFO.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/PlayDiceView.h"
#include "game/dialogs/UpgradeLandView.h"
#include "game/shell/BasicViewStatics.h"

namespace {

using windowtest::coloursIn;

TEST(WindowDialogs, TheBoardTheDiceAndTheLandDialogShowTheirArt) {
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
    gd.initGameDate("2012/1/1");
    game::MAPS_INFO::ID_LAND_COST = {game::PriceTable::Row{{1000, 1100, 1200, 1300, 1400, 1500}}};

    dialogtest::FakePlay fake;
    auto& bg = play.addComponent<game::BackGroundView>();
    bg.play = &fake;
    ASSERT_TRUE(bg.readMapBytes(boardtest::parseSource(boardtest::kLoop).bytes()));
    fake.bg = &bg;
    game::DialogPlay::play = &fake;
    game::Char& c = game::Char::initWithId(play, 4, nullptr);
    c.money = 52000;
    c.bank = 48000;
    c.friendWithId = 7;
    c.setStateCount(game::pCAR, 3);
    fake.seats.push_back(&c);
    fake.current = &c;
    gd.playTurnIds = {4};
    root.nowState = game::PLAY;

    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : h.dataDir();
    const auto shoot = [&](const std::string& name) {
        const auto file = dir / ("dialogs_" + name + ".png");
        ASSERT_TRUE(window.screenshot(file)) << window.error();
        EXPECT_GT(coloursIn(file), 40u) << file;
    };

    auto& board = play.addComponent<game::MainInfoView>();
    board.setDiceItems(3, 0);
    board.updateCharInfo();
    board.updateRound();
    board.showSystemMenu = true;
    window.run(0.3);
    shoot("infoboard");

    board.showSystemMenu = false;
    board.closeUserMainBar();
    game::PlayDiceView::create(4, -1);
    window.run(0.3);
    shoot("dice_choice");

    game::PlayDiceView::_PlayDiceView->chooseDice(2);
    window.run(0.35);
    shoot("dice_flying");
    game::PlayDiceView::_PlayDiceView->destroy();

    bg.selectPoint = {2, 1};
    game::UpgradeLandView::create(0, 4);
    window.run(0.4);
    shoot("land_buy");
    game::UpgradeLandView::_UpgradeLandView->exitViewWithAnimation(
        game::BasicView::Transition::None);

    if (game::BuildData* tall = bg.getBuildData(3, 1)) {
        tall->buOwner = 4;
        tall->buBuildingId = 1;
        bg.selectPoint = {3, 1};
        game::UpgradeLandView::create(6, 4);
        window.run(0.4);
        shoot("land_kind");
    }
    game::DialogPlay::play = nullptr;
    bg.play = nullptr;
    game::MAPS_INFO::deleteSelf();
}

}  // namespace
