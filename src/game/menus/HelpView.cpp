/*
 * Shows the help pictures as tabs over one scroll area. showPage is the single place that changes
 * the page: it also sets the content size and returns the scroll to the top, and both opening and
 * the tabs go through it. Leaving, by button or back key, is done by moving the root controller to
 * the menu state.
 */
#include "game/menus/HelpView.h"

#include "engine/core/Runtime.h"
#include "game/data/Enums.h"
#include "game/shell/RootViewController.h"

namespace game {

HelpView* HelpView::_HelpView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.HelpView", [] { HelpView::_HelpView = nullptr; });
    return true;
}();

constexpr const char* kFolder = "help";
}  // namespace

ENGINE_OPS(HelpView) {}

// An existing view is reused; either way expireView starts it at the first page.
void HelpView::create() {
    (void)kReset;
    if (_HelpView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<HelpView>();
    }
    if (_HelpView != nullptr) _HelpView->expireView();
}

void HelpView::onAwake() {
    _HelpView = this;
    image_folder = kFolder;
    backgroundSrc = "menu_bg";
    defaultTransition = Transition::Zoom;
}

std::string HelpView::pageImage(int p) {
    static const std::array<const char*, 3> words{"sys", "role", "other"};
    // A number outside 0 to 2 falls back to the first page: 1 gives "help_txt_role", 7 gives
    // "help_txt_sys".
    const int i = p >= 0 && p < 3 ? p : 0;
    return std::string("help_txt_") + words[static_cast<std::size_t>(i)];
}

void HelpView::expireView() {
    if (RootViewController::shareDelegate != nullptr) RootViewController::shareDelegate->adsHide();
    // Done before enabling, so the first draw already has its page and size.
    showPage(0);
    setEnabled(true);
}

void HelpView::showPage(int p) {
    Help_Page = p >= 0 && p < btn_num ? p : 0;
    const Texture2D tex = loadImage(pageImage(Help_Page), kFolder);
    // The scroll content takes the picture's own size; if the picture cannot be loaded, the
    // previous size stays.
    if (tex) {
        const Rect r = getRect(0, 0, tex, TextAnchor::UpperLeft);
        helpSize = {r.width, r.height};
    }
    // Both are cleared, so the new page does not start at the old page's offset.
    scrollPosition = {0, 0};
    _scrollSmooth = {0, 0};
}

void HelpView::leave() {
    playSound("Effect 00002");
    if (RootViewController::shareDelegate != nullptr)
        RootViewController::shareDelegate->setState(MENU);
}

void HelpView::OnPressKeyBack() {
    leave();
}

void HelpView::drawView() {
    drawImage(-88, 0, "help");
    const Texture2D tab0 = loadImage("help_tab_sys0");
    // The first tab's width sets the step for all: at 200 they stand at 15, 215 and 415. Without
    // the picture the step is 0 and they overlap.
    const float a = tab0 ? getRect(0, 0, tab0, TextAnchor::UpperLeft).width : 0.0f;
    for (int i = 0; i < btn_num; ++i) {
        // The ending "1" picks the selected tab's picture, "0" the others.
        const std::string name =
            "help_tab_" + page[static_cast<std::size_t>(i)] + (i == Help_Page ? "1" : "0");
        if (Button(static_cast<float>(i) * a + 15, 100, name)) {
            playSound("Effect 00002");
            showPage(i);
        }
    }
    BeginScrollView(helpRect, helpSize, {1, 1});
    // Reads Help_Page after the tabs, so a page just chosen appears in the same draw.
    drawImage(0, 0, loadImage(pageImage(Help_Page), kFolder));
    EndScrollView();
    if (Button(static_cast<float>(screenWidth), 0, "exit", TextAnchor::UpperRight)) leave();
}

void HelpView::OnDestroy() {
    BasicView::OnDestroy();
    // Leaves the pointer alone if another view has since taken it.
    if (_HelpView == this) _HelpView = nullptr;
}

}  // namespace game
