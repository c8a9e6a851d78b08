#pragma once
// AboutView: the about picture "menu_about", closed by a tap on it. No road of this
// edition opens it; it is registered so that it can be opened by name.

#include <string>

#include "game/shell/BasicView.h"

namespace game {

class AboutView : public BasicView {
    ENGINE_BEHAVIOUR(AboutView, BasicView)

public:
    static AboutView* _staticView;
    static void create();
    void expireView() { setEnabled(true); }
    std::string imagename = "menu_about";

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
