#pragma once
// UpdateSourceView: the pack-download prompt over the loading screen. "board_btn_3" starts
// the loading screen's pack sequence and closes the prompt; "board_btn_4" quits. No back
// key. Its art is shown before any pack is loaded, so it ships as packaged images.

#include "game/shell/BasicView.h"

namespace game {

class UpdateSourceView : public BasicView {
    ENGINE_BEHAVIOUR(UpdateSourceView, BasicView)

public:
    static UpdateSourceView* _staticView;
    static void create();  // adds the prompt when missing and shows it
    void expireView() { setEnabled(true); }

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
