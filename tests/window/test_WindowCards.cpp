// The land bubble on the drawn board, the four target prompts and the card use dialog in a
// real window (under Xvfb in CI), with the built art and texts: screenshots for a person
// to review. The test checks that each shows its pictures (many colours, not one backdrop).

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
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/CardUseView.h"
#include "game/dialogs/LandInfoView.h"
#include "game/dialogs/TargetPrompts.h"
#include "game/shell/BasicViewStatics.h"

namespace {

using windowtest::coloursIn;

TEST(WindowCards, TheBubbleThePromptsAndTheCardDialogShowTheirArt) {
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
        const auto file = dir / ("cards_" + name + ".png");
        ASSERT_TRUE(window.screenshot(file)) << window.error();
        EXPECT_GT(coloursIn(file), 40u) << file;
    };

    // The bubble of an owned, hyped and sealed land on the board.
    if (game::BuildData* land = bg.getBuildData(2, 1)) {
        land->buOwner = 9;
        land->hyping();
        land->seal();
        window.run(0.3);
        if (game::LandInfoView* bubble = game::LandInfoView::create(bg)) bubble->expireView(*land);
        window.run(0.2);
        shoot("land_bubble");
        window.run(1.2);
    }
    bg.moveScreenToPoint({4, 6});
    window.run(0.3);
    if (game::LandInfoView* bubble = game::LandInfoView::create(bg))
        bubble->expireViewInfo("4,6,812");
    window.run(0.2);
    shoot("name_bubble");
    window.run(1.2);

    game::SelectCharView::create({});
    window.run(0.3);
    shoot("select_char");
    game::SelectCharView::delegates()->exitView();

    game::SelectDiceView::create(12);
    window.run(0.3);
    shoot("select_dice");
    game::SelectDiceView::delegates()->close();

    bg.moveScreenToPoint(me.currPos);
    window.run(0.5);
    game::SelectDirView::create();
    window.run(0.3);
    shoot("select_dir");
    game::SelectDirView::delegates()->exitView();

    game::AskSelectCardView::create({3, 7, 9, 12, 20, 33}, 9, game::_ASK_ROB_CARD_);
    window.run(0.3);
    shoot("ask_card");
    game::AskSelectCardView::delegates()->exitView();

    me.allCards = {2, 21, 33, 12, 1};
    me.setStateCount(game::pCAR, 2);
    gd.cardMax = 20;
    game::CardUseView::create();
    window.run(0.6);
    game::CardUseView::delegates()->selectCard(1);
    window.run(0.2);
    shoot("card_use");
    game::CardUseView::delegates()->exitView();
    window.run(0.5);

    gd.cardMax = 4;
    game::CardUseView::create();
    window.run(0.6);
    shoot("card_discard");

    game::DialogPlay::play = nullptr;
    bg.play = nullptr;
    game::MAPS_INFO::deleteSelf();
}

}  // namespace
