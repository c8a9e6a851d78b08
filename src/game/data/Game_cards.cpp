// The shared card draw pile and the choice of rematch opponents.

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/SlotParts.h"

namespace game {

namespace {

const PlaySeats* seats() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? rt->services().find<PlaySeats>() : nullptr;
}

void removeFirst(std::vector<int>& pile, int card) {
    auto it = std::find(pile.begin(), pile.end(), card);
    if (it != pile.end()) pile.erase(it);
}

}  // namespace

void Game::washCardBuffer() {
    GameData* gd = GameData::current();
    if (gd == nullptr) return;
    gd->cardBufferArr.clear();
    std::vector<int> full;
    const bool corvel = GameData::ownedChars[12] != 0;
    for (int card : Constants::_USEFUL_CARD_) {
        if (card == _CARD_CORVEL_ && !corvel) continue;
        full.insert(full.end(),
                    static_cast<std::size_t>(
                        Constants::_CARD_VALID_NUMBER_[static_cast<std::size_t>(card)]),
                    card);
    }
    for (int pos : randWash(static_cast<int>(full.size())))
        gd->cardBufferArr.push_back(full[static_cast<std::size_t>(pos)]);
    if (const PlaySeats* s = seats()) {
        for (int id : gd->playTurnIds) {
            if (!s->hasSeat(id)) continue;
            for (int card : s->hand(id)) removeFirst(gd->cardBufferArr, card);
        }
    }
}

int Game::getCard() {
    GameData* gd = GameData::current();
    if (gd == nullptr) return -1;
    if (gd->cardBufferArr.empty()) washCardBuffer();
    return gd->cardBufferArr.empty() ? -1 : gd->cardBufferArr.front();
}

void Game::removeBufferCard(int cardid) {
    if (GameData* gd = GameData::current()) removeFirst(gd->cardBufferArr, cardid);
}

Game::NoRepeatCards Game::getNoRepeatCards(int size, bool addback) {
    NoRepeatCards result;
    std::vector<int> other;
    const std::size_t limit = size > 5 ? 2 : 1;
    GameData* gd = GameData::current();
    while (gd != nullptr && static_cast<int>(result.kept.size()) < size) {
        const int card = getCard();
        // Hands can hold every copy only in a broken game; never spin on an empty pile.
        if (card < 0) {
            engine::logError("card pile empty even after a rebuild");
            break;
        }
        if (static_cast<std::size_t>(std::count(result.kept.begin(), result.kept.end(), card)) <
            limit) {
            result.kept.push_back(card);
            if (!addback) other.push_back(card);
        } else {
            other.push_back(card);
        }
        gd->cardBufferArr.erase(gd->cardBufferArr.begin());
    }
    if (addback) {
        if (gd != nullptr)
            gd->cardBufferArr.insert(gd->cardBufferArr.begin(), other.begin(), other.end());
    } else {
        result.other = std::move(other);
    }
    return result;
}

void Game::changeRandAI() {
    GameData* gd = GameData::current();
    if (gd == nullptr) return;
    const PlaySeats* s = seats();
    // 1 Candidates: enabled computer characters not already seated.
    std::vector<int> candidates;
    for (int id : gd->getEnableAIChars())
        if (std::find(gd->playTurnIds.begin(), gd->playTurnIds.end(), id) == gd->playTurnIds.end())
            candidates.push_back(id);
    // 2, 3 Too few distinct candidates: fill up from the old opponents.
    const std::set<int> distinct(candidates.begin(), candidates.end());
    const int d = static_cast<int>(distinct.size());
    const std::vector<int> old = gd->aiCharId;
    const int n = static_cast<int>(old.size());
    if (d < n) {
        int at = Constants::rand.Next(n);
        for (int i = 0; i < n - d; ++i) {
            const int id = old[static_cast<std::size_t>(at)];
            if (std::find(candidates.begin(), candidates.end(), id) == candidates.end())
                candidates.push_back(id);
            at = (at + 1) % n;
        }
    }
    // 4, 5 Computer seats take candidates in a random order.
    auto computerSeat = [&](int id) {
        return s != nullptr && s->isComputer(id) && !s->playsForHuman(id);
    };
    // Characters of the seats that keep theirs: the fill-up may have brought one of them
    // back among the candidates (an old opponent the computer now plays for a human), and
    // it must not sit twice.
    std::vector<int> kept;
    for (int id : gd->playTurnIds)
        if (!computerSeat(id)) kept.push_back(id);
    gd->aiCharId.clear();
    const std::vector<int> p = randWash(n);
    std::size_t k = 0;
    std::vector<int> chosen;
    for (std::size_t pos = 0; pos < gd->playTurnIds.size(); ++pos) {
        const int current = gd->playTurnIds[pos];
        if (!computerSeat(current)) continue;
        // A candidate already placed earlier in the turn order is passed over. The list can
        // run out (a candidate repeating a placed character): the seat then keeps its
        // character, which is never a repeat, instead of reading past the list.
        std::optional<int> pick;
        for (std::size_t step = 0; k < p.size() && step < candidates.size(); ++step) {
            const std::size_t index = (static_cast<std::size_t>(p[k]) + step) % candidates.size();
            const int id = candidates[index];
            const auto end = gd->playTurnIds.begin() + static_cast<std::ptrdiff_t>(pos);
            const bool placed = std::find(gd->playTurnIds.begin(), end, id) != end ||
                                std::find(kept.begin(), kept.end(), id) != kept.end();
            if (!placed) {
                pick = id;
                break;
            }
        }
        if (k < p.size()) ++k;
        if (!pick) {
            // Every candidate is placed already: the seat keeps its own character (it may
            // itself have been placed earlier, which the logged error then shows).
            const auto end = gd->playTurnIds.begin() + static_cast<std::ptrdiff_t>(pos);
            if (std::find(gd->playTurnIds.begin(), end, current) != end)
                engine::logError("rematch: no character left for a computer seat");
            else
                engine::logWarning(
                    "rematch: no candidate left; a computer seat keeps its character");
            pick = current;
        }
        gd->playTurnIds[pos] = *pick;
        gd->aiCharId.push_back(*pick);
        chosen.push_back(*pick);
    }
    // 6 Costumes of the chosen characters.
    engine::SealedStore* sealed = GameStores::sealed();
    GameStores::transaction([&] {
        for (int id : chosen) {
            if (id < 0 || id >= static_cast<int>(GameData::wearSuit.size())) continue;
            const int now = GameData::char_suit_id(id);
            if (now != _SUIT_NORMAL_ || now != GameData::char_nextsuit(id)) {
                const std::vector<int> owned = GameData::char_suits(id);
                int& worn = GameData::wearSuit[static_cast<std::size_t>(id)];
                if (owned.empty()) {
                    worn = now;
                } else if (owned.size() >= 2) {
                    std::vector<int> weighted{owned.front()};
                    for (std::size_t i = 1; i < owned.size(); ++i)
                        weighted.insert(weighted.end(), 2, owned[i]);
                    worn = weighted[static_cast<std::size_t>(
                        Constants::rand.Next(static_cast<int>(weighted.size())))];
                }
            }
            if (sealed != nullptr)
                sealed->setInt("wearSuit" + std::to_string(id),
                               GameData::wearSuit[static_cast<std::size_t>(id)]);
        }
    });
}

}  // namespace game
