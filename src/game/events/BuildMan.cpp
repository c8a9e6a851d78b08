/*
 * Plays a timed scene in which two builders slide in towards a land, work in smoke, and leave it
 * upgraded. The start places hidden sprites, then each stage queues the next through callLater,
 * ending in endBuildMan. The stages share the land pointer and the three sprite references set at
 * the start, so expireView has to run first. The upgrade waits until the sprites are hidden, and
 * the last stage reads its result to choose what follows.
 */
#include "game/events/BuildMan.h"

#include "engine/sprite/Tween.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/events/EventFrame.h"
#include "game/events/LandSpot.h"
#include "game/players/Char.h"

namespace game {

namespace {

// Half the scroll view's width, used as the distance the builders slide. With no board, or a width
// not yet above zero, it falls back to 960 and gives 480.
float halfScreen() {
    BackGroundView* bg = BoardEvent::board();
    const float w = bg != nullptr ? bg->scrollView().width : 0.0f;
    return (w > 0 ? w : 960.0f) * 0.5f;
}

}  // namespace

BuildMan* BuildMan::_BuildMan = nullptr;

ENGINE_OPS(BuildMan) {
    ops.add("animation1", &BuildMan::animation1);
    ops.add("animation2", &BuildMan::animation2);
    ops.add("animation3", &BuildMan::animation3);
    ops.add("endBuildMan", &BuildMan::endBuildMan);
}

void BuildMan::create(BuildData& builddata) {
    if (BuildMan* e = EventFrame::begin(_BuildMan)) e->expireView(builddata);
}

void BuildMan::onDestroy() {
    // Cleared only when it still points at this object, so a late destroy cannot wipe the pointer
    // of a newer run.
    if (_BuildMan == this) _BuildMan = nullptr;
    BoardEvent::onDestroy();
}

void BuildMan::expireView(BuildData& land) {
    builddata = &land;
    if (BackGroundView* bg = board()) bg->moveScreenToPoint(land.buPos);
    const LandSpot spot = LandSpot::of(land);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* man = makeSprite("buildman");
        imgHat[static_cast<std::size_t>(i)] = man;
        if (man == nullptr) continue;
        man->setActive(false);
        const engine::SpriteRenderer* s = getSprite(*man);
        const float mw = s != nullptr ? s->width() : 0.0f;
        if (i == 0) man->localScale.x = -1;  // the left one faces right
        // The builders stand one sprite width either side of the land's middle. With spot.x 100,
        // spot.w 80 and a sprite 30 wide, the middle is 140 and they rest at x 110 and 170.
        const float x = i == 0 ? spot.x + spot.w / 2 - mw : spot.x + spot.w / 2 + mw;
        man->localPosition = {x, spot.y - spot.h / 2, 1};
    }
    if (engine::GameObject* smoke = makeSprite("buildsmoke")) {
        imgHammer = smoke;
        smoke->localPosition = {spot.x + spot.w / 2, spot.y - spot.h / 2, 2};
        smoke->setActive(false);
    }
    sound("Effect 00082");
    callLater(&BuildMan::animation1, 0.5);
    setEnabled(true);
}

void BuildMan::animation1() {
    const LandSpot spot = builddata != nullptr ? LandSpot::of(*builddata) : LandSpot{};
    const float centre = spot.x + spot.w / 2;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* man = imgHat[static_cast<std::size_t>(i)].get();
        if (man == nullptr) continue;
        man->setActive(true);
        playClip(man, "buildman_1");
        const float from = i == 0 ? centre - halfScreen() : centre + halfScreen();
        // The resting x set in expireView is the end of the slide; only the starting x is given
        // here. On a 960 wide view they start 480 either side of the centre, and the 0.7 s slide
        // matches the delay before animation2.
        engine::Tween::moveFromAxis(*man, engine::Axis::X, from, 0.7f);
    }
    callLater(&BuildMan::animation2, 0.7);
}

void BuildMan::animation2() {
    for (const engine::ObjectRef& man : imgHat) playClip(man.get(), "buildman_2");
    engine::GameObject* smoke = imgHammer.get();
    if (smoke != nullptr && builddata != nullptr) {
        playClip(smoke, kindClip("buildsmoke", *builddata));
        smoke->setActive(true);
    }
    // The clip length is read after the land's own smoke clip has been started, so the wait
    // follows that clip: at 0.4 s a loop, five loops hold the scene for 2 s.
    callLater(&BuildMan::animation3, 5.0 * static_cast<double>(clipLength(smoke)));
}

void BuildMan::animation3() {
    for (engine::GameObject* s : {imgHat[0].get(), imgHat[1].get(), imgHammer.get()}) {
        stopClip(s);
        if (s != nullptr) s->setActive(false);
    }
    if (builddata != nullptr) {
        // The present owner is passed back in, so the upgrade does not change hands. The picture
        // is refreshed afterwards because it has to show the new level.
        builddata->upgradeLand(builddata->buOwner);
        builddata->updateLandBuildImage(false);
    }
    callLater(&BuildMan::endBuildMan, 0.5);
}

void BuildMan::endBuildMan() {
    // The land is copied to a local before exitView, so the choice below does not depend on this
    // view's fields after it has left.
    BuildData* land = builddata;
    exitView();
    EventPlay* p = play();
    if (p == nullptr) return;
    // Tested before the top-floor case, so a development centre opens its dialog whatever its
    // floor. Both special cases return without starting the round here.
    if (land != nullptr && land->buBuildingId == BUILD_DEVELOP) {
        p->startDevelopEvent();
        return;
    }
    const Char* current = currentSeat();
    if (land != nullptr && current != nullptr && land->buOwner == current->_id &&
        land->buFloor == BackGroundView::_MAX_FLOOR_) {
        sound("Effect 00075");
        // The second argument packs the owner into the hundreds with nothing added: owner 2 gives
        // 200.
        p->startSystemBoardEvent(_SYS_TEXT_FULL_BUILD_WORD_, land->buOwner * 100, land->buOwner, -1,
                                 {});
        return;
    }
    p->startThisRound();
}

}  // namespace game
