// The computer player's card use: the dispatcher that picks a card of the hand and the
// per-turn rules, the computer's view, and the checks of the cards that act on the land at
// the seat's cell or on its own lands, and of the table-wide and stock cards.
//
// A check that plays its card stores the target (the seat's bufferEvent or the board's
// selectPoint), announces the card (sayUseCardName) and returns true; the announcement
// starts the card's use exactly as a person's does. A check that refuses announces nothing.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/data/StockData.h"
#include "game/data/StockSystem.h"
#include "game/players/Char.h"
#include "game/players/Char_ai_cardcheck.h"
#include "game/players/SeatHost.h"

namespace game {

using namespace aicards;

namespace {

bool playedThisTurn(const std::vector<int>& used, std::initializer_list<int> cards) {
    return std::any_of(used.begin(), used.end(), [&](int u) {
        return std::find(cards.begin(), cards.end(), u) != cards.end();
    });
}

// Cards up to 26 that the cards already played this turn rule out.
bool conflictsWithUsed(int card, const std::vector<int>& used) {
    // The first two groups exclude one another both ways: after a car, no motorcycle. The third
    // works one way only: cleaning is ruled out after a barrier, bomb or landmine, but a played
    // cleaning card does not rule those out here.
    switch (card) {
        case _CARD_TURN_:
        case _CARD_ONE_STEP_:
        case _CARD_BARRIER_:
        case _CARD_ASSIGN_DICE_:
            return playedThisTurn(
                used, {_CARD_TURN_, _CARD_ONE_STEP_, _CARD_BARRIER_, _CARD_ASSIGN_DICE_});
        case _CARD_CAR_:
        case _CARD_MOTO_:
            return playedThisTurn(used, {_CARD_CAR_, _CARD_MOTO_});
        case _CARD_CLEAN_:
            return playedThisTurn(used, {_CARD_BARRIER_, _CARD_BOMB_, _CARD_LANDMINE_});
        default:
            return false;
    }
}

}  // namespace

// ---- the dispatcher ----

bool Char::checkForUseCard(int wantToUseCard) {
    // A wanted card of -1 asks for a random card of the hand; another id asks for that card, which
    // must be held. At most two cards are played in a turn.
    if (allCards.empty() || !enableUseCard) return false;
    if (usedCard.size() >= 2) return false;
    int card = wantToUseCard;
    if (wantToUseCard == -1) {
        // One draw per call: if the drawn card is refused, no other is tried. Copies weigh in, so
        // two copies in a hand of three are drawn two times in three.
        card = allCards[static_cast<std::size_t>(
            Constants::rand.Next(static_cast<int>(allCards.size())))];
        if (card == -1) return false;
    } else if (!hasCard(wantToUseCard)) {
        return false;
    }
    // A second copy of a card already played this turn is refused as well.
    if (std::find(usedCard.begin(), usedCard.end(), card) != usedCard.end()) return false;
    if (card <= _CARD_ASSIGN_DICE_ && conflictsWithUsed(card, usedCard)) return false;
    return checkCardUse(card);
}

// Only bufferEvent and selectPoint are put back. A check must therefore change nothing else, such
// as a stock, until it is certain to play its card.
bool Char::checkCardUse(int cardId) {
    // A check that refuses may have written the seat's target or the board's selected cell
    // on the way; both are put back, so that a refusal leaves nothing for a later reader.
    BackGroundView* board = boardView();
    const int target = bufferEvent;
    const CGPoint selected = board != nullptr ? board->selectPoint : CGPoint{};
    const bool played = runCardCheck(cardId);
    if (!played) {
        bufferEvent = target;
        if (board != nullptr) board->selectPoint = selected;
    }
    return played;
}

// Where two cards share a check, the id is passed on so that the right one is announced. The sale
// check has two overloads: _CARD_SALE_ takes the one without an argument, while _CARD_DESTROY_CAR_
// and _CARD_T_SALE_ take the one with the id.
bool Char::runCardCheck(int cardId) {
    switch (cardId) {
        case _CARD_SAME_MONEY_:
            return checkForUse_CARD_SAME_MONEY_();
        case _CARD_BUY_LAND_:
            return checkForUse_CARD_BUY_LAND_();
        case _CARD_TURN_:
            return checkForUse_CARD_TURN_();
        case _CARD_CHANGE_BUILD_:
            return checkForUse_CARD_CHANGE_BUILD_();
        case _CARD_SALE_:
            return checkForUse_CARD_SALE_();
        case _CARD_ANGLE_:
            return checkForUse_CARD_ANGLE_();
        case _CARD_DEVIEL:
            return checkForUse_CARD_DEVIEL();
        case _CARD_MONSTER_:
        case _CARD_DESTROY_BUILD_:
            return checkForUse_CARD_MONSTER_(cardId);
        case _CARD_THIEF_:
            return checkForUse_CARD_THIEF_();
        case _CARD_STOP_:
            return checkForUse_CARD_STOP_();
        case _CARD_SETUP_:
            return checkForUse_CARD_SETUP_();
        case _CARD_RELEASE_:
            return checkForUse_CARD_RELEASE_();
        case _CARD_STICK_:
            return checkForUse_CARD_STICK_();
        case _CARD_RED_:
            return checkForUse_CARD_RED_();
        case _CARD_BLACK_:
            return checkForUse_CARD_BLACK_();
        case _CARD_PAYFEE_:
            return checkForUse_CARD_PAYFEE_();
        case _CARD_HYPING_:
            return checkForUse_CARD_HYPING_();
        case _CARD_FRIEND_:
            return checkForUse_CARD_FRIEND_();
        case _CARD_ONE_STEP_:
            return checkForUse_CARD_ONE_STEP_();
        case _CARD_CAR_:
        case _CARD_MOTO_:
            return checkForUse_CARD_CAR_(cardId);
        case _CARD_CLEAN_:
            return checkForUse_CARD_CLEAN_();
        case _CARD_BARRIER_:
            return checkForUse_CARD_BARRIER_();
        case _CARD_BOMB_:
        case _CARD_LANDMINE_:
            return checkForUse_CARD_BOMB_(cardId);
        case _CARD_ASSIGN_DICE_:
            return checkForUse_CARD_ASSIGN_DICE_();
        case _CARD_BUILDUP_:
            return checkForUse_CARD_BUILDUP_();
        case _CARD_SUPERMAN_:
        case _CARD_DORNEVAL_:
            return checkForUse_CARD_SUPERMAN_(cardId);
        case _CARD_DESTROY_CAR_:
        case _CARD_T_SALE_:
            return checkForUse_CARD_SALE_(cardId);
        case _CARD_NUCLEAR_:
            return checkForUse_CARD_NUCLEAR_();
        case _CARD_CORVEL_:
            return checkForUse_CARD_CORVEL_();
        case _CARD_SABRETH_:
            return checkForUse_CARD_SABRETH_();
        case _CARD_TAMBRISE_:
            return checkForUse_CARD_TAMBRISE();
        case _CARD_GELVOTH_:
            return checkForUse_CARD_GELVOTH_();
        case _CARD_SLEEP_:
            return checkForUse_CARD_SLEEP_();
        case _CARD_DREAM_:
            return checkForUse_CARD_DREAM_();
        case _CARD_SWITCH_LAND_:
            return checkForUse_CARD_SWITCH_LAND_();
        case _CARD_SWITCH_BUILD_:
            return checkForUse_CARD_SWITCH_BUILD_();
        case _CARD_SEAL_ROAD_:
            return checkForUse_CARD_SEAL_ROAD_();
        case _CARD_T_ROB_CARD_:
            return checkForUse_CARD_T_ROB_CARD_();
        default:
            // The free pass, insurance and the counter cards answer attacks; the last three
            // cards have no use of the computer's own.
            return false;
    }
}

// ---- the computer's view and shared look-ups ----

bool Char::inAIView(const BackGroundView& board, CGPoint cell) {
    // The centring of the camera: the focus cell's point (its picture position, one cell
    // step right) in the middle, the view's corner never before the picture's origin.
    const engine::GuiVec2 focus = board.getMapPosWithPoint(board.currentPos);
    // The limit moves the whole view and does not shrink it: near the picture's origin the view
    // starts at the origin and keeps its full width, so the focus is no longer in the middle.
    const float left =
        std::max(focus.x + board.mapsize.width - kAIViewWidth / 2, -board.mapMinLand.x);
    const float top = std::max(focus.y - kAIViewHeight / 2, -board.mapMinLand.y);
    const engine::GuiVec2 p = board.getMapPosWithPoint(cell);
    const float x = p.x + board.mapsize.width;
    // Cells exactly on an edge count as seen. The cell gets the same one-step shift as the focus,
    // or the two would not be comparable.
    return x >= left && x <= left + kAIViewWidth && p.y >= top && p.y <= top + kAIViewHeight;
}

// Without a board nothing is seen, so cards that need a visible target are refused.
bool Char::AI_sees(CGPoint cell) const {
    const BackGroundView* board = boardView();
    return board != nullptr && inAIView(*board, cell);
}

// Leaves out this seat, empty places and seats that have died. The result can be empty, and a test
// that all others meet a condition is true for an empty list, so callers must check for that
// themselves.
std::vector<Char*> Char::otherLivingSeats() const {
    std::vector<Char*> out;
    if (host == nullptr) return out;
    for (Char* s : host->getChars())
        if (s != nullptr && s != this && s->char_state != DIED) out.push_back(s);
    return out;
}

// Null means either no board or no land at the cell, so callers need to test only this pointer.
BuildData* Char::landAtCell() const {
    const BackGroundView* board = boardView();
    return board != nullptr ? board->getBuildData(currPos) : nullptr;
}

// The cell must be stored before the card is announced, since the announcement starts the card's
// use and the target has to be in place by then. Returning true lets a check end with this call.
bool Char::announceAt(CGPoint cell, int cardId) {
    BackGroundView* board = boardView();
    if (board == nullptr) return false;
    board->selectPoint = cell;
    sayUseCardName(cardId);
    return true;
}

// ---- land cards at the seat's cell and on its own lands ----

bool Char::checkForUse_CARD_BUY_LAND_() {
    const BackGroundView* board = boardView();
    BuildData* land = landAtCell();
    if (board == nullptr || land == nullptr || land->buOwner == _id) return false;
    // Land of type 1 is worth buying from its first floor, other land only from more: one floor of
    // type 0 is refused.
    bool worth = land->buFloor >= 3 || (land->buFloor >= 1 && land->buType == 1);
    if (!worth && land->buFloor >= 2) {
        // The same-owner list holds the land itself and the street's length, so any
        // 2-floor land passes here.
        const SequenceLand street = board->caculateSequenceLand(land->buPos, true);
        worth = street.lands.size() + 1 > 1;
    }
    // Only cash counts towards the price; the deposit is left out.
    if (!worth || money < land->getTotalWorth()) return false;
    return announceAt(land->buPos, _CARD_BUY_LAND_);
}

bool Char::checkForUse_CARD_CHANGE_BUILD_() {
    BuildData* land = landAtCell();
    if (land == nullptr || land->buType != 1 || land->buFloor < 1) return false;
    const bool park = land->buBuildingId == BUILD_PARK;
    const bool own = land->buOwner == _id;
    // Plays when exactly one of the two holds: the seat's own building that is not a park, or a
    // park that is not its own. Its own park and another seat's ordinary building are both
    // refused.
    if (own != park) return false;
    return announceAt(land->buPos, _CARD_CHANGE_BUILD_);
}

bool Char::checkForUse_CARD_SALE_() {
    BuildData* land = landAtCell();
    // Only land of type 0 with three floors or more that belongs to another seat qualifies; an
    // owner of -1 is refused like the seat's own.
    if (land == nullptr || land->buType != 0 || land->buOwner == -1 || land->buOwner == _id ||
        land->buFloor < 3)
        return false;
    return announceAt(land->buPos, _CARD_SALE_);
}

// The counterpart for land of type 1, where two floors are enough. It serves two cards, so it
// announces the id it was given.
bool Char::checkForUse_CARD_SALE_(int cardId) {
    BuildData* land = landAtCell();
    if (land == nullptr || land->buType != 1 || land->buOwner == -1 || land->buOwner == _id ||
        land->buFloor < 2)
        return false;
    return announceAt(land->buPos, cardId);
}

bool Char::checkForUse_CARD_HYPING_() {
    const BackGroundView* board = boardView();
    BuildData* land = landAtCell();
    if (board == nullptr || land == nullptr) return false;
    bool use = false;
    switch (land->buBuildingId) {
        case BUILD_HOME: {
            int own = 0, others = 0;
            // Adds up floors, not lands, and everything that is not the seat's own counts as
            // others. Own floors of 3 and 2 against 3 others play the card; a fourth floor among
            // the others stops it.
            for (const BuildData* l : board->caculateSequenceLand(land->buPos, false).lands) {
                if (l == nullptr) continue;
                (l->buOwner == _id ? own : others) += l->buFloor;
            }
            use = others <= 3 && own >= 4;
            break;
        }
        case BUILD_GAS_STATION:
        case BUILD_MALL:
        case BUILD_HOTEL:
            // These buildings are judged alone, without the street around them.
            use = land->buOwner == _id && land->buFloor >= 3;
            break;
        default:
            break;
    }
    return use && announceAt(land->buPos, _CARD_HYPING_);
}

// Collects the seat's visible lands on streets it holds, ranks them and picks at random from the
// front half, so the choice is not always the same.
bool Char::checkForUse_CARD_ANGLE_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    std::vector<RankRecord> records;
    for (BuildData* land : board->searchLandsForOwner(_id)) {
        if (land == nullptr || !AI_sees(land->buPos)) continue;
        const SequenceLand street = board->caculateSequenceLand(land->buPos, true);
        const int count = static_cast<int>(street.lands.size());
        if (count < 2 || street.length <= 0) continue;
        // Whole-number division, so a street only partly held gives 0 and is skipped: 3 lands on a
        // length of 4 give 0, 4 on 4 give 1.
        const int rate = count / street.length;
        if (rate <= 0 || land->buFloor > 4) continue;
        // Counts the lands on the street that are still below five floors, for the ranking.
        const auto able = static_cast<int>(
            std::count_if(street.lands.begin(), street.lands.end(),
                          [](const BuildData* l) { return l != nullptr && l->buFloor < 5; }));
        RankRecord r;
        r.set(RATE, static_cast<float>(rate)).set(ABLEADD, able).set(BUILDDATA, land);
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareStreetOwnRate);
    const int n = static_cast<int>(records.size());
    // Five records limit the draw to the first two. A single record is taken directly, because
    // half of one would leave nothing to draw from.
    const int pick = n >= 2 ? randomIndex(n / 2) : 0;
    BuildData* chosen = records[static_cast<std::size_t>(pick)].land(BUILDDATA);
    return chosen != nullptr && announceAt(chosen->buPos, _CARD_ANGLE_);
}

bool Char::checkForUse_CARD_BUILDUP_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    std::vector<RankRecord> records;
    for (BuildData* land : board->searchLandsForOwner(_id)) {
        // Land that cannot be upgraded is dropped before the ranking, so the front record is
        // always a usable target.
        if (land == nullptr || !land->isUpGradable() || !AI_sees(land->buPos)) continue;
        RankRecord r;
        r.set(FEE, tollAt(*board, land->buPos)).set(BUILDDATA, land);
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareBuildFee);
    // Takes the first of the ranking without a draw, unlike the _CARD_ANGLE_ check.
    BuildData* chosen = records.front().land(BUILDDATA);
    return chosen != nullptr && announceAt(chosen->buPos, _CARD_BUILDUP_);
}

// ---- table-wide and stock cards ----

bool Char::checkForUse_CARD_SAME_MONEY_() {
    // Sums in 64 bits, since several full purses would overflow 32. This seat is part of the sum,
    // and deposits are not.
    std::int64_t sum = 0;
    std::int64_t living = 0;
    if (host != nullptr) {
        for (const Char* s : host->getChars()) {
            if (s == nullptr || s->char_state == DIED) continue;
            sum += s->money;
            ++living;
        }
    }
    // With no living seat the mean is 0 and nothing is divided.
    const std::int64_t mean = living > 0 ? sum / living : 0;
    const std::int64_t cash = money;
    // Either little cash that is also below the mean, or less than a tenth of the mean. Cash of
    // 900 beside 20000 and 10000 gives a mean of 10300, and 9000 is below it, so the card is
    // played.
    const bool poor = (cash < indexed(3000) && cash < mean) || cash * 10 < mean;
    if (!poor) return false;
    sayUseCardName(_CARD_SAME_MONEY_);
    return true;
}

namespace {

// Ranks a holding by what was paid for it, average cost times shares, not by its present value.
Char::RankRecord stockRecord(const Owning& o) {
    Char::RankRecord r;
    r.set(Char::STOCKID, o.stockId)
        .set(Char::STOCKCOST, o.averageCost * static_cast<float>(o.ownedNum));
    return r;
}

}  // namespace

// Picks the front holding of the seat's own stocks. bufferEvent carries the stock id, and the
// stock is marked here, before the card is announced. A seat without shares refuses.
bool Char::checkForUse_CARD_RED_() {
    std::vector<RankRecord> records;
    if (ownStocks)
        for (const Owning& o : *ownStocks) records.push_back(stockRecord(o));
    if (records.empty()) return false;
    sortRanking(records, CompareStockCost);
    bufferEvent = records.front().intValue(STOCKID);
    if (StockData* stock = StockSystem::sharedSystem().getStock(bufferEvent)) stock->setRed();
    sayUseCardName(_CARD_RED_);
    return true;
}

// Aims at stocks that other seats hold and this one does not, so the card never hits the seat's
// own shares.
bool Char::checkForUse_CARD_BLACK_() {
    if (host == nullptr) return false;
    std::vector<int> mine;
    if (ownStocks)
        for (const Owning& o : *ownStocks) mine.push_back(o.stockId);
    std::vector<RankRecord> records;
    for (const Char* s : host->getChars()) {
        if (s == nullptr || s == this || !s->ownStocks) continue;
        for (const Owning& o : *s->ownStocks)
            if (std::find(mine.begin(), mine.end(), o.stockId) == mine.end())
                records.push_back(stockRecord(o));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareStockCost);
    bufferEvent = records.front().intValue(STOCKID);
    if (StockData* stock = StockSystem::sharedSystem().getStock(bufferEvent)) stock->setBlack();
    sayUseCardName(_CARD_BLACK_);
    return true;
}

// Waits for round 21 and needs every other living seat to be walking the street with fewer than
// two dreaming days left. One seat that fails this is enough to refuse.
bool Char::checkForUse_CARD_GELVOTH_() {
    const std::vector<Char*> others = otherLivingSeats();
    const bool all = std::all_of(others.begin(), others.end(), [](const Char* s) {
        return s->OnStreetWalking() && s->inDreamingDays() < 2;
    });
    // The empty test is needed because all is true when there are no other seats.
    if (roundCount() < 21 || others.empty() || !all) return false;
    sayUseCardName(_CARD_GELVOTH_);
    return true;
}

// Has no round limit but is stricter on the others: a single remaining dreaming day on one of them
// refuses the card.
bool Char::checkForUse_CARD_SLEEP_() {
    const std::vector<Char*> others = otherLivingSeats();
    const bool all = std::all_of(others.begin(), others.end(), [](const Char* s) {
        return s->OnStreetWalking() && s->inDreamingDays() == 0;
    });
    if (others.empty() || !all) return false;
    sayUseCardName(_CARD_SLEEP_);
    return true;
}

}  // namespace game
