// The save and load screen on the real app, headless on the virtual clock: a running game
// saved into a slot from the information board while it waits for the human seat, the way
// back to the main menu, and the slot loaded again through the mode chooser's load button
// to go on where the game stood.
//
// The whole turn flow runs by itself. The human seat plays itself until its player takes
// it back while another seat has the turn; a seat taken back in the middle of its own turn
// would leave that turn's dialogs waiting for a person. The save is then made the way a
// player makes it: with the action bar up and nothing else of the game open.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Drawn.h"
#include "PlayRoad.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/data/SaveSlot.h"
#include "game/dialogs/MainInfoView.h"
#include "game/menus/LoadView.h"
#include "game/menus/LoadingView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace {

using game::ViewPlay;

bool curtainGone() {
    const game::LoadingView* curtain = game::LoadingView::delegates();
    return curtain == nullptr || !curtain->enabled();
}

game::GameData& record() {
    return *game::RootViewController::shareDelegate->gamedata;
}

game::RootViewController& root() {
    return *game::RootViewController::shareDelegate;
}

class SaveLoadScreen : public test::PlayTest {
protected:
    void tapSlot(int i) {
        h.tap(480, 120 + 142.0f * static_cast<float>(i) + 66);
        h.frames(3);
    }
};

TEST_F(SaveLoadScreen, AGameSavedIntoASlotLoadsBackFromTheModeChooser) {
    test::ContractViolations seen;
    // A new game as the set-up screen starts it; its human seat plays itself for three
    // days. The player takes the seat back during another seat's turn; the game goes round
    // to it and waits with the action bar up.
    game::Char* human = startAndWaitForThePlayer({}, {.selfPlayedDays = 3, .onTheStreet = false});
    ASSERT_NE(human, nullptr);
    game::GameData& gd = record();
    h.frames(3);
    ASSERT_TRUE(waitsFor(human));
    const int round = gd.round;
    const std::vector<int> order = gd.playTurnIds;
    const int money = ViewPlay::delegates->getIdChar(9)->money;

    // The system menu's save on the information board: the screen in save mode over the
    // game, slot 2 written.
    game::MainInfoView::delegates()->pressSave();
    EXPECT_TRUE(test::inState("SAVEGAME"));
    h.frames(30);
    ASSERT_NE(game::LoadView::delegates(), nullptr);
    ASSERT_TRUE(game::LoadView::delegates()->isFocused);
    EXPECT_FALSE(record().loadGameInfo(2).state == game::SlotSummary::State::Ready);
    tapSlot(1);
    ASSERT_EQ(record().loadGameInfo(2).state, game::SlotSummary::State::Ready);
    EXPECT_TRUE(game::LoadView::delegates()->existData[1]);
    // Back goes on with the game; then the game changes and the player leaves for the menu.
    ASSERT_TRUE(tapImage("menu_back"));
    EXPECT_TRUE(test::inState("PLAY"));
    h.frames(30);
    EXPECT_TRUE(waitsFor(human)) << "the game still waits for its player";
    ViewPlay::delegates->getIdChar(9)->money += 777;
    ASSERT_TRUE(root().setState(game::MENU));
    ASSERT_TRUE(root().setState(game::SELECTLOAD));
    h.frames(30);

    // The mode chooser's load button, then the slot.
    ASSERT_TRUE(tapImage("menu_load"));
    h.frames(30);
    ASSERT_TRUE(test::inState("LOADGAME"));
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "load_w1@2x"), nullptr);
    tapSlot(1);
    ASSERT_TRUE(h.runUntil(
        [this] {
            return h.log().contains("initLoadGame") && ViewPlay::delegates->isReadyToPlay() &&
                   curtainGone();
        },
        5.0))
        << h.failure();
    EXPECT_TRUE(test::inState("PLAY"));
    EXPECT_EQ(gd.contiGameId, 2);
    EXPECT_EQ(gd.round, round);
    EXPECT_EQ(gd.playTurnIds, order);
    EXPECT_EQ(ViewPlay::delegates->getIdChar(9)->money, money) << "as it was saved";
    // It waits for the human seat again; the player hands it to automatic play and rolls,
    // and the game runs on.
    game::Char* loaded = ViewPlay::delegates->getIdChar(4);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isAI) << "the seat was saved under its player's control";
    ASSERT_TRUE(playUntil([&] { return waitsFor(loaded); }, 30.0));
    loaded->isAI = true;
    loaded->useAI = true;
    ViewPlay::delegates->startPlayDice();  // the action bar's dice button
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 3; }, 600.0));
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

}  // namespace
