/*
 * Runs the wheel that sets what a visitor pays at a hotel or mall. create makes or reuses the
 * single view, and expireView resets it for one piece of land and arranges the click of a computer
 * seat. Each draw advances the wheel through turn; after click it loses speed until rotateEnd
 * reads the sector, works out the cost and passes the result to the system board. The flags
 * isClick and rotateend carry this order: spinning, slowing, ended.
 */
#include "game/dialogs/RouletteView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"

namespace game {

RouletteView* RouletteView::_RouletteView = nullptr;

namespace {

// The initialiser runs once at static initialisation and registers a function that clears the
// instance pointer, so a runtime reset leaves no pointer to an old view. The bool only gives the
// initialiser something to fill.
[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.RouletteView",
                                         [] { RouletteView::_RouletteView = nullptr; });
    return true;
}();

constexpr double kClickDelayMin = 0.1;  // a computer seat's wheel stops after 0.1 .. 0.5 s
constexpr double kClickDelaySpan = 0.4;

}  // namespace

ENGINE_OPS(RouletteView) {
    ops.add("click", &RouletteView::click);
}

// Does nothing without a play object. A new component sets the instance pointer in onAwake, which
// is why the pointer is tested again before the view is prepared.
void RouletteView::create(BuildData& land) {
    if (_RouletteView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<RouletteView>();
    }
    if (_RouletteView != nullptr) _RouletteView->expireView(land);
}

void RouletteView::onAwake() {
    (void)kInstanceReset;
    image_folder = "landevent";
    _RouletteView = this;
}

// The pending source captures this, so it has to be removed before the view is gone. The pointer
// is cleared only if it still names this view, so a newer instance is not lost.
void RouletteView::OnDestroy() {
    if (slowingHook_ != 0) runtime().removePendingSource(slowingHook_);
    slowingHook_ = 0;
    if (_RouletteView == this) _RouletteView = nullptr;
    BasicView::OnDestroy();
}

// Looks the land up by its cell on each call instead of keeping a pointer. The result is null when
// there is no play or no board, and callers must check it.
BuildData* RouletteView::builddata() const {
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play ? play->board() : nullptr;
    return board ? board->getBuildData(landCell_) : nullptr;
}

// Resets everything a previous spin left behind, so a reused view starts again at full speed. The
// angle is kept, and the wheel goes on from where it stood.
void RouletteView::expireView(BuildData& land) {
    landCell_ = land.buPos;
    isClick = false;
    rotateend = false;
    cost = 0;
    // Any building other than a hotel is handled as a mall, in the message, the board picture and
    // the charge text.
    isHotel = land.buBuildingId == BUILD_HOTEL;
    const std::vector<std::string> owner{SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, land.buOwner)};
    message = SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_, isHotel ? 11 : 10, owner);
    // Drops timed calls from an earlier use before a new click is scheduled; a leftover exit could
    // otherwise close the reused view.
    cancelPending();
    const Char* seat = DialogPlay::play ? DialogPlay::play->getCurrChar() : nullptr;
    if (seat != nullptr && seat->isAI) {
        // The lock keeps a person from stopping the wheel for a computer seat; the timed call
        // reaches click directly.
        setLockButton(true);
        const double delay = kClickDelayMin + kClickDelaySpan * (rand() / 100000000.0);
        callLater(&RouletteView::click, delay);
    } else {
        setLockButton(false);
    }
    av = kStartSpeed;
    setEnabled(true);
}

// Shared by the player's press and the timed call, and only the first one counts. It does not stop
// the wheel but lets turn begin to slow it.
void RouletteView::click() {
    if (isClick) return;
    isClick = true;
    // Reports pending work while the wheel slows. The hook is added once and kept when the view is
    // reused, since its condition turns false as soon as the flags are reset.
    if (slowingHook_ == 0)
        slowingHook_ = runtime().addPendingSource([this] { return isClick && !rotateend; });
    setLockButton(true);
    playSound("Effect 00003");
}

// Rounds to the nearest of six 60-degree sectors and wraps into 0..5. With an adjustment of 0, 350
// degrees gives 5.83, rounds to 6 and becomes sector 0, while -70 rounds to -1 and becomes 5.
// Halves go to the even number, so 90 and 150 both give sector 2.
int RouletteView::sectorOf(float angle, float adjust) {
    const double s = std::nearbyint(static_cast<double>(angle + adjust) / 60.0);  // half to even
    const int n = static_cast<int>(s) % 6;
    return n < 0 ? n + 6 : n;
}

void RouletteView::turn() {
    // Kept within one turn: the sector reads the same, as whole turns are six sectors.
    angle = std::fmod(angle + av, 360.0f);
    // Before the click the speed stays constant. After it, each draw takes off kSlowing, so the
    // length of the slowdown depends on the number of draws, not on time.
    if (!isClick || rotateend) return;
    if (av > 0) av -= kSlowing;
    if (av <= 0) {
        // Set to exactly 0 because the last subtraction can go below it, and a negative speed
        // would turn the wheel backwards on later draws.
        av = 0;
        rotateEnd();
    }
}

// Settles the spin once. Without land the fee is 0 and so is the cost; without a play the view
// still closes itself, but no board follows.
void RouletteView::rotateEnd() {
    if (rotateend) return;
    rotateend = true;
    result = sectorOf(angle, adjustAngle);
    const int v = Constants::_ROULETTE_VALUE[static_cast<std::size_t>(result)];
    NSLog("rotateEnd * " + std::to_string(v));
    DialogPlay* play = DialogPlay::play;
    const BuildData* land = builddata();
    const std::int64_t fee = land ? land->getLandFee() : 0;
    // The product is made in 64 bits and then capped at 2147483647. A wheel value of 3 and a fee
    // of 2000 give 6000.
    cost = std::min<std::int64_t>(v * fee, std::numeric_limits<std::int32_t>::max());
    // The board's ending reads the charge back from the last value.
    std::vector<std::string> values;
    int entry = _SYS_STR_MALL_COST_;
    if (isHotel) {
        entry = _SYS_STR_HOTEL_COST_;
        values.push_back(std::to_string(v));
        // The hotel state is set to one more than the wheel value shown in the message. A mall
        // sets no state.
        if (Char* seat = play ? play->getCurrChar() : nullptr) seat->setStateCount(pINHOTEL, v + 1);
    }
    // Must stay the last value pushed: a hotel passes the wheel value and then the cost, a mall
    // the cost alone.
    values.push_back(Game::numberCommaFormat(static_cast<double>(cost)));
    callLater(&BasicView::exitView, kExitDelay);
    if (play) play->waitForSystemBoard(kBoardDelay, _SYS_TEXT_STR_, entry, -1, -1, values);
}

void RouletteView::drawView() {
    // Comes first so that the wheel below is drawn at its new angle. A press later in this draw
    // starts the slowing with the next one.
    turn();
    const Rect board =
        drawImage(480, 320, isHotel ? "hotel_board" : "mall_board", TextAnchor::MiddleCenter);
    drawImage(board.x + 80, board.y + 170, "wheel", angle, 1, TextAnchor::UpperLeft);
    drawImage(board.x + arrowPos.x, board.y + arrowPos.y, "wheel_arrow");
    Label(Rect{board.x + dialogFrame.x, board.y + dialogFrame.y, dialogFrame.width,
               dialogFrame.height},
          message, Color::black(), 26, TextAnchor::MiddleCenter);
    // The whole board is the button, and it is no longer offered once the wheel has been clicked.
    if (!isClick && Button(board)) click();
}

}  // namespace game
