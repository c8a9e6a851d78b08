// The developer panel is reachable only in a development run (the app booted with its
// developer switch), by the backquote key during a game. Its buttons are tested in
// tests/unit/menus/test_DebugView.cpp.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Drawn.h"
#include "Harness_app.h"
#include "engine/core/Scene.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/DebugView.h"
#include "game/players/Char.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"

namespace {

using game::DebugView;

// The app with one human seat (character 4) taking its turn, the root controller in PLAY.
struct Game {
    std::unique_ptr<test::Harness> h;
    game::Char* seat = nullptr;
    game::GameData* gd = nullptr;

    explicit Game(bool developer) {
        test::BootApp app;
        app.developer = developer;
        h = std::make_unique<test::Harness>(app);
        h->advance(8);  // the start-up road has reached the main menu
        game::RootViewController* root = game::RootViewController::shareDelegate;
        gd = root->gamedata.get();
        gd->playTurnIds = {4};
        gd->whosTurn = 0;
        seat = &game::Char::initWithId(*game::BasicView::playObject(), 4, nullptr);
        root->nowState = game::PLAY;
        h->frames(2);
    }
    bool tapLabel(const std::string& text) {
        const engine::DrawnLabel* l = test::findLabel(test::drawn(h->rt()), text);
        if (l == nullptr) return false;
        h->backend().tapAt(l->device.x + l->device.width / 2, l->device.y + l->device.height / 2);
        h->frames(3);
        return true;
    }
    bool panelOpen() const {
        return DebugView::_staticView != nullptr && DebugView::_staticView->enabled();
    }
};

TEST(DeveloperPanel, OnlyADevelopmentRunHasItAndItsKeyOpensItDuringAGame) {
    {
        Game g(false);
        EXPECT_EQ(g.h->rt().scene().find(game::DebugSwitch::kObjectName), nullptr);
        g.h->backend().typeText("`");
        g.h->frames(3);
        DebugView::create();
        g.h->frames(2);
        EXPECT_FALSE(g.panelOpen()) << "no panel outside a development run";
    }
    {
        Game g(true);
        game::RootViewController::shareDelegate->nowState = game::MENU;
        g.h->backend().typeText("`");
        g.h->frames(3);
        EXPECT_FALSE(g.panelOpen()) << "only during a game";
        game::RootViewController::shareDelegate->nowState = game::PLAY;
        g.h->backend().typeText("`");
        g.h->frames(3);
        ASSERT_TRUE(g.panelOpen());
        ASSERT_TRUE(g.tapLabel("exit"));
        EXPECT_FALSE(g.panelOpen());
    }
}

}  // namespace
