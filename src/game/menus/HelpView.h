#pragma once
// HelpView: the help screen (state HELP). Three tabs ("sys", "role", "other") over a
// scrolling area that holds the tab's tall help picture (folder "help", one per language);
// the area scrolls over the picture's own height. Each opening starts on the first tab at
// the top, and each tap on a tab scrolls back to the top. "exit" and the back key return
// to the main menu.

#include <array>
#include <string>

#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"

namespace game {

class HelpView : public BasicView, public ScreenView {
    ENGINE_BEHAVIOUR(HelpView, BasicView)

public:
    static HelpView* _HelpView;
    static HelpView* delegates() { return _HelpView; }
    static void create();  // adds the view when missing and opens it
    void openScreen(int mode) override {
        (void)mode;
        expireView();
    }
    void expireView();
    void showPage(int page);  // the tab's picture as the content, scrolled to the top
    void leave();
    static std::string pageImage(int page);  // "help_txt_" + the tab's word

    int Help_Page = 0;
    int btn_num = 3;
    std::array<std::string, 3> page{"sys", "role", "other"};
    Rect helpRect{50, 180, 960, 420};
    Vector2 helpSize{700, 800};

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;
};

}  // namespace game
