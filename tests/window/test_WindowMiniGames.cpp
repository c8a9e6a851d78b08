// Each mini-game in a real window (under Xvfb in CI), with the built art: the how-to page
// and a moment of play, as screenshots. DALBRIX_SCREENSHOT_DIR keeps them for a person to
// review; the test checks that each shows its picture (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "Harness.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/assets/Texture.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "game/minigames/LittleGameBase.h"
#include "game/minigames/MiniGames.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"

namespace {

using windowtest::coloursIn;

TEST(WindowMiniGames, EachGameShowsItsHowToAndItsPlay) {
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
    game::registerMiniGames(rt);

    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : h.dataDir();
    for (int id = 1; id <= 5; ++id) {
        root.playGame(id);
        game::LittleGameBase* g = game::LittleGameBase::staticView;
        ASSERT_NE(g, nullptr);
        window.run(0.5);
        const auto how = dir / ("minigame_" + std::to_string(id) + "_how.png");
        ASSERT_TRUE(window.screenshot(how)) << window.error();
        EXPECT_GT(coloursIn(how), 40u) << how;
        // Into play: the ready banner, or straight to the wheel's GO.
        if (id == game::GAME_GUESSRABBIT || id == game::GAME_ROULETTE)
            g->state = game::CHOOSE_LEVEL;
        else
            g->initReady();
        window.run(3.0);
        const auto shot = dir / ("minigame_" + std::to_string(id) + "_play.png");
        ASSERT_TRUE(window.screenshot(shot)) << window.error();
        EXPECT_GT(coloursIn(shot), 40u) << shot;
        g->exitViewWithAnimation(game::BasicView::Transition::None);
        window.run(0.1);
    }
}

}  // namespace
