/*
 * Runs the two bank dialogs for the current seat, the cash machine first and the counter after it.
 * ATMView edits a copy of the seat's cash and deposit whose sum stays fixed, and writes it back
 * only when the ok button is pressed. Its disable hook then either opens BankView or resumes the
 * walk, as enterBank decided on opening. BankView in turn hands over to LoanView or resumes the
 * walk, so only the last dialog of the chain lets the game go on. Each dialog is one reused
 * component, reached through a static pointer, and expireView must refill its fields before it is
 * shown.
 */
#include "game/dialogs/BankViews.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BoardPlay.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogFlow.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/LoanView.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

ATMView* ATMView::_ATMView = nullptr;
BankView* BankView::_BankView = nullptr;
namespace {
// Clears both instance pointers on a static reset, so create() adds new components instead of
// reusing destroyed ones.
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.ATMView", [] { ATMView::_ATMView = nullptr; });
    engine::Runtime::registerStaticReset("dialogs.BankView", [] { BankView::_BankView = nullptr; });
    return true;
}();

constexpr float kLoanRate = 1.8f;
}  // namespace

ENGINE_OPS(BankSpeaker) {
    ops.add("nextSpeak", &BankSpeaker::nextSpeak);
}
ENGINE_OPS(ATMView) {}
ENGINE_OPS(BankView) {}

// Rounding to float comes before the floor: with a starting money of 10000 the product rounds to
// 18000, where double arithmetic on the same float constant would floor to 17999. Without game
// data the ceiling is 0, so a seat with no credit gets no loan.
int loanCeiling() {
    const GameData* gd = GameData::current();
    if (gd == nullptr) return 0;
    const float ceiling = static_cast<float>(gd->defaultMoney) * kLoanRate;
    return static_cast<int>(std::floor(ceiling));
}

// ---- speech ------------------------------------------------------------------------------------

void BankSpeaker::setSpeakIdx(int idx) {
    speakIndex = idx;
    message = SYSTEM_MSG::msgType(_SYS_TEXT_BANK_, idx);
    // Drops the step still scheduled by an earlier line, which would otherwise replace the new one
    // too soon.
    cancelPending();
    // WELCOME_BANK (3) leads to CHOSE_SERVICE (4) and LOAN_COMPLETE (6) to LOAN_REMIND (7).
    // Neither follower schedules another step, so the chain stops there.
    if (idx == WELCOME_BANK || idx == LOAN_COMPLETE) callLater(&BankSpeaker::nextSpeak, kSpeakStep);
}

// Relies on the enum order: a follow-up line must sit directly after the line it follows.
void BankSpeaker::nextSpeak() {
    setSpeakIdx(speakIndex + 1);
}

// ---- the ATM -----------------------------------------------------------------------------------

void ATMView::create() {
    if (_ATMView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<ATMView>();
    }
    // Tests the pointer again because onAwake of the added component sets it.
    if (_ATMView != nullptr) _ATMView->expireView();
}

void ATMView::onAwake() {
    image_folder = "bank";
    backgroundSrc = "00";
    defaultTransition = Transition::Zoom;
    _ATMView = this;
}

void ATMView::expireView() {
    Char* seat = dialogflow::currentSeat();
    const GameData* gd = GameData::current();
    if (seat == nullptr || gd == nullptr) {
        engine::logWarning("ATMView: no current seat");
        return;
    }
    const bool blocked = seat->isBankBlock();
    // A blocked seat still goes on to the counter if it has credit to repay. Blocked and without
    // credit it could do nothing there, so the counter is skipped.
    enterBank = gd->step == 0 && (seat->credit > 0 || !blocked);
    cash = seat->money;
    deposit = seat->bank;
    total = Game::plusInt(cash, deposit);
    lowest = std::min(cash, 0);  // cash owed stays owed: the ATM never adds to a debt
    // With cash 3000 and deposit 5000, a blocked seat has a limit of 3000 and can only pay in;
    // otherwise the limit is 8000.
    limit = blocked ? cash : total;
    closeWithdraw = blocked;
    setSpeakIdx(BANK_WITHDRAW_DISABLE);
    setEnabled(true);
}

void ATMView::setCash(int value) {
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. That would happen with a total below 0 while the cash is not.
    cash = std::clamp(value, lowest, std::max(lowest, limit));
    deposit = total - cash;
}

void ATMView::drawView() {
    const Texture2D board = loadImage("bank_w1");
    const float w = board ? static_cast<float>(board->width()) : 760;
    const float h = board ? static_cast<float>(board->height()) : 600;
    engine::Gui& g = gui();
    g.beginGroup({480 - w / 2, 320 - h / 2, w, h}, board);
    if (Button(304, 472, "ok")) done();
    const float value = Slider(sliderFrame, static_cast<float>(cash), 0, static_cast<float>(total),
                               loadImage("s_bar5"), loadImage("s_bar6"), loadImage("s_bar7"));
    // Only a moved slider changes the split: a large amount read back through the float
    // would come back rounded.
    if (value != static_cast<float>(cash)) setCash(static_cast<int>(value));
    Label(cashFrame, Game::numberCommaFormat(cash), Color::black(), TextAnchor::UpperRight);
    Label(depositFrame, Game::numberCommaFormat(deposit), Color::black(), TextAnchor::UpperRight);
    if (closeWithdraw) Label(sliderFrame, message, Color::black(), 26, TextAnchor::MiddleCenter);
    g.endGroup();
}

void ATMView::done() {
    playSound("Effect 00003");
    setCash(cash);  // the limit holds whatever the drawing passes did
    // The seat's purses change only here; until then the slider works on this dialog's own fields.
    if (Char* seat = dialogflow::currentSeat()) {
        seat->money = cash;
        seat->bank = deposit;
    }
    if (DialogPlay::play != nullptr) DialogPlay::play->updateCharNumberInfoImage();
    if (enterBank)
        exitViewWithAnimation(Transition::None);
    else
        exitView();
}

void ATMView::OnDisable() {
    if (destroyRequested()) return;  // going with the play object: the game flow is over
    // The walk must not resume yet: BankView, or the loan screen after it, now carries the turn.
    if (enterBank) {
        if (RootViewController* r = dialogflow::root()) r->adsHide();
        BankView::create();
        return;
    }
    dialogflow::endEventAndGoOnMove();
}

void ATMView::OnDestroy() {
    _ATMView = nullptr;
    BasicView::OnDestroy();
}

// ---- the bank counter --------------------------------------------------------------------------

void BankView::create() {
    if (_BankView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<BankView>();
    }
    if (_BankView != nullptr) _BankView->expireView();
}

void BankView::onAwake() {
    image_folder = "bank";
    backgroundSrc = "00";
    defaultTransition = Transition::Fade;
    _BankView = this;
}

void BankView::expireView() {
    Char* seat = dialogflow::currentSeat();
    if (seat == nullptr) {
        engine::logWarning("BankView: no current seat");
        return;
    }
    // The credit must be strictly below the ceiling: at 18000 of 18000 the loan button is dead.
    // Repaying does not depend on the block.
    canLoan = !seat->isBankBlock() && seat->credit < loanCeiling();
    canRepay = seat->credit > 0;
    // The instance is reused and openLoan leaves this true, which would keep OnDisable from
    // resuming the walk.
    enterBank = false;
    setSpeakIdx(WELCOME_BANK);
    setEnabled(true);
}

void BankView::drawView() {
    const Texture2D board = loadImage("bank_w2");
    const float w = board ? static_cast<float>(board->width()) : 776;
    const float h = board ? static_cast<float>(board->height()) : 600;
    engine::Gui& g = gui();
    g.beginGroup({92, 20, w, h}, board);
    Label(dialogFrame, message, Color::black(), 30, TextAnchor::UpperLeft);
    if (Button(w, 0, "exit", TextAnchor::UpperRight)) leave();
    if (Button(126, 472, "bank_w2_btn1", canLoan)) openLoan(true);
    if (Button(428, 472, "bank_w2_btn2", canRepay)) openLoan(false);
    g.endGroup();
}

void BankView::leave() {
    enterBank = false;
    playSound("Effect 00003");
    exitViewWithAnimation(Transition::Zoom);
}

void BankView::openLoan(bool loan) {
    // Repeats the buttons' conditions, since this method is public and can be called without them.
    if (loan ? !canLoan : !canRepay) return;
    // Must be set before the exit starts, because OnDisable reads it to decide whether the walk
    // resumes.
    enterBank = true;
    playSound("Effect 00003");
    exitViewWithAnimation(Transition::None);
    LoanView::create(loan);
}

void BankView::OnDisable() {
    if (destroyRequested() || enterBank) return;  // the loan screen has taken over
    if (RootViewController* r = dialogflow::root()) r->adsWithSmall("tr");
    dialogflow::endEventAndGoOnMove();
}

void BankView::OnDestroy() {
    _BankView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
