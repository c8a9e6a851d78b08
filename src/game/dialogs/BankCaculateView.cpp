/*
 * Pays each living seat its bank interest, then presents the result in two pages: the deposits
 * with their interest, and the leading player. expireView changes the accounts at once and starts
 * settlement, a timed coroutine that advances the messages, page and voices. Drawing follows the
 * fields that coroutine sets. Only when it has finished does a tap get through
 * endBankInterestEvent, which closes the view and leads either to the victory event or to a save
 * and the game's continuation.
 */
#include "game/dialogs/BankCaculateView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Steps.h"
#include "game/board/BoardPlay.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogFlow.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

BankCaculateView* BankCaculateView::_BankCaculateView = nullptr;
namespace {
// Evaluated for its side effect, the registration of a hook that nulls the instance pointer.
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.BankCaculateView",
                                         [] { BankCaculateView::_BankCaculateView = nullptr; });
    return true;
}();

constexpr const char* kSystemVoices = "speaking/system/";
constexpr float kFaceScale = 0.7f;

// Seat ids start at 0 and picture names at 1: id 0 with face 4 gives "player1_4".
std::string faceName(int charId, int face) {
    return "player" + std::to_string(charId + 1) + "_" + std::to_string(face);
}
}  // namespace

ENGINE_OPS(BankCaculateView) {}

// The conversion to int drops any fraction of a dollar, and an empty or negative deposit earns
// nothing. The product is made in float, so very large deposits are only approximated.
int BankCaculateView::interestOf(int depositAmount) {
    if (depositAmount <= 0) return 0;
    return static_cast<int>(static_cast<float>(depositAmount) * kInterestRate);
}

void BankCaculateView::create() {
    if (_BankCaculateView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<BankCaculateView>();
    }
    // The pointer is set by onAwake, so this second test covers the case where no view came into
    // being.
    if (_BankCaculateView != nullptr) _BankCaculateView->expireView();
}

void BankCaculateView::onAwake() {
    image_folder = "bank";
    backgroundSrc = "bank_bg";
    defaultTransition = Transition::Fade;
    _BankCaculateView = this;
}

void BankCaculateView::expireView() {
    // A sequence left from an earlier opening must not go on changing the fields reset below.
    stopAllSteps();
    setWaiting(false);
    setLockButton(false);
    state = 0;
    showChampion = false;
    hintIndex = 0;
    numOfPlayer = 0;
    // Entry 0 of this text table is the wording shown in place of interest, so the spoken lines
    // start at 1.
    speakIndex = 1;
    playerIdAry.fill(0);
    deposit.fill({});
    interest.fill({});
    rankId.clear();
    champion = -1;
    const GameData* gd = GameData::current();
    if (gd != nullptr && DialogPlay::play != nullptr) {
        for (const int id : gd->playTurnIds) {
            // The row arrays hold kSeats entries; this keeps the index inside them.
            if (numOfPlayer >= kSeats) break;
            Char* seat = DialogPlay::play->getIdChar(id);
            if (seat == nullptr || seat->char_state == DIED) continue;
            const auto n = static_cast<std::size_t>(numOfPlayer);
            // Taken before the interest is added, so the page shows the old deposit beside the
            // amount paid on it.
            deposit[n] = dialogflow::dollars(seat->bank);
            // A seat with any credit outstanding gets a text instead of a sum, and its deposit
            // stays unchanged.
            if (seat->credit != 0) {
                interest[n] = SYSTEM_MSG::msgType(_SYS_TEXT_BANK_CACULATE_, 0);
            } else {
                const int paid = interestOf(seat->bank);
                interest[n] = dialogflow::dollars(paid);
                seat->bank = Game::plusInt(seat->bank, paid);
            }
            playerIdAry[n] = id;
            // Counts only seats that got a row, so skipped seats leave no gap on the page.
            ++numOfPlayer;
        }
    }
    setEnabled(true);
    if (RootViewController* r = dialogflow::root()) {
        r->adsHide();
        r->RequestInterstitial();
    }
    startSteps(settlement());
}

// Each call uses up one table entry, so adding or removing a call in settlement shifts all later
// lines.
void BankCaculateView::showLine(const std::vector<std::string>& values) {
    message = SYSTEM_MSG::msgType(_SYS_TEXT_BANK_CACULATE_, speakIndex, values);
    ++speakIndex;
}

// Plays entries 1 to 6 with pauses of 3, 3, 0.6, 1.2 and 1.2 seconds, 9 in all, before a tap is
// accepted.
engine::Task<> BankCaculateView::settlement() {
    playSound("Y-5140", kSystemVoices);
    showLine();
    updateHintWord();
    engine::WaitSeconds first = engine::waitSeconds(3);
    co_await first;

    showLine();
    updateHintWord();
    engine::WaitSeconds second = engine::waitSeconds(3);
    co_await second;

    playSound("Effect 00028");
    playSound("Y-5141", kSystemVoices);
    state = 1;
    setLockButton(true);
    showLine();
    engine::WaitSeconds third = engine::waitSeconds(0.6);
    co_await third;

    showLine();
    // Must run before showChampion is set and the next line is built, since both the page and the
    // message use the champion found here.
    checkChampion();
    engine::WaitSeconds fourth = engine::waitSeconds(1.2);
    co_await fourth;

    showChampion = true;
    showLine({SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, champion)});
    playSound("Effect 00029");
    // The voice number follows the seat: champion 2 plays "Y-5145".
    playSound("Y-51" + std::to_string(champion + 43), kSystemVoices);
    engine::WaitSeconds fifth = engine::waitSeconds(1.2);
    co_await fifth;

    setLockButton(false);
    showLine();
    setWaiting(true);
}

void BankCaculateView::updateHintWord() {
    const GameData* gd = GameData::current();
    if (gd == nullptr) return;
    if (hintIndex == 0) {
        // With a game time of 90 and a round count of 60 this reads 30; a game time of 0 or less
        // shows dashes.
        const std::string days =
            gd->gameTime > 0 ? std::to_string(gd->gameTime - gd->roundCount) : "---";
        hint = SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_GAME_, 14, std::vector<std::string>{days});
    } else {
        const std::string target = gd->winCondition > 0
                                       ? Game::numberCommaFormat(gd->winCondition)
                                       : SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_GAME_, 0);
        hint = SYSTEM_MSG::msgType(_SYS_TEXT_SETTING_GAME_, 15, std::vector<std::string>{target});
    }
    // Flips between 0 and 1, so settlement's two calls show first the time hint and then the
    // winning target.
    hintIndex = 1 - hintIndex;
}

// Finds the leader and those level with it, then prepares the leader's figures. The interest has
// been paid by now, so the sums include it.
void BankCaculateView::checkChampion() {
    rankId.clear();
    if (DialogPlay::play != nullptr) {
        const std::vector<std::vector<int>> ranks = DialogPlay::play->checkPropertyRank();
        if (ranks.size() >= 2 && !ranks[0].empty() && ranks[0].size() == ranks[1].size()) {
            const int top = ranks[1][0];
            // Takes the run of equal values at the front: ids 2, 0, 3 with values 9000, 9000, 5000
            // give 2 and 0, and 2 becomes the champion.
            for (std::size_t i = 0; i < ranks[0].size() && ranks[1][i] == top; ++i)
                rankId.push_back(ranks[0][i]);
        }
    }
    // No standings (no living seat reported): the first listed seat stands in.
    if (rankId.empty() && numOfPlayer > 0) rankId.push_back(playerIdAry[0]);
    champion = rankId.empty() ? -1 : rankId.front();
    Char* seat = DialogPlay::play != nullptr && champion >= 0
                     ? DialogPlay::play->getIdChar(champion)
                     : nullptr;
    money = dialogflow::dollars(seat != nullptr ? seat->money : 0);
    bank = dialogflow::dollars(seat != nullptr ? seat->bank : 0);
    property = dialogflow::dollars(seat != nullptr ? seat->getTotalProperty() : 0);
}

void BankCaculateView::drawView() {
    if (state == 0)
        drawInterestPage();
    else
        drawChampionPage();
}

void BankCaculateView::drawInterestPage() {
    drawImage(92, 20, "bank_p1");
    drawImage(268, 102, "bank_tx1");
    Label(dialogFrame, message, Color::black(), TextAnchor::MiddleLeft);
    drawImage(490, 16, "bank_btn1");
    Label(hintFrame, hint, Color::white(), TextAnchor::MiddleCenter);
    for (int i = 0; i < numOfPlayer; ++i) {
        // Seats fill the grid column by column, two to a column: index 3 lands in column 1, row 1,
        // at an offset of 262.5 and 202.
        const float x0 = 350.f * static_cast<float>(i / 2) - 87.5f;
        const float y0 = 202.f * static_cast<float>(i % 2);
        const auto n = static_cast<std::size_t>(i);
        drawImage(x0 + 46, y0 + 212, "bank_tab1");
        drawImage(x0 + 80, y0 + 248, loadImage(faceName(playerIdAry[n], 1), "charface"), 0,
                  kFaceScale);
        Label(Rect{x0 + 160, y0 + 272, depositFrame.width, depositFrame.height}, deposit[n],
              Color::black(), TextAnchor::UpperRight);
        Label(Rect{x0 + 160, y0 + 344, interestFrame.width, interestFrame.height}, interest[n],
              Color::black(), TextAnchor::UpperRight);
    }
}

void BankCaculateView::drawChampionPage() {
    drawImage(12, 104, "bank_p2");
    drawImage(204, 38, "bank_tx");
    Label(win_dialogFrame, message, Color::black(), TextAnchor::MiddleLeft);
    if (showChampion && champion >= 0) {
        // Starts at 1 because entry 0 is the champion, drawn large below; the small faces are the
        // seats tied with it.
        for (std::size_t k = 1; k < rankId.size(); ++k) {
            const int id = rankId[k];
            const Rect face = drawImage(150.f * static_cast<float>(k - 1) + 204, 474,
                                        loadImage(faceName(id, 4), "charface"), 0, kFaceScale);
            drawFrameImage(face.x + face.width / 2, face.y + face.height + 10,
                           loadImage("player_name2", "menu"), id, 3, 14, TextAnchor::UpperCenter);
        }
        drawImage(220, 226, "bank_tab3");
        Label(win_cashFrame, money, Color::black(), TextAnchor::UpperRight);
        Label(win_depositFrame, bank, Color::black(), TextAnchor::UpperRight);
        Label(win_totalFrame, property, Color::black(), TextAnchor::UpperRight);
        drawImage(602, -8, "bank_win");
        drawImage(630, 138,
                  loadImage("bank_player" + std::to_string(champion + 1),
                            BasicView::folder(GameData::suit_name(champion)) + "bank"));
        // Switches between pictures 1 and 2 every half second: at 3.2 seconds the result is 1, at
        // 3.5 it is 2.
        const int frame = static_cast<int>(2 * runtime().clock().seconds()) % 2 + 1;
        drawImage(602, 0, "bank_win_" + std::to_string(frame));
    }
    if (Button(wholeScreen)) endBankInterestEvent();
}

void BankCaculateView::endBankInterestEvent() {
    if (!waitingForTap) return;  // the sequence has not ended
    // Clearing the flag first makes a second tap return at the test above.
    setWaiting(false);
    if (DialogPlay::play != nullptr) DialogPlay::play->setHappendEvent(_EVENT_NON_);
    exitView();
    if (DialogPlay::play != nullptr && DialogPlay::play->checkGameTime()) {
        // This path returns before saveGame, so a finished game is not written here.
        DialogPlay::play->startVictoryEvent();
        return;
    }
    if (GameData* gd = GameData::current()) gd->saveGame(0);
    if (DialogPlay::play != nullptr) DialogPlay::play->updateCharNumberInfoImage();
    if (RootViewController* r = dialogflow::root()) {
        r->pause("ViewPlay.delegates", "startMonth1day");
        r->adsWithFull();
    }
    BasicView::gc();
}

// Keeps the flag and the runtime's pending source in step. A hook number of 0 means none is
// registered, so repeated calls neither add a second one nor remove one twice.
void BankCaculateView::setWaiting(bool on) {
    waitingForTap = on;
    if (on && pendingHook_ == 0) {
        pendingHook_ = runtime().addPendingSource([this] { return waitingForTap; });
    } else if (!on && pendingHook_ != 0) {
        runtime().removePendingSource(pendingHook_);
        pendingHook_ = 0;
    }
}

void BankCaculateView::OnDestroy() {
    // The registered callback captures this view, so it has to be removed before the view is gone.
    setWaiting(false);
    _BankCaculateView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
