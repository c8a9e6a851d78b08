// The computer player's checks of the cards aimed at another seat (thief, frame, pay fee,
// friend, swap places, dream, take a card) and of the cards that change how a seat walks
// (turn-around, stop, one-step), on this seat or another. Seats are ranked with the
// comparators of Char_ai_rank.cpp; random picks are on the logic stream.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/players/Char.h"
#include "game/players/Char_ai_cardcheck.h"
#include "game/players/SeatHost.h"

namespace game {

using namespace aicards;

namespace {

// Decides whether a card is worth playing now and on whom. A typical check turns the other living
// seats into records, drops those that are off the street or out of sight, sorts the rest with
// sortRanking() and takes the front one. A true result means that bufferEvent holds the choice and
// sayUseCardName() has been called; after false the caller must not read a choice from
// bufferEvent. The choice is a seat id, except in the take-a-card check, which leaves a card id
// there and puts the seat into a queued event record. The one-step, turn-around and stop checks
// can also settle on this seat itself.
Char::RankRecord seatRecord(const Char& s) {
    Char::RankRecord r;
    r.set(Char::PLAYERID, s._id);
    return r;
}

// Without a board the count is 0, so a check that needs at least one land drops the seat instead
// of failing.
int landCount(const BackGroundView* board, int id) {
    return board != nullptr ? static_cast<int>(board->searchLandsForOwner(id).size()) : 0;
}

}  // namespace

// ---- cards aimed at a ranked seat ----

bool Char::checkForUse_CARD_THIEF_() {
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        // A seat with an empty hand has nothing to lose, so it gets no record and cannot become
        // the fallback at the back of the list.
        if (s->allCards.empty() || !s->OnStreet() || !AI_sees(s->currPos)) continue;
        RankRecord r = seatRecord(*s);
        r.set(CARDS, static_cast<int>(s->allCards.size()));
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareCards);
    // Cleared before the choice, so a refusal further down leaves -1 here and not the pick of an
    // earlier check.
    bufferEvent = -1;
    const int mine = static_cast<int>(allCards.size());
    int target = -1;
    // The front seat is taken if it holds more cards than this one. Otherwise the back seat will
    // do, but just while this hand has room. With 6 cards here and 9 at the front, the front is
    // chosen; with 6 at the front, the back is chosen if handLimit() is above 6, and with a full
    // hand there is no target.
    if (records.front().intValue(CARDS) > mine)
        target = records.front().intValue(PLAYERID);
    else if (mine < handLimit())
        target = records.back().intValue(PLAYERID);
    if (target == -1) return false;
    bufferEvent = target;
    sayUseCardName(_CARD_THIEF_);
    return true;
}

bool Char::checkForUse_CARD_SETUP_() {
    const BackGroundView* board = boardView();
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        const int god = s->stickState();
        // A seat with a god of luck attached is passed over, whatever it owns.
        if (god == pGOD_LUCK_S || god == pGOD_LUCK_L || !s->OnStreet() || !AI_sees(s->currPos))
            continue;
        RankRecord r = seatRecord(*s);
        // CompareLandProperty ranks on these two values, so both must be in the record before the
        // sort.
        r.set(OWNLAND, landCount(board, s->_id)).set(PROPERTY, s->getTotalProperty());
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareLandProperty);
    bufferEvent = records.front().intValue(PLAYERID);
    sayUseCardName(_CARD_SETUP_);
    return true;
}

bool Char::checkForUse_CARD_PAYFEE_() {
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        // Sight is not tested here but after the ranking, on the front seat alone.
        if (!s->OnStreet()) continue;
        RankRecord r = seatRecord(*s);
        r.set(MONEY, s->money);
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareCash);
    const Char* first = host->getIdChar(records.front().intValue(PLAYERID));
    // If the front seat is out of sight or too poor, the card is kept; the second seat is not
    // tried. The limit is a plain amount, not passed through indexed(): 5000 in cash refuses, 5001
    // is enough.
    if (first == nullptr || first->money <= 5000 || !AI_sees(first->currPos)) return false;
    bufferEvent = first->_id;
    sayUseCardName(_CARD_PAYFEE_);
    return true;
}

bool Char::checkForUse_CARD_FRIEND_() {
    const BackGroundView* board = boardView();
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        const int lands = landCount(board, s->_id);
        // Seats without land are dropped, so a record's OWNLAND is at least 1.
        if (!s->OnStreet() || lands < 1) continue;
        RankRecord r = seatRecord(*s);
        r.set(OWNLAND, lands);
        records.push_back(std::move(r));
    }
    sortRanking(records, CompareOwnland);
    // Two places of the ranking get a chance. If the first seat is out of sight and the second is
    // visible, the second is taken; a third is not looked at. An empty list skips the loop and
    // ends in false, so no separate test is needed before it.
    for (std::size_t i = 0; i < records.size() && i < 2; ++i) {
        const Char* s = host->getIdChar(records[i].intValue(PLAYERID));
        if (s == nullptr || !AI_sees(s->currPos)) continue;
        bufferEvent = s->_id;
        sayUseCardName(_CARD_FRIEND_);
        return true;
    }
    return false;
}

bool Char::checkForUse_CARD_CORVEL_() {
    const BackGroundView* board = boardView();
    // The card is considered just when this seat stands on its own land and the toll there reaches
    // indexed(3000), so that the place is worth having someone else on it.
    const BuildData* mine = landAtCell();
    if (board == nullptr || mine == nullptr || mine->buOwner != _id ||
        tollAt(*board, currPos) < indexed(3000))
        return false;
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        if (!s->OnStreet()) continue;
        const BuildData* there = board->getBuildData(s->currPos);
        // The other seat must stand beside a land that is unowned or belongs to this seat. Land of
        // a third player, or the other seat's own, would expose this seat to a toll after the
        // exchange.
        if (there == nullptr || (there->buOwner != -1 && there->buOwner != _id)) continue;
        RankRecord r = seatRecord(*s);
        r.set(PROPERTY, s->getTotalProperty());
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, ComparerProperty);
    bufferEvent = records.front().intValue(PLAYERID);
    sayUseCardName(_CARD_CORVEL_);
    return true;
}

bool Char::checkForUse_CARD_DREAM_() {
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        // One remaining day of dreaming or sleeping does not protect a seat from being chosen; two
        // or more do, because the card would add little.
        if (!s->OnStreet() || s->inDreamingDays() > 1 || s->inSleepingDays() > 1 ||
            !AI_sees(s->currPos))
            continue;
        RankRecord r = seatRecord(*s);
        r.set(PROPERTY, s->getTotalProperty());
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, ComparerProperty);
    bufferEvent = records.front().intValue(PLAYERID);
    sayUseCardName(_CARD_DREAM_);
    return true;
}

bool Char::checkForUse_CARD_T_ROB_CARD_() {
    // A full hand could not hold the card taken, so the check stops before anything is drawn.
    if (host == nullptr || static_cast<int>(allCards.size()) >= handLimit()) return false;
    static constexpr int kPreferred[] = {_CARD_ASSIGN_DICE_, _CARD_BARRIER_, _CARD_STOP_,
                                         _CARD_FREE_, _CARD_GELVOTH_};
    // Must equal the number of entries in kPreferred: it bounds the random start and the
    // wrap-around index.
    constexpr int kPreferredCount = 5;
    struct Entry {
        int seat;
        int card;
    };
    std::vector<Entry> entries;
    for (const Char* s : otherLivingSeats()) {
        if (!s->OnStreet() || s->allCards.empty() || !AI_sees(s->currPos)) continue;
        // Works on a copy because offered cards are erased from it. One physical card is thus
        // offered once, while a second copy of the same card can be offered again.
        std::vector<int> copy = s->allCards;
        int offered = 0;
        // The random start varies which preferred cards come first. A start of 3 looks at places
        // 3, 4, 0, 1, 2 and stops after two finds.
        const int start = randomIndex(kPreferredCount);
        for (int k = 0; k < kPreferredCount && offered < 2; ++k) {
            const int card = kPreferred[(start + k) % kPreferredCount];
            const auto at = std::find(copy.begin(), copy.end(), card);
            if (at == copy.end()) continue;
            copy.erase(at);
            entries.push_back({s->_id, card});
            ++offered;
        }
        // Random cards fill the seat's offer up to six, preferred ones included. A hand of nine
        // with three preferred cards gives two preferred and four drawn from the other seven,
        // among which the third preferred card may still turn up.
        while (!copy.empty() && offered < 6) {
            const auto i = static_cast<std::size_t>(randomIndex(static_cast<int>(copy.size())));
            entries.push_back({s->_id, copy[i]});
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(i));
            ++offered;
        }
    }
    if (entries.empty()) return false;
    // The draw is even over entries, not over seats: a seat that offers six cards is three times
    // as likely to be hit as one that offers two.
    const Entry chosen =
        entries[static_cast<std::size_t>(randomIndex(static_cast<int>(entries.size())))];
    // Here bufferEvent is the card to take; the seat that loses it travels in the record's
    // toCharId.
    bufferEvent = chosen.card;
    // The use runs from this record; it joins the queue behind anything already waiting
    // and names this seat as the one that plays it, with no counter card yet.
    std::vector<std::string>& queue = host->tempBufferArr();
    if (!queue.empty())
        engine::logWarning("seat " + stringValue() + ": take-a-card joins " +
                           std::to_string(queue.size()) + " waiting events");
    engine::JsonValue record = engine::JsonValue::object();
    record["event"] = "usecard";
    record["event_id"] = std::to_string(_CARD_T_ROB_CARD_);
    record["toCharId"] = std::to_string(chosen.seat);
    record["fromCharId"] = std::to_string(_id);
    record["beHitbackCard"] = "-1";
    record["beHitbackCardName"] = "";
    queue.push_back(engine::dump(record));
    sayUseCardName(_CARD_T_ROB_CARD_);
    return true;
}

// ---- turn-around, stop and one-step ----

bool Char::checkForUse_CARD_ONE_STEP_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        if (!s->OnStreet() || !AI_sees(s->currPos)) continue;
        int count = 0;
        std::int64_t fee = 0;
        // A single unowned land, or one of the seat's own, within the three steps rules the seat
        // out, since it could stop there without paying.
        bool candidate = true;
        for (const NextStep& cell : s->checkForNextStep(3, true)) {
            const BuildData* land = board->getBuildData(cell.x, cell.y);
            if (land == nullptr) continue;  // a road cell beside no land
            if (land->buOwner == -1 || land->buOwner == s->_id) {
                candidate = false;
                break;
            }
            if (land->buOwner == _id) {
                ++count;
                fee += tollAt(*board, land->buPos);
            }
        }
        // Needs two lands of this seat and enough toll together. If indexed(6000) is 6000, two
        // lands at 3500 pass, while a single land at 9000 does not.
        if (!candidate || count < 2 || fee < indexed(6000)) continue;
        RankRecord r = seatRecord(*s);
        r.set(FEE, clamped(fee));
        records.push_back(std::move(r));
    }
    if (!records.empty()) {
        // The records hold no land count: equal fees keep the order the seats were seen in.
        sortRanking(records, CompareLandsFee);
        bufferEvent = records.front().intValue(PLAYERID);
        sayUseCardName(_CARD_ONE_STEP_);
        return true;
    }
    // No other seat qualified, so the same three steps are judged for this seat's own walk.
    int count = 0;
    std::int64_t price = 0;
    std::int64_t othersToll = 0;
    for (const NextStep& cell : checkForNextStep(3, true)) {
        for (const NPC* figure : board->getNPCsAt(cellOf(cell.x, cell.y)))
            if (figure != nullptr && isBadFigure(figure->npcId)) return false;
        const BuildData* land = board->getBuildData(cell.x, cell.y);
        if (land == nullptr) continue;
        if (land->buOwner != -1 && land->buOwner != _id) {
            // Land of others adds to the risk, and an own land at floor 5 counts for nothing. What
            // remains, unowned or still to be raised, counts as a chance to spend.
            othersToll += tollAt(*board, land->buPos);
        } else if (land->buOwner == _id && land->buFloor >= 5) {
            continue;
        } else {
            ++count;
            price += land->getUpgradePay();
        }
    }
    // Own use needs two such lands, cash above one and a half times their price, and little toll
    // on the way. A price of 4000 needs more than 6000 in cash; exactly 6000 refuses.
    if (count <= 1 || static_cast<double>(price) * 1.5 >= static_cast<double>(money) ||
        othersToll >= indexed(2000))
        return false;
    bufferEvent = _id;
    sayUseCardName(_CARD_ONE_STEP_);
    return true;
}

bool Char::checkForUse_CARD_TURN_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        if (!s->OnStreet() || !AI_sees(s->currPos)) continue;
        int lands = 0;
        std::int64_t fee = 0;
        for (const NextStep& cell : s->checkForNextStep(12, false)) {
            if (!isLandRoad(cell.code)) continue;
            const BuildData* land = board->getBuildData(cell.x, cell.y);
            if (land == nullptr || land->buOwner != _id) continue;
            ++lands;
            fee += tollAt(*board, land->buPos);
        }
        RankRecord r = seatRecord(*s);
        // Seats with no land of this player ahead are recorded too; the minimum of four is tested
        // on the front record after sorting.
        r.set(FEE, clamped(fee)).set(LANDS, lands);
        records.push_back(std::move(r));
    }
    sortRanking(records, CompareLandsFee);
    if (!records.empty() && records.front().intValue(LANDS) >= 4) {
        bufferEvent = records.front().intValue(PLAYERID);
        sayUseCardName(_CARD_TURN_);
        return true;
    }
    int rivals = 0;
    for (const NextStep& cell : checkForNextStep(12, false)) {
        if (!isLandRoad(cell.code)) continue;
        const BuildData* land = board->getBuildData(cell.x, cell.y);
        if (land != nullptr && land->buOwner != -1 && land->buOwner != _id) ++rivals;
    }
    if (rivals > 4) return false;
    bufferEvent = _id;
    sayUseCardName(_CARD_TURN_);
    return true;
}

bool Char::checkForUse_CARD_STOP_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    std::vector<int> ids;
    // This seat may stop itself to raise its land again, provided that the cash covers the
    // upgrade.
    if (const BuildData* mine = landAtCell(); mine != nullptr && mine->buOwner == _id &&
                                              mine->isUpGradable() &&
                                              money >= mine->getUpgradePay()) {
        const int kind = mine->buBuildingId;
        // A development centre counts just while no research is running, which buDevelopId == -1
        // marks.
        if (kind == BUILD_HOME || kind == BUILD_MALL || kind == BUILD_HOTEL ||
            (kind == BUILD_DEVELOP && mine->buDevelopId == -1))
            ids.push_back(_id);
    }
    for (const Char* s : otherLivingSeats()) {
        const int god = s->stickState();
        if (god >= 0 && god < pGOD_POOR_S) continue;  // a god of wealth or luck is attached
        if (!s->OnStreet() || !AI_sees(s->currPos)) continue;
        const BuildData* there = board->getBuildData(s->currPos);
        if (there == nullptr || there->buOwner != _id || tollAt(*board, s->currPos) < 5000)
            continue;
        ids.push_back(s->_id);
    }
    if (ids.empty()) return false;
    // The last id wins. This seat was put in first, so it is chosen just when no other seat
    // qualified: from own, 2, 3 the result is 3.
    bufferEvent = ids.back();
    sayUseCardName(_CARD_STOP_);
    return true;
}

}  // namespace game
