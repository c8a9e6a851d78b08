#pragma once
// Set-up of the menu screens' tests: a harness over the staged build tree (the real art and
// texts), the GUI, the recording audio device, the root controller with its game record in
// Traditional Chinese, a platform whose browser records the addresses it is asked to open,
// the network switched off, and stand-ins for the main menu and the information board.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Drawn.h"
#include "Harness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ShellScreens.h"

namespace menutest {

// The main menu as the screens return to it: counts its openings.
class MenuView : public game::BasicView, public game::ScreenView {
    ENGINE_BEHAVIOUR(MenuView, game::BasicView)

public:
    int openings = 0;
    void openScreen(int) override {
        ++openings;
        setEnabled(true);
    }

protected:
    void onAwake() override { defaultTransition = Transition::None; }
    void drawView() override {}
};

// The information board as a language change reaches it: by the name of its operation.
class MainInfoView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(MainInfoView, engine::Behaviour)

public:
    int rounds = 0;
    void updateRound() { ++rounds; }
};

class MenuScreensTest : public ::testing::Test {
protected:
    MenuScreensTest();
    ~MenuScreensTest() override;

    void frames(int n) { h->frames(static_cast<std::uint64_t>(n)); }
    const engine::GuiRecord& drawn() { return test::drawn(h->rt()); }
    // Taps the centre of the picture drawn last pass under that name (a button's face);
    // false, with what was drawn, when there is none.
    bool tapImage(const std::string& image);

    std::unique_ptr<test::Harness> h;
    engine::GameObject* play = nullptr;
    game::RootViewController* root = nullptr;
    game::GameData* gd = nullptr;
    engine::Platform* platform = nullptr;
};

}  // namespace menutest
