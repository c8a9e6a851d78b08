#pragma once
// StorePromoteView: the promotion board beside the shop. State 0 shows the event picture
// with a close button; state 1 a board whose one button opens the shop and whose other
// closes it. Nothing in this edition opens it.

#include "game/shell/BasicView.h"

namespace game {

class StorePromoteView : public BasicView {
    ENGINE_BEHAVIOUR(StorePromoteView, BasicView)

public:
    static StorePromoteView* _staticView;
    static void create();           // state 0: the event picture
    static void createSelection();  // state 1: the board that leads to the shop
    int state = 0;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    static void open(int state);
};

}  // namespace game
