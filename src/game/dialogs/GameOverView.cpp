/*
 * Runs the winner's show as a timed coroutine, decides whether the finished game earns coins, then
 * hands over to a second view that counts the coins up and leaves for the menu. victory() only
 * advances coinState and viewState, and drawView() turns those two numbers into pictures. When the
 * show ends, enableLeave() either opens GameoverRewardView with no reward or leads to goGetCoin(),
 * which fills the static pendingLog and pendingGameId before it uploads. Because that pair is
 * static, logAnswered() can finish the job without a view instance. Each view is reached through a
 * static pointer set in onAwake and cleared in OnDestroy.
 */
#include "game/dialogs/GameOverView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Steps.h"
#include "game/board/BackGroundView.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogFlow.h"
#include "game/dialogs/DialogPlay.h"
#include "game/online/GiftTime.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

GameOverView* GameOverView::_GameOverView = nullptr;
GameoverRewardView* GameoverRewardView::_staticView = nullptr;
std::optional<GameOverFields> GameOverView::pendingLog;
int GameOverView::pendingGameId = -1;
std::function<void(const GameOverFields&)> GameOverOnline::uploadGOLog;
std::function<void(const GameOverFields&, engine::Behaviour&)>
    GameOverOnline::updateCollectionHidingChar;

namespace {
// The initializer runs during static initialization and registers callbacks that put the statics
// above back to their starting values, so a reset leaves no pointer to an old view and no log of
// an old game.
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.GameOverView", [] {
        GameOverView::_GameOverView = nullptr;
        GameOverView::pendingLog.reset();
        GameOverView::pendingGameId = -1;
    });
    engine::Runtime::registerStaticReset("dialogs.GameoverRewardView",
                                         [] { GameoverRewardView::_staticView = nullptr; });
    engine::Runtime::registerStaticReset("dialogs.GameOverOnline", [] {
        GameOverOnline::uploadGOLog = nullptr;
        GameOverOnline::updateCollectionHidingChar = nullptr;
    });
    return true;
}();

// Applied once per draw, not per second: an offset of -400 becomes -380, then -361, and is under
// one unit after about 117 draws.
constexpr float kSlide = 0.95f;
constexpr float kFaceScale = 0.7f;
constexpr int kHiddenChar = _CHAR_TWESTRIL_;
constexpr int kHuntWinner = _CHAR_MALTHORNE_;

std::string portraitFolder(int charId) {
    return BasicView::folder(GameData::suit_name(charId)) + "bank";
}

// std::chrono's month and day are built from unsigned values, hence the casts from the stored
// fields.
GameData::Date startDate(const GameData& gd) {
    using namespace std::chrono;
    return year{gd.gameDate.year} / month{static_cast<unsigned>(gd.gameDate.month)} /
           day{static_cast<unsigned>(gd.gameDate.day)};
}

// A stream prints a float without trailing zeros, so 1.5 gives "1.5" and 2 gives "2", where
// std::to_string would give "2.000000".
std::string rateText(float rate) {
    std::ostringstream s;
    s << rate;
    return s.str();
}
}  // namespace

ENGINE_OPS(GameOverView) {
    // The hunt's table names this operation in its "sel" entry, so the string here and the one in
    // enableLeave() must stay the same.
    ops.add("goGetCoin", &GameOverView::goGetCoin);
}
ENGINE_OPS(GameoverRewardView) {}

// ---- the victory show ------------------------------------------------------------------------

void GameOverView::create() {
    // addComponent's result is not used: onAwake stores the new view in _GameOverView, which is
    // why the pointer is tested again before the show starts. An existing view is reused and
    // restarted.
    if (_GameOverView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<GameOverView>();
    }
    if (_GameOverView != nullptr) _GameOverView->expireView();
}

void GameOverView::onAwake() {
    image_folder = "gameover";
    backgroundSrc = "end_bg";
    defaultTransition = Transition::Fade;
    _GameOverView = this;
}

void GameOverView::expireView() {
    // A show still running is stopped first, otherwise two victory() coroutines would advance the
    // same states and both reach enableLeave().
    stopAllSteps();
    coinState = viewState = 0;
    win_x = win_y = -400;
    setLockButton(true);
    // The winner's figures are taken now: the show clears the board, lands included.
    const Char* seat = dialogflow::currentSeat();
    // With no current seat the winner stays -1, which later suppresses the voice and the portrait
    // and rules out a reward.
    winner = seat != nullptr ? seat->_id : -1;
    winnerProperty = seat != nullptr ? seat->getTotalProperty() : 0;
    winnerCardPoint = seat != nullptr ? seat->cardPoint : 0;
    setEnabled(true);
    if (RootViewController* r = dialogflow::root()) r->adsHide();
    startSteps(victory());
}

// The waits add up to 6.6 s: 0.5 before the first coin step, three coin steps and three view steps
// of 0.5 each, 0.1 before the name picture, and 3 for the voice before enableLeave().
engine::Task<> GameOverView::victory() {
    dialogflow::playMusicOnce(*this, "Effect 00062");
    if (DialogPlay::play != nullptr)
        if (BackGroundView* board = DialogPlay::play->board()) board->initGameState();
    engine::WaitSeconds w0 = engine::waitSeconds(0.5);
    co_await w0;
    for (int c = 1; c <= 3; ++c) {
        coinState = c;
        engine::WaitSeconds w = engine::waitSeconds(0.5);
        co_await w;
    }
    for (int v = 1; v <= 3; ++v) {
        viewState = v;
        engine::WaitSeconds w = engine::waitSeconds(0.5);
        co_await w;
    }
    viewState = 4;
    engine::WaitSeconds w7 = engine::waitSeconds(0.1);
    co_await w7;
    viewState = 5;
    if (winner >= 0)
        playSound(dialogflow::voiceClip(winner, "68a"), dialogflow::voiceFolder(winner));
    engine::WaitSeconds w8 = engine::waitSeconds(3);
    co_await w8;
    enableLeave();
}

void GameOverView::enableLeave() {
    const GameData* gd = GameData::current();
    const Char* seat =
        DialogPlay::play != nullptr && winner >= 0 ? DialogPlay::play->getIdChar(winner) : nullptr;
    // The tests run from left to right, so the game and the seat are known to exist before they
    // are used.
    const bool eligible = gd != nullptr && seat != nullptr && !seat->isRealAI() &&
                          gd->isSinglePlayerMode() && gd->isRewardableGameID(gd->uniqueGameId);
    if (!eligible) {
        // A reward of -1 makes the reward view show only its button; the rate passed with it is
        // not displayed.
        GameoverRewardView::create(-1, 1);
        return;
    }
    // The hunt needs three things at once: the hidden character not yet owned, this level, and
    // this winner.
    const bool hunt = GameData::ownedChars[kHiddenChar] == 0 && gd->level == _LEVEL_ANTARCTICA_ &&
                      winner == kHuntWinner;
    if (hunt && GameOverOnline::updateCollectionHidingChar) {
        const GameOverFields table = {
            {"sel", "goGetCoin"},
            {"hiding_step", "1"},
            {"hiding_char", std::to_string(kHiddenChar)},
            {"speak_charid", std::to_string(kHuntWinner)},
            {"speak_messege=9", SYSTEM_MSG::msgType(_SYS_TEXT_HIDING_WORD_, 3804)},
            {"speak_messege=10", SYSTEM_MSG::msgType(_SYS_TEXT_HIDING_WORD_, 3805)},
            {"sound=9", "Y-1am07a"},
            {"sound=10", "Y-1am43a"},
            {"sound", "Y-1an44a"},
            {"sound_folder=9", "speaking/char39/"},
            {"sound_folder=10", "speaking/char39/"},
            {"sound_folder", "speaking/char40/"},
            {"atlas", "map_charicon_Atlas"},
            {"speak_image_folder", "charspeak/char40"},
            {"speak_image", "player40_talk_17@2x"},
        };
        // goGetCoin() is not called on this path, because the hunt calls it by name when it ends;
        // calling it here too would send the log twice.
        GameOverOnline::updateCollectionHidingChar(table, *this);
        return;
    }
    if (hunt) engine::logInfo("GameOverView: no online layer for the hidden character's hunt");
    goGetCoin();
}

GameOverFields GameOverView::buildLog(int property, int cardPoint) {
    const GameData* gd = GameData::current();
    if (gd == nullptr) return {};
    const GameData::Date start = startDate(*gd);
    // A gameTime of -1 is passed on as -1 instead of being converted to months.
    const int limitMonths =
        gd->gameTime == -1 ? -1 : GameData::monthsFromDateByDays(start, gd->gameTime);
    // Subtracting sys_days gives true calendar days across month ends: 31 January to 1 March of a
    // non-leap year is 29. That day count is then turned into months from the start date.
    const int playedDays = static_cast<int>(
        (std::chrono::sys_days{gd->getNowDate()} - std::chrono::sys_days{start}).count());
    // Four numbers joined by slashes, in a fixed order: level 2, win condition 1 and no time limit
    // give "2/1/-1/" followed by the current time.
    const std::string ways = std::to_string(static_cast<int>(gd->level)) + "/" +
                             std::to_string(gd->winCondition) + "/" + std::to_string(limitMonths) +
                             "/" + std::to_string(GiftTime::now());
    return {
        {"ways", ways},
        {"months", std::to_string(GameData::monthsFromDateByDays(start, playedDays))},
        {"property", std::to_string(property)},
        {"initmoney", std::to_string(gd->defaultMoney)},
        {"cardpoint", std::to_string(cardPoint)},
    };
}

void GameOverView::goGetCoin() {
    GameData* gd = GameData::current();
    if (gd == nullptr) {
        GameoverRewardView::create(-1, 0);
        return;
    }
    // Completion is marked before the request, so it does not depend on the server's answer.
    gd->setLevelComplete();
    // The game id is recorded as rewarded when the server grants the coins (logAnswered).
    pendingLog = buildLog(winnerProperty, winnerCardPoint);
    // Stored before the upload because logAnswered() reads this id and clears the pair on a grant.
    pendingGameId = gd->uniqueGameId;
    if (!GameOverOnline::uploadGOLog) {
        engine::logInfo("GameOverView: offline, the game-over log is kept for another try");
        logAnswered(false, -1, 0);
        return;
    }
    GameOverOnline::uploadGOLog(*pendingLog);
}

void GameOverView::logAnswered(bool granted, int reward, float rate) {
    // Returning here leaves pendingLog and pendingGameId as they are, which is what keeps the log
    // available for another try.
    if (!granted) {
        GameoverRewardView::create(-1, 0);
        return;
    }
    // The id saved with the log is recorded, not the current game's, since the answer may arrive
    // after the current game has changed.
    if (GameData* gd = GameData::current(); gd != nullptr && pendingGameId >= 0)
        gd->recordGameID(pendingGameId);
    pendingLog.reset();
    pendingGameId = -1;
    GameoverRewardView::create(reward, rate);
}

void GameOverView::drawView() {
    win_y *= kSlide;
    win_x *= kSlide;
    const double t = runtime().clock().seconds();
    // State 0 draws the picture at its first place, 1 draws it mirrored at the second, 2 draws it
    // there unmirrored, and 3 draws none.
    if (coinState == 0)
        drawImage(174, 56, "end_ms4");
    else if (coinState == 1)
        drawMirrorImage(72, 164, "end_ms4");
    else if (coinState == 2)
        drawImage(72, 164, "end_ms4");
    if (viewState >= 3) drawImage(244, 0, "end_light");
    if (viewState >= 1) {
        drawImage(420, win_y, "end_win");
        // Alternates between pictures 1 and 2 every half second: t = 3.0 gives 6 % 2 + 1 = 1, and
        // t = 3.5 gives 7 % 2 + 1 = 2.
        const int frame = static_cast<int>(std::floor(2 * t)) % 2 + 1;
        drawImage(420, win_y, "end_s" + std::to_string(frame));
    }
    if (coinState >= 1)
        drawImage(480, 640, "end_m" + std::to_string(coinState), TextAnchor::LowerCenter);
    if (viewState >= 4 && winner >= 0) {
        // Character ids start at 0 but the picture names start at 1, so winner 0 uses
        // "bank_player1".
        const std::string n = std::to_string(winner + 1);
        drawImage(206, 124, loadImage("bank_player" + n, portraitFolder(winner)));
        if (viewState >= 5) drawImage(204, 10, "bank_tx_player" + n);
    }
    if (viewState >= 2) {
        drawImage(win_x, 0, "end_b1");
        if (const GameData* gd = GameData::current()) {
            // k counts only the faces drawn, so skipping the winner leaves no gap: turn order 3,
            // 0, 2 with winner 0 puts character 3 at y = 2 and character 2 at y = 122.
            int k = 0;
            for (const int id : gd->playTurnIds) {
                if (id == winner) continue;
                const std::string face = "player" + std::to_string(id + 1) + "_4";
                drawImage(win_x + 6, 120.f * static_cast<float>(k) + 2, loadImage(face, "charface"),
                          0, kFaceScale);
                ++k;
            }
        }
    }
}

// Called by the reward view's ok() once that view has closed; the state text is ignored.
void GameOverView::endVictoryEvent(const std::string& state) {
    (void)state;
    if (GameData* gd = GameData::current()) gd->contiGameId = -1;
    exitViewWithAnimation(Transition::None);
    dialogflow::playBgSound(*this);
    if (RootViewController* r = dialogflow::root()) r->setState(MENU);
}

void GameOverView::OnDestroy() {
    // Stopped before the pointer is cleared, so victory() cannot resume on a destroyed view.
    stopAllSteps();
    _GameOverView = nullptr;
    BasicView::OnDestroy();
}

// ---- the reward ------------------------------------------------------------------------------

void GameoverRewardView::create(int newReward, float newRate) {
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<GameoverRewardView>();
    }
    // An open reward view is reused: its amounts are replaced and the count starts again from 0.
    if (_staticView != nullptr) _staticView->expireView(newReward, newRate);
}

void GameoverRewardView::onAwake() {
    image_folder = "gameover";
    backgroundSrc = "00";
    defaultTransition = Transition::None;
    _staticView = this;
}

void GameoverRewardView::expireView(int newReward, float newRate) {
    reward = newReward;
    rate = newRate;
    // The reward already includes the rate, so the base is found by division, rounded down: 300 at
    // 1.5 gives 200. A rate of 0 or less skips the division and takes the reward as it is.
    if (rate > 0)
        earn = std::max(0, static_cast<int>(static_cast<float>(reward) / rate));
    else
        earn = reward;
    added = 0;
    deltaTime = 0;
    numColor = rate > 1 && reward != -1 ? Color{1, 0, 0, 1} : Color::black();
    setEnabled(true);
}

// For a target of 250 the steps are 100, 100, then five of 10. For 100 the first step is 10,
// because jumping straight to the target is passed over, and ten steps of 10 follow. A target of 1
// is exempt from that rule, or it would never be reached.
int GameoverRewardView::countStep(int addedSoFar, int target) {
    if (addedSoFar >= target || target <= 0) return 0;
    int power = 1;
    while (power <= target / 10) power *= 10;  // 10^(L-1)
    for (; power >= 1; power /= 10) {
        if (addedSoFar == 0 && power == target && power != 1) continue;
        // The sum is made in 64 bits, so a count close to the int limit cannot overflow.
        if (static_cast<std::int64_t>(addedSoFar) + power <= target) return power;
    }
    return 0;
}

void GameoverRewardView::onUpdate() {
    BasicView::onUpdate();  // the back key
    deltaTime += runtime().clock().deltaTime();
    if (deltaTime <= deltaTimeSet) return;
    // The surplus time is dropped, so at most one step is made per update, however long the frame
    // was; a count of seven steps takes at least 0.7 s.
    deltaTime = 0;
    if (added < earn) added += countStep(added, earn);
}

void GameoverRewardView::drawView() {
    if (reward == -1) {
        if (Button(960, 640, "end_ok", TextAnchor::LowerRight)) ok();
        return;
    }
    const Rect report = drawImage(480, 420, "end_report", TextAnchor::UpperCenter);
    // Computed in double and cut to a whole number, so the shown product never has a fraction.
    const auto scaled = [this](int amount) {
        return static_cast<std::int64_t>(static_cast<double>(rate) * amount);
    };
    // With a rate of 1 only the count is shown; at 1.5 a finished count of 200 reads "200 x1.5 =
    // 300".
    std::string line = Game::numberCommaFormat(added);
    if (rate != 1)
        line += " x" + rateText(rate) + " = " +
                Game::numberCommaFormat(static_cast<double>(scaled(added)));
    const Rect box{report.x + 210, report.y + 60, 250, 50};
    Label(box, line, numColor, TextAnchor::UpperRight);
    // ownedCoin is the end value of the count, so the whole scaled amount is taken off and the
    // counted part added back. With 1300 owned, earn 200 and rate 1.5, the balance runs from 1000
    // to 1300.
    const std::int64_t balance =
        static_cast<std::int64_t>(GameData::ownedCoin) - scaled(earn) + scaled(added);
    Label(Rect{box.x, box.y + 70, box.width, box.height},
          Game::numberCommaFormat(static_cast<double>(balance)), numColor, TextAnchor::UpperRight);
    // The button works while the count is still running; the count is display only, so leaving
    // early changes no coins.
    if (Button(report.x + report.width + 10, report.y + report.height - 10, "end_ok",
               TextAnchor::LowerLeft))
        ok();
}

void GameoverRewardView::ok() {
    playSound("Effect 00003");
    exitView();
    // The victory view, when it exists, closes itself and switches to the menu; without it the
    // menu is set directly, so the player is not left on the finished game.
    if (GameOverView* view = GameOverView::delegates())
        view->endVictoryEvent("");
    else if (RootViewController* r = dialogflow::root())
        r->setState(MENU);
}

void GameoverRewardView::OnDestroy() {
    _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
