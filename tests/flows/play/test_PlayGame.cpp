// Whole games of the play controller on the real app, headless on the virtual clock: from
// the main menu a new game as the set-up screen starts it, turn after turn to its end, and
// a saved game resumed from the mode chooser and from the main menu's continue button.
//
// The round start, the walk's square events, the message board and the in-game dialogs
// are later parts of the turn flow: until they are here a turn starts nothing, so the test
// ends each turn itself (the board's walk would call readyToNextTurn) whenever the game has
// nothing left pending. The round start is also not yet an operation called by name; the
// one contract violation that gives (the loading screen's hand-over "startThisRound") is
// collected and checked to be the only one. Both go when those parts are in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Harness_app.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/menus/LoadingView.h"
#include "game/menus/MenuSelectView.h"
#include "game/menus/PlayLaunch.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"

namespace {

using game::ViewPlay;

bool inState(const char* name) {
    return game::AppStart::stateLine() == std::string("state=") + name;
}

bool logged(test::Harness& h, const std::string& text) {
    for (const auto& line : h.log().lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

int countLogged(test::Harness& h, const std::string& text) {
    int n = 0;
    for (const auto& line : h.log().lines())
        if (line.text.rfind(text, 0) == 0) ++n;
    return n;
}

// No error line but the round start's hand-over by name (see the top of the file).
void expectNoErrorLine(test::Harness& h) {
    for (const auto& line : h.log().lines())
        if (line.text.find("no operation \"startThisRound\"") == std::string::npos) {
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        }
}

// The only contract violations are the round start's hand-over by name.
void expectOnlyRoundStartByName(const test::ContractViolations& seen) {
    for (const std::string& m : seen.messages())
        EXPECT_NE(m.find("startThisRound"), std::string::npos) << m;
}

// The loading curtain has faded out: a turn may start.
bool curtainGone() {
    const game::LoadingView* curtain = game::LoadingView::delegates();
    return curtain == nullptr || !curtain->enabled();
}

game::GameData& record() {
    return *game::RootViewController::shareDelegate->gamedata;
}

class PlayGame : public ::testing::Test {
protected:
    PlayGame() : h(test::BootApp{}) {}

    void toMenu() {
        ASSERT_TRUE(h.runUntil([] { return inState("MENU"); }, 40.0)) << h.failure();
        ASSERT_NE(ViewPlay::delegates, nullptr) << "the play scene makes the play controller";
    }

    // What the set-up screen does for a new game: the record's choices, the PLAY state and
    // the loading curtain, then initGame by name 0.75 s later.
    void newGame(std::vector<int> seats, std::vector<int> computers, int months) {
        game::GameData& gd = record();
        gd.level = game::_LEVEL_TAIWAN_;
        gd.playTurnIds = std::move(seats);
        gd.aiCharId = std::move(computers);
        gd.defaultMoney = 100000;
        gd.winCondition = 0;
        gd.walkType = 0;
        gd.initGameTimeDeadlineRounds(months);
        ASSERT_TRUE(game::RootViewController::shareDelegate->setState(game::PLAY));
        game::LoadingView::create();
        ViewPlay::delegates->callLater(std::string("initGame"), 0.75);
        ASSERT_TRUE(h.runUntil([] { return ViewPlay::delegates->getChar(0) != nullptr; }, 2.0))
            << h.failure();
    }

    // Ends turns while nothing of the game is pending, until `done` holds; the watchdog
    // fails a run that stalls in between.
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

TEST_F(PlayGame, AGameOfComputerPlayedSeatsRunsToItsDayLimitAndBackToTheMenu) {
    test::ContractViolations seen;
    toMenu();
    // Character 4 is the human seat, played by the computer; 9 and 17 are computer seats.
    newGame({4, 9, 17}, {9, 17}, 1);
    ViewPlay* vp = ViewPlay::delegates;
    game::Char* human = vp->getIdChar(4);
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->isAI);
    human->isAI = true;
    human->useAI = true;
    game::GameData& gd = record();
    EXPECT_EQ(gd.totalPlayers, 3);
    EXPECT_EQ(gd.bankCaculateRound, 32) << "a game from 1 January ends its first month on day 32";
    EXPECT_EQ(gd.gameTime, 32);

    const auto over = [this] { return logged(h, "startVictoryEvent"); };
    ASSERT_TRUE(playUntil(over, 200));
    EXPECT_EQ(gd.roundCount, 32);
    EXPECT_EQ(gd.round, 31 * 3 + 1) << "the first turn of day 32";
    EXPECT_EQ(countLogged(h, "startBankInterestEvent"), 1);
    EXPECT_EQ(countLogged(h, "checkForNewNPC---"), 32) << "once a day";
    // The leader of the standings is the current seat; the game is over and not resumable.
    ASSERT_TRUE(h.runUntil([] { return inState("MENU"); }, 5.0)) << h.failure();
    EXPECT_EQ(gd.contiGameId, -1);
    EXPECT_FALSE(vp->isReadyToPlay());
    expectNoErrorLine(h);
    expectOnlyRoundStartByName(seen);
}

TEST_F(PlayGame, ASeatLeftAloneEndsTheGameAtTheNextTurnChange) {
    test::ContractViolations seen;
    toMenu();
    newGame({4, 9}, {9}, -1);
    ViewPlay* vp = ViewPlay::delegates;
    vp->getIdChar(4)->isAI = true;
    vp->getIdChar(4)->useAI = true;
    ASSERT_TRUE(playUntil([] { return record().roundCount >= 3; }, 20));
    // The computer seat goes bankrupt: the next turn change finds the winner.
    vp->getIdChar(9)->char_state = game::DIED;
    const auto over = [this] { return logged(h, "startVictoryEvent"); };
    ASSERT_TRUE(playUntil(over, 3));
    EXPECT_TRUE(logged(h, "only one live"));
    EXPECT_EQ(vp->getCurrChar()->_id, 4);
    expectNoErrorLine(h);
    expectOnlyRoundStartByName(seen);
}

TEST_F(PlayGame, ASavedGameResumesWhereItWasFromTheModeChooserAndTheMenu) {
    test::ContractViolations seen;
    toMenu();
    // A human seat that plays itself: its turns save slot 0.
    newGame({4, 9, 17}, {9, 17}, -1);
    game::GameData& gd = record();
    ASSERT_TRUE(playUntil(
        [&] { return gd.roundCount >= 4 && ViewPlay::delegates->getCurrChar()->_id == 4; }, 30));
    const int round = gd.round;
    const int whosTurn = gd.whosTurn;
    const std::vector<int> order = gd.playTurnIds;
    const game::CGPoint cell = ViewPlay::delegates->getIdChar(4)->currPos;
    const int money = ViewPlay::delegates->getIdChar(4)->money;
    ViewPlay::delegates->getIdChar(4)->money += 1234;  // after the save: not restored
    ASSERT_TRUE(gd.loadGame(0).has_value());

    // Back in the menu, the mode chooser's resume loads slot 0.
    ASSERT_TRUE(game::RootViewController::shareDelegate->setState(game::MENU));
    ASSERT_TRUE(game::RootViewController::shareDelegate->setState(game::SELECTLOAD));
    game::MenuSelectView* chooser =
        dynamic_cast<game::MenuSelectView*>(h.rt().scene().findLive("MenuSelectView"));
    ASSERT_NE(chooser, nullptr);
    chooser->startLoadGame();
    ASSERT_TRUE(h.runUntil(
        [this] { return logged(h, "initLoadGame") && ViewPlay::delegates->isReadyToPlay(); }, 3.0))
        << h.failure();
    EXPECT_TRUE(inState("PLAY"));
    EXPECT_EQ(gd.round, round);
    EXPECT_EQ(gd.whosTurn, whosTurn);
    EXPECT_EQ(gd.playTurnIds, order);
    EXPECT_EQ(gd.contiGameId, 0);
    game::Char* human = ViewPlay::delegates->getIdChar(4);
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->currPos.ToString(), cell.ToString());
    EXPECT_EQ(human->money, money);
    EXPECT_FALSE(human->isAI);
    // The restored game goes on from there.
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 3; }, 5));

    // The main menu's continue: the costumes back, the same game in the PLAY state.
    ASSERT_TRUE(game::RootViewController::shareDelegate->setState(game::MENU));
    game::GameData::wearSuit[4] = 3;
    auto* launch = dynamic_cast<game::PlayLaunch*>(h.rt().scene().findLive("ViewPlay"));
    ASSERT_NE(launch, nullptr);
    launch->reloadSuit();
    ASSERT_TRUE(game::RootViewController::shareDelegate->setState(game::PLAY));
    EXPECT_EQ(
        game::GameData::wearSuit[4],
        gd.playSuits[static_cast<std::size_t>(
            std::find(gd.playTurnIds.begin(), gd.playTurnIds.end(), 4) - gd.playTurnIds.begin())]);
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 6; }, 5));
    expectNoErrorLine(h);
    expectOnlyRoundStartByName(seen);
}

}  // namespace
