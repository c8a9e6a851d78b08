/*
 * Sets up, resets and removes a seat, and answers a few questions about its place in the game. A
 * new seat goes through initWithId, which stores the host and id and then runs initChar for purses
 * and cleared state; initOriginPos must come after that, since the clearing empties the hand and
 * the computer flag it fills. Game-wide settings come from the current GameData, with fallbacks
 * when there is none, and the board is reached only through the host.
 */
#include "game/players/Char.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"
#include "game/players/SeatHost.h"

namespace game {

ENGINE_OPS(Char) {
    ops.add("clearNPCImage", &Char::clearNPCImage);
    ops.add("clearBombImage", &Char::clearBombImage);
    ops.add("acceptGodOffer", &Char::acceptGodOffer);
    ops.add("refuseGodOffer", &Char::refuseGodOffer);
    // The name leads to the text form, which takes id and reward in one string.
    ops.add("checkGameReward", &Char::checkGameRewardText);
    ops.add("AI", &Char::AI);  // the computer seat's own step, timed by the play controller
}

Char& Char::initWithId(engine::GameObject& playObject, int charid, SeatHost* seatHost) {
    Char& seat = playObject.addComponent<Char>();
    seat.host = seatHost;
    seat.imgNPC = nullptr;
    seat._id = charid;
    seat.initChar();
    return seat;
}

// Cash and deposit each get half the starting money: 5001 gives 2500 and 2500. Without a current
// game both are 0 and the hand limit is 20.
void Char::initChar() {
    const GameData* gd = GameData::current();
    // Whole-number halves: an odd starting money loses one unit, as designed.
    const int half = gd ? gd->defaultMoney / 2 : 0;
    money = half;
    bank = half;
    cardMax = gd ? gd->cardMax : 20;
    currPos = CGPoint(0, 0);
    useAI = false;
    enableSelectDir = false;
    cardPoint = 50;
    buyLottoCount = 0;
    clearAllImage();
    clearAllState();
}

void Char::initOriginPos(const std::array<int, 3>& cell) {
    const GameData* gd = GameData::current();
    const int walkType = gd ? gd->walkType : 0;
    if (walkType == _VEHICLE_MOTO_) allCards.push_back(_CARD_MOTO_);
    if (walkType == _VEHICLE_CAR_) allCards.push_back(_CARD_CAR_);
    for (const int c : Constants::_INIT_CARDS_) allCards.push_back(c);
    if (_id == _CHAR_CORVELAK_) {
        // This character gets its own card in place of the monthly table's; the suit card further
        // down is checked for it as well.
        allCards.push_back(_CARD_CORVEL_);
    } else if (const auto row = Constants::tableEntry(Constants::CHAR_MONTHLY_CARD_, _id);
               row && (*row)[0] != -1) {
        allCards.push_back((*row)[0]);
    }
    if (const auto ny = Constants::tableEntry(Constants::CHAR_NY_MONTHLY_CARD_, _id);
        ny && (*ny)[0] != -1 && GameData::char_suit_id(_id) == _SUIT_NY_)
        allCards.push_back((*ny)[0]);
    // Goes through the whole hand, so the hand must be empty on entry, or cards held earlier would
    // be taken from the buffer again.
    for (const int c : allCards) Game::removeBufferCard(c);

    currPos = CGPoint(static_cast<float>(cell[1]), static_cast<float>(cell[2]));
    const BackGroundView* board = boardView();
    const int code = board ? board->map(LAYER_DIRECTION, cell[1], cell[2]) : 0;
    // The four codes from MAP_DIR_ID on map to facings 0 to 3, so MAP_DIR_ID + 2 gives facing 2.
    if (code >= MAP_DIR_ID && code <= MAP_DIR_ID + 3) {
        direction = code - MAP_DIR_ID;
    } else {
        // The map compiler puts a direction on every start cell; keep facing up without one.
        engine::logWarning("seat " + stringValue() + ": start cell " + currPos.ToString() +
                           " has no direction code");
        direction = DIR_UP;
    }
    // Only ever switches the flag on; the false for a human seat comes from clearAllState.
    if (isRealAI()) isAI = true;
}

void Char::clearAllState() {
    isAI = false;
    withBomb = false;
    char_state = NORMAL;
    go_state = _DO_STAND;
    friendWithId = -1;
    cardEventId = -1;
    diceNum = 1;
    step = -1;
    enableUseCard = true;
    enableUseSkill = true;
    clearAllStateCount();
    // The lists stay as empty lists (never dropped), so no later call meets a missing one.
    allCards.clear();
    stateVec.clear();
    usedCard.clear();
    // An existing list is emptied in place, so whoever shares the pointer sees it empty too.
    if (ownStocks)
        ownStocks->clear();
    else
        ownStocks = std::make_shared<OwningList>();
}

// Counters and their start order are cleared together, so stateVec never names a counter that is
// at 0.
void Char::clearAllStateCount() {
    stateCount.fill(0);
    stateVec.clear();
}

void Char::removeChar() {
    clearAllImage();
    clearAllState();
    lotteries.clear();
    destroy();
}

bool Char::isRealAI() const {
    const GameData* gd = GameData::current();
    if (!gd) return false;
    return std::find(gd->aiCharId.begin(), gd->aiCharId.end(), _id) != gd->aiCharId.end();
}

std::string Char::stringValue() const {
    return std::to_string(_id);
}

BackGroundView* Char::boardView() const {
    return host ? host->board() : nullptr;
}

// 0 also stands for no game or a seat missing from the turn order, so it does not prove that the
// seat goes first.
int Char::turnIndex() const {
    const GameData* gd = GameData::current();
    if (!gd) return 0;
    const auto it = std::find(gd->playTurnIds.begin(), gd->playTurnIds.end(), _id);
    return it == gd->playTurnIds.end() ? 0 : static_cast<int>(it - gd->playTurnIds.begin());
}

}  // namespace game
