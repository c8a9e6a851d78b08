/*
 * Drives a new game from the main menu to the moment the person has to act, by writing the choices
 * into the shared GameData, entering the PLAY state and then stepping the harness until a
 * condition on the play controller holds. startAndWaitForThePlayer chains the other helpers in
 * that order. Each wait has a limit, and a failed step is added to the test as a non-fatal failure
 * and handed back as false or null, so callers must check the result.
 */
#include "PlayRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AppFlow.h"
#include "game/data/GameData.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/menus/LoadingView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace test {

using game::ViewPlay;

bool startNewGame(Harness& h, const NewGame& game) {
    if (ViewPlay::delegates == nullptr) {
        ADD_FAILURE() << "no play controller: the play scene makes it";
        return false;
    }
    game::GameData& gd = *game::RootViewController::shareDelegate->gamedata;
    gd.level = game.level;
    gd.playTurnIds = game.seats;
    gd.aiCharId = game.computers;
    gd.defaultMoney = game.money;
    gd.winCondition = 0;
    gd.walkType = 0;
    gd.initGameTimeDeadlineRounds(game.months);
    if (!game::RootViewController::shareDelegate->setState(game::PLAY)) {
        ADD_FAILURE() << "the PLAY state was refused";
        return false;
    }
    game::LoadingView::create();
    ViewPlay::delegates->callLater(std::string("initGame"), 0.75);
    // initGame has only been scheduled at this point, so this waits for the first seat; the 2.0 s
    // limit leaves 1.25 s after the 0.75 s delay.
    if (!h.runUntil([] { return ViewPlay::delegates->getChar(0) != nullptr; }, 2.0)) {
        ADD_FAILURE() << h.failure();
        return false;
    }
    return true;
}

bool playUntil(Harness& h, const std::function<bool()>& done, double limitSeconds) {
    h.setWatchdog(true);
    const bool ok = h.runUntil(
        [&] {
            if (done()) return true;
            // Taps only while no script is pending, so that one wait does not pile up taps. False
            // is returned even after a tap, so done() decides on a later check.
            if (auto* settlement = game::BankCaculateView::delegates();
                settlement != nullptr && settlement->waitingForTap && !h.backend().scriptPending())
                h.tap(480, 320);
            return false;
        },
        limitSeconds);
    if (!ok) ADD_FAILURE() << h.failure() << lastLines(h, 25);
    return ok;
}

bool waitsFor(const game::Char* human) {
    const game::MainInfoView* board = game::MainInfoView::delegates();
    // isFocused: the bar is drawn (a view left on the depth stack above the information
    // board would hide it, and the person could not go on).
    return ViewPlay::delegates->getCurrChar() == human && board != nullptr && board->userEnabled &&
           board->isFocused && ViewPlay::delegates->happendEvent() == game::_EVENT_NON_;
}

game::Char* startAndWaitForThePlayer(Harness& h, const NewGame& game, const PersonWait& wait) {
    if (!h.runUntil([] { return inState("MENU"); }, 40.0)) {
        ADD_FAILURE() << h.failure();
        return nullptr;
    }
    if (!startNewGame(h, game)) return nullptr;
    // With the default seats 4, 9, 17 and computers 9, 17 this stops at 4; if every seat is a
    // computer's it gives end(), which becomes null below.
    const auto person = std::find_if(game.seats.begin(), game.seats.end(), [&](int seat) {
        return std::find(game.computers.begin(), game.computers.end(), seat) ==
               game.computers.end();
    });
    game::Char* human =
        person != game.seats.end() ? ViewPlay::delegates->getIdChar(*person) : nullptr;
    if (human == nullptr) {
        ADD_FAILURE() << "no person's seat in the new game";
        return nullptr;
    }
    if (wait.selfPlayedDays > 0) {
        // The seat plays itself for a while, then its player takes it back between turns: a
        // seat taken back in the middle of its own turn would leave that turn's dialogs
        // waiting for a person.
        const game::GameData& gd = *game::RootViewController::shareDelegate->gamedata;
        human->isAI = true;
        human->useAI = true;
        if (!playUntil(
                h,
                [&] {
                    return gd.roundCount >= wait.selfPlayedDays &&
                           ViewPlay::delegates->getCurrChar() != human;
                },
                600.0))
            return nullptr;
    }
    // Also run when selfPlayedDays is 0, so the seat is a person's whatever the new game set.
    human->isAI = false;
    human->useAI = false;
    if (!playUntil(
            h, [&] { return waitsFor(human); }, 600.0))
        return nullptr;
    // Cleared last, because the days played so far may have left a seat with states still
    // counting.
    if (wait.onTheStreet)
        for (game::Char* s : ViewPlay::delegates->getChars()) s->stateCount = {};
    return human;
}

}  // namespace test
