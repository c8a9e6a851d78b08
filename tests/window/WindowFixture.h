#pragma once
// The fixture of the window programs that draw the game's own screens with the built art and
// texts: a harness over the staged build tree, a real window (the test is skipped when there
// is no display), the GUI, the audio players over the harness's resources, the view statics
// and the play object the views hang on. What only some programs need is opt-in:
//
//   addRoot()            the root controller (its camera object) and its game record;
//   inPlay()             the root with a game on Mini Town in its first round, in PLAY;
//   useShotLanguage()    the texts in DALBRIX_SCREENSHOT_LANGUAGE (Chinese when unset);
//   landCosts(n) / landFees(n)   the first n rows of the test price tables;
//   fakePlay()           the stand-in play controller the dialogs ask (dialogtest::FakePlay);
//   addBoard()           a board over the small loop map, played by the fake;
//   boardCamera()        the sprite system and a main camera on the play object;
//   seat(id)             a real seat in the fake's seats and the turn order;
//   drawnBoardInPlay()   all of these: the drawn board in play, hands of four cards at most,
//                        seats 4 (first, on (2, 2) facing up), 9 and 17;
//   shots(prefix)        shoot(name): the screenshot <prefix><name>.png and its colour check.
//
// TearDown leaves no dialog play, board play or price tables behind.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "../unit/dialogs/DialogFixture.h"
#include "Harness.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "game/board/BackGroundView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace windowtest {

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;
    void SetUp() override;
    void TearDown() override;

    game::RootViewController& addRoot();
    game::GameData& inPlay();
    void useShotLanguage();
    static void landCosts(int kinds);
    static void landFees(int kinds);
    dialogtest::FakePlay& fakePlay();
    game::BackGroundView* addBoard();  // nullptr (and a failure) when the map does not read
    void boardCamera();
    game::Char& seat(int id);
    game::Char* drawnBoardInPlay();  // the first seat; nullptr when the map does not read
    // Kept in DALBRIX_SCREENSHOT_DIR when set, else in the harness's data folder.
    Shots shots(const std::string& prefix, std::size_t minColours = 40, int step = 8);

    engine::GameObject& play() { return *play_; }

    test::Harness h;
    engine::Runtime& rt;
    std::unique_ptr<backend::SdlBackend> backend_;
    backend::SdlBackend& window;
    game::RootViewController* root = nullptr;
    game::BackGroundView* bg = nullptr;
    std::unique_ptr<dialogtest::FakePlay> fake;

private:
    engine::GameObject* play_ = nullptr;
};

}  // namespace windowtest
