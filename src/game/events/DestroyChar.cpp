/*
 * Hides the current seat's piece, plays a smashing vehicle and smoke at the land on its cell, then
 * restores the piece and lowers the building. The land and the seat's id are captured at the start
 * and used to the end, so the piece shown again is the one that was hidden. A missing seat or land
 * does not stop the chain: the steps that need it are skipped and the turn still moves on.
 */
#include "game/events/DestroyChar.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/events/EventFrame.h"
#include "game/events/LandSpot.h"
#include "game/players/Char.h"

namespace game {

namespace {

constexpr float kSmashClip = 0.5f;  // the two smashing frames, looping

// The wrecking picture's facing letter: "d" facing up or left, "a" facing right or down
// (the down and left facings are the mirrored "a" and "d").
char wreckLetter(int facing) {
    // One drawn picture serves two facings. Up uses "d" as drawn and left uses it mirrored; right
    // uses "a" as drawn and down uses it mirrored. The mirroring is done in expireView and must
    // agree with this choice.
    return facing == DIR_UP || facing == DIR_LEFT ? 'd' : 'a';
}

}  // namespace

DestroyChar* DestroyChar::_DestroyChar = nullptr;

ENGINE_OPS(DestroyChar) {
    ops.add("animation1", &DestroyChar::animation1);
    ops.add("endDestroyChar", &DestroyChar::endDestroyChar);
}

void DestroyChar::create() {
    if (DestroyChar* e = EventFrame::begin(_DestroyChar)) e->expireView();
}

void DestroyChar::onDestroy() {
    if (_DestroyChar == this) _DestroyChar = nullptr;
    BoardEvent::onDestroy();
}

void DestroyChar::expireView() {
    Char* seat = currentSeat();
    BackGroundView* bg = board();
    builddata = seat != nullptr && bg != nullptr ? bg->getBuildData(seat->currPos) : nullptr;
    charId = seat != nullptr ? seat->_id : -1;
    if (builddata == nullptr) engine::logWarning("DestroyChar: no land at the seat's cell");
    // With no land the default spot is used, so the sprites still get a position and the scene can
    // run to its end.
    const LandSpot spot = builddata != nullptr ? LandSpot::of(*builddata) : LandSpot{};
    if (engine::GameObject* smoke = makeSprite("destroysmoke")) {
        imgSmoke = smoke;
        smoke->localPosition = {spot.x + spot.w / 2, spot.y + spot.h / 2, 1};
    }
    if (engine::GameObject* piece = makeSprite("Char")) {
        imgChar = piece;
        const int facing = seat != nullptr ? seat->direction : DIR_UP;
        if (seat != nullptr) {
            // Builds the frame names from the seat's image name. For a name X facing up the stem
            // is "Xw_01d" and the frames are "Xw_01d_1@2x" and "Xw_01d_2@2x".
            const std::string stem = seat->getImageName() + "w_01" + wreckLetter(facing);
            const std::vector<std::string> frames{stem + "_1@2x", stem + "_2@2x"};
            if (auto clip = createSpriteAniClip(kSmashClip, engine::WrapMode::Loop,
                                                seat->pieceAtlas(), frames))
                updateSpriteAnimation(*piece, *clip);
            else
                engine::logWarning("DestroyChar: no piece atlas for " + stem);
        }
        piece->localPosition = {spot.x + spot.w, spot.y + spot.h / 2, 1};
        if (facing == DIR_DOWN || facing == DIR_LEFT) piece->localScale.x = -1;
    }
    sound("Effect 00080");
    animation1();
    setEnabled(true);
}

void DestroyChar::animation1() {
    playClip(imgChar.get());
    // The real piece is hidden as the vehicle's clip starts, so the two are not seen together.
    // endDestroyChar has to run to show it again.
    if (Char* s = seat(charId)) s->setPieceVisible(false);
    if (builddata != nullptr) playClip(imgSmoke.get(), kindClip("destroysmoke", *builddata));
    // Three loops of the 0.5 s smashing clip give 1.5 s.
    callLater(&DestroyChar::endDestroyChar, 3.0 * static_cast<double>(clipLength(imgChar.get())));
}

void DestroyChar::endDestroyChar() {
    // The land and the id are copied before exitView, so the steps after it do not rely on the
    // view's fields.
    BuildData* land = builddata;
    const int id = charId;
    exitView();
    if (Char* s = seat(id)) s->setPieceVisible(true);
    if (land != nullptr) land->degradeBuild();
    EventPlay* p = play();
    if (p == nullptr) return;
    // Asked after the building has been lowered, so a figure acting here meets the land in its new
    // state. When it reports work, the system line takes over and the delayed state check is not
    // queued.
    if (p->checkNPCWork()) {
        const Char* s = seat(id);
        p->startSystemBoardEvent(_SYS_TEXT_GOD_, s != nullptr ? s->stickState() : -1, -1, -1, {});
        return;
    }
    p->callPlayLater("conti_go_state_check", 0.1);
}

}  // namespace game
