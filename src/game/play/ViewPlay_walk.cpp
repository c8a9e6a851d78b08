// The dice end, the choice of a starting direction and the walk start; the road's ways
// out of a cell; the jump from one transfer square to another.

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

void ViewPlay::readyToWalk() {
    // Runs before the null checks, so the dice event ends even when no seat is current or there is
    // no board.
    endDiceEvent();
    Char* seat = getCurrChar();
    if (seat == nullptr || imgBG == nullptr) return;
    seat->go_state = _DO_WALK;
    const int square = imgBG->map(LAYER_ICON, static_cast<int>(seat->currPos.x),
                                  static_cast<int>(seat->currPos.y));
    const std::vector<int> dirs = getPicRoadDirections(seat->currPos);
    engine::logInfo("directions : " + Game::intToString(dirs));
    // Two ways are an ordinary stretch or corner, so the walk starts at once; three or more, such
    // as {0, 1, 3}, make a fork. On a jail or hospital square two ways are enough, provided
    // enableSelectDir is set.
    const bool fork = dirs.size() > 2;
    const bool leaving =
        (square == MAP_JAIL || square == MAP_HOSPITAL) && dirs.size() > 1 && seat->enableSelectDir;
    if (fork || leaving)
        startSelectDirEvent();
    else
        imgBG->startWalking();
}

void ViewPlay::startSelectDirEvent() {
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    // An awake human seat gets the dialog, and the walk does not start here. A computer seat, or a
    // human one asleep or dreaming, has its facing decided at once and walks.
    if (!seat->isAI && seat->isAwake()) {
        openSelectDirDialog(*seat);
        return;
    }
    seat->direction = seatDecideDirection(*seat);
    if (imgBG) imgBG->startWalking();
}

void ViewPlay::endDiceEvent() {
    happendEvent_ = _EVENT_NON_;
    showBoardMask(false);
    closeDiceDialog();
}

void ViewPlay::endSelectDiceEvent(int step) {
    happendEvent_ = _EVENT_NON_;
    closeSelectDiceDialog();
    if (step <= 0) return;
    if (Char* seat = getCurrChar()) openDiceDialog(seat->_id, step);
}

std::vector<int> ViewPlay::getPicRoadDirections(CGPoint point) {
    if (imgBG == nullptr) return {};
    return Char::getRoadDirections(*imgBG, point);
}

std::vector<int> ViewPlay::getRoadDirections(CGPoint point) {
    return getPicRoadDirections(point);
}

int ViewPlay::checkRoadDirections(CGPoint point) {
    return static_cast<int>(getPicRoadDirections(point).size());
}

void ViewPlay::startTransferPoint() {
    Char* seat = getCurrChar();
    if (seat == nullptr || imgBG == nullptr) return;
    const int sx = static_cast<int>(seat->currPos.x), sy = static_cast<int>(seat->currPos.y);
    std::vector<CGPoint> others;
    // Each found cell is read as x in [1] and y in [2]. The seat's own square is skipped, so a
    // jump never ends where it began: with three transfer squares, the draw is between two.
    for (const auto& cell : imgBG->searchMapForId(MAP_TRANS)) {
        if (cell[1] == sx && cell[2] == sy) continue;
        others.emplace_back(static_cast<float>(cell[1]), static_cast<float>(cell[2]));
    }
    // With no other transfer square the seat keeps its cell, and the steps below still run so that
    // the turn goes on.
    if (!others.empty())
        seat->currPos =
            others[static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(others.size())))];
    if (engine::GameObject* piece = seat->imgChar.get())
        imgBG->moveImageView(*piece, seat->currPos, 0.1f);
    imgBG->moveScreenToPoint(seat->currPos);
    // The stop is timed ahead of the move going on, 0.2 against 0.4; keep that order if the delays
    // change.
    imgBG->callLater(&BackGroundView::stopWalking, 0.2);
    imgBG->callLater(&BackGroundView::goOnMove, 0.4);
}

void ViewPlay::updateStepImage() {}

}  // namespace game
