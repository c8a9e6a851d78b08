// Whole games of the play controller on the real app, headless on the virtual clock: from
// the main menu a new game as the set-up screen starts it, turn after turn to its end
// through the real round start, dice prompt, walk, message board and dialogs, and a saved
// game resumed from the mode chooser and from the main menu's continue button. The
// watchdog fails a run that stalls. The test does what a player must: it taps the
// month-end settlement once it waits, the victory's OK, and for a human seat the dice
// button (tapped where it is drawn), the dice choice, and the land and bank dialogs' way out.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Drawn.h"
#include "Harness_app.h"
#include "PlayRoad.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/myUIScrollView.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/BankViews.h"
#include "game/dialogs/GameOverView.h"
#include "game/dialogs/LoanView.h"
#include "game/dialogs/MagicView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/PlayDiceView.h"
#include "game/dialogs/UpgradeLandView.h"
#include "game/menus/MenuSelectView.h"
#include "game/menus/PlayLaunch.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace {

using game::ViewPlay;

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

game::GameData& record() {
    return *game::RootViewController::shareDelegate->gamedata;
}

class PlayGame : public ::testing::Test {
protected:
    PlayGame() : h(test::BootApp{}) {}

    void toMenu() {
        ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 40.0)) << h.failure();
        ASSERT_NE(ViewPlay::delegates, nullptr) << "the play scene makes the play controller";
    }

    // What the set-up screen does for a new game: the record's choices, the PLAY state and
    // the loading curtain, then initGame by name 0.75 s later.
    void newGame(std::vector<int> seats, std::vector<int> computers, int months) {
        ASSERT_TRUE(test::startNewGame(
            h, {.seats = std::move(seats), .computers = std::move(computers), .months = months}));
    }

    // Runs the game until `done` holds, with the watchdog on: a run that stalls fails.
    // In between it answers what waits for a person (actFor).
    bool playUntil(const std::function<bool()>& done, double limitSeconds) {
        h.setWatchdog(true);
        h.setGameOver(done);
        const bool ok = h.runUntil(
            [&] {
                if (done()) return true;
                actForPlayer();
                return false;
            },
            limitSeconds);
        if (!ok) ADD_FAILURE() << h.failure();
        return ok;
    }

    // What a player does when the game waits for one: the month-end settlement's tap
    // anywhere once it waits, the victory's OK, and for a human seat the dice button when
    // its action bar opens, the first dice button, no land bought, no bank business. Each
    // dialog is answered once per opening (its exit takes a moment).
    void actForPlayer() {
        if (auto* settlement = game::BankCaculateView::delegates();
            settlement != nullptr && settlement->waitingForTap && !h.backend().scriptPending()) {
            h.tap(480, 320);
            return;
        }
        const auto once = [this](const char* kind, game::BasicView* view, auto answer) {
            bool& answered = answered_[kind];
            if (view == nullptr || !view->enabled()) {
                answered = false;
                return false;
            }
            if (answered) return false;
            answered = true;
            answer();
            return true;
        };
        auto* reward = game::GameoverRewardView::delegates();
        if (once("reward", reward, [&] { reward->ok(); })) return;
        ViewPlay* vp = ViewPlay::delegates;
        const game::Char* seat = vp != nullptr ? vp->getCurrChar() : nullptr;
        if (seat == nullptr || seat->isAI) return;
        if (auto* dice = game::PlayDiceView::delegates(); dice != nullptr && dice->waitsForChoice())
            return dice->chooseDice(0);
        auto* land = game::UpgradeLandView::delegates();
        if (once("land", land, [&] { land->pressX(); })) return;
        auto* loan = game::LoanView::delegates();
        if (once("loan", loan, [&] { loan->done(); })) return;
        auto* bank = game::BankView::delegates();
        if (once("bank", bank, [&] { bank->leave(); })) return;
        auto* atm = game::ATMView::delegates();
        if (once("atm", atm, [&] { atm->done(); })) return;
        // The action bar's dice button, tapped where the last pass drew it: a bar that is
        // open but not drawn (another view holding the focus) leaves the turn waiting, and
        // the watchdog fails the run.
        const int bars = countLogged(h, "Player tempBuffer :");
        game::MainInfoView* bar = game::MainInfoView::delegates();
        if (bars > barsAnswered_ && bar != nullptr && bar->userEnabled &&
            vp->happendEvent() == game::_EVENT_NON_ && !h.backend().scriptPending()) {
            const engine::DrawnImage* button = test::findImage(
                test::drawn(h.rt()), seat->isOneStep() ? "dice_board_1@2x" : "dice_board@2x");
            if (button != nullptr) {
                barsAnswered_ = bars;
                h.backend().tapAt(button->device.x + button->device.width / 2,
                                  button->device.y + button->device.height / 2);
            }
        }
    }

    std::map<std::string, bool> answered_;
    int barsAnswered_ = 0;
    test::Harness h;
};

TEST_F(PlayGame, AGameOfComputerPlayedSeatsRunsThroughAMonthEndToItsDayLimitAndTheMenu) {
    test::ContractViolations seen;
    toMenu();
    // Character 4 is the human seat, played by the computer; 9 and 17 are computer seats.
    newGame({4, 9, 17}, {9, 17}, 2);
    ViewPlay* vp = ViewPlay::delegates;
    game::Char* human = vp->getIdChar(4);
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->isAI);
    human->isAI = true;
    human->useAI = true;
    game::GameData& gd = record();
    EXPECT_EQ(gd.totalPlayers, 3);
    EXPECT_EQ(gd.bankCaculateRound, 32) << "a game from 1 January ends its first month on day 32";
    EXPECT_EQ(gd.gameTime, 60);

    // The first month end: its tap, then the month starts after the full-screen advert.
    ASSERT_TRUE(playUntil([&] { return gd.roundCount == 33; }, 4000));
    EXPECT_EQ(countLogged(h, "startBankInterestEvent"), 1);
    EXPECT_EQ(gd.bankCaculateRound, 60);
    EXPECT_TRUE(gd.loadGame(0).has_value()) << "slot 0 saved when the month ended";

    const auto over = [this] { return logged(h, "startVictoryEvent"); };
    ASSERT_TRUE(playUntil(over, 4000));
    EXPECT_EQ(gd.roundCount, 60);
    EXPECT_EQ(gd.round, 59 * 3 + 1) << "the first turn of day 60";
    EXPECT_EQ(countLogged(h, "startBankInterestEvent"), 2);
    // Once a day, and again whenever a god leaves its seat.
    EXPECT_GE(countLogged(h, "checkForNewNPC---"), 60);
    // The victory of the leader of the standings, its OK, the menu; the game is over and
    // not resumable.
    ASSERT_NE(game::GameOverView::delegates(), nullptr);
    EXPECT_EQ(game::GameOverView::delegates()->winner, vp->getCurrChar()->_id);
    ASSERT_TRUE(playUntil([] { return test::inState("MENU"); }, 20.0));
    EXPECT_EQ(gd.contiGameId, -1);
    EXPECT_FALSE(vp->isReadyToPlay());
    test::expectNoErrorLine(h);
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

TEST_F(PlayGame, ASeatLeftAloneEndsTheGameAtTheNextTurnChange) {
    test::ContractViolations seen;
    toMenu();
    newGame({4, 9}, {9}, -1);
    ViewPlay* vp = ViewPlay::delegates;
    vp->getIdChar(4)->isAI = true;
    vp->getIdChar(4)->useAI = true;
    ASSERT_TRUE(playUntil([] { return record().roundCount >= 3; }, 600));
    // The computer seat goes bankrupt: the next turn change finds the winner.
    vp->getIdChar(9)->char_state = game::DIED;
    const auto over = [this] { return logged(h, "startVictoryEvent"); };
    ASSERT_TRUE(playUntil(over, 120));
    EXPECT_TRUE(logged(h, "only one live"));
    EXPECT_EQ(vp->getCurrChar()->_id, 4);
    test::expectNoErrorLine(h);
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

TEST_F(PlayGame, ASavedGameResumesWhereItWasFromTheModeChooserAndTheMenu) {
    test::ContractViolations seen;
    toMenu();
    // A human seat, played by the test: its turns save slot 0. It stops when the human's
    // round starts (the save is of that turn).
    newGame({4, 9, 17}, {9, 17}, -1);
    game::GameData& gd = record();
    ASSERT_TRUE(playUntil(
        [&] {
            return gd.roundCount >= 4 && ViewPlay::delegates->getCurrChar()->_id == 4 &&
                   countLogged(h, "Player tempBuffer :") > barsAnswered_;
        },
        900));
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
    game::MAPS_INFO::deleteSelf();  // the map's names and prices, as an app started afresh has
    chooser->startLoadGame();
    ASSERT_TRUE(h.runUntil(
        [this] { return logged(h, "initLoadGame") && ViewPlay::delegates->isReadyToPlay(); }, 3.0))
        << h.failure();
    EXPECT_TRUE(test::inState("PLAY"));
    EXPECT_GT(game::MAPS_INFO::LandCost(0, 0), 0) << "the restored game has its land prices";
    EXPECT_EQ(gd.round, round);
    EXPECT_EQ(gd.whosTurn, whosTurn);
    EXPECT_EQ(gd.playTurnIds, order);
    EXPECT_EQ(gd.contiGameId, 0);
    game::Char* human = ViewPlay::delegates->getIdChar(4);
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->currPos.ToString(), cell.ToString());
    EXPECT_EQ(human->money, money);
    EXPECT_FALSE(human->isAI);
    // The restored game goes on from there, the human's round first.
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 3; }, 120));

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
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 6; }, 120));
    test::expectNoErrorLine(h);
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

// A computer seat's magic house visit on a board where the house has no view yet: the view
// that visit makes must not keep the focus from the information board, or the person's next
// turn would open an action bar that is never drawn and the game would stand still.
TEST_F(PlayGame, AfterAComputersFirstMagicHouseVisitThePersonsBarIsDrawn) {
    test::ContractViolations seen;
    game::Char* human = test::startAndWaitForThePlayer(h);
    ASSERT_NE(human, nullptr);
    game::GameData& gd = record();
    if (game::MagicView* earlier = game::MagicView::delegates()) earlier->destroy();
    h.frames(2);
    ASSERT_EQ(game::MagicView::delegates(), nullptr);

    // The seat after the person stands on a magic house, stopped: its turn is a walk of no
    // steps, which arrives on the house.
    const auto houses = ViewPlay::imgBG->searchMapForId(73);
    ASSERT_FALSE(houses.empty()) << "the map has a magic house";
    const auto me = std::find(gd.playTurnIds.begin(), gd.playTurnIds.end(), human->_id);
    ASSERT_NE(me, gd.playTurnIds.end());
    const int nextId =
        std::next(me) == gd.playTurnIds.end() ? gd.playTurnIds.front() : *std::next(me);
    game::Char* next = ViewPlay::delegates->getIdChar(nextId);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isAI);
    next->currPos =
        game::CGPoint(static_cast<float>(houses[0][1]), static_cast<float>(houses[0][2]));
    if (engine::GameObject* piece = next->imgChar.get())
        ViewPlay::imgBG->moveImageView(*piece, next->currPos, 0);
    next->stateCount[game::pSTOP] = 1;

    // The person's turn plays itself; the person takes the seat back while the other has it.
    human->isAI = true;
    human->useAI = true;
    const char* summary = "startSystemBoardEvent-- 0 - int eventId = 10 strId = 67 charId = -1";
    const int summaries = countLogged(h, summary);
    ViewPlay::delegates->startPlayDice();
    ASSERT_TRUE(playUntil([&] { return ViewPlay::delegates->getCurrChar() == next; }, 120));
    human->isAI = false;
    human->useAI = false;
    ASSERT_TRUE(playUntil([&] { return test::waitsFor(human); }, 300));
    EXPECT_GT(countLogged(h, summary), summaries)
        << "the computer's visit showed its summary board";
    ASSERT_NE(game::MagicView::delegates(), nullptr);
    EXPECT_FALSE(game::MagicView::delegates()->enabled());
    h.frames(2);
    EXPECT_TRUE(test::drew(h, human->isOneStep() ? "dice_board_1" : "dice_board"));
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

// Taps on the board while the computer seats play: the board takes none outside the
// person's own control (a land bubble opened then would hold the modal event, and the
// computer's dice, which waits for no event, would never come), so the turns come back.
TEST_F(PlayGame, TapsOnTheBoardDuringTheComputersTurnsLeaveTheirTurnsGoingOn) {
    test::ContractViolations seen;
    game::Char* human = test::startAndWaitForThePlayer(h);
    ASSERT_NE(human, nullptr);
    game::GameData& gd = record();
    const engine::Camera* cam = ViewPlay::imgBG->camera();
    ASSERT_NE(cam, nullptr);
    // Every land cell on the screen, tapped in turn while a computer seat has the turn.
    const auto landsOnScreen = [&] {
        std::vector<std::pair<float, float>> at;
        for (const auto& child : ViewPlay::imgBG->scrollView().children) {
            const engine::GameObject* o = child.get();
            if (o == nullptr || !o->name().starts_with("imgLand")) continue;
            const auto* sprite = o->getComponent<engine::SpriteRenderer>();
            if (sprite == nullptr) continue;
            const engine::SceneRect b = sprite->worldBounds();
            float px = 0, py = 0;
            cam->worldToDevice((b.left + b.right) / 2, (b.top + b.bottom) / 2, px, py);
            if (px > 0 && py > 0 && px < static_cast<float>(h.backend().screenWidth()) &&
                py < static_cast<float>(h.backend().screenHeight()))
                at.emplace_back(px, py);
        }
        return at;
    };
    const int round = gd.round;
    std::size_t next = 0;
    int taps = 0;
    ASSERT_TRUE(playUntil(
        [&] {
            game::Char* seat = ViewPlay::delegates->getCurrChar();
            if (seat != nullptr && seat->isAI && !h.backend().scriptPending()) {
                const auto lands = landsOnScreen();
                if (!lands.empty()) {
                    const auto [x, y] = lands[next++ % lands.size()];
                    h.backend().tapAt(x, y);
                    ++taps;
                }
            }
            return gd.round >= round + 2 * static_cast<int>(gd.playTurnIds.size()) &&
                   test::waitsFor(human);
        },
        600));
    EXPECT_GT(taps, 20);
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

}  // namespace
