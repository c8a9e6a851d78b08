#pragma once
// Corvel: the swap. The current seat (the user) and his target (the seat whose id is in
// the user's bufferEvent) fade out, exchange cells through card 33's effect, and fade back
// in; the target is then stopped (card 10 as a victim) and the user walks on from the
// target's old cell, which gives him its arrival event. Started when the line of a seat
// hit by card 33 closes. A drawn event; its fades are the play controller's, 0.35 s each.
//
//   create        animationNew1
//   animationNew1 the user's piece on his cell, the view on it, faded out; +0.525 s
//   animationNew2 the same for the target; +0.525 s
//   animationNew3 the two cells exchanged; +0.35 s
//   animationNew4 the view on the user, his piece faded in; +0.7 s
//   animationNew5 the view on the target, his piece faded in; +0.7 s
//   animationEnd  the view on the user; endCorvel
//   endCorvel     exitView; the target stopped; the walk on the user's new cell

#include "game/events/DrawnEvent.h"

namespace game {

class Corvel : public DrawnEvent {
    ENGINE_BEHAVIOUR(Corvel, DrawnEvent)

public:
    static constexpr float kFade = 0.35f;
    static Corvel* _Corvel;  // the instance (kept between runs)
    static Corvel* delegates() { return _Corvel; }
    static void create();
    void expireView();  // as create; nothing calls it
    void animationNew1();
    void animationNew2();
    void animationNew3();
    void animationNew4();
    void animationNew5();
    void animationEnd();
    void endCorvel();

protected:
    void onAwake() override;
    void OnDestroy() override;

private:
    static Char* target();  // the seat in the user's bufferEvent, or null
    static void showAndFade(Char* s, float alpha, bool putOnCell);
};

}  // namespace game
