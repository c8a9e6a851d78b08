// The information board, the dice prompt and the land dialog in a real window (under Xvfb
// in CI), with the built art and texts: screenshots for a person to review. The test checks
// that each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "game/board/BuildData.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/PlayDiceView.h"
#include "game/dialogs/UpgradeLandView.h"

namespace {

using WindowDialogs = windowtest::WindowTest;

TEST_F(WindowDialogs, TheBoardTheDiceAndTheLandDialogShowTheirArt) {
    inPlay();
    landCosts(1);
    ASSERT_NE(addBoard(), nullptr);
    game::Char& c = seat(4);
    c.money = 52000;
    c.bank = 48000;
    c.friendWithId = 7;
    c.setStateCount(game::pCAR, 3);
    const auto shoot = shots("dialogs_");

    auto& board = play().addComponent<game::MainInfoView>();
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

    bg->selectPoint = {2, 1};
    game::UpgradeLandView::create(0, 4);
    window.run(0.4);
    shoot("land_buy");
    game::UpgradeLandView::_UpgradeLandView->exitViewWithAnimation(
        game::BasicView::Transition::None);

    if (game::BuildData* tall = bg->getBuildData(3, 1)) {
        tall->buOwner = 4;
        tall->buBuildingId = 1;
        bg->selectPoint = {3, 1};
        game::UpgradeLandView::create(6, 4);
        window.run(0.4);
        shoot("land_kind");
    }
}

}  // namespace
