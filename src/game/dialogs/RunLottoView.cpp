// The monthly lottery draw (LotteryView.h).

#include <string>

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/LotteryView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/players/Char.h"

namespace game {

RunLottoView* RunLottoView::_RunLottoView = nullptr;
namespace {
const bool kInstanceReset = [] {
    // Registered during static initialisation, before a view can exist. The callback clears the
    // pointer, which would otherwise still name an instance from before the reset.
    engine::Runtime::registerStaticReset("dialogs.RunLottoView",
                                         [] { RunLottoView::_RunLottoView = nullptr; });
    return true;
}();

constexpr const char* kSystemVoices = "speaking/system/";
constexpr float kFaceScale = 0.35f;
// Counted in GUI passes rather than seconds, so the spin's speed follows the pass rate.
constexpr int kPassesPerBallFrame = 16;

// A null seat counts as out of the game, so callers can pass the result of getIdChar straight in.
bool living(const Char* seat) {
    return seat != nullptr && seat->char_state != DIED;
}
}  // namespace

ENGINE_OPS(RunLottoView) {
    // These are the three methods that setSpeakIdx and runOut hand to callLater as the timed steps
    // of the draw.
    ops.add("nextSpeak", &RunLottoView::nextSpeak);
    ops.add("runOut", &RunLottoView::runOut);
    ops.add("closeDraw", &RunLottoView::closeDraw);
}

// onAwake sets the instance pointer, so the second test covers both a fresh component and one kept
// from an earlier draw. Without a play object nothing opens.
void RunLottoView::create() {
    if (_RunLottoView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<RunLottoView>();
    }
    if (_RunLottoView != nullptr) _RunLottoView->expireView();
}

void RunLottoView::onAwake() {
    (void)kInstanceReset;
    image_folder = "lottery";
    defaultTransition = Transition::Zoom;
    _RunLottoView = this;
}

// Pads to two digits: 7 gives "ball_07" and 12 gives "ball_12". The size test comes first because
// 2 - digits.size() is unsigned and would wrap for three digits or more.
std::string RunLottoView::ballName(int number) {
    const std::string digits = std::to_string(number);
    return "ball_" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
}

// Resets all that the last draw left behind, since the component can be used again. The winning
// number is already fixed here; runOut only compares the tickets with it. The lines must be loaded
// before setSpeakIdx, which takes its message from them.
void RunLottoView::expireView() {
    updateStrings = false;
    lotteryStrings = lottery::loadLines();
    updateStrings = true;
    reward = lottery::jackpotText();
    rewardNumber = Constants::rand.Next(Constants::LOTTO_NUM_MAX) + 1;
    winner = -1;
    playerLotteries.clear();
    const GameData* gd = GameData::current();
    if (gd != nullptr && DialogPlay::play != nullptr) {
        for (const int id : gd->playTurnIds) {
            const Char* seat = DialogPlay::play->getIdChar(id);
            if (living(seat)) playerLotteries.emplace_back(id, seat->lotteries);
        }
    }
    setSpeakIdx(LOTTERY);
    showNumber = false;
    ballIndex = 1;
    countDown = 0;
    setEnabled(true);
    // The draw takes over the turn: the information board is away until it closes.
    if (MainInfoView* board = MainInfoView::_MainInfoView; board != nullptr && board->enabled()) {
        board->exitViewWithAnimation(Transition::None);
        // Set only when this view hid the board itself, so OnDisable does not bring up a board
        // that was already away.
        boardHidden_ = true;
    }
}

// Enters one step of the draw: its line, its sound and the timer for what follows. RUNING leads to
// runOut, CONGRADULATION and HOPE to closeDraw, and the other cases to nextSpeak. Pending calls
// are dropped first, so that a timer of the previous step cannot advance the new one.
void RunLottoView::setSpeakIdx(int idx) {
    speakIndex = idx;
    message = lottery::lineOf(lotteryStrings, idx);
    cancelPending();
    switch (idx) {
        case LOTTERY:
            playSound("Y-4018", kSystemVoices);
            callLater(&RunLottoView::nextSpeak, 3.1);
            break;
        case RUNING:
            callLater(&RunLottoView::runOut, 3);
            break;
        case WINNERIS:
            playSound("Y-4019a", kSystemVoices);
            callLater(&RunLottoView::nextSpeak, 2);
            break;
        case WINNER: {
            playSound("Effect 00075");
            // The voice's number follows from the seat id: winner 0 plays "Y-4143", winner 2 plays
            // "Y-4145".
            playSound("Y-41" + std::to_string(winner + 43), kSystemVoices);
            const std::vector<std::string> name{SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, winner)};
            message = Game::combine(message, name);
            callLater(&RunLottoView::nextSpeak, 1.5);
            break;
        }
        case CONGRADULATION: {
            playSound("Y-4032", kSystemVoices);
            const std::vector<std::string> jackpot{reward};
            message = Game::combine(message, jackpot);
            // The pot is emptied here, after runOut has paid it out. The message still shows the
            // sum because reward was taken as text at opening. The steps without a winner leave
            // the pot as it is.
            if (GameData* gd = GameData::current()) gd->lottery = 0;
            callLater(&RunLottoView::closeDraw, 1.5);
            break;
        }
        case NOONE:
            playSound("Y-4033", kSystemVoices);
            callLater(&RunLottoView::nextSpeak, 3.1);
            break;
        case NEXTMONTH:
            callLater(&RunLottoView::nextSpeak, 1.5);
            break;
        case HOPE:
            playSound("Y-4035", kSystemVoices);
            callLater(&RunLottoView::closeDraw, 2.1);
            break;
        default:
            break;
    }
}

void RunLottoView::nextSpeak() {
    setSpeakIdx(speakIndex + 1);
}

// Shows the ball and settles the draw. Seats are searched in turn order and the search ends at the
// first match, so if two seats hold the number, the earlier one takes the whole jackpot and the
// later one gets nothing.
void RunLottoView::runOut() {
    showNumber = true;
    winner = -1;
    GameData* gd = GameData::current();
    if (gd != nullptr && DialogPlay::play != nullptr) {
        for (const int id : gd->playTurnIds) {
            const Char* seat = DialogPlay::play->getIdChar(id);
            if (!living(seat)) continue;
            for (const int n : seat->lotteryNumbers()) {
                if (n == rewardNumber) {
                    winner = id;
                    break;
                }
            }
            // The inner break leaves only the ticket loop; this one ends the search, so a later
            // seat cannot replace the winner.
            if (winner >= 0) break;
        }
        if (winner >= 0) {
            // Not null here: winner is set only from a seat that passed living() in the loop
            // above.
            Char* won = DialogPlay::play->getIdChar(winner);
            won->money = Game::plusInt(won->money, gd->lottery);
            // Every ticket is void once the jackpot is won; the automatic limit starts anew.
            for (const int id : gd->playTurnIds) {
                Char* seat = DialogPlay::play->getIdChar(id);
                if (!living(seat)) continue;
                seat->lotteries.clear();
                seat->buyLottoCount = 0;
            }
        }
    }
    // The step before the outcome's, so that nextSpeak lands on it.
    speakIndex = (winner >= 0 ? WINNERIS : NOONE) - 1;
    // Leaves the drawn ball on show for half a second before the outcome is announced.
    callLater(&RunLottoView::nextSpeak, 0.5);
}

// Only starts the exit; the board's return and the handover to the play controller happen in
// OnDisable.
void RunLottoView::closeDraw() {
    exitView();
}

// With five or more rows of tickets the whole screen moves up by 70 to make room; each position in
// drawView adds this offset.
float RunLottoView::drawOffset() const {
    return playerLotteries.size() >= 5 ? -70.f : 0.f;
}

void RunLottoView::drawView() {
    const float dy = drawOffset();
    drawImage(480, 320 + dy, "lotto_open_bg", TextAnchor::MiddleCenter);
    drawImage(jackpotPos.x, jackpotPos.y + dy, "lotto_jackpot_bar", TextAnchor::UpperCenter);
    drawMirrorImage(dialogPos.x, dialogPos.y + dy, "lotto_tx");
    drawImage(ballsPos.x, ballsPos.y + dy, "lotto_ball_" + std::to_string(ballIndex));
    if (showNumber) {
        drawImage(ballPos.x, ballPos.y + dy, ballName(rewardNumber));
    } else if (++countDown % kPassesPerBallFrame == 0) {
        ballIndex = ballIndex % 3 + 1;  // the machine spins
    }
    Label(Rect{rewardFrame.x, rewardFrame.y + dy, rewardFrame.width, rewardFrame.height}, reward,
          Color::black(), TextAnchor::UpperRight);
    Label(Rect{dialogFrame.x, dialogFrame.y + dy, dialogFrame.width, dialogFrame.height}, message,
          Color::black(), 28, TextAnchor::MiddleCenter);

    // Counts rows drawn, not seats visited: a seat that has died is skipped without leaving a gap,
    // and seats beyond the last frame in playerRect are not drawn.
    std::size_t bar = 0;
    for (const auto& [id, tickets] : playerLotteries) {
        if (bar >= playerRect.size()) break;
        const Char* seat = DialogPlay::play != nullptr ? DialogPlay::play->getIdChar(id) : nullptr;
        if (!living(seat)) continue;
        const Rect& r = playerRect[bar++];
        const float y = r.y + dy;
        drawImage(r.x, y, "lotto_numberbar");
        const Rect face = drawImage(
            r.x, y, loadImage("player" + std::to_string(id + 1) + "_1", "charface"), 0, kFaceScale);
        // The tickets get what the face leaves of the row, less a margin of 5 at the right edge.
        Label(Rect{r.x + face.width, y, r.width - face.width - 5, r.height}, tickets,
              Color::white(), 26, TextAnchor::MiddleRight);
    }
}

void RunLottoView::OnDisable() {
    if (destroyRequested()) return;  // going with the play object: the game flow is over
    if (boardHidden_) {
        // Cleared before the board comes back, so the next draw starts with the flag down.
        boardHidden_ = false;
        if (MainInfoView* board = MainInfoView::_MainInfoView) board->setEnabled(true);
    }
    BasicView::gc();
    // The play controller saves, runs the day's month end and day limit, and starts the round.
    if (DialogPlay::play != nullptr) DialogPlay::play->endLotteryDraw();
}

void RunLottoView::OnDestroy() {
    // With the pointer null, the next create() adds a new component instead of reopening this one.
    _RunLottoView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
