// The computer player's turn driver: what a computer seat does on its own initiative, at
// the turn start and on a square that offers a choice.
//
// The turn start tries a card, a stock trade and the automatic lottery tickets; the squares
// with a choice run the computer's land, bank and card-shop decisions. The card use is the
// dispatcher of Char_ai_cardcheck.cpp.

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

// The card the driver asks for: any card of the hand, at random.
constexpr int kAnyCard = -1;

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
        if (!checkForUseCard(kAnyCard)) {
            closeUseCard();
            if (!AI_checkBuyStock()) {
                enableBuyStock = false;
                if (!AI_checkBuyAutoLotto()) {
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
            AI_checkForBuyLand();
            return;
        case _EVENT_BANK_:
            AI_checkForBank();
            return;
        case _EVENT_CARD_STORE_:
            checkForThrowCard(-1);
            AI_checkForBuyCard();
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
