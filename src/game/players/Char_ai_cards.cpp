// The computer player's card shop: what it buys from the offer and which cards it gives up,
// at the shop for card points or when its hand is over the limit.

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

// The chance in percent of giving up a card of the first, second and third attribute of a
// character's discard order.
constexpr std::array<int, 3> kThrowChance{60, 30, 10};

bool isMustBuy(int charId, int card) {
    const auto& rows = Constants::_AI_MUST_BUY_CARD_;
    if (charId < 0 || static_cast<std::size_t>(charId) >= rows.size()) return false;
    const auto& row = rows[static_cast<std::size_t>(charId)];
    return std::find(row.begin(), row.end(), card) != row.end();
}

int copiesIn(const std::vector<int>& hand, int card) {
    return static_cast<int>(std::count(hand.begin(), hand.end(), card));
}

// Whether the character's hand-size caps keep it from buying a card of attribute a.
bool handCapped(int charId, int a, std::size_t handSize) {
    switch (a) {
        case 2:
            return ((charId == 4 || charId == 5) && handSize > 12) ||
                   (charId == 1 && handSize > 16);
        case 1:
            return charId == 9 && handSize > 12;
        case 0:
            return (charId == 5 && handSize > 12) || (charId == 1 && handSize > 10);
        default:
            return true;
    }
}

}  // namespace

void Char::AI_checkForBuyCard() {
    GameData* gd = GameData::current();
    BackGroundView* bg = host ? host->board() : nullptr;
    std::vector<int> bought;
    // The one card-count rule: the seat shops when the draw buys at least one card by
    // aiBuyCardCount, which is exactly r >= the row's first weight; the count is no cap.
    const int r = Constants::rand.Next(100);
    if (gd != nullptr && Constants::aiBuyCardCount(_id, r) > 0) {
        Game::NoRepeatCards offer = Game::getNoRepeatCards(12, false);
        std::vector<int> drawn = offer.other.value_or(std::vector<int>{});
        for (const int c : offer.kept) {
            const auto a = Constants::tableEntry(Constants::_CARD_ATTRIBUTE_, c);
            const auto price = Constants::tableEntry(Constants::_CARD_PRICE_, c);
            if (!a || !price) continue;  // cards 48 to 50 are never on sale
            const int limit = isMustBuy(_id, c) ? 3 : 1;
            if (copiesIn(allCards, c) >= limit) continue;
            if (handCapped(_id, *a, allCards.size())) continue;
            const auto rate = Constants::tableEntry(Constants::_AI_BUY_CARD_ATTRIBUTE_RATE_, _id);
            const int chance = rate ? (*rate)[static_cast<std::size_t>(*a)] : 0;
            if (Constants::rand.Next(100) >= chance) continue;
            if (cardPoint < *price) continue;
            cardPoint -= *price;
            buyCard(c);
            bought.push_back(c);
            if (const auto it = std::find(drawn.begin(), drawn.end(), c); it != drawn.end())
                drawn.erase(it);
        }
        gd->cardBufferArr.insert(gd->cardBufferArr.begin(), drawn.begin(), drawn.end());
    }
    if (!bought.empty()) {
        if (host)
            host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BUY_CARD_, _id, -1,
                                        Game::intToStringList(bought));
    } else if (bg) {
        bg->goOnMove();
    }
}

std::vector<int> Char::AI_checkForThrowCard(int mustThrow) {
    std::vector<int> given;
    if (mustThrow == 0 || mustThrow < -1) return given;
    const GameData* gd = GameData::current();
    const BackGroundView* bg = host ? host->board() : nullptr;
    const bool atShop = bg && bg->play && bg->play->happendEvent() == _EVENT_CARD_STORE_;
    const int limit = gd ? gd->cardMax : cardMax;
    const auto order = Constants::tableEntry(Constants::_AI_SALE_CARD_ATTRIBUTE_LIST_, _id);
    if (!order) return given;

    int remaining = mustThrow;
    // Every pass but the last gives up at least one card, so the passes end.
    while (true) {
        // 1 Candidates by the discard order, one per copy in hand order; spare copies.
        struct Candidate {
            int card;
            int place;  // 0, 1, 2 in the discard order
        };
        std::vector<Candidate> candidates;
        for (int place = 0; place < 3; ++place)
            for (const int c : allCards)
                if (Constants::tableEntry(Constants::_CARD_ATTRIBUTE_, c) ==
                    (*order)[static_cast<std::size_t>(place)])
                    candidates.push_back({c, place});
        std::map<int, int> spare;
        for (const int c : allCards)
            if (!isMustBuy(_id, c) && copiesIn(allCards, c) >= 2) ++spare[c];

        // 2 The choice.
        std::vector<int> chosen;
        for (const Candidate& cand : candidates) {
            if (remaining > 0 && static_cast<int>(chosen.size()) == remaining) break;
            if (isMustBuy(_id, cand.card)) continue;
            if (auto it = spare.find(cand.card); it != spare.end() && it->second > 0) {
                --it->second;
                chosen.push_back(cand.card);
                continue;
            }
            if (Constants::rand.Next(100) < kThrowChance[static_cast<std::size_t>(cand.place)])
                chosen.push_back(cand.card);
        }
        // 3 The shop buys nothing from a hand below the limit.
        if (atShop && static_cast<int>(allCards.size()) < limit) chosen.clear();
        // 4 Give them up.
        for (const int c : chosen) {
            if (atShop) addCardPoints(Constants::tableAt(Constants::_CARD_PRICE_, c) / 2);
            throwCardId(c);
            given.push_back(c);
        }
        // 5 Short of the count: another pass over the hand as it is now, unless this one
        // chose nothing (the rest of the excess is kept).
        if (remaining < 0 || chosen.empty()) break;
        remaining -= static_cast<int>(chosen.size());
        if (remaining <= 0) break;
    }
    if (mustThrow > 0 && static_cast<int>(given.size()) < mustThrow)
        engine::logInfo("seat " + stringValue() + " keeps " +
                        std::to_string(mustThrow - static_cast<int>(given.size())) +
                        " cards over the count: none left to choose");
    return given;
}

}  // namespace game
