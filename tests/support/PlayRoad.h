#pragma once
// The road into a game in play for the flow tests on the harness's app mode: a new game as
// the set-up screen starts it, a run of the game with the watchdog on, and the wait for the
// person's turn. Only test_app holds these (the flow tests link it).
//
//   game::Char* human = test::startAndWaitForThePlayer(h);  // Taiwan, seats 4 (a person), 9, 17
//   ASSERT_NE(human, nullptr);
//   ASSERT_TRUE(test::playUntil(h, [&] { return test::waitsFor(human); }, 60.0));
//
// test::PlayTest is the fixture of these tests: the app booted, the same helpers on it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppFlow.h"
#include "Harness.h"
#include "Harness_app.h"
#include "game/data/Enums.h"

namespace game {
class Char;
}

namespace test {

// The record's choices of a new game. The person's seat is the first of `seats` that is
// not in `computers`.
struct NewGame {
    game::LEVEL_ID level = game::_LEVEL_TAIWAN_;
    std::vector<int> seats = {4, 9, 17};
    std::vector<int> computers = {9, 17};
    int money = 100000;
    int months = -1;  // the day limit in months; -1: none
};

// What the set-up screen does for a new game from the main menu: the record's choices, the
// PLAY state and the loading curtain, then initGame by name 0.75 s later. True once the play
// controller has its seats; false with the failure added.
bool startNewGame(Harness& h, const NewGame& game = {});

// Runs the game until `done` holds, with the watchdog on: a run that stalls or passes
// limitSeconds fails, with the log's last lines. It taps the month-end settlement once it
// waits, as a player must.
bool playUntil(Harness& h, const std::function<bool()>& done, double limitSeconds);

// The game waits for that seat: its turn, its action bar up and drawn (the information board
// has the focus), no event running.
bool waitsFor(const game::Char* human);

// How the game comes to wait for the person.
struct PersonWait {
    int selfPlayedDays = 2;   // days the person's seat plays itself first; 0: none
    bool onTheStreet = true;  // then every seat's states (jail, hospital, ...) cleared
};

// From the main menu, a new game (startNewGame) whose person's seat plays itself for a
// while, then its player takes it back while another seat has the turn, and the game runs on
// until it waits for the person. The person's seat, or null with the failure added.
game::Char* startAndWaitForThePlayer(Harness& h, const NewGame& game = {},
                                     const PersonWait& wait = {});

// A test on the booted app (the harness's app mode) with the helpers above on its harness.
class PlayTest : public ::testing::Test {
protected:
    PlayTest() : h(BootApp{}) {}

    bool tapImage(const std::string& image) { return test::tapImage(h, image); }
    bool playUntil(const std::function<bool()>& done, double limitSeconds) {
        return test::playUntil(h, done, limitSeconds);
    }
    static bool waitsFor(const game::Char* human) { return test::waitsFor(human); }
    game::Char* startAndWaitForThePlayer(const NewGame& game = {}, const PersonWait& wait = {}) {
        return test::startAndWaitForThePlayer(h, game, wait);
    }

    Harness h;
};

}  // namespace test
