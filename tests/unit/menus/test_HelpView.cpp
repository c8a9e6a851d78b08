// The help screen's tabs and scroll sizes, the customer-service box's links and close, and
// the main menu's routes to the settings and help screens.

#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "engine/core/Scene.h"
#include "game/menus/AboutView.h"
#include "game/menus/CServiceView.h"
#include "game/menus/HelpView.h"
#include "game/menus/SettingView.h"

namespace {

using game::HelpView;
using menutest::MenuScreensTest;

class HelpScreen : public MenuScreensTest {
protected:
    // Opens the screen through the root's state change, the way the menu does, and waits half a
    // second before handing out the view.
    HelpView& open() {
        EXPECT_TRUE(root->setState(game::HELP));
        h->advance(0.5);
        HelpView* v = HelpView::delegates();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // The design size of a help picture, as the view reads it.
    game::Vector2 pictureSize(HelpView& v, int page) {
        // Measures the picture through the view's own loading and sizing calls, so the expected
        // scroll size follows the picture instead of a fixed number. A missing picture is reported
        // and gives a size of zero.
        const game::Texture2D tex = v.loadImage(HelpView::pageImage(page), "help");
        EXPECT_TRUE(tex) << HelpView::pageImage(page);
        if (!tex) return {};
        const game::Rect r = game::BasicView::getRect(0, 0, tex, game::TextAnchor::UpperLeft);
        return {r.width, r.height};
    }
};

TEST_F(HelpScreen, EachTabScrollsOverItsOwnPictureFromTheTop) {
    HelpView& v = open();
    EXPECT_EQ(v.Help_Page, 0);
    const char* tabs[] = {"help_tab_sys0", "help_tab_role0", "help_tab_other0"};
    // The index of a tab is its page number. The screen opens on page 0, so the order 1, 2, 0
    // makes each tap a real change of page.
    for (int page : {1, 2, 0}) {
        // Without a scroll away from 0 before the tap, the check for the top would pass even if
        // the tab left the position alone.
        v.scrollPosition = {0, -120};  // scrolled down a little
        ASSERT_TRUE(tapImage(tabs[page]));
        frames(3);
        EXPECT_EQ(v.Help_Page, page);
        const game::Vector2 size = pictureSize(v, page);
        EXPECT_EQ(v.helpSize.x, size.x);
        EXPECT_EQ(v.helpSize.y, size.y);
        EXPECT_EQ(v.scrollPosition.y, 0);
        EXPECT_NE(test::findImage(drawn(), HelpView::pageImage(page) + "@2x"), nullptr);
    }
    // The long pages scroll (taller than the area), the last one fits.
    EXPECT_GT(pictureSize(v, 0).y, v.helpRect.height);
    EXPECT_GT(pictureSize(v, 1).y, v.helpRect.height);
    EXPECT_LE(pictureSize(v, 2).y, v.helpRect.height);
}

TEST_F(HelpScreen, ReopeningStartsOnTheFirstTabAtTheTopAndExitReturnsToTheMenu) {
    HelpView& v = open();
    // Leaves the screen on the second tab and scrolled down, so that the checks after reopening
    // can tell a reset from values that never changed.
    ASSERT_TRUE(tapImage("help_tab_role0"));
    frames(3);
    v.scrollPosition = {0, -200};
    ASSERT_TRUE(tapImage("exit"));
    h->advance(0.5);
    EXPECT_EQ(root->nowState, game::MENU);
    EXPECT_FALSE(v.enabled());
    open();
    EXPECT_EQ(v.Help_Page, 0);
    EXPECT_EQ(v.scrollPosition.y, 0);
    // The first exit used the button; this one uses the back key, which must lead to the same menu
    // state.
    h->back();
    h->advance(0.5);
    EXPECT_EQ(root->nowState, game::MENU);
}

TEST_F(MenuScreensTest, TheCustomerServiceBoxOpensItsLinksInTheBrowserAndOnlyItsCrossCloses) {
    // The two addresses are static and belong to the class, so they can be set before the box
    // exists.
    game::CServiceView::fanPage = "https://fans.example.org/dalbrix";
    game::CServiceView::privacyPage = "https://example.org/privacy?app=dalbrix";
    game::CServiceView::create();
    h->advance(0.5);
    game::CServiceView* box = game::CServiceView::_staticView;
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tapImage("menu_btn_6_fb"));
    frames(3);
    ASSERT_TRUE(tapImage("cs_board_btn1"));
    frames(3);
    // Compares the whole list, so an extra request, a missing one or a changed order fails as
    // well.
    EXPECT_EQ(platform->browserRequests,
              (std::vector<std::string>{"https://fans.example.org/dalbrix",
                                        "https://example.org/privacy?app=dalbrix"}));
    EXPECT_TRUE(box->enabled());  // the links leave it open
    h->back();
    h->advance(0.5);
    EXPECT_TRUE(box->enabled());  // the back key does nothing here
    EXPECT_EQ(root->nowState, game::MENU);
    ASSERT_TRUE(tapImage("cs_x"));
    h->advance(0.5);
    EXPECT_FALSE(box->enabled());
}

TEST_F(MenuScreensTest, WithoutAConfiguredPageTheLinkOpensNothing) {
    game::CServiceView::create();
    h->advance(0.5);
    ASSERT_TRUE(tapImage("menu_btn_6_fb"));
    frames(3);
    // This test sets no address. The log line below shows that the press did reach the link, so
    // the empty list isn't just a missed tap.
    EXPECT_TRUE(platform->browserRequests.empty());
    EXPECT_TRUE(h->log().contains("customer service: no page to open"));
}

TEST_F(MenuScreensTest, TheAboutPictureClosesOnATap) {
    game::AboutView::create();
    h->advance(0.5);
    ASSERT_NE(game::AboutView::_staticView, nullptr);
    // The picture itself takes the closing tap; no separate button is involved.
    ASSERT_TRUE(tapImage("menu_about"));
    h->advance(0.5);
    EXPECT_FALSE(game::AboutView::_staticView->enabled());
}

TEST_F(MenuScreensTest, TheSettingsAndHelpStatesOpenTheirScreens) {
    struct Case {
        game::STATE_ID state;
        const char* view;
    };
    for (const Case c : {Case{game::SETTING, "SettingView"}, Case{game::HELP, "HelpView"}}) {
        ASSERT_TRUE(root->setState(c.state)) << c.view;
        h->advance(0.5);
        // Looking the view up by its class name lets one loop body serve both screens without
        // their types.
        engine::Behaviour* v = h->rt().scene().findLive(c.view);
        ASSERT_NE(v, nullptr) << c.view;
        EXPECT_TRUE(v->enabled());
        ASSERT_TRUE(tapImage("exit"));
        h->advance(0.5);
        EXPECT_EQ(root->nowState, game::MENU) << c.view;
        // The view is still read after the exit, which works because leaving disables it and does
        // not destroy it.
        EXPECT_FALSE(v->enabled()) << c.view;
    }
}

}  // namespace
