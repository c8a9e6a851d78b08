/*
 * Runs a demolition sprite on a land, lowers the land one level, then opens a line for its owner.
 * The stages follow one another by delayed calls and share the land pointer, the sprite and
 * ownerBefore. The owner is kept apart from the land because the drop can clear it, while the
 * closing line still needs it.
 */
#include "game/events/DestroyCar.h"

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/events/EventFrame.h"
#include "game/events/LandSpot.h"

namespace game {

DestroyCar* DestroyCar::_DestroyCar = nullptr;

ENGINE_OPS(DestroyCar) {
    ops.add("animation1", &DestroyCar::animation1);
    ops.add("animationEnd1", &DestroyCar::animationEnd1);
    ops.add("animationEnd2", &DestroyCar::animationEnd2);
    ops.add("endDestroyMan", &DestroyCar::endDestroyMan);
}

void DestroyCar::create(BuildData& builddata) {
    if (DestroyCar* e = EventFrame::begin(_DestroyCar)) e->expireView(builddata);
}

void DestroyCar::onDestroy() {
    if (_DestroyCar == this) _DestroyCar = nullptr;
    BoardEvent::onDestroy();
}

void DestroyCar::expireView(BuildData& land) {
    builddata = &land;
    ownerBefore = land.buOwner;
    const LandSpot spot = LandSpot::of(land);
    if (engine::GameObject* car = makeSprite("destroycar")) {
        sprite = car;
        // The anchor is set so that the position below means the middle of the sprite's bottom
        // edge, whatever the size of its picture.
        if (engine::SpriteRenderer* s = getSprite(*car)) s->setAnchor(engine::Anchor::BottomCenter);
        // With a spot at x 100, y 50, 80 wide and 40 high, the car's base is at (140, 10).
        car->localPosition = {spot.x + spot.w / 2, spot.y - spot.h, 1};
    }
    if (BackGroundView* bg = board()) bg->moveScreenToPoint(land.buPos);
    sound("Effect 00082");
    animation1();
    setEnabled(true);
}

void DestroyCar::animation1() {
    if (builddata != nullptr) playClip(sprite.get(), kindClip("destroycar", *builddata));
    // The clip for this land is chosen first, since its length sets the wait: a 0.5 s clip gives
    // 1.5 s of work.
    callLater(&DestroyCar::animationEnd1, 3.0 * static_cast<double>(clipLength(sprite.get())));
}

void DestroyCar::animationEnd1() {
    stopClip(sprite.get());
    callLater(&DestroyCar::animationEnd2, 0.1);
}

void DestroyCar::animationEnd2() {
    if (builddata != nullptr) {
        // The value from expireView is replaced here, so a change of owner during the animation is
        // respected.
        ownerBefore = builddata->buOwner;  // read before the drop, which may take the land
        builddata->degradeLand();
    }
    callLater(&DestroyCar::endDestroyMan, 0.5);
}

void DestroyCar::endDestroyMan() {
    const int owner = ownerBefore;
    exitView();
    EventPlay* p = play();
    if (p == nullptr) return;
    // Owner 0 is a valid seat, so only negative values count as unowned.
    if (owner < 0) {
        // Nobody owned the land: there is no owner's line to close, so the queue goes on.
        engine::logWarning("DestroyCar: the land had no owner; no line");
        p->goOnBufferEvent();
        return;
    }
    // The owner goes in the hundreds and the card number is added below them, so owner 2 gives 200
    // plus the card's number.
    p->startSystemBoardEvent(_SYS_TEXT_BEUSE_CARD_WORD_, owner * 100 + _CARD_DESTROY_BUILD_, owner,
                             -1, {});
}

}  // namespace game
