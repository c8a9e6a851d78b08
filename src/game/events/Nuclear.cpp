/*
 * Drops a missile on a land, then sets fire to the lands and hurts the seats around it. expireView
 * makes both sprites hidden and the timed steps show them: 0.5 s for the view to move, 0.5 s of
 * fall, 0.2 s of blast and 0.2 s more once the missile is hidden, 1.4 s in all. endNuclearEvent
 * then does the damage and refills the queue. The sprites hang on the camera and on the land's own
 * objects, not on this event, so both exitView and onDestroy drop them.
 */
#include "game/events/Nuclear.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/Tween.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"

namespace game {

Nuclear* Nuclear::_Nuclear = nullptr;

ENGINE_OPS(Nuclear) {
    ops.add("animation1", &Nuclear::animation1);
    ops.add("animation2", &Nuclear::animation2);
    ops.add("animation3", &Nuclear::animation3);
    ops.add("endNuclearEvent", &Nuclear::endNuclearEvent);
}

void Nuclear::create(BuildData& builddata) {
    if (Nuclear* e = EventFrame::begin(_Nuclear)) e->expireView(builddata);
}

void Nuclear::onDestroy() {
    if (_Nuclear == this) _Nuclear = nullptr;
    dropSprite(imgNuclear.get());
    dropSprite(imgSmoke.get());
    BoardEvent::onDestroy();
}

void Nuclear::exitView() {
    dropSprite(imgNuclear.get());
    dropSprite(imgSmoke.get());
    imgNuclear = nullptr;
    imgSmoke = nullptr;
    BoardEvent::exitView();
}

void Nuclear::expireView(BuildData& land) {
    builddata = &land;
    const engine::AtlasPtr atlas = loadAtlas("card_ani_Atlas");
    BackGroundView* bg = board();
    if (engine::SpriteRenderer* s =
            createSprite("card_b1@2x", "nuclear", atlas, engine::Anchor::TopLeft)) {
        engine::GameObject& missile = s->gameObject();
        imgNuclear = &missile;
        if (engine::Camera* cam = bg != nullptr ? bg->camera() : nullptr)
            missile.setParent(&cam->gameObject());
        missile.localPosition = {0, 0, 1};
        missile.localScale.y = -1;  // it comes down head first
        missile.setActive(false);
    }
    if (engine::SpriteRenderer* s =
            createSprite("card_b2@2x", "smoke", atlas, engine::Anchor::MiddleCenter)) {
        engine::GameObject& smoke = s->gameObject();
        imgSmoke = &smoke;
        // On the land's building (its ground tile on bare land), just before it.
        engine::GameObject* on =
            land.imgBuild.get() != nullptr ? land.imgBuild.get() : land.imgLand.get();
        if (on != nullptr) smoke.setParent(on);
        smoke.localPosition = {0, 0, -0.1f};
        smoke.setActive(false);
    }
    if (bg != nullptr) bg->moveScreenToPoint(land.buPos);
    callLater(&Nuclear::animation1, 0.5);
    setEnabled(true);
}

void Nuclear::animation1() {
    if (engine::GameObject* missile = imgNuclear.get()) {
        // The fall is set up before the missile is shown, so it does not appear at its resting
        // place first.
        engine::Tween::moveFromAxis(*missile, engine::Axis::Y, 320, 0.5f, engine::Ease::QuarticIn);
        missile->setActive(true);
    }
    if (engine::GameObject* smoke = imgSmoke.get()) smoke->setActive(false);
    callLater(&Nuclear::animation2, 0.5);
}

void Nuclear::animation2() {
    if (engine::GameObject* smoke = imgSmoke.get()) smoke->setActive(true);
    sound("Effect 00067");
    callLater(&Nuclear::animation3, 0.2);
}

void Nuclear::animation3() {
    if (engine::GameObject* missile = imgNuclear.get()) missile->setActive(false);
    callLater(&Nuclear::endNuclearEvent, 0.2);
}

void Nuclear::endNuclearEvent() {
    // Copied first, as the blast is worked out after exitView.
    const CGPoint at = builddata != nullptr ? builddata->buPos : CGPoint{};
    exitView();
    EventPlay* p = play();
    if (p == nullptr) return;
    p->startFireHouseEvent(p->checkAnyHouseBurn(at, kRange));
    std::vector<std::string>& queue = p->tempBufferArr();
    // Emptied before the seats are hurt, since hurt appends to this same queue.
    EventFrame::dropQueue(queue, "Nuclear");
    for (const int id : p->checkAnyOneHurt(at, kRange))
        if (Char* s = seat(id)) EventFrame::hurt(*s, _CARD_NUCLEAR_, queue);
    // The current seat is carried off last.
    if (const Char* current = currentSeat()) {
        const std::string mine = EventFrame::usecardRecord(current->_id, _CARD_NUCLEAR_);
        // Finding by text works because usecardRecord writes equal records alike. With seats 3, 5
        // and 8 hurt and 5 current, the order 3, 5, 8 becomes 3, 8, 5; a current seat that was not
        // hit changes nothing.
        const auto it = std::find(queue.begin(), queue.end(), mine);
        if (it != queue.end()) {
            queue.erase(it);
            queue.push_back(mine);
        }
    }
    // Timed by the play controller because this event has exited; 1.0 s outlasts the 0.9 s a fire
    // burns, so the buildings go before the records run.
    p->callPlayLater("goOnBufferEvent", 1.0);
}

}  // namespace game
