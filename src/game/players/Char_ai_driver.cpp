// The computer player's turn driver: what a computer seat does on its own initiative, at
// the turn start and on a square that offers a choice.
//
// The decisions at the land offer, the bank, the card shop and the turn start's stock and
// lottery purchases are the computer's purchase decisions; until they are wired in, the
// functions below stand in for them with the least that lets the turn go on (no purchase,
// no trade, the money kept). The card-use checks come later: for now the computer uses no
// card, as a seat with an empty hand would.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/map/MapCodes.h"
#include "game/minigames/LittleGameBase.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

// The walk goes on from the square (the board's goOnMove), as a declined offer does.
void goOnWalking(Char& seat) {
    if (seat.host == nullptr) return;
    if (BackGroundView* board = seat.host->board()) board->goOnMove();
}

// Stands in for `checkForUseCard(ViewPlay.testCardID)`: no card use is started.
bool driveCardUse(Char&) {
    return false;
}

// Stands in for `AI_checkBuyStock()`: no trade.
bool driveStockTrade(Char&) {
    return false;
}

// Stands in for `AI_checkBuyAutoLotto()`: no tickets.
bool driveAutoLotto(Char&) {
    return false;
}

// Stands in for `AI_checkForBuyLand()`: the offer is declined and the walk goes on.
void driveLandOffer(Char& seat) {
    goOnWalking(seat);
}

// Stands in for `AI_checkForBank()`: the money stays where it is and the walk goes on.
void driveBankVisit(Char& seat) {
    goOnWalking(seat);
}

// Stands in for `checkForThrowCard(-1)` then `AI_checkForBuyCard()`: nothing is sold or
// bought and the walk goes on.
void driveCardStore(Char& seat) {
    goOnWalking(seat);
}

// A mini-game's computer result as the reward text the seat takes: a number, or card ids
// joined by ",". None gives "" (no reward).
std::string rewardText(const std::optional<GameResult>& result) {
    if (!result) return {};
    if (const auto* text = std::get_if<std::string>(&*result)) return *text;
    std::string out;
    for (const int card : std::get<std::vector<int>>(*result)) {
        if (!out.empty()) out += ",";
        out += std::to_string(card);
    }
    return out;
}

}  // namespace

void Char::AI() {
    if (go_state == _DO_DICE) {
        if (host != nullptr) host->startPlayDice();
        return;
    }
    if (go_state == _DO_STAND) {
        if (!driveCardUse(*this)) {
            closeUseCard();
            if (!driveStockTrade(*this)) {
                enableBuyStock = false;
                if (!driveAutoLotto(*this)) {
                    enableBuyLotto = false;
                    go_state = _DO_DICE;
                    if (host != nullptr) host->startPlayDice();
                    return;
                }
            }
        }
    }
    if (host == nullptr) return;
    switch (host->happendEvent()) {
        case _EVENT_UPGRADE_LAND_:
            driveLandOffer(*this);
            return;
        case _EVENT_BANK_:
            driveBankVisit(*this);
            return;
        case _EVENT_CARD_STORE_:
            driveCardStore(*this);
            return;
        case _EVENT_GAME_: {
            const BackGroundView* board = host->board();
            if (board == nullptr) return;
            const int gameid =
                board->map(LAYER_ICON, static_cast<int>(currPos.x), static_cast<int>(currPos.y)) -
                40;
            const std::optional<GameResult> result = LittleGameBase::AI_PLAY(gameid);
            if (!result) {
                engine::logWarning("seat " + stringValue() + ": no mini-game " +
                                   std::to_string(gameid) + " here");
                return;
            }
            checkGameReward(gameid, rewardText(result));
            return;
        }
        default:
            return;
    }
}

}  // namespace game
