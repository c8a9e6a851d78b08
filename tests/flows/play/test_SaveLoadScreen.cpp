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
#include "Harness_app.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/data/SaveSlot.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/menus/LoadView.h"
#include "game/menus/LoadingView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"

namespace {

using game::ViewPlay;

bool inState(const char* name) {
    return game::AppStart::stateLine() == std::string("state=") + name;
}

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

class SaveLoadScreen : public ::testing::Test {
protected:
    SaveLoadScreen() : h(test::BootApp{}) {}

    // Taps the middle of the first picture of that name the last pass drew.
    bool tapImage(const std::string& image) {
        const engine::DrawnImage* i = test::findImage(test::drawn(h.rt()), image + "@2x");
        if (i == nullptr) return false;
        h.tap(i->device.x + i->device.width / 2, i->device.y + i->device.height / 2);
        h.frames(3);
        return true;
    }
    void tapSlot(int i) {
        h.tap(480, 120 + 142.0f * static_cast<float>(i) + 66);
        h.frames(3);
    }

    // Runs the game until `done` holds, with the watchdog on: a run that stalls fails. It
    // taps the month-end settlement once it waits, as a player must.
    bool playUntil(const std::function<bool()>& done, double limitSeconds) {
        h.setWatchdog(true);
        h.setGameOver(done);
        const bool ok = h.runUntil(
            [&] {
                if (done()) return true;
                if (auto* settlement = game::BankCaculateView::delegates();
                    settlement != nullptr && settlement->waitingForTap &&
                    !h.backend().scriptPending())
                    h.tap(480, 320);
                return false;
            },
            limitSeconds);
        if (!ok) ADD_FAILURE() << h.failure();
        return ok;
    }

    // The game waits for the human seat: its turn, its action bar up, no event running.
    static bool waitsFor(const game::Char* human) {
        const game::MainInfoView* board = game::MainInfoView::delegates();
        return ViewPlay::delegates->getCurrChar() == human && board != nullptr &&
               board->userEnabled && ViewPlay::delegates->happendEvent() == game::_EVENT_NON_;
    }

    test::Harness h;
};

TEST_F(SaveLoadScreen, AGameSavedIntoASlotLoadsBackFromTheModeChooser) {
    test::ContractViolations seen;
    ASSERT_TRUE(h.runUntil([] { return inState("MENU"); }, 40.0)) << h.failure();
    ASSERT_NE(ViewPlay::delegates, nullptr);

    // A new game as the set-up screen starts it; its human seat plays itself.
    game::GameData& gd = record();
    gd.level = game::_LEVEL_TAIWAN_;
    gd.playTurnIds = {4, 9, 17};
    gd.aiCharId = {9, 17};
    gd.defaultMoney = 100000;
    gd.winCondition = 0;
    gd.walkType = 0;
    gd.initGameTimeDeadlineRounds(-1);
    ASSERT_TRUE(root().setState(game::PLAY));
    game::LoadingView::create();
    ViewPlay::delegates->callLater(std::string("initGame"), 0.75);
    ASSERT_TRUE(h.runUntil([] { return ViewPlay::delegates->getChar(0) != nullptr; }, 2.0))
        << h.failure();
    game::Char* human = ViewPlay::delegates->getIdChar(4);
    ASSERT_NE(human, nullptr);
    human->isAI = true;
    human->useAI = true;
    ASSERT_TRUE(playUntil(
        [&] { return gd.roundCount >= 3 && ViewPlay::delegates->getCurrChar() != human; }, 600.0));

    // The player takes the seat back during another seat's turn; the game goes round to it
    // and waits with the action bar up.
    human->isAI = false;
    human->useAI = false;
    ASSERT_TRUE(playUntil([&] { return waitsFor(human); }, 600.0));
    h.frames(3);
    ASSERT_TRUE(waitsFor(human));
    const int round = gd.round;
    const std::vector<int> order = gd.playTurnIds;
    const int money = ViewPlay::delegates->getIdChar(9)->money;

    // The system menu's save on the information board: the screen in save mode over the
    // game, slot 2 written.
    game::MainInfoView::delegates()->pressSave();
    EXPECT_TRUE(inState("SAVEGAME"));
    h.frames(30);
    ASSERT_NE(game::LoadView::delegates(), nullptr);
    ASSERT_TRUE(game::LoadView::delegates()->isFocused);
    EXPECT_FALSE(record().loadGameInfo(2).state == game::SlotSummary::State::Ready);
    tapSlot(1);
    ASSERT_EQ(record().loadGameInfo(2).state, game::SlotSummary::State::Ready);
    EXPECT_TRUE(game::LoadView::delegates()->existData[1]);
    // Back goes on with the game; then the game changes and the player leaves for the menu.
    ASSERT_TRUE(tapImage("menu_back"));
    EXPECT_TRUE(inState("PLAY"));
    h.frames(30);
    EXPECT_TRUE(waitsFor(human)) << "the game still waits for its player";
    ViewPlay::delegates->getIdChar(9)->money += 777;
    ASSERT_TRUE(root().setState(game::MENU));
    ASSERT_TRUE(root().setState(game::SELECTLOAD));
    h.frames(30);

    // The mode chooser's load button, then the slot.
    ASSERT_TRUE(tapImage("menu_load"));
    h.frames(30);
    ASSERT_TRUE(inState("LOADGAME"));
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "load_w1@2x"), nullptr);
    tapSlot(1);
    ASSERT_TRUE(h.runUntil(
        [this] {
            return h.log().contains("initLoadGame") && ViewPlay::delegates->isReadyToPlay() &&
                   curtainGone();
        },
        5.0))
        << h.failure();
    EXPECT_TRUE(inState("PLAY"));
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
