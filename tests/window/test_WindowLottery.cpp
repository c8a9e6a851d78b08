// The lottery ticket counter and the monthly draw in a real window (under Xvfb in CI), with
// the built art and texts: screenshots for a person to review. The test checks that each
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
#include "game/data/MAPS_INFO.h"
#include "game/dialogs/LotteryView.h"
#include "game/shell/BasicViewStatics.h"

namespace {

using windowtest::coloursIn;

TEST(WindowLottery, TheCounterAndTheDrawShowTheirArt) {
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
    gd.defaultMoney = 100000;
    gd.initGameDate("2012/1/1");
    gd.lottery = 48000;

    dialogtest::FakePlay fake;
    auto& bg = play.addComponent<game::BackGroundView>();
    bg.play = &fake;
    ASSERT_TRUE(bg.readMapBytes(boardtest::parseSource(boardtest::kLoop).bytes()));
    fake.bg = &bg;
    game::DialogPlay::play = &fake;
    const std::vector<std::string> tickets = {"", "3,11,20", "7", "15,16", "22,28", "1"};
    for (int i = 0; i < 6; ++i) {
        game::Char& c = game::Char::initWithId(play, i * 5, nullptr);
        c.money = 50000;
        c.lotteries = tickets[static_cast<std::size_t>(i)];
        c.go_state = game::_DO_WALK;
        fake.seats.push_back(&c);
        gd.playTurnIds.push_back(i * 5);
    }
    fake.current = fake.seats[0];
    root.nowState = game::PLAY;

    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : h.dataDir();
    const auto shoot = [&](const std::string& name) {
        const auto file = dir / ("lottery_" + name + ".png");
        ASSERT_TRUE(window.screenshot(file)) << window.error();
        EXPECT_GT(coloursIn(file), 40u) << file;
    };

    // The counter at the square: the grid with the others' numbers shaded, one bought.
    game::LotteryView::create(gd.lottery, {}, false);
    window.run(0.4);
    shoot("counter");
    game::LotteryView::_LotteryView->pressNumber(9);
    window.run(0.3);
    shoot("counter_bought");
    game::LotteryView::_LotteryView->exitViewWithAnimation(game::BasicView::Transition::None);

    // From the information board: the ticket-count board, then the running numbers.
    fake.seats[0]->go_state = game::_DO_STAND;
    fake.seats[0]->buyLottoCount = 0;
    game::LotteryView::create(gd.lottery, {}, true);
    window.run(0.4);
    shoot("auto_board");
    game::LotteryView::_LotteryView->pressAutoButton(3);
    window.run(0.9);
    shoot("auto_running");
    game::LotteryView::_LotteryView->exitViewWithAnimation(game::BasicView::Transition::None);

    // The draw with six seats' bars (three rows, raised), spinning and then with the ball.
    game::RunLottoView::create();
    game::RunLottoView::_RunLottoView->rewardNumber = 16;
    window.run(0.5);
    shoot("draw_running");
    window.run(6.5);
    shoot("draw_winner");
    game::RunLottoView::_RunLottoView->exitViewWithAnimation(game::BasicView::Transition::None);

    game::DialogPlay::play = nullptr;
    bg.play = nullptr;
    game::MAPS_INFO::deleteSelf();
}

}  // namespace
