// The main menu's corner buttons on the real app: settings, help and customer service open
// their screens, and each returns to the menu.

#include <gtest/gtest.h>

#include "Drawn.h"
#include "Harness_app.h"
#include "engine/core/Scene.h"
#include "game/menus/CServiceView.h"
#include "game/menus/HelpView.h"
#include "game/menus/MenuView.h"
#include "game/menus/SettingView.h"
#include "game/online/LoginData.h"
#include "game/shell/AppStart.h"

namespace {

bool inState(const char* name) {
    return game::AppStart::stateLine() == std::string("state=") + name;
}

// Taps the centre of the picture drawn last pass under that name (a button's face).
bool tapImage(test::Harness& h, const std::string& image) {
    const engine::DrawnImage* d = test::findImage(test::drawn(h.rt()), image + "@2x");
    if (d == nullptr) return false;
    h.backend().tapAt(d->device.x + d->device.width / 2, d->device.y + d->device.height / 2);
    return true;
}

TEST(MenuScreens, TheCornerButtonsOpenSettingsHelpAndCustomerService) {
    test::Harness h(test::BootApp{});
    ASSERT_TRUE(h.runUntil([] { return inState("MENU"); }, 40.0)) << h.failure();
    ASSERT_TRUE(h.runUntil(
        [] {
            return game::MenuView::delegates() != nullptr &&
                   game::MenuView::delegates()->state == 1 && game::LoginData::loginChecked;
        },
        5.0));
    h.advance(0.5);

    ASSERT_TRUE(tapImage(h, "menu_btn_1")) << "menu_btn_1";
    ASSERT_TRUE(h.runUntil([] { return inState("SETTING"); }, 1.0));
    h.advance(0.5);
    ASSERT_NE(game::SettingView::delegates(), nullptr);
    EXPECT_TRUE(game::SettingView::delegates()->enabled());
    ASSERT_TRUE(tapImage(h, "exit")) << "exit";
    ASSERT_TRUE(h.runUntil([] { return inState("MENU"); }, 1.0));
    h.advance(0.5);

    ASSERT_TRUE(tapImage(h, "menu_btn_2")) << "menu_btn_2";
    ASSERT_TRUE(h.runUntil([] { return inState("HELP"); }, 1.0));
    h.advance(0.5);
    ASSERT_NE(game::HelpView::delegates(), nullptr);
    EXPECT_NE(test::findImage(test::drawn(h.rt()), "help_txt_sys@2x"), nullptr);
    h.back();
    ASSERT_TRUE(h.runUntil([] { return inState("MENU"); }, 1.0));
    h.advance(0.5);

    ASSERT_TRUE(tapImage(h, "menu_btn_6")) << "menu_btn_6";
    h.advance(0.5);
    ASSERT_NE(game::CServiceView::_staticView, nullptr);
    EXPECT_TRUE(game::CServiceView::_staticView->enabled());
    ASSERT_TRUE(tapImage(h, "cs_x")) << "cs_x";
    h.advance(0.5);
    EXPECT_FALSE(game::CServiceView::_staticView->enabled());
    EXPECT_TRUE(inState("MENU"));
}

}  // namespace
