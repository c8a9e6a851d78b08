// The set-up of a new game: the seats in a random turn order on the map's park squares,
// the board's figures and images, the first day's tasks, and the hand-over that lets the
// first round start once the loading screen has faded out.

#include <string>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/StockSystem.h"
#include "game/map/MapCodes.h"
#include "game/menus/LoadingView.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/PlayWebView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace game {

namespace {
// These key texts are repeated in ViewPlay_restore.cpp and ViewPlay_round.cpp; a change must be
// made in all three, or a stage written by one is not found by the others.
constexpr const char* kMalthorneStage = "hiding_char_malthorne_condition";
constexpr const char* kGrivelloStage = "hiding_char_grivello_condition";
}  // namespace

// The strings are what callers use: refuseGame asks for "ViewPlay.leaveRefusedGame" by text, so
// renaming an entry breaks its button without a compile error.
void ViewPlay::addSetupOps(engine::OpTableBuilder<ViewPlay>& ops) {
    ops.add("initGame", &ViewPlay::initGame);
    ops.add("reloadSuit", &ViewPlay::reloadSuit);
    ops.add("switchToPlay", &ViewPlay::switchToPlay);
    ops.add("closeWebView", &ViewPlay::closeWebView);
    ops.add("readyToNextTurn", &ViewPlay::readyToNextTurn);
    ops.add("checkCPI", &ViewPlay::checkCPI);
    ops.add("checkForNewNPC", &ViewPlay::checkForNewNPC);
    ops.add("checkGameActivityNPC", &ViewPlay::checkGameActivityNPC);
    ops.add("startBankInterestEvent", &ViewPlay::startBankInterestEvent);
    ops.add("endBankInterestEvent", &ViewPlay::endBankInterestEvent);
    ops.add("startMonth1day", &ViewPlay::startMonth1day);
    ops.add("endLotteryDraw", &ViewPlay::endLotteryDraw);
    ops.add("updateCharNumberInfoImage", &ViewPlay::updateCharNumberInfoImage);
    ops.add("startVictoryEvent", &ViewPlay::startVictoryEvent);
    ops.add("leaveRefusedGame", &ViewPlay::leaveRefusedGame);
}

void ViewPlay::clearAllChar() {
    for (engine::Ref<Char>& seat : chars) {
        if (Char* c = seat.get()) c->removeChar();
        seat = nullptr;
    }
}

// Builds the game in a fixed order: old seats out, counters reset, map read and checked, seats
// placed, view filled, first turn handed over. Each refusal returns before initCharOrigin, so no
// new seat exists when a game is refused.
void ViewPlay::initGame() {
    GameData* gd = GameData::current();
    if (gd == nullptr || imgBG == nullptr) {
        engine::logError("initGame: no game record or board");
        return;
    }
    engine::logInfo("initGame");
    hiding_talking = -1;
    if (engine::SealedStore* sealed = GameStores::sealed()) {
        sealed->deleteKey(kMalthorneStage);
        // An owned character needs no stage. Otherwise a stored stage survives only if it equals
        // the level being started: hiding_char_speak stores 3 on level 0, so starting level 3
        // keeps it, while starting level 15 puts it back to 0.
        if (GameData::ownedChars[_CHAR_GRIVELLO_] > 0)
            sealed->deleteKey(kGrivelloStage);
        else if (sealed->getInt(kGrivelloStage, -1) != static_cast<int>(gd->level))
            sealed->setInt(kGrivelloStage, 0);
    }
    // Holds startThisRound back until switchToPlay sets the flag again.
    isReadyToPlay_ = false;
    clearAllChar();

    gd->govPriceIndex = 1;
    // This 1 lasts only through the first part of the set-up; initCharOrigin sets the count to 0
    // before readyToNextTurn runs.
    gd->roundCount = 1;
    gd->bankCaculateRound = gd->getAddMonthsDateRound(1) + 1;
    gd->lottery = 0;
    gd->lotteryRound = 0;
    gd->uniqueGameId = gd->newUniqueGameID();
    Game::washCardBuffer();
    MAPS_INFO::loadAllFromMapID(MAPS_INFO::mapWord(static_cast<int>(gd->level)));
    StockSystem::generateWithMapId(static_cast<int>(gd->level));

    engine::logInfo("readMapData");
    if (!imgBG->readMapData()) {
        refuseGame(REQUEST_API::getString("map_unreadable"));
        return;
    }
    // The seats start on the park squares: a map without one cannot be played.
    if (imgBG->searchMapForId(MAP_PARK).empty()) {
        engine::logError("initGame: map " + std::to_string(static_cast<int>(gd->level)) +
                         " has no park square");
        imgBG->initGameState();
        refuseGame(REQUEST_API::getString("map_no_park"));
        return;
    }
    // The upper limit is the size of chars, because initCharOrigin writes chars[i] for each player
    // without a check of its own.
    if (gd->playTurnIds.empty() || gd->playTurnIds.size() > chars.size()) {
        engine::logError("initGame: " + std::to_string(gd->playTurnIds.size()) +
                         " seats; a game has 1 to 6");
        imgBG->initGameState();
        refuseGame(REQUEST_API::getString("map_unreadable"));
        return;
    }
    // The seats must come first: initGameView loads the texts for the shuffled playTurnIds and
    // reads the current seat's cards.
    initCharOrigin();
    imgBG->loadNPCData();
    initGameView();
    readyToNextTurn();
    if (Char* seat = getCurrChar()) imgBG->moveScreenToPoint(seat->currPos);
    // The online start of a new game ends in switchToPlay by name; with no online layer
    // the game is ready at once.
    if (Globals::delegates() != nullptr)
        Globals::start_new_game(false);
    else
        switchToPlay();
}

void ViewPlay::initCharOrigin() {
    GameData* gd = GameData::current();
    if (gd == nullptr || imgBG == nullptr) return;
    gd->whosTurn = 0;
    gd->round = 0;
    gd->roundCount = 0;
    gd->totalPlayers = static_cast<int>(gd->playTurnIds.size());
    // The chosen ids are copied before the list is cleared and refilled in random order: 4, 8, 11
    // with the order 2, 0, 1 becomes 11, 4, 8.
    const std::vector<int> chosen = gd->playTurnIds;
    gd->playTurnIds.clear();
    for (const int p : Game::randWash(gd->totalPlayers))
        gd->playTurnIds.push_back(chosen[static_cast<std::size_t>(p)]);
    // Filled after the shuffle so that playSuits[i] belongs to playTurnIds[i], the pairing
    // reloadSuit relies on.
    gd->playSuits.clear();
    for (const int id : gd->playTurnIds)
        gd->playSuits.push_back(id >= 0 && id < static_cast<int>(GameData::wearSuit.size())
                                    ? GameData::wearSuit[static_cast<std::size_t>(id)]
                                    : 0);

    const std::vector<std::array<int, 3>> parks = imgBG->searchMapForId(MAP_PARK);
    const std::vector<int> order = Game::randWash(static_cast<int>(parks.size()));
    for (int i = 0; i < gd->totalPlayers; ++i) {
        Char& seat =
            Char::initWithId(gameObject(), gd->playTurnIds[static_cast<std::size_t>(i)], this);
        chars[static_cast<std::size_t>(i)] = &seat;
        // With fewer parks than seats the order wraps round: on 3 parks, seats 3 and 4 share the
        // squares of seats 0 and 1. An empty park list would divide by zero here, which initGame's
        // park check rules out.
        const int cell = order[static_cast<std::size_t>(i) % order.size()];
        seat.initOriginPos(parks[static_cast<std::size_t>(cell)]);
    }
    // Half the seats, rounded down and picked at random, are turned the other way: 2 of 5.
    const std::vector<int> facing = Game::randWash(gd->totalPlayers);
    for (int k = 0; k < gd->totalPlayers / 2; ++k)
        if (Char* seat = getChar(facing[static_cast<std::size_t>(k)])) seat->changeDir();
}

// Shared by new and restored games; both must have playTurnIds and the seats in place before the
// call.
void ViewPlay::initGameView() {
    GameData* gd = GameData::current();
    if (gd == nullptr) return;
    CHARS_MSG::loadFromIDs(gd->playTurnIds);
    if (imgBG != nullptr) {
        imgBG->loadMapImage();
        imgBG->loadCharImage();
    }
    const Char* seat = getCurrChar();
    setCardButtonEnabled(seat != nullptr && !seat->allCards.empty());
    infoBoardUpdateRound();
    tempBufferArr_.clear();
    // Left true, this would make startThisRound take the seat for part of the settlement sweep and
    // pass its turn on.
    isCheckRound = false;
    gd->autoSave = true;
}

// Writes the suits recorded for this game back into wearSuit by character id, the reverse of what
// initCharOrigin does. The shorter of the two lists sets the count, so lists of unequal length are
// not read past their end.
void ViewPlay::reloadSuit() {
    const GameData* gd = GameData::current();
    if (gd == nullptr) return;
    const std::size_t n = std::min(gd->playTurnIds.size(), gd->playSuits.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int id = gd->playTurnIds[i];
        if (id >= 0 && id < static_cast<int>(GameData::wearSuit.size()))
            GameData::wearSuit[static_cast<std::size_t>(id)] = gd->playSuits[i];
    }
}

void ViewPlay::switchToPlay() {
    // Set before the fade starts, since startThisRound simply returns when the flag is off and
    // does not try again by itself.
    isReadyToPlay_ = true;
    LoadingView::FadeOut();
}

void ViewPlay::closeWebView() {
    PlayWebView::closeWebView();
}

// Ends a start that failed. The seats go at once, but the board and the menu wait for the
// message's button, which runs leaveRefusedGame. Callers must return straight after, as
// getCurrChar now gives null.
void ViewPlay::refuseGame(const std::string& message) {
    engine::logError("the game cannot start: " + message);
    isReadyToPlay_ = false;
    clearAllChar();
    if (GameData* gd = GameData::current()) gd->contiGameId = -1;
    SystemMsgView::create(message, {"board_btn_1"}, {"ViewPlay.leaveRefusedGame"});
}

void ViewPlay::leaveRefusedGame() {
    if (imgBG != nullptr) imgBG->initGameState();
    if (RootViewController* root = RootViewController::shareDelegate) root->setState(MENU);
    // A refused game does not reach switchToPlay, so the loading screen is faded out here.
    LoadingView::FadeOut();
}

}  // namespace game
