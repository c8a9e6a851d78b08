#pragma once
// CServiceView: the customer-service box, opened above the main menu (which stays in state
// MENU below it). "menu_btn_6_fb" opens the configured fan page and "cs_board_btn1" the
// configured privacy page, both in the system browser through the platform's stand-in (an
// argument array, http and https only); the box stays open. Only "cs_x" closes it: the back
// key does nothing here.

#include <string>

#include "game/shell/BasicView.h"

namespace game {

class CServiceView : public BasicView {
    ENGINE_BEHAVIOUR(CServiceView, BasicView)

public:
    static CServiceView* _staticView;
    static std::string fanPage;      // configured; empty: the button opens nothing
    static std::string privacyPage;  // configured; empty: the button opens nothing
    static void create();
    void expireView() { setEnabled(true); }
    bool openPage(const std::string& url);  // false (logged) when nothing was opened

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
