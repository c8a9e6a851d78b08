// SelectView, the launch: the online check's three answers, the computer seats drawn one
// by one in view, and the hand-over to play behind the loading screen.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/SealedStore.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/menus/LoadingView.h"
#include "game/menus/SelectView.h"
#include "game/online/LoginData.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

GameData* gameData() {
    RootViewController* r = RootViewController::shareDelegate;
    return r != nullptr && r->gamedata ? r->gamedata.get() : nullptr;
}

// The draw gives up on chance after this many tries and takes the first free candidate.
constexpr int kMaxDraws = 64;

}  // namespace

int SelectView::filledSeats() const {
    int n = 0;
    for (std::size_t i = 0; i < kSeats; ++i)
        if (selectPlayer[i] != 2 && selectChar[i] != -1) ++n;
    return n;
}

// ---- The hand-over's answers --------------------------------------------------------------------

void SelectView::checkServerRecordIsNewest() {
    if (_SelectView != nullptr) _SelectView->pressNext(false);
}

void SelectView::checkServerRecordIsPass() {
    if (_SelectView == nullptr) return;
    LoginData::SIDUpDownloadable = false;
    _SelectView->pressNext(false);
}

void SelectView::checkServerRecordIsModify() {
    if (_SelectView != nullptr) _SelectView->pressBack(false);
}

// ---- The computer seats -------------------------------------------------------------------------

void SelectView::choseAI() {
    playSound("Effect 00002");
    const int t = totalSeats();
    const int i = filledSeats();
    GameData* gd = gameData();
    if (i >= kSeats || i >= t || gd == nullptr) {
        callLater(&SelectView::goPlay, 1.0);
        return;
    }
    const std::vector<int> candidates = gd->getEnableAIChars();
    const auto k = static_cast<std::size_t>(i);
    const auto heldBefore = [this, i](int c) {
        for (int j = 0; j < i; ++j)
            if (selectChar[static_cast<std::size_t>(j)] == c) return true;
        return false;
    };
    selectPlayer[k] = 1;
    selectChar[k] = -1;
    if (!candidates.empty()) {
        for (int n = 0; n < kMaxDraws && selectChar[k] == -1; ++n) {
            const int c = candidates[static_cast<std::size_t>(
                Constants::rand.Next(static_cast<int>(candidates.size())))];
            if (!heldBefore(c)) selectChar[k] = c;
        }
        if (selectChar[k] == -1) {
            const auto free = std::find_if(candidates.begin(), candidates.end(),
                                           [&](int c) { return !heldBefore(c); });
            if (free != candidates.end()) selectChar[k] = *free;
        }
    }
    const int c = selectChar[k];
    if (c < 0 || c >= kChars) {
        // No candidate left: the game starts with the seats it has.
        engine::logWarning("SelectView: no free character for computer seat " + std::to_string(i));
        selectPlayer[k] = 2;
        selectChar[k] = -1;
        callLater(&SelectView::goPlay, 1.0);
        return;
    }
    const int shows = GameData::char_suit_id(c);
    if (shows != 0 || shows != GameData::char_nextsuit(c)) {
        const std::vector<int> owned = GameData::char_suits(c);
        if (owned.empty()) {
            GameData::wearSuit[static_cast<std::size_t>(c)] = shows;
        } else if (owned.size() >= 2) {
            // The first costume once, every other twice.
            std::vector<int> weighted = owned;
            weighted.insert(weighted.end(), owned.begin() + 1, owned.end());
            const int r = Constants::rand.Next();
            GameData::wearSuit[static_cast<std::size_t>(c)] =
                weighted[static_cast<std::size_t>(r) % weighted.size()];
        }
    }
    updateSelectChar();
    if (i + 1 < t)
        callLater(&SelectView::choseAI, 0.5);
    else
        callLater(&SelectView::goPlay, 1.0);
}

// ---- Into play ----------------------------------------------------------------------------------

void SelectView::goPlay() {
    doGoPlay();
}

void SelectView::doGoPlay() {
    engine::Behaviour* play = runtime().scene().findLive("ViewPlay");
    if (play == nullptr || RootViewController::shareDelegate == nullptr) {
        // Nothing can build the game: back to the rules page rather than a dead screen.
        engine::logWarning("SelectView: no play controller; the game cannot start");
        pressBack(false);
        return;
    }
    if (engine::SealedStore* s = GameStores::sealed()) s->setInt(kUnlockKey, 0);
    if (auto* board = dynamic_cast<BackGroundView*>(runtime().scene().findLive("BackGroundView")))
        board->initGameState();
    setGameConditions();
    RootViewController::shareDelegate->setState(PLAY);
    LoadingView::create();
    play->callLater("initGame", 0.75);
}

void SelectView::setGameConditions() {
    GameData* gd = gameData();
    if (gd == nullptr) return;
    gd->level = static_cast<LEVEL_ID>(SetMap_ID);
    gd->winCondition = Constants::_WIN_CONDITION_[static_cast<std::size_t>(SetCondition)];
    gd->defaultMoney = Constants::_INIT_MONEY_[static_cast<std::size_t>(SetInitCash)];
    gd->initGameTimeDeadlineRounds(Constants::_GAME_TIME_[static_cast<std::size_t>(SetGameTime)]);
    gd->contiGameId = 0;
    gd->playTurnIds.clear();
    gd->aiCharId.clear();
    engine::SealedStore* s = GameStores::sealed();
    // Humans first, then computers, in seat order; every playing character's costume is
    // stored as the player's choice (the computers' drawn ones too).
    for (std::size_t i = 0; i < kSeats; ++i) {
        const int c = selectChar[i];
        if (selectPlayer[i] == 2 || c < 0 || c >= kChars) continue;
        if (s != nullptr)
            s->setInt("wearSuit" + std::to_string(c),
                      GameData::wearSuit[static_cast<std::size_t>(c)]);
        if (selectPlayer[i] == 1) gd->aiCharId.push_back(c);
        gd->playTurnIds.push_back(c);
    }
}

}  // namespace game
