// The save and load screen on the real app, headless on the virtual clock: a running game
// saved into a slot from play, the way back to the main menu, and the slot loaded again
// through the mode chooser's load button to go on where the game stood.
//
// As in test_PlayGame.cpp the round start is not yet an operation called by name, so its
// one contract violation ("startThisRound") is collected and checked to be the only one,
// and the test ends each turn itself while nothing of the game is pending.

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

    bool playUntil(const std::function<bool()>& done, int maxTurns) {
        h.setWatchdog(true);
        h.setGameOver(done);
        for (int turn = 0; turn < maxTurns; ++turn) {
            ViewPlay* vp = ViewPlay::delegates;
            const bool ok = h.runUntil(
                [&] {
                    return done() ||
                           (ViewPlay::delegates != nullptr && curtainGone() &&
                            ViewPlay::delegates->isReadyToPlay() &&
                            !ViewPlay::delegates->isPending() && !ViewPlay::imgBG->isPending());
                },
                30.0);
            if (!ok) {
                ADD_FAILURE() << h.failure();
                return false;
            }
            if (done()) return true;
            vp->callNow("readyToNextTurn");
        }
        return done();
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
    ViewPlay::delegates->getIdChar(4)->isAI = true;
    ViewPlay::delegates->getIdChar(4)->useAI = true;
    ASSERT_TRUE(playUntil([&] { return gd.roundCount >= 3; }, 30));
    const int round = gd.round;
    const std::vector<int> order = gd.playTurnIds;
    const int money = ViewPlay::delegates->getIdChar(9)->money;

    // The system menu's save: the screen in save mode over the game, slot 2 written. A
    // player opens it from the information board, so no other dialog is up then.
    // The human takes back its seat and the game waits for it.
    game::Char* human = ViewPlay::delegates->getIdChar(4);
    human->isAI = false;
    human->useAI = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            engine::GameObject* play = game::BasicView::playObject();
            auto* board =
                play != nullptr
                    ? dynamic_cast<game::MainInfoView*>(play->getComponent("MainInfoView"))
                    : nullptr;
            return ViewPlay::delegates->getCurrChar() == human && board != nullptr &&
                   board->userEnabled;
        },
        600.0))
        << h.failure();
    ASSERT_TRUE(root().setState(game::SAVEGAME));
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
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 3; }, 5));
    for (const std::string& m : seen.messages())
        EXPECT_NE(m.find("startThisRound"), std::string::npos) << m;
}

}  // namespace
