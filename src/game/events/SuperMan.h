#pragma once
// SuperMan: a second flight scene, which nothing in the game starts (card 28 plays the
// flying card). The current seat's target (the seat in his bufferEvent) fades out, lands
// on the board's selectPoint through card 28's effect and fades back in; it ends with the
// current seat's round starting again, or with the walk when the target is the current
// seat. A drawn event.
//
//   create        animationNew1
//   animationNew1 the target shown on his cell, the view on it; +0.35 s
//   animationNew2 he fades out (0.35 s); +0.7 s
//   animationNew3 his piece on the cell, the view there, card 28 applied; +0.7 s
//   animationNew4 he fades in (0.35 s); endSuperMan after 0.35 s
//   endSuperMan   exitView; startThisRound, or the walk

#include "game/events/DrawnEvent.h"

namespace game {

class SuperMan : public DrawnEvent {
    ENGINE_BEHAVIOUR(SuperMan, DrawnEvent)

public:
    static constexpr float kFade = 0.35f;
    static SuperMan* _SuperMan;  // the instance (kept between runs)
    static SuperMan* delegates() { return _SuperMan; }
    static void create();
    void expireView();  // as create; nothing calls it
    void animationNew1();
    void animationNew2();
    void animationNew3();
    void animationNew4();
    void endSuperMan();

protected:
    void onAwake() override;
    void OnDestroy() override;

private:
    static Char* target();  // the seat in the current seat's bufferEvent, or null
};

}  // namespace game
