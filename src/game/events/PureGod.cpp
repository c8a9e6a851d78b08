/*
 * Turns the bad gods on the board into good ones, one after another, then restarts the current
 * seat's round. animation1 looks for the first bad god and puts the effect on it; animation2
 * changes it half a second later and schedules animation1 again, so the search itself is the loop.
 * Two bad gods take 2 x 1 s plus a closing 0.5 s, 2.5 s in all. One sprite serves them all and is
 * removed before the event exits.
 */
#include "game/events/PureGod.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/events/BoardEvent.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

PureGod* PureGod::_PureGod = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.PureGod", [] { PureGod::_PureGod = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(PureGod) {
    ops.add("animation1", &PureGod::animation1);
    ops.add("animation2", &PureGod::animation2);
    ops.add("endPureGod", &PureGod::endPureGod);
}

void PureGod::create() {
    if (PureGod* p = EventFrame::begin(_PureGod)) p->expireView();
}

void PureGod::expireView() {
    animation1();
    defaultTransition = Transition::None;
    setEnabled(true);
}

bool PureGod::isBadGod(int id) {
    // 818 lies between the two parts and does not count as bad.
    return (id >= 814 && id <= 817) || id == 819;
}

void PureGod::animation1() {
    npc = nullptr;
    BackGroundView* bg = board();
    if (bg != nullptr) {
        // Searched from the start on each pass: a god changed in animation2 no longer matches, so
        // the next bad one is found.
        for (const engine::Ref<NPC>& f : bg->npcData) {
            if (f && isBadGod(f->npcId)) {
                npc = f;
                break;
            }
        }
    }
    if (NPC* god = npc.get()) {
        bg->moveScreenToPoint(god->npcPos);
        // Made for the first god and just moved for later ones; the board is remembered for
        // removeSprite.
        if (!sprite) {
            sprite = bg->makeTemplate("puregod", nullptr);
            spriteBoard_ = bg;
            if (sprite) {
                sprite->setName("puregod");
                if (engine::SpriteRenderer* s = ViewBase::getSprite(*sprite))
                    bg->scrollView().addChild(*s);
            }
        }
        if (sprite) {
            engine::Vec3 at = god->imgNPC ? god->imgNPC->localPosition : sprite->localPosition;
            at.z -= 0.001f;
            if (engine::SpriteRenderer* s = ViewBase::getSprite(*sprite))
                bg->scrollView().setChildrenPosition(*s, at);
            BoardEvent::playClip(sprite.get());
        }
        callLater(&PureGod::animation2, 0.5);
        return;
    }
    removeSprite();
    if (const Char* current = currentSeat(); current != nullptr && bg != nullptr)
        bg->moveScreenToPoint(current->currPos);
    callLater(&PureGod::endPureGod, 0.5);
}

void PureGod::animation2() {
    sound("Effect 00019");
    if (NPC* god = npc.get()) {
        const int before = god->npcId;
        god->becomeGoodGod();
        if (isBadGod(god->npcId)) {
            // A figure that stays bad would be found again for ever: the scene ends.
            engine::logWarning("PureGod: figure " + std::to_string(before) + " stays bad");
            callLater(&PureGod::endPureGod, 0.5);
            return;
        }
    }
    callLater(&PureGod::animation1, 0.5);
}

void PureGod::removeSprite() {
    engine::GameObject* o = sprite.get();
    if (o == nullptr) return;
    BoardEvent::stopClip(o);
    BackGroundView* bg = spriteBoard_.get();
    engine::SpriteRenderer* s = ViewBase::getSprite(*o);
    // A sprite that the board's container holds is taken out through the container; one that is
    // not in there is destroyed directly.
    if (bg != nullptr && bg->imgBG && s != nullptr && bg->imgBG->contain(*s))
        bg->imgBG->removeChild(*s);
    else
        o->destroy();
    sprite = nullptr;
}

void PureGod::endPureGod() {
    // Already gone after a search that found nothing, but still there when animation2 gave up on a
    // god.
    removeSprite();
    exitView();
    if (play() != nullptr) play()->startThisRound();
}

void PureGod::onAwake() {
    DrawnEvent::onAwake();
    _PureGod = this;
}

void PureGod::OnDestroy() {
    removeSprite();
    if (_PureGod == this) _PureGod = nullptr;
    DrawnEvent::OnDestroy();
}

}  // namespace game
