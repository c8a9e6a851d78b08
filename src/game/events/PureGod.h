#pragma once
// PureGod: the purifier turns every bad god figure on the board (814 to 817 and 819, in
// the board's figure order; 818 is a good one) into its good counterpart, one a second,
// and ends 0.5 s after the last with the current seat's round starting again. Started by
// card 35. A drawn event with a sprite of its own in the board's container.
//
//   create      animation1
//   animation1  the next bad god: the view on it, the sprite over it; animation2 after
//               0.5 s; none left: the sprite goes, the view back; endPureGod after 0.5 s
//   animation2  "Effect 00019", the god turns good; animation1 after 0.5 s
//   endPureGod  the sprite goes; exitView; startThisRound

#include "engine/core/Ref.h"
#include "game/events/DrawnEvent.h"

namespace game {

class BackGroundView;
class NPC;

class PureGod : public DrawnEvent {
    ENGINE_BEHAVIOUR(PureGod, DrawnEvent)

public:
    static PureGod* _PureGod;  // the instance (kept between runs)
    static PureGod* delegates() { return _PureGod; }
    static void create();
    void expireView();  // as create; nothing calls it
    void animation1();
    void animation2();
    void endPureGod();
    static bool isBadGod(int id);  // 814..817, 819

    engine::Ref<NPC> npc;      // the figure being changed
    engine::ObjectRef sprite;  // the purifier

protected:
    void onAwake() override;
    void OnDestroy() override;

private:
    void removeSprite();
    engine::Ref<BackGroundView> spriteBoard_;  // the board the sprite is on, while it lives
};

}  // namespace game
