/*
 * Lets the current seat borrow into its deposit or repay out of it. create() makes the single view
 * on first use and expireView() sets the bounds from the seat's figures; after that the pad and
 * the slider only change trade, and nothing reaches the seat until done() books it. maxTrade
 * bounds what can be entered and limit what is accepted, so trade is clamped to limit both while
 * drawing and at booking. Disabling the view ends the event and sends the turn on to the move.
 */
#include "game/dialogs/LoanView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Game.h"
#include "game/dialogs/AtmPad.h"
#include "game/dialogs/DialogFlow.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

LoanView* LoanView::_LoanView = nullptr;
namespace {
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.LoanView", [] { LoanView::_LoanView = nullptr; });
    return true;
}();
}  // namespace

const std::array<Rect, 12> LoanView::numberPadFrames = atmpad::kFrames;

ENGINE_OPS(LoanView) {}

void LoanView::create(bool loan) {
    if (_LoanView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<LoanView>();
    }
    if (_LoanView != nullptr) _LoanView->expireView(loan);
}

void LoanView::onAwake() {
    image_folder = "bank";
    backgroundSrc = "00";
    defaultTransition = Transition::Fly;
    buttonHighLightColor = Color{0.95f, 0.7f, 1, 1};
    _LoanView = this;
}

void LoanView::expireView(bool loan) {
    Char* seat = dialogflow::currentSeat();
    if (seat == nullptr) {
        engine::logWarning("LoanView: no current seat");
        return;
    }
    isRepay = !loan;
    cash = seat->money;
    deposit = seat->bank;
    if (isRepay) {
        // Repaying with credit 5000 and bank 3000 gives maxTrade 5000 and limit 3000, and the
        // entry starts at 3000. A negative credit or bank leaves a limit of 0.
        maxTrade = std::max(0, seat->credit);
        limit = std::max(0, std::min(seat->credit, seat->bank));
        trade = std::min(maxTrade, limit);
    } else {
        trade = 0;
        // Only the room under the ceiling can be borrowed: a ceiling of 10000 with 4000 owed
        // leaves 6000, and a debt at or above the ceiling leaves 0.
        maxTrade = std::max(0, loanCeiling() - std::max(0, seat->credit));
        limit = maxTrade;
    }
    setSpeakIdx(ENTER_LOAN_AMOUNT);
    setEnabled(true);
}

void LoanView::inputPad(int number) {
    playSound("usecard");
    if (number == kKeyClear) {
        trade = 0;
    } else if (number == kKeyMax) {
        trade = maxTrade;
    } else if (number >= 0 && number <= 9) {
        // Digits shift in from the right: 12 then 5 gives 125, or maxTrade if that is lower. The
        // product is taken in 64 bits because ten times a large int would overflow before the cap.
        const std::int64_t next = static_cast<std::int64_t>(trade) * 10 + number;
        trade = static_cast<int>(std::min<std::int64_t>(maxTrade, next));
    }
}

void LoanView::drawView() {
    drawImage(0, 0, "bank_w3");
    if (isRepay) drawImage(60, 310, "bank_w4_1");
    if (Button(960, 0, loadImage("btn_ok_s", "playmain"), TextAnchor::UpperRight)) done();
    Label(dialogFrame, message, Color::black(), TextAnchor::UpperLeft);

    drawImage(atmFrame, loadImage("atm_board"));
    const Texture2D key = loadImage("atm_btn1");
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, kKeyClear, kKeyMax}) {
        const Rect& frame = numberPadFrames[static_cast<std::size_t>(k)];
        if (Button(frame, key, true)) inputPad(k);
        const std::string text = atmpad::keyText(k);
        Label(frame, text, atmNumberColor, atmpad::keyTextSize(k), TextAnchor::MiddleCenter);
    }
    Label(tradeFrame, Game::numberCommaFormat(trade), atmNumberColor, TextAnchor::MiddleRight);

    const float value =
        Slider(sliderFrame, static_cast<float>(trade), 0, static_cast<float>(maxTrade),
               loadImage("s_bar1"), loadImage("s_bar2"), loadImage("s_bar3"));
    // Only a moved slider changes the amount: a large one read back through the float
    // would come back rounded.
    if (value != static_cast<float>(trade)) trade = static_cast<int>(value);
    // In a repayment the slider can reach the whole debt, so an amount above the deposit falls
    // back to limit here.
    trade = std::clamp(trade, 0, limit);

    Label(cashFrame, Game::numberCommaFormat(cash), Color::black(), TextAnchor::MiddleRight);
    Label(depositFrame, Game::numberCommaFormat(deposit), Color::black(), TextAnchor::MiddleRight);
}

void LoanView::done() {
    // The limit is applied here too, so it never depends on a drawing pass having run.
    trade = std::clamp(trade, 0, limit);
    playSound(trade > 0 ? "pay" : "Effect 00003");
    if (Char* seat = dialogflow::currentSeat()) {
        if (isRepay) {
            seat->credit -= trade;
            seat->bank -= trade;
            if (seat->credit == 0) seat->creditDeadline = 0;
        } else {
            seat->credit = Game::plusInt(seat->credit, trade);
            seat->bank = Game::plusInt(seat->bank, trade);
            // A further loan keeps the deadline already running; only a first one sets it.
            if (seat->creditDeadline == 0 && trade > 0) seat->creditDeadline = kDeadlineTurns;
        }
    }
    exitView();
}

void LoanView::OnDisable() {
    // When the object is being destroyed the game flow is not driven any further.
    if (destroyRequested()) return;
    if (RootViewController* r = dialogflow::root()) r->adsWithSmall("tr");
    dialogflow::endEventAndGoOnMove();
}

void LoanView::OnDestroy() {
    _LoanView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
