#pragma once
// FlySword: the flying card. A seat's piece fades out, lands on the cell chosen for the
// card (the board's selectPoint) through the card's effect, and fades back in. With card
// 34 used by character 14 a sword flashes over the screen meanwhile (1.63 s longer). It
// ends with the current seat's round starting again when the seat moved is another, else
// with the walk on the new cell (its arrival event). Started by cards 28 (the seat chosen)
// and 34 (the user). A drawn event.
//
//   expireView   the fields; animation1
//   animation1   the piece shown on its cell, the view on it; animation2 after 0.5 s
//   animation2   the sword fades in (card 34 by 14); the piece fades out; animation3 after 0.5 s
//   animation3   the view and the piece on the cell, the card applied; with the sword
//                animation3_2 after 1.75 s, else animation4 after 0.42 s
//   animation3_2 the sword fades out; animation4 after 0.3 s
//   animation4   the piece fades in; endFlySword after 0.5 s
//   endFlySword  exitView; startThisRound, or the walk on the new cell

#include <string>

#include "engine/sprite/Atlas.h"
#include "game/events/DrawnEvent.h"
#include "game/shell/ColorAni.h"

namespace game {

class FlySword : public DrawnEvent {
    ENGINE_BEHAVIOUR(FlySword, DrawnEvent)

public:
    static constexpr int kSwordCard = 34;  // `_CARD_DORNEVAL_`
    static constexpr int kSwordChar = 14;  // `_CHAR_DORNEVAL_`: his card shows the sword
    static FlySword* _FlySword;            // the instance (kept between runs)
    static FlySword* delegates() { return _FlySword; }
    static void create(int charid, int cardid);
    void expireView(int charid, int cardid);
    void animation1();
    void animation2();
    void animation3();
    void animation3_2();
    void animation4();
    void endFlySword();

    int cardId = 0;
    int charId = -1;
    int ani = 0;                  // the sword's frame, 0 or 1
    bool animating = false;       // the sword's frames alternate
    float deltaTime = 0;          // frame time gathered since the last frame change
    float deltaTimeSet = 0.175f;  // seconds a sword frame shows
    ColorAni char_color;          // the sword's tint; hidden while its alpha is 0
    engine::AtlasPtr atlas;       // "card_ani_Atlas"

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
