#pragma once
// UpdateAppView: the app-update prompt, opened when the server answers "Update". It cannot
// be closed: "update_btn_1" opens the app's store page in the system browser (the prompt
// stays), "update_btn_2" quits. No back key.

#include <string>

#include "game/shell/BasicView.h"

namespace game {

class UpdateAppView : public BasicView {
    ENGINE_BEHAVIOUR(UpdateAppView, BasicView)

public:
    static UpdateAppView* _staticView;
    static std::string storePage;  // the configured store page; empty: none
    static void create();
    void expireView() { setEnabled(true); }
    void openStorePage();  // through the platform's system browser (no shell)

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
