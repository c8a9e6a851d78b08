// The computer player's checks of the attacks on other seats' lands (devil, monster,
// demolition, nuclear bomb) and of the land and building switch cards. Losses and fees are
// summed in 64 bits; random picks are on the logic stream.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"
#include "game/players/Char_ai_cardcheck.h"
#include "game/players/SeatHost.h"

namespace game {

using namespace aicards;

// ---- attacks on other seats' lands ----

bool Char::checkForUse_CARD_NUCLEAR_() {
    // Only one or two seats are considered as targets. Each land they own is tried as the centre
    // of a blast, the losses inside it are added up, and the centre that ranks first under
    // CompareBoomDamage is announced.
    const BackGroundView* board = boardView();
    if (board == nullptr || host == nullptr) return false;
    std::vector<RankRecord> seats;
    for (const Char* s : otherLivingSeats()) {
        RankRecord r;
        r.set(PROPERTY, s->getTotalProperty()).set(PLAYERID, s->_id);
        seats.push_back(std::move(r));
    }
    if (seats.empty()) return false;
    sortRanking(seats, ComparerProperty);
    std::vector<int> targets{seats.front().intValue(PLAYERID)};
    // The last seat in the ranking joins the first only when its property is below 10000. The size
    // test keeps a lone opponent from being entered twice, which would duplicate all its records.
    if (seats.size() >= 2 && seats.back().intValue(PROPERTY) < 10000)
        targets.push_back(seats.back().intValue(PLAYERID));

    const int myColour = board->ownerColour(_id);
    std::vector<RankRecord> records;
    for (const int target : targets) {
        const int theirColour = board->ownerColour(target);
        for (BuildData* land : board->searchLandsForOwner(target)) {
            if (land == nullptr) continue;
            std::int64_t ownLoss = 0, targetLoss = 0;
            int ownCount = 0;
            bool rejected = false;
            for (const std::string& text : host->blastCells(land->buPos, 5)) {
                const std::optional<CGPoint> at = CGPoint::parse(text);
                if (!at) continue;
                // A blast that covers this seat's own cell is dropped whatever it would destroy.
                // The flag is needed because the break leaves only the cell loop, not the loop
                // over lands.
                if (sameCell(*at, currPos)) {
                    rejected = true;
                    break;
                }
                const int x = static_cast<int>(at->x), y = static_cast<int>(at->y);
                const int code = board->map(LAYER_ROAD, x, y);
                // Ownership is read from the road layer, where a land's code is the base code plus
                // one plus the owner's colour. Cells of third seats match neither test and count
                // for nothing.
                const bool own = code == MAP_B_BUILD_LAND + 1 + myColour ||
                                 code == MAP_T_BUILD_LAND + 1 + myColour;
                const bool theirs = code == MAP_B_BUILD_LAND + 1 + theirColour ||
                                    code == MAP_T_BUILD_LAND + 1 + theirColour;
                if (!own && !theirs) continue;
                const BuildData* hit = board->getBuildData(x, y);
                if (hit == nullptr || hit->buFloor < 1) continue;
                // Only what was built counts: the price at level 0 is taken off the total worth. A
                // worth of 5000 with a level 0 price of 2000 adds 3000.
                const std::int64_t building =
                    std::int64_t{hit->getTotalWorth()} - hit->getBuyPay(hit->buBuildingId, 0);
                if (own) {
                    ++ownCount;
                    ownLoss += building;
                } else {
                    targetLoss += building;
                }
            }
            // The target must lose something, but no limit is set on this seat's own loss. That
            // loss is only stored in the record for the ranking to use.
            if (rejected || targetLoss < 1) continue;
            RankRecord r;
            r.set(ENEMYLANDPROPERTY, clamped(targetLoss))
                .set(LANDPROPERTY, clamped(ownLoss))
                .set(BUILDINGS, ownCount)
                .set(BUILDDATA, land);
            records.push_back(std::move(r));
        }
    }
    if (records.empty()) return false;
    sortRanking(records, CompareBoomDamage);
    BuildData* chosen = records.front().land(BUILDDATA);
    return chosen != nullptr && announceAt(chosen->buPos, _CARD_NUCLEAR_);
}

bool Char::checkForUse_CARD_MONSTER_(int cardId) {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    const bool monster = cardId == _CARD_MONSTER_;
    // The two cards that share this check differ only in these floor limits and in the id
    // announced. A type 0 building of 3 floors qualifies for the other card but not for the
    // monster card, and types other than 0 and 1 never qualify.
    const int minSmall = monster ? 4 : 3;
    const int minTall = monster ? 3 : 2;
    std::vector<RankRecord> records;
    for (const Char* s : otherLivingSeats()) {
        for (BuildData* land : board->searchLandsForOwner(s->_id)) {
            if (land == nullptr || !AI_sees(land->buPos)) continue;
            if (land->buType == 0 ? land->buFloor < minSmall
                                  : (land->buType != 1 || land->buFloor < minTall))
                continue;
            RankRecord r;
            r.set(FLOOR, land->buFloor)
                .set(LANDPROPERTY, land->getTotalWorth())
                .set(BUILDDATA, land);
            records.push_back(std::move(r));
        }
    }
    if (records.empty()) return false;
    sortRanking(records, CompareTallest);
    // The draw is among all records that share the first one's floor count, whatever their worth.
    // Since the list is not empty, the count is at least 1 and the random index has a valid range.
    const int tallest = leadingTies(records, FLOOR);
    BuildData* chosen = records[static_cast<std::size_t>(randomIndex(tallest))].land(BUILDDATA);
    return chosen != nullptr && announceAt(chosen->buPos, cardId);
}

bool Char::checkForUse_CARD_DEVIEL() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    std::vector<BuildData*> lands;
    for (const Char* s : otherLivingSeats()) {
        for (BuildData* land : board->searchLandsForOwner(s->_id)) {
            // The building stands on the land's cell: it is seen where the land is.
            if (land == nullptr || land->buFloor < 2 || !AI_sees(land->buPos)) continue;
            // A street where this seat owns even one land is left out, so the card is not turned
            // on a street it shares.
            const SequenceLand street = board->caculateSequenceLand(land->buPos, false);
            const bool mineThere =
                std::any_of(street.lands.begin(), street.lands.end(),
                            [this](const BuildData* l) { return l && l->buOwner == _id; });
            if (!mineThere) lands.push_back(land);
        }
    }
    if (lands.empty()) return false;
    // Each qualifying land is one entry, so a street with three of them is three times as likely
    // to be hit as a street with one.
    BuildData* chosen =
        lands[static_cast<std::size_t>(randomIndex(static_cast<int>(lands.size())))];
    return announceAt(chosen->buPos, _CARD_DEVIEL);
}

// ---- land and building switches ----

bool Char::checkForUse_CARD_SWITCH_LAND_() {
    return switchCheck(_CARD_SWITCH_LAND_);
}

bool Char::checkForUse_CARD_SWITCH_BUILD_() {
    return switchCheck(_CARD_SWITCH_BUILD_);
}

bool Char::switchCheck(int cardId) {
    const BackGroundView* board = boardView();
    // A switch gives away the land the seat is standing on, so the check ends at once unless that
    // land is its own.
    const BuildData* mine = landAtCell();
    if (board == nullptr || mine == nullptr || mine->buOwner != _id) return false;
    const std::int64_t ownToll = tollAt(*board, currPos);
    std::vector<RankRecord> records;
    for (const auto& ptr : board->unBuildData) {
        BuildData* other = ptr.get();
        if (other == nullptr || other->buType != mine->buType || other->buOwner == -1 ||
            other->buOwner == _id || !AI_sees(other->buPos))
            continue;
        // For type 0 the fee is an estimate of what the seat's lands in the other street would
        // bring after the switch, and it must be higher than the toll here.
        if (other->buType == 0) {
            int count = 0;
            std::int64_t fee = 0;
            for (const BuildData* x : board->caculateSequenceLand(other->buPos, false).lands) {
                if (x == nullptr) continue;
                // This test must come before the owner test, since this land also belongs to the
                // seat. It adds to the count but not to the fee, because it is the land being
                // handed over.
                if (x == mine) {
                    ++count;
                } else if (x->buOwner == _id) {
                    ++count;
                    fee += x->getLandFee();
                } else if (x == other) {
                    fee += x->getLandFee();
                }
            }
            // With two or more counted lands the sum is cut to 80 percent. If this land, another
            // own land with fee 1000 and the wanted one with fee 1500 share the street, 2500
            // becomes 2000, so the toll here must be below 2000.
            if (count >= 2) fee = static_cast<std::int64_t>(static_cast<double>(fee) * 0.8);
            if (ownToll >= fee) continue;
            RankRecord r;
            r.set(FEE, clamped(fee))
                .set(MYLANDS, cardId == _CARD_SWITCH_LAND_ ? count : 0)
                .set(FLOOR, other->buFloor)
                .set(BUILDDATA, other);
            records.push_back(std::move(r));
            continue;
        }
        if (other->buBuildingId == BUILD_PARK) continue;
        // Giving up a park is worth it for any other building that is not a park. Otherwise the
        // other must be taller: by at least two floors for the same kind, or with at least 5
        // floors and not BUILD_DEVELOP for a different kind. From 2 floors, the same kind
        // qualifies at 4 but not at 3.
        if (mine->buBuildingId != BUILD_PARK) {
            if (other->buFloor <= mine->buFloor) continue;
            if (other->buBuildingId != mine->buBuildingId) {
                if (other->buBuildingId == BUILD_DEVELOP || other->buFloor < 5) continue;
            } else if (other->buFloor < mine->buFloor + 2) {
                continue;
            }
        }
        RankRecord r;
        r.set(FEE, other->getLandFee())
            .set(MYLANDS, 0)
            .set(FLOOR, other->buFloor)
            .set(BUILDDATA, other);
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareLandsFeeFloor);
    // Ties are judged by the sorting comparer itself, so the draw is only among records it holds
    // equal in full, not just in fee.
    int ties = 0;
    for (const RankRecord& r : records) {
        if (CompareLandsFeeFloor(r, records.front()) != 0) break;
        ++ties;
    }
    BuildData* chosen = records[static_cast<std::size_t>(randomIndex(ties))].land(BUILDDATA);
    return chosen != nullptr && announceAt(chosen->buPos, cardId);
}

}  // namespace game
