// Each mini-game in a real window (under Xvfb in CI), with the built art: the how-to page
// and a moment of play, as screenshots. DALBRIX_SCREENSHOT_DIR keeps them for a person to
// review; the test checks that each shows its picture (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "game/minigames/LittleGameBase.h"
#include "game/minigames/MiniGames.h"

namespace {

using WindowMiniGames = windowtest::WindowTest;

TEST_F(WindowMiniGames, EachGameShowsItsHowToAndItsPlay) {
    addRoot();
    game::registerMiniGames(rt);

    const auto shoot = shots("minigame_");
    for (int id = 1; id <= 5; ++id) {
        root->playGame(id);
        game::LittleGameBase* g = game::LittleGameBase::staticView;
        ASSERT_NE(g, nullptr);
        window.run(0.5);
        shoot(std::to_string(id) + "_how");
        // Into play: the ready banner, or straight to the wheel's GO.
        if (id == game::GAME_GUESSRABBIT || id == game::GAME_ROULETTE)
            g->state = game::CHOOSE_LEVEL;
        else
            g->initReady();
        window.run(3.0);
        shoot(std::to_string(id) + "_play");
        g->exitViewWithAnimation(game::BasicView::Transition::None);
        window.run(0.1);
    }
}

}  // namespace
