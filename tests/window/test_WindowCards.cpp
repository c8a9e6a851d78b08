// The land bubble on the drawn board, the four target prompts and the card use dialog in a
// real window (under Xvfb in CI), with the built art and texts: screenshots for a person
// to review. The test checks that each shows its pictures (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "game/board/BuildData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/CardUseView.h"
#include "game/dialogs/LandInfoView.h"
#include "game/dialogs/TargetPrompts.h"

namespace {

using WindowCards = windowtest::WindowTest;

TEST_F(WindowCards, TheBubbleThePromptsAndTheCardDialogShowTheirArt) {
    game::Char* first = drawnBoardInPlay();
    ASSERT_NE(first, nullptr);
    game::Char& me = *first;
    game::GameData& gd = *root->gamedata;
    const auto shoot = shots("cards_");

    // The bubble of an owned, hyped and sealed land on the board.
    if (game::BuildData* land = bg->getBuildData(2, 1)) {
        land->buOwner = 9;
        land->hyping();
        land->seal();
        window.run(0.3);
        if (game::LandInfoView* bubble = game::LandInfoView::create(*bg)) bubble->expireView(*land);
        window.run(0.2);
        shoot("land_bubble");
        window.run(1.2);
    }
    bg->moveScreenToPoint({4, 6});
    window.run(0.3);
    if (game::LandInfoView* bubble = game::LandInfoView::create(*bg))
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

    bg->moveScreenToPoint(me.currPos);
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
}

}  // namespace
