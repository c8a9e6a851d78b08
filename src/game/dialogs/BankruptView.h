#pragma once
// The bankruptcy of the current seat: three pictures in turn while the "bankruptcy" music
// and the seat's wail play (4.8 s, no buttons, no skipping); then the seat leaves the game
// and play goes on: back to the main menu when no human seat is left, the next turn (which
// finds the winner) when one seat is left, otherwise the walk resumes.

#include "engine/core/Task.h"
#include "game/shell/BasicView.h"

namespace game {

class BankruptView : public BasicView {
    ENGINE_BEHAVIOUR(BankruptView, BasicView)

public:
    static BankruptView* _BankruptView;
    static BankruptView* delegates() { return _BankruptView; }
    static void create();
    void expireView();
    void endBankRuptcyEvent();

    int breakState = 0;  // 0 nothing, 1 to 3 the picture "lose_" + step
    float win_y = -400;  // the picture's offset, sliding to 0

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    engine::Task<> bankruptcy();
};

}  // namespace game
