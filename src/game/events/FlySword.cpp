/*
 * Moves a seat's piece to the board's selected cell as a chain of timed steps, each scheduling the
 * next with callLater. The chain takes 0.5 + 0.5 + 0.42 + 0.5 = 1.92 s, or 0.5 + 0.5 + 1.75 + 0.3
 * + 0.5 = 3.55 s with the sword. The sword's alpha carries the choice between the two: animation2
 * raises it, animation3 branches on it and drawView paints by it. A missing seat, piece or board
 * skips its part, but the chain still runs on to endFlySword.
 */
#include "game/events/FlySword.h"

#include "engine/core/Runtime.h"
#include "engine/core/Ticks.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/events/EventFrame.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ViewBase.h"

namespace game {

FlySword* FlySword::_FlySword = nullptr;

namespace {
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.FlySword", [] { FlySword::_FlySword = nullptr; });
    return true;
}();
}  // namespace

ENGINE_OPS(FlySword) {
    ops.add("animation1", &FlySword::animation1);
    ops.add("animation2", &FlySword::animation2);
    ops.add("animation3", &FlySword::animation3);
    ops.add("animation3_2", &FlySword::animation3_2);
    ops.add("animation4", &FlySword::animation4);
    ops.add("endFlySword", &FlySword::endFlySword);
}

void FlySword::create(int charid, int cardid) {
    if (FlySword* f = EventFrame::begin(_FlySword)) f->expireView(charid, cardid);
}

// The component is kept between runs, so what the last run left in the tint, frame and timer is
// reset before the first step.
void FlySword::expireView(int charid, int cardid) {
    charId = charid;
    cardId = cardid;
    char_color = ColorAni(Color{1, 1, 1, 0});
    animating = false;
    ani = 0;
    deltaTime = 0;
    atlas = ViewBase::findAtlas(runtime(), "card_ani_Atlas", std::nullopt, std::nullopt);
    animation1();
    defaultTransition = Transition::None;
    setEnabled(true);
}

void FlySword::animation1() {
    Char* s = seat(charId);
    BackGroundView* bg = board();
    if (engine::GameObject* piece = s != nullptr ? s->piece() : nullptr) {
        piece->setActive(true);
        if (bg != nullptr) bg->moveImageView(*piece, s->currPos);
    }
    if (s != nullptr && bg != nullptr) bg->moveScreenToPoint(s->currPos);
    callLater(&FlySword::animation2, 0.5);
}

void FlySword::animation2() {
    if (cardId == kSwordCard && charId == kSwordChar)
        startSteps(char_color.fade(0.5f, 1, 1, engine::WrapMode::Once));
    Char* s = seat(charId);
    if (s != nullptr && s->piece() != nullptr && play() != nullptr)
        play()->fade(*s->piece(), 0.5f, 0, 1, engine::WrapMode::Once);
    callLater(&FlySword::animation3, 0.5);
}

void FlySword::animation3() {
    BackGroundView* bg = board();
    Char* s = seat(charId);
    if (bg != nullptr) {
        bg->moveScreenToPoint(bg->selectPoint);
        if (s != nullptr && s->piece() != nullptr) bg->moveImageView(*s->piece(), bg->selectPoint);
    }
    if (s != nullptr) s->card(cardId, true);  // he turns to the cell and takes it
    // Above 0 means that animation2 started the sword. Its fade and this step are both timed at
    // 0.5 s, so the alpha is set to a full 1 in case the fade has not quite finished.
    if (char_color.color.a > 0) {
        char_color.color.a = 1;
        animating = true;
        callLater(&FlySword::animation3_2, 1.75);
    } else {
        callLater(&FlySword::animation4, 0.42);
    }
}

void FlySword::animation3_2() {
    animating = false;
    startSteps(char_color.fade(0.5f, 0, 1, engine::WrapMode::Once));
    // Sooner than the 0.5 s fade ends, so the piece starts to return while the sword is still
    // fading.
    callLater(&FlySword::animation4, 0.3);
}

void FlySword::animation4() {
    Char* s = seat(charId);
    if (s != nullptr && s->piece() != nullptr && play() != nullptr)
        play()->fade(*s->piece(), 0.5f, 1, 1, engine::WrapMode::Once);
    callLater(&FlySword::endFlySword, 0.5);
}

void FlySword::endFlySword() {
    exitView();
    Char* current = currentSeat();
    if (current == nullptr || current->_id != charId) {
        if (play() != nullptr) play()->startThisRound();
        return;
    }
    if (RootViewController* root = RootViewController::delegates()) root->adsWithSmall("tr");
    if (GameData* gd = GameData::current()) {
        gd->step = 0;
        gd->steps = 0;
    }
    // Scheduled on the board because this event has already exited.
    if (BackGroundView* bg = board()) bg->callLater(&BackGroundView::startWalking, 0);
}

void FlySword::onUpdate() {
    DrawnEvent::onUpdate();
    deltaTime += runtime().clock().deltaTime();
    // At 0.05 s a frame the sum passes 0.175 on the fourth frame, at 0.20, and starts again from
    // 0; the excess is dropped.
    if (deltaTime > deltaTimeSet) {
        deltaTime = 0;
        if (animating) ani = ani == 0 ? 1 : 0;
    }
}

void FlySword::drawView() {
    if (char_color.color.a <= 0) return;
    drawAtlasElement(atlas, "card_sword_" + std::to_string(ani + 1) + "@2x", 480, 320,
                     TextAnchor::MiddleCenter, char_color.color);
}

void FlySword::onAwake() {
    DrawnEvent::onAwake();
    image_folder = "card_ani";
    _FlySword = this;
}

void FlySword::OnDestroy() {
    if (_FlySword == this) _FlySword = nullptr;
    DrawnEvent::OnDestroy();
}

}  // namespace game
