/*
 * Plays the bankruptcy of the current seat as one timed coroutine and then decides how the game
 * continues. The coroutine advances breakState, which drawView reads to pick the picture, and
 * finally calls endBankRuptcyEvent. That method takes the seat out first and then counts the seats
 * still living, so its choice between menu, next turn and walk rests on the new standings.
 */
#include "game/dialogs/BankruptView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Steps.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/dialogs/DialogFlow.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

BankruptView* BankruptView::_BankruptView = nullptr;
namespace {
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.BankruptView",
                                         [] { BankruptView::_BankruptView = nullptr; });
    return true;
}();
// The share of the offset kept at each drawing pass: from -400, ten passes leave about -239.
constexpr float kSlide = 0.95f;
}  // namespace

ENGINE_OPS(BankruptView) {}

void BankruptView::create() {
    if (_BankruptView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<BankruptView>();
    }
    if (_BankruptView != nullptr) _BankruptView->expireView();
}

void BankruptView::onAwake() {
    image_folder = "gameover";
    defaultTransition = Transition::Fade;
    _BankruptView = this;
}

void BankruptView::expireView() {
    // The instance is reused; a sequence still running would reach endBankRuptcyEvent a second
    // time.
    stopAllSteps();
    setEnabled(true);
    startSteps(bankruptcy());
}

engine::Task<> BankruptView::bankruptcy() {
    // Nothing is drawn in state 0. The pictures change at 0.5, 1.3 and 1.8 s, and the last one
    // stays until 4.8 s.
    breakState = 0;
    win_y = -400;
    setLockButton(true);
    dialogflow::playMusicOnce(*this, "bankruptcy");
    engine::WaitSeconds w0 = engine::waitSeconds(0.5);
    co_await w0;
    breakState = 1;
    engine::WaitSeconds w1 = engine::waitSeconds(0.8);
    co_await w1;
    breakState = 2;
    engine::WaitSeconds w2 = engine::waitSeconds(0.5);
    co_await w2;
    breakState = 3;
    if (const Char* seat = dialogflow::currentSeat())
        playSound(dialogflow::voiceClip(seat->_id, "69a"), dialogflow::voiceFolder(seat->_id));
    setLockButton(false);
    engine::WaitSeconds w3 = engine::waitSeconds(3);
    co_await w3;
    endBankRuptcyEvent();
}

void BankruptView::drawView() {
    // Returning before the slide step keeps win_y at -400 until the first picture appears.
    if (breakState <= 0) return;
    win_y *= kSlide;
    drawImage(480, win_y + 250, "lose_" + std::to_string(breakState), TextAnchor::UpperCenter);
    if (breakState >= 3) {
        if (const Char* seat = dialogflow::currentSeat()) {
            // Seat ids count from 0 and picture names from 1, so seat 0 uses "player1_4" and
            // "board_player1".
            const std::string n = std::to_string(seat->_id + 1);
            drawImage(480, 140, loadImage("player" + n + "_4", "charface"),
                      TextAnchor::UpperCenter);
            drawImage(480, 64, "board_player" + n, TextAnchor::UpperCenter);
        }
    }
}

void BankruptView::endBankRuptcyEvent() {
    // Comes before the count below, which skips seats whose char_state is DIED.
    if (Char* seat = dialogflow::currentSeat()) seat->doBankRuptcy();
    exitViewWithAnimation(Transition::None);
    GameData* gd = GameData::current();
    if (gd == nullptr || DialogPlay::play == nullptr) return;
    int living = 0;
    bool human = false;
    for (const int id : gd->playTurnIds) {
        const Char* seat = DialogPlay::play->getIdChar(id);
        if (seat == nullptr || seat->char_state == DIED) continue;
        ++living;
        human = human || !seat->isRealAI();
    }
    // Tested before the single-survivor case: if only computer seats live on, be it one or three,
    // the game returns to the menu and no next turn is started.
    if (!human) {
        gd->contiGameId = -1;
        dialogflow::playBgSound(*this);
        if (RootViewController* r = dialogflow::root()) r->setState(MENU);
    } else if (living == 1) {
        // The one branch that does not restart the background music itself.
        DialogPlay::play->readyToNextTurn();
    } else {
        if (BackGroundView* board = DialogPlay::play->board()) board->goOnMove();
        dialogflow::playBgSound(*this);
    }
}

void BankruptView::OnDestroy() {
    // Stops the sequence before the object goes, as its later steps use this object's fields.
    stopAllSteps();
    _BankruptView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
