/*
 * Plays the monster's clip on a land, destroys the building there and queues the owner's card
 * record. expireView places the sprite and starts animation1; the rest follows by timer: the
 * clip's own length, 0.1 s to destroyBuild, 0.5 s to endMonster. A 2 s clip makes 2.6 s in all,
 * and the land has to live that long.
 */
#include "game/events/Monster.h"

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/events/EventFrame.h"
#include "game/events/LandSpot.h"

namespace game {

Monster* Monster::_Monster = nullptr;

ENGINE_OPS(Monster) {
    ops.add("animation1", &Monster::animation1);
    ops.add("animationEnd1", &Monster::animationEnd1);
    ops.add("animationEnd2", &Monster::animationEnd2);
    ops.add("endMonster", &Monster::endMonster);
}

void Monster::create(BuildData& builddata) {
    if (Monster* e = EventFrame::begin(_Monster)) e->expireView(builddata);
}

void Monster::onDestroy() {
    if (_Monster == this) _Monster = nullptr;
    BoardEvent::onDestroy();
}

void Monster::expireView(BuildData& land) {
    builddata = &land;
    const LandSpot spot = LandSpot::of(land);
    if (engine::GameObject* beast = makeSprite("monster")) {
        sprite = beast;
        if (engine::SpriteRenderer* s = getSprite(*beast))
            s->setAnchor(engine::Anchor::BottomCenter);
        // With the bottom anchor it stands at the middle of the tile's lower edge: a tile at (100,
        // 200) of size 80 x 50 gives (140, 150).
        beast->localPosition = {spot.x + spot.w / 2, spot.y - spot.h, 1};
    }
    if (BackGroundView* bg = board()) bg->moveScreenToPoint(land.buPos);
    sound("monster");
    animation1();
    setEnabled(true);
}

void Monster::animation1() {
    playClip(sprite.get());
    callLater(&Monster::animationEnd1, static_cast<double>(clipLength(sprite.get())));
}

void Monster::animationEnd1() {
    stopClip(sprite.get());
    callLater(&Monster::animationEnd2, 0.1);
}

void Monster::animationEnd2() {
    if (builddata != nullptr) builddata->destroyBuild();
    callLater(&Monster::endMonster, 0.5);
}

void Monster::endMonster() {
    // Read before exitView ends the event; -1 stands for no land.
    const int owner = builddata != nullptr ? builddata->buOwner : -1;
    exitView();
    EventPlay* p = play();
    if (p == nullptr) return;
    std::vector<std::string>& queue = p->tempBufferArr();
    EventFrame::dropQueue(queue, "Monster");
    if (owner >= 0)
        queue.push_back(EventFrame::usecardRecord(owner, _CARD_MONSTER_));
    else
        engine::logWarning("Monster: the land had no owner; no record");
    // Called with an empty queue too, so a land without an owner does not hold up the round.
    p->goOnBufferEvent();
}

}  // namespace game
