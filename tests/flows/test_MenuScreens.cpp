// The main menu's corner buttons on the real app: settings, help and customer service open
// their screens, and each returns to the menu.

#include <gtest/gtest.h>

#include "AppFlow.h"
#include "Drawn.h"
#include "Harness_app.h"
#include "engine/core/Scene.h"
#include "game/menus/CServiceView.h"
#include "game/menus/HelpView.h"
#include "game/menus/MenuView.h"
#include "game/menus/SettingView.h"
#include "game/online/LoginData.h"

namespace {

// The stages form one chain, MENU to SETTING, MENU, HELP and MENU again, with customer service
// last. Each starts from the screen the one before left open, so ASSERT ends the test at the first
// step that fails.
TEST(MenuScreens, TheCornerButtonsOpenSettingsHelpAndCustomerService) {
    test::Harness h(test::BootApp{});
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 40.0)) << h.failure();
    // The state name alone does not start the taps: the view must exist, stand in state 1 and have
    // the login check behind it. The null test comes first because the condition is polled.
    ASSERT_TRUE(h.runUntil(
        [] {
            return game::MenuView::delegates() != nullptr &&
                   game::MenuView::delegates()->state == 1 && game::LoginData::loginChecked;
        },
        5.0));
    h.advance(0.5);

    ASSERT_TRUE(test::tapImage(h, "menu_btn_1")) << "menu_btn_1";
    ASSERT_TRUE(h.runUntil([] { return test::inState("SETTING"); }, 1.0));
    h.advance(0.5);
    ASSERT_NE(game::SettingView::delegates(), nullptr);
    EXPECT_TRUE(game::SettingView::delegates()->enabled());
    ASSERT_TRUE(test::tapImage(h, "exit")) << "exit";
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 1.0));
    h.advance(0.5);

    ASSERT_TRUE(test::tapImage(h, "menu_btn_2")) << "menu_btn_2";
    ASSERT_TRUE(h.runUntil([] { return test::inState("HELP"); }, 1.0));
    h.advance(0.5);
    ASSERT_NE(game::HelpView::delegates(), nullptr);
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "help_txt_sys@2x"), nullptr);
    h.back();
    ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 1.0));
    h.advance(0.5);

    // Customer service opens over the menu and the state stays "MENU", so there is no state change
    // to wait for, just fixed time.
    ASSERT_TRUE(test::tapImage(h, "menu_btn_6")) << "menu_btn_6";
    h.advance(0.5);
    ASSERT_NE(game::CServiceView::_staticView, nullptr);
    EXPECT_TRUE(game::CServiceView::_staticView->enabled());
    ASSERT_TRUE(test::tapImage(h, "cs_x")) << "cs_x";
    h.advance(0.5);
    // Closing disables the view and keeps its object, so the static pointer can still be read
    // here.
    EXPECT_FALSE(game::CServiceView::_staticView->enabled());
    EXPECT_TRUE(test::inState("MENU"));
}

}  // namespace
