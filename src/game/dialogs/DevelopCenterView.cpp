/*
 * Takes one visit to the development centre from opening to the turn going on. Opening captures
 * the selected cell and its floor count, then the drawing code shows either the card choice or the
 * running development. The choice, the exit button and the timed close all end in endDevelopEvent,
 * which clears the modal event and closes the view before it hands control back to the play
 * controller.
 */
#include "game/dialogs/DevelopCenterView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"

namespace game {

DevelopCenterView* DevelopCenterView::_DevelopCenterView = nullptr;

namespace {

// Clears the static pointer on a runtime reset, so that the next runtime does not reuse an
// instance from the previous one.
[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.DevelopCenterView",
                                         [] { DevelopCenterView::_DevelopCenterView = nullptr; });
    return true;
}();

constexpr int kCards = static_cast<int>(Constants::_DEVELOP_CARD_.size());

int developCard(int index) {
    return Constants::_DEVELOP_CARD_[static_cast<std::size_t>(index)];
}

}  // namespace

ENGINE_OPS(DevelopCenterView) {
    ops.add("pressX", &DevelopCenterView::pressX);
}

// An existing instance is reused and only refreshed. The pointer is tested again after
// addComponent because onAwake is what sets it.
void DevelopCenterView::create(int developId) {
    if (_DevelopCenterView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<DevelopCenterView>();
    }
    if (_DevelopCenterView != nullptr) _DevelopCenterView->expireView(developId);
}

void DevelopCenterView::onAwake() {
    (void)kInstanceReset;
    image_folder = "landevent";
    _DevelopCenterView = this;
}

void DevelopCenterView::OnDestroy() {
    // The check keeps an older instance that is destroyed late from clearing the pointer to a
    // newer one.
    if (_DevelopCenterView == this) _DevelopCenterView = nullptr;
    BasicView::OnDestroy();
}

// Looks the land up afresh on each call from the stored cell, so a later change of the board's
// selection does not matter. Null when the controller, the board or the land is missing.
BuildData* DevelopCenterView::builddata() const {
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play ? play->board() : nullptr;
    return board ? board->getBuildData(landCell_) : nullptr;
}

void DevelopCenterView::expireView(int developId) {
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play ? play->board() : nullptr;
    const BuildData* land = board ? board->getBuildData(board->selectPoint) : nullptr;
    if (board != nullptr) landCell_ = board->selectPoint;
    // An index outside the five cards is no running development.
    _develop_ = developId >= 0 && developId < kCards ? developId : -1;
    _select_ = 0;
    // A land of 3 floors offers indices 0 to 2; without a land nothing is offered and OK stays
    // disabled.
    openDevelop = land ? std::min(land->buFloor, kCards) : 0;
    enableO = openDevelop > 0;
    // A timed close left from an earlier opening would otherwise shut this one early.
    cancelPending();
    if (_develop_ != -1) callLater(&DevelopCenterView::pressX, kShowTime);
    setEnabled(true);
}

// A card beyond the centre's floors can still be selected and viewed; only OK is disabled for it.
void DevelopCenterView::select(int index) {
    if (index < 0 || index >= kCards) return;
    _select_ = index;
    enableO = index < openDevelop;
}

void DevelopCenterView::pressX() {
    endDevelopEvent(-1);
}

void DevelopCenterView::endDevelopEvent(int developId) {
    playSound("Effect 00003");
    // With openDevelop 3, index 3 stops here after the sound, while 2 goes on. This must come
    // before cancelPending and exitView, so a refused choice leaves everything as it was.
    if (developId >= openDevelop) return;
    cancelPending();
    DialogPlay* play = DialogPlay::play;
    // The event is cleared before the turn checks or the message board start, so neither begins
    // with this dialog's event still set.
    if (play) play->setHappendEvent(_EVENT_NON_);
    exitView();
    if (play == nullptr) return;
    if (developId < 0) {
        play->conti_go_state_check();
        return;
    }
    BuildData* land = builddata();
    if (land == nullptr) {
        engine::logWarning("DevelopCenterView: the centre is gone");
        play->conti_go_state_check();
        return;
    }
    land->develop(developId);
    // The message takes the card's name first and the number of days second. On this path the
    // message board is started in place of a direct conti_go_state_check call.
    const std::vector<std::string> values{
        SYSTEM_MSG::msgType(_SYS_TEXT_CARD_NAME_, developCard(developId)),
        std::to_string(Constants::_CARD_DEVELOP_DAYS_[static_cast<std::size_t>(developId)])};
    play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BUILD_DEVELOP_ING_, land->buOwner, -1,
                                values);
}

void DevelopCenterView::drawView() {
    if (_develop_ == -1)
        drawChoice();
    else
        drawRunning();
}

void DevelopCenterView::drawChoice() {
    const Rect board = drawImage(480, 320, "card_invent_board", TextAnchor::MiddleCenter);
    const float mid = board.x + board.width / 2;
    drawImage(mid, board.y + 30, "card_invent_word", TextAnchor::UpperCenter);
    for (int i = 0; i < kCards; ++i) {
        // Tiles start 30 from the board's left edge, 170 apart: 30, 200, 370, 540, 710.
        const float x = board.x + 30 + 170 * static_cast<float>(i);
        const float y = board.y + 204;
        const Rect tile = drawImage(x, y, "chiose_grid_blue");
        if (i == _select_) drawImage(x, y, "chiose_grid_pink");
        // Image numbers are one above the card id, so id 4 loads "card_5".
        const Texture2D card = loadImage("card_" + std::to_string(developCard(i) + 1), "card");
        if (Button(tile.x + tile.width / 2, tile.y + tile.height / 2, card,
                   TextAnchor::MiddleCenter)) {
            playSound("Effect 00003");
            select(i);
        }
    }
    drawFrameImage(mid, board.y + 120, "card_name", _select_, 1, 5, TextAnchor::MiddleCenter);
    if (Button(mid, board.y + 370, "ok", TextAnchor::UpperCenter, enableO))
        endDevelopEvent(_select_);
    if (Button(board.xMax() - 15, board.y + 10, "exit", TextAnchor::UpperRight)) pressX();
}

void DevelopCenterView::drawRunning() {
    const Rect board = drawImage(480, 320, "card_invent_board2", TextAnchor::MiddleCenter);
    const float mid = board.x + board.width / 2;
    drawFrameImage(mid, board.y + 60, "card_invent_word2", _develop_, 1, 5,
                   TextAnchor::MiddleCenter);
    const Rect tile = drawImage(mid, board.y + 190, "chiose_grid_blue", TextAnchor::MiddleCenter);
    const Texture2D card = loadImage("card_" + std::to_string(developCard(_develop_) + 1), "card");
    drawImage(tile.x + tile.width / 2, tile.y + tile.height / 2, card, TextAnchor::MiddleCenter);
}

}  // namespace game
