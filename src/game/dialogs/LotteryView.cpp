/*
 * Sells lottery numbers over a grid of 28, either one picked by hand or up to three drawn at
 * random. init() rebuilds the free and held numbers from the living seats, then setSpeakIdx() sets
 * the clerk's step, which either waits for input or schedules what follows with callLater(). A
 * manual pick goes through pressNumber(); an automatic run goes from pressAutoButton() to
 * onUpdate(), which flashes numbers and calls autoSelect() for each ticket. A purchase ends in a
 * closing step whose delay leads to closeCounter(), and OnDisable() hands the turn back.
 */
#include "game/dialogs/LotteryView.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/TextTable.h"
#include "game/dialogs/DialogFlow.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/MainInfoView.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

LotteryView* LotteryView::_LotteryView = nullptr;
namespace {
// The initialiser runs with the other statics and registers a reset that forgets the view; the
// object itself is not deleted there.
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.LotteryView",
                                         [] { LotteryView::_LotteryView = nullptr; });
    return true;
}();

constexpr const char* kSystemVoices = "speaking/system/";
constexpr const char* kClick = "Effect 00003";
constexpr float kCell = 60;
}  // namespace

// The two methods that callLater() schedules in this class are registered here by name.
ENGINE_OPS(LotteryView) {
    ops.add("nextSpeak", &LotteryView::nextSpeak);
    ops.add("closeCounter", &LotteryView::closeCounter);
}

namespace lottery {

// Without the table the list is empty, and the clerk's steps still run on their timers with no
// text from it.
std::vector<std::string> loadLines() {
    std::optional<TextTable::Lines> lines = TextTable::loadTextfile("Lottery");
    return lines ? std::move(*lines) : std::vector<std::string>{};
}

std::string lineOf(const std::vector<std::string>& lines, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return {};
    return lines[static_cast<std::size_t>(index)];
}

std::string jackpotText() {
    const GameData* gd = GameData::current();
    return Game::numberCommaFormat(gd != nullptr ? gd->lottery : 0);
}

}  // namespace lottery

// ---- opening ----

void LotteryView::create(int rewardAmount, const std::vector<int>& invalidNumbers, bool autoMode) {
    if (_LotteryView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<LotteryView>();
    }
    if (_LotteryView != nullptr) _LotteryView->init(rewardAmount, invalidNumbers, autoMode);
}

void LotteryView::onAwake() {
    (void)kInstanceReset;
    image_folder = "lottery";
    backgroundSrc = "00";
    defaultTransition = Transition::Zoom;
    _LotteryView = this;
}

int LotteryView::ticketPrice() {
    return GameData::aLottoAmount();
}

Vector2 LotteryView::cellOf(int n) {
    // Seven numbers fill a row, counted from 1: number 16 gives column 1 and row 2, so its corner
    // is at 338, 356.
    const int col = (n - 1) % 7;
    const int row = (n - 1) / 7;
    return {252.f + 86.f * static_cast<float>(col), 220.f + 68.f * static_cast<float>(row)};
}

void LotteryView::init(int /*reward*/, const std::vector<int>& /*invalidNumbers*/, bool autoMode) {
    // The component is reused between visits, so what the last one left is reset before the new
    // state is built.
    autoSelectMode = autoMode;
    autoBoard = autoMode;
    autoAnimate = false;
    updateStrings = false;
    autoAmount = 0;
    aniCountdown = 0;
    chosenNumber = 0;
    speakIndex = 0;
    deltaTime = 0;
    chosenNumbers.clear();
    reward = lottery::jackpotText();
    lotteryStrings = lottery::loadLines();
    updateStrings = true;

    // Every number is free, then the numbers of the living seats are taken off.
    numberState.fill(false);
    validNumbers.clear();
    for (int n = 1; n <= kNumbers; ++n) validNumbers.push_back(n);
    const GameData* gd = GameData::current();
    if (gd != nullptr && DialogPlay::play != nullptr) {
        for (const int id : gd->playTurnIds) {
            const Char* seat = DialogPlay::play->getIdChar(id);
            if (seat == nullptr || seat->char_state == DIED || seat->lotteries.empty()) continue;
            for (const int n : seat->lotteryNumbers()) {
                // A number outside 1 to 28 has no place in the grid and could index outside
                // numberState, so it is passed over.
                if (n < 1 || n > kNumbers) continue;
                numberState[static_cast<std::size_t>(n)] = true;
                validNumbers.erase(std::remove(validNumbers.begin(), validNumbers.end(), n),
                                   validNumbers.end());
            }
        }
    }

    const Char* seat = dialogflow::currentSeat();
    // The automatic board opens even with no free number, which pressAutoButton() handles. The
    // manual counter first checks that there is something to sell and only then that the seat has
    // the full price.
    if (autoMode) {
        setLockButton(false);
        setSpeakIdx(COMPUTER);
    } else if (seat == nullptr || validNumbers.empty()) {
        // Every number is held (or no seat plays): nothing to sell.
        autoBoard = false;
        setLockButton(true);
        setSpeakIdx(NEXTTIME);
    } else if (seat->money < ticketPrice()) {
        setLockButton(true);
        setSpeakIdx(NOMONEY);
    } else {
        setLockButton(false);
        setSpeakIdx(HELLO);
    }
    setEnabled(true);
}

// ---- the clerk ----

void LotteryView::setSpeakIdx(int idx) {
    speakIndex = idx;
    message = lottery::lineOf(lotteryStrings, idx);
    // Drops the call the previous step scheduled. A number can be picked during HELLO, and its
    // pending nextSpeak() would otherwise move GOODLUCK (4) on to NOMONEY (5).
    cancelPending();
    switch (idx) {
        case HELLO:
            playSound("Y-4012", kSystemVoices);
            callLater(&LotteryView::nextSpeak, kSpeakStep);
            break;
        case ONE_THOUSAND: {
            const std::vector<std::string> price{Game::numberCommaFormat(ticketPrice())};
            message = Game::combine(message, price);
            callLater(&LotteryView::nextSpeak, kSpeakStep);
            break;
        }
        case GOODLUCK:
            playSound("Y-4015", kSystemVoices);
            callLater(&LotteryView::closeCounter, kCloseDelay);
            break;
        case NOMONEY:
            playSound("Y-4016", kSystemVoices);
            callLater(&LotteryView::nextSpeak, kSpeakStep);
            break;
        case NEXTTIME:
            callLater(&LotteryView::closeCounter, kCloseDelay);
            break;
        default:  // COMPUTER and CHOOSE wait
            break;
    }
}

void LotteryView::nextSpeak() {
    // Steps follow each other by enum value, so HELLO, ONE_THOUSAND and CHOOSE must stay adjacent,
    // and so must NOMONEY and NEXTTIME.
    setSpeakIdx(speakIndex + 1);
}

void LotteryView::closeCounter() {
    exitView();
}

// ---- buying ----

void LotteryView::pressNumber(int n) {
    // chosenNumber stays set after the first purchase, which limits a manual visit to one ticket.
    if (n < 1 || n > kNumbers || numberState[static_cast<std::size_t>(n)] || chosenNumber != 0)
        return;
    Char* seat = dialogflow::currentSeat();
    if (seat == nullptr) return;
    setLockButton(true);
    chosenNumber = n;
    seat->buyLottery(n);
    // numberState is left alone, so drawGrid() shows the book picture on the new number rather
    // than the dark cell of a held one.
    validNumbers.erase(std::remove(validNumbers.begin(), validNumbers.end(), n),
                       validNumbers.end());
    if (MainInfoView* board = MainInfoView::_MainInfoView) board->updateCharInfo();
    reward = lottery::jackpotText();
    setSpeakIdx(GOODLUCK);
}

void LotteryView::pressAutoButton(int count) {
    const Char* seat = dialogflow::currentSeat();
    // A seat gets at most three of these tickets: with buyLottoCount at 1, a count of 1 or 2
    // passes and 3 is refused. autoBoard is cleared below, so a second press is refused too.
    if (!autoBoard || seat == nullptr || count < 1 || count > 3 - seat->buyLottoCount) return;
    autoBoard = false;
    if (validNumbers.empty()) {
        // Every number is held: the run closes without buying.
        setLockButton(true);
        setSpeakIdx(NEXTTIME);
        return;
    }
    autoAmount = count;
    autoAnimate = true;
    // Ten flashes, each after more than 0.05 s, put at least half a second before the ticket is
    // bought.
    aniCountdown = kAutoFlashes;
    deltaTime = 0;
}

int LotteryView::randomFreeNumber() const {
    if (validNumbers.empty()) return 0;
    // The modulo brings the random value into the list; the empty case has to return first, as it
    // would divide by zero.
    const auto at = static_cast<std::size_t>(Constants::rand.Next()) % validNumbers.size();
    return validNumbers[at];
}

void LotteryView::autoSelect() {
    playSound("usecard");
    Char* seat = dialogflow::currentSeat();
    // The ticket is drawn afresh; the number last flashed has no bearing on it.
    const int n = randomFreeNumber();
    if (seat == nullptr || n == 0) {
        // No free number is left: what was bought stands.
        autoAmount = 0;
        setSpeakIdx(chosenNumbers.empty() ? NEXTTIME : GOODLUCK);
        return;
    }
    chosenNumber = n;
    chosenNumbers.push_back(n);
    seat->buyLotteryAuto(n);
    if (MainInfoView* board = MainInfoView::_MainInfoView) board->updateCharInfo();
    reward = lottery::jackpotText();
    validNumbers.erase(std::remove(validNumbers.begin(), validNumbers.end(), n),
                       validNumbers.end());
    ++seat->buyLottoCount;
    --autoAmount;
    // Another round starts only if the seat can still pay half the price. With three chosen and
    // cash for two, the run ends after the second ticket with GOODLUCK.
    if (autoAmount > 0 && seat->money >= ticketPrice() / 2 && !validNumbers.empty()) {
        aniCountdown = kAutoFlashes;
    } else {
        autoAmount = 0;
        setSpeakIdx(GOODLUCK);
    }
}

void LotteryView::onUpdate() {
    BasicView::onUpdate();
    if (!autoAnimate) return;
    deltaTime += static_cast<float>(runtime().clock().deltaTime());
    if (deltaTime <= deltaTimeSet) return;
    // The timer restarts from zero and the excess is dropped, so a slow frame gives one flash, not
    // several.
    deltaTime = 0;
    // autoAnimate stays set after the last ticket; the spent countdown is what stops further
    // flashes and purchases.
    if (aniCountdown <= 0) return;
    --aniCountdown;
    if (const int n = randomFreeNumber(); n != 0) chosenNumber = n;
    if (aniCountdown == 0) autoSelect();
}

// ---- drawing ----

void LotteryView::drawView() {
    drawImage(480, 320, "lotto_bg", TextAnchor::MiddleCenter);
    if (autoBoard) {
        drawAutoBoard();
        return;
    }
    drawImage(530, 54, "lotto_jackpot", TextAnchor::UpperCenter);
    drawImage(24, 90, "lotto_tx");
    Label(rewardFrame, reward, Color::black(), TextAnchor::UpperRight);
    Label(dialogFrame, message, Color::black(), 30, TextAnchor::MiddleCenter);
    drawGrid();
    if (!autoSelectMode && Button(840, 90, loadImage("exit", ""))) {
        playSound(kClick);
        setLockButton(true);
        setSpeakIdx(NEXTTIME);
    }
}

void LotteryView::drawAutoBoard() {
    const Rect board = drawImage(208, 36, "lotto_bg2");
    const Char* seat = dialogflow::currentSeat();
    // With one ticket already bought, two buttons appear, 185 apart, marked with one and two half
    // prices.
    const int offered = seat != nullptr ? std::max(0, 3 - seat->buyLottoCount) : 0;
    const int half = ticketPrice() / 2;
    for (int i = 1; i <= offered; ++i) {
        const float x = board.x + 32.f + 185.f * static_cast<float>(i - 1);
        Label(Rect{x, board.y + 140, 148, 85},
              dialogflow::dollars(static_cast<long long>(i) * half), Color::black(), 24,
              TextAnchor::MiddleCenter);
        if (Button(x, board.y + 120, "lotto_btn_" + std::to_string(i))) {
            playSound(kClick);
            pressAutoButton(i);
            return;
        }
    }
    if (Button(840, 90, loadImage("exit", ""))) {
        playSound(kClick);
        setLockButton(true);
        exitView();
    }
}

void LotteryView::drawGrid() {
    for (int n = 1; n <= kNumbers; ++n) {
        const Vector2 at = cellOf(n);
        const Rect cell{at.x, at.y, kCell, kCell};
        const bool bought =
            std::find(chosenNumbers.begin(), chosenNumbers.end(), n) != chosenNumbers.end();
        // Held numbers come first, then this visit's tickets and the flashing number. A cell
        // becomes a button only in a manual visit with nothing chosen, so an automatic run shows
        // the grid without taking input.
        if (numberState[static_cast<std::size_t>(n)]) {
            fillRect(cell, chosenColor);
        } else if (bought || (n == chosenNumber && (autoAnimate || !autoSelectMode))) {
            drawImage(at.x, at.y, "lotto_books");
        } else if (!autoSelectMode && chosenNumber == 0 && Button(cell)) {
            playSound(kClick);
            pressNumber(n);
        }
    }
}

// ---- closing ----

void LotteryView::OnDisable() {
    if (destroyRequested()) return;  // going with the play object: the game flow is over
    // Ends a run that is still flashing; onUpdate() buys nothing more once this is off.
    autoAnimate = false;
    if (RootViewController* r = dialogflow::root()) r->adsWithSmall("tr");
    if (DialogPlay::play == nullptr) return;
    const Char* seat = DialogPlay::play->getCurrChar();
    if (seat != nullptr && seat->go_state == _DO_STAND) {
        // Opened from the information board before the dice: the action bar comes back.
        if (MainInfoView* board = MainInfoView::_MainInfoView) board->openUserMainBar();
    } else if (BackGroundView* board = DialogPlay::play->board()) {
        board->goOnMove();  // the seat stopped on the square during its walk
    }
}

void LotteryView::OnDestroy() {
    _LotteryView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
