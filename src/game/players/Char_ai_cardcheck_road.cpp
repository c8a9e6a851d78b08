// The computer player's checks of the cards that change how far or where the seat goes
// (car, motorbike, remote dice and its twelve-cell form, the flights), of the road seal,
// and of the road-item and god cards (barrier, road bomb, landmine, cleaner, god stick,
// release, and the card that turns the bad gods good). They read the road ahead or behind
// the seat (checkForNextStep) or the whole board.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/board/BackGroundView.h"
#include "game/board/BoardSeat.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"
#include "game/players/Char_ai_cardcheck.h"
#include "game/players/SeatHost.h"

namespace game {

using namespace aicards;

namespace {

// The road cells of the codes, in the order asked, each by row then column.
std::vector<CGPoint> roadCellsOf(const BackGroundView& board, std::initializer_list<int> codes) {
    std::vector<CGPoint> out;
    // The order of the codes fixes the order of the result. Callers pick from it by random index,
    // so reordering the codes would change which cell a given draw selects.
    for (const int code : codes)
        for (const auto& cell : board.searchMapForId(code))
            if (cell[0] == LAYER_ROAD) out.push_back(cellOf(cell[1], cell[2]));
    return out;
}

// The road cell's picture is drawn for every road shape of the road layer.
bool hasRoadPicture(const BackGroundView& board, CGPoint cell) {
    return isRoadCode(board.map(LAYER_ROAD, static_cast<int>(cell.x), static_cast<int>(cell.y)));
}

}  // namespace

// ---- movement and dice ----

bool Char::checkForUse_CARD_CAR_(int cardId) {
    // The card is considered only from round 21 on, without a vehicle and with destroyCarSteps at
    // 0. The six cells ahead are then weighed: a stopping cell settles the answer through `speed`,
    // and otherwise bad cells must outnumber good ones.
    const BackGroundView* board = boardView();
    if (board == nullptr || isDriveCar() || isDriveMoto() || destroyCarSteps != 0 ||
        roundCount() < 21)
        return false;
    bool stop = false, speed = false, endedByStop = false;
    int bad = 0, good = 0;
    for (const NextStep& cell : checkForNextStep(6, true)) {
        if (!stop) {
            for (const NPC* figure : board->getNPCsAt(cellOf(cell.x, cell.y))) {
                if (figure == nullptr) continue;
                // A barrier ends the look ahead and speaks against the card, while a dog ends it
                // and speaks for it. Neither is added to the counts, and any figure that is not
                // bad counts as good.
                if (figure->npcId == kBarrier) {
                    stop = true;
                    speed = false;
                    break;
                }
                if (figure->npcId == kDog) {
                    stop = speed = true;
                    break;
                }
                (isBadFigure(figure->npcId) ? bad : good) += 1;
            }
        }
        // The land is weighed even on a cell that has just set `stop`. A barrier beside another
        // seat's land whose toll is at least 3000 times the price index therefore still ends with
        // the card being used.
        const BuildData* land = board->getBuildData(cell.x, cell.y);
        if (land == nullptr) continue;
        if (land->buOwner == -1 || land->buOwner == _id) {
            ++good;
        } else {
            ++bad;
            if (tollAt(*board, land->buPos) >= indexed(3000)) speed = stop = true;
        }
        if (stop) {
            endedByStop = true;
            break;
        }
    }
    // Without a stop the comparison is strict: two bad and two good give no use.
    if (!(endedByStop ? speed : bad > good)) return false;
    sayUseCardName(cardId);
    return true;
}

bool Char::checkForUse_CARD_ASSIGN_DICE_() {
    return diceCheck(_CARD_ASSIGN_DICE_);
}

bool Char::checkForUse_CARD_TAMBRISE() {
    return diceCheck(_CARD_TAMBRISE_);
}

bool Char::diceCheck(int cardId) {
    const BackGroundView* board = boardView();
    // bufferEvent carries the chosen number of steps out of this method. It is cleared first, so a
    // failed check leaves -1 and not a number from an earlier one.
    bufferEvent = -1;
    const int god = stickState();
    if (board == nullptr || god == pGOD_UNLUCK_S || god == pGOD_UNLUCK_L || god == pGOD_DEVIEL_S)
        return false;
    const bool remote = cardId == _CARD_ASSIGN_DICE_;
    const std::vector<NextStep> cells = checkForNextStep(remote ? 6 : 12, true);
    // The first cell that passes every test wins, so later and perhaps better lands are not
    // compared. Lands of other seats and cells without a land are passed over.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const BuildData* land = board->getBuildData(cells[i].x, cells[i].y);
        if (land == nullptr || (land->buOwner != -1 && land->buOwner != _id)) continue;
        bool skip = false;
        for (const NPC* figure : board->getNPCsAt(cellOf(cells[i].x, cells[i].y))) {
            if (figure == nullptr) continue;
            // With the remote dice a barrier found here ends the check, so no cell beyond it can
            // be chosen. The twelve-cell form only skips the barrier's own cell and goes on.
            if (figure->npcId == kBarrier) {
                if (remote) return false;
                skip = true;
            } else if (isBadFigure(figure->npcId)) {
                skip = true;
            }
        }
        if (skip) continue;
        const int price = land->getUpgradePay();
        // Only the remote dice insists on something to pay for here. The other card also accepts
        // an own or free land whose upgrade price is zero.
        if (remote && price <= 0) continue;
        // A free type 0 land is worth stopping at only if the seat already owns a land in the same
        // street.
        if (land->buOwner == -1 && land->buType == 0) {
            const SequenceLand street = board->caculateSequenceLand(land->buPos, false);
            if (std::none_of(street.lands.begin(), street.lands.end(),
                             [this](const BuildData* l) { return l && l->buOwner == _id; }))
                continue;
        }
        // The purchase may take at most 40 percent of the cash: a price of 2000 needs 5000 in
        // money. The bank balance is not counted.
        if (static_cast<double>(price) * 2.5 > static_cast<double>(money)) continue;
        // The index starts at 0 and steps at 1, so the cell at index 3 is stored as 4.
        bufferEvent = static_cast<int>(i) + 1;
        sayUseCardName(cardId);
        return true;
    }
    return false;
}

bool Char::checkForUse_CARD_SUPERMAN_(int cardId) {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    // The whole board is searched, not just the road ahead, and there is no test that the cell is
    // seen. Each road cell beside a free or own land that the seat can pay for becomes a
    // candidate.
    std::vector<RankRecord> records;
    for (const CGPoint cell : roadCellsOf(*board, {MAP_B_ROAD_VERTICAL, MAP_B_ROAD_HORIZONTAL,
                                                   MAP_T_ROAD_VERTICAL, MAP_T_ROAD_HORIZONTAL})) {
        BuildData* land = board->getBuildData(cell);
        if (land == nullptr || (land->buOwner != -1 && land->buOwner != _id)) continue;
        const int price = land->getUpgradePay();
        if (price == 0 || price > money) continue;
        // An own land is worth the trip only at 3 or 4 floors, while a free one has no floor
        // limit.
        if (land->buOwner == _id && land->buFloor != 3 && land->buFloor != 4) continue;
        // The building layer's code at the road cell is read as a figure id, so a cell holding a
        // bad figure is not a destination.
        if (isBadFigure(
                board->map(LAYER_BUILDING, static_cast<int>(cell.x), static_cast<int>(cell.y))))
            continue;
        RankRecord r;
        // The ranking uses the level 0 price, not the upgrade price tested against the money
        // above. The road cell is kept as text, because that cell and not the land's position is
        // the destination.
        r.set(LANDPRICE, land->getBuyPay(land->buBuildingId, 0))
            .set(FLOOR, land->buFloor)
            .set(POINT, cell.ToString())
            .set(BUILDDATA, land);
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, ComparePriceFloor);
    // Floors do not narrow the draw: all records with the first one's land price have an equal
    // chance.
    const int ties = leadingTies(records, LANDPRICE);
    const RankRecord& chosen = records[static_cast<std::size_t>(randomIndex(ties))];
    const auto* text = std::get_if<std::string>(chosen.find(POINT));
    const std::optional<CGPoint> at = text ? CGPoint::parse(*text) : std::nullopt;
    if (!at) return false;
    // The seat's own id is left in bufferEvent before the cell is announced.
    bufferEvent = _id;
    return announceAt(*at, cardId);
}

bool Char::checkForUse_CARD_SEAL_ROAD_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    // Streets already weighed are remembered by their lands, so a street with several lands on the
    // route is summed once. A land that is not seen is skipped without being remembered, so a
    // visible land of the same street can still bring it up.
    std::set<const BuildData*> seen;
    for (const NextStep& cell : checkForNextStep(12, true)) {
        BuildData* land = board->getBuildData(cell.x, cell.y);
        if (land == nullptr || land->buOwner == -1 || land->buOwner == _id ||
            seen.count(land) != 0 || !AI_sees(land->buPos))
            continue;
        std::int64_t fees = 0;
        int tall = 0;
        for (const BuildData* l : board->caculateSequenceLand(land->buPos, true).lands) {
            if (l == nullptr) continue;
            seen.insert(l);
            fees += l->getLandFee();
            if (l->buFloor >= 2) ++tall;
        }
        // One of three conditions is enough: two lands with at least 2 floors, fees that reach a
        // third of cash and bank together, or fees above 10000 times the price index. With 6000 in
        // cash and 9000 in the bank the second limit is 5000, and fees of exactly 5000 meet it.
        const double purse = (static_cast<double>(money) + static_cast<double>(bank)) / 3.0;
        if (tall >= 2 || purse <= static_cast<double>(fees) || fees > indexed(10000))
            return announceAt(land->buPos, _CARD_SEAL_ROAD_);
    }
    return false;
}

// ---- road items and gods ----

bool Char::checkForUse_CARD_BARRIER_() {
    BackGroundView* board = boardView();
    if (board == nullptr) return false;
    const std::vector<Char*> others = otherLivingSeats();
    std::optional<CGPoint> choice;

    // The first pass looks for a cell within six steps where the seat itself would gain by being
    // stopped. Only if it yields nothing does the second pass look behind, for an own land with a
    // high toll where others could be stopped.
    std::vector<RankRecord> ahead;
    bool blocked = false;
    const std::vector<NextStep> front = checkForNextStep(6, true);
    for (std::size_t i = 0; i < front.size(); ++i) {
        const CGPoint cell = cellOf(front[i].x, front[i].y);
        // Another seat on any of these cells cancels the whole first pass, including candidates
        // already collected nearer by.
        if (std::any_of(others.begin(), others.end(),
                        [&](const Char* s) { return sameCell(s->currPos, cell); })) {
            blocked = true;
            break;
        }
        BuildData* land = board->getBuildData(cell);
        if (land == nullptr) continue;
        // checkSelectLandIsEmpty takes no argument and works on selectPoint, so the cell must be
        // set before the call. The board cannot be const here for that reason, and selectPoint
        // keeps the last cell tried.
        board->selectPoint = cell;
        if ((land->buOwner != -1 && land->buOwner != _id) || !board->checkSelectLandIsEmpty())
            continue;
        // A price left at 0 means there is nothing to buy and rejects the cell. A type 0 land
        // therefore counts only while it has no floors, whereas a type 1 building counts as long
        // as its next floor can be bought; BUILD_DEVELOP also needs buDevelopId to be -1.
        int price = 0;
        if (land->buFloor > 0) {
            if (land->buType == 1 && land->isUpGradable() &&
                (land->buBuildingId != BUILD_DEVELOP || land->buDevelopId == -1))
                price = land->getBuyPay(land->buBuildingId, land->buFloor + 1);
        } else {
            price = land->getBuyPay(land->buBuildingId, 0);
        }
        if (price == 0 || price > money || !hasRoadPicture(*board, cell) || !AI_sees(cell))
            continue;
        RankRecord r;
        r.set(POINT, cell.ToString())
            .set(BUILDTYPE, land->buType)
            .set(STEP, static_cast<int>(i))
            .set(BUILDDATA, land);
        ahead.push_back(std::move(r));
    }
    if (!blocked) {
        sortRanking(ahead, CompareBuildtypeStep);
        for (const RankRecord& r : ahead) {
            const BuildData* land = r.land(BUILDDATA);
            if (land == nullptr) continue;
            bool good = land->buType == 1;
            // A type 1 land is accepted as it is. Others need at least two lands in the street
            // that are free or the seat's own: in a street of three, one land held by another seat
            // is still acceptable, two are not.
            if (!good) {
                const SequenceLand street = board->caculateSequenceLand(land->buPos, false);
                good = std::count_if(street.lands.begin(), street.lands.end(),
                                     [this](const BuildData* l) {
                                         return l && (l->buOwner == -1 || l->buOwner == _id);
                                     }) >= 2;
            }
            if (!good) continue;
            const auto* text = std::get_if<std::string>(r.find(POINT));
            if (text != nullptr) choice = CGPoint::parse(*text);
            if (choice) break;
        }
    }
    if (!choice) {
        for (const NextStep& behind : checkForNextStep(10, false)) {
            const CGPoint cell = cellOf(behind.x, behind.y);
            const BuildData* land = board->getBuildData(cell);
            board->selectPoint = cell;
            // The toll must be strictly above 6000 times the price index, so at index 2 a toll of
            // 12000 is not enough.
            if (land == nullptr || land->buOwner != _id || !board->checkSelectLandIsEmpty() ||
                tollAt(*board, cell) <= indexed(6000))
                continue;
            // The nearest such cell whose land is seen; the cells come nearest first.
            if (!AI_sees(land->buPos)) continue;
            choice = cell;
            break;
        }
    }
    if (!choice) return false;
    return announceAt(*choice, _CARD_BARRIER_);
}

bool Char::checkForUse_CARD_BOMB_(int cardId) {
    BackGroundView* board = boardView();
    if (board == nullptr) return false;
    // The item is placed away from the seat's own path: none of the 15 cells ahead may be chosen.
    // Any other visible, empty road cell on the board is equally likely, with or without a land
    // beside it.
    const std::vector<NextStep> near = checkForNextStep(15, true);
    std::vector<CGPoint> cells;
    for (const CGPoint cell :
         roadCellsOf(*board, {MAP_ROAD_VERTICAL, MAP_ROAD_HORIZONTAL, MAP_B_ROAD_VERTICAL,
                              MAP_B_ROAD_HORIZONTAL, MAP_T_ROAD_VERTICAL, MAP_T_ROAD_HORIZONTAL})) {
        if (!hasRoadPicture(*board, cell) || !AI_sees(cell)) continue;
        if (std::any_of(near.begin(), near.end(),
                        [&](const NextStep& s) { return sameCell(cellOf(s.x, s.y), cell); }))
            continue;
        board->selectPoint = cell;
        if (board->checkSelectLandIsEmpty()) cells.push_back(cell);
    }
    if (cells.empty()) return false;
    const CGPoint chosen =
        cells[static_cast<std::size_t>(randomIndex(static_cast<int>(cells.size())))];
    return announceAt(chosen, cardId);
}

bool Char::checkForUse_CARD_CLEAN_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    int chance = 0;
    for (const NextStep& cell : checkForNextStep(6, true)) {
        for (const NPC* figure : board->getNPCsAt(cellOf(cell.x, cell.y))) {
            // The range leaves out id 820, and the good gods inside it match neither branch below,
            // so they do not affect the chance.
            if (figure == nullptr || figure->npcId < kBarrier || figure->npcId > 819) continue;
            if (isBadFigure(figure->npcId)) {
                // The first bad figure lifts the chance from 0 to 50 and each further one adds 10,
                // up to 100: two give 60, three give 70.
                chance = std::max(50, std::min(chance + 10, 100));
            } else if (figure->npcId == kBarrier) {
                const BuildData* land = board->getBuildData(figure->npcPos);
                if (land == nullptr) continue;  // a barrier on a road beside no land
                // A barrier on a free or own land is worth keeping, so it ends the check at once,
                // even if bad figures have already raised the chance.
                if (land->buOwner == -1 || land->buOwner == _id) return false;
                if (tollAt(*board, figure->npcPos) >= indexed(3000)) chance = 100;
            }
        }
    }
    // The draw runs from 0 to 99, so a chance of 0 never passes and 100 always does. It is made
    // even when the chance is 0, and skipping it would shift every later pick on the logic stream.
    if (randomIndex(100) >= chance) return false;
    sayUseCardName(_CARD_CLEAN_);
    return true;
}

bool Char::checkForUse_CARD_STICK_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    std::vector<RankRecord> records;
    for (const engine::Ref<NPC>& ref : board->npcData) {
        NPC* figure = ref.get();
        if (figure == nullptr || figure->npcId < MAP_NPC || !AI_sees(figure->npcPos)) continue;
        // Distance is the larger of the two axis differences, not the number of road steps: 3
        // across and 1 down count as 3.
        const float dx = std::fabs(figure->npcPos.x - currPos.x);
        const float dy = std::fabs(figure->npcPos.y - currPos.y);
        RankRecord r;
        r.set(STEP, static_cast<int>(std::max(dx, dy))).set(NPCID, figure);
        records.push_back(std::move(r));
    }
    if (records.empty()) return false;
    sortRanking(records, CompareStep);
    // Only the figures at the first record's distance vote, and the loop relies on the sort to
    // keep equal distances together. Anything that is not a good god, a barrier included, counts
    // as bad. A draw still uses the card.
    const int nearest = records.front().intValue(STEP);
    int good = 0, bad = 0;
    for (const RankRecord& r : records) {
        if (r.intValue(STEP) != nearest) break;
        const NPC* figure = r.figure(NPCID);
        (figure != nullptr && isGoodGod(figure->npcId) ? good : bad) += 1;
    }
    if (good < bad) return false;
    sayUseCardName(_CARD_STICK_);
    return true;
}

bool Char::checkForUse_CARD_RELEASE_() {
    const int god = stickState();
    // The range test relies on the bad god states being consecutive from pGOD_POOR_S to
    // pGOD_UNLUCK_L. A new state placed between them would be taken as bad too.
    const bool badGod = god >= pGOD_POOR_S && god <= pGOD_UNLUCK_L;
    // The bomb is looked up only while withBomb is set. Either reason is enough: a bad god, or a
    // carried bomb with 12 steps or fewer left.
    const SeatBomb* carried = withBomb ? bomb() : nullptr;
    const bool bombSoon = carried != nullptr && carried->stepsLeft() <= 12;
    if (!badGod && !bombSoon) return false;
    sayUseCardName(_CARD_RELEASE_);
    return true;
}

bool Char::checkForUse_CARD_SABRETH_() {
    const BackGroundView* board = boardView();
    if (board == nullptr) return false;
    bool use = false;
    // One bad god within the next six cells is enough, and no visibility test applies to it.
    for (const NextStep& cell : checkForNextStep(6, true)) {
        const std::vector<NPC*> figures = board->getNPCsAt(cellOf(cell.x, cell.y));
        if (std::any_of(figures.begin(), figures.end(),
                        [](const NPC* f) { return f != nullptr && isBadGod(f->npcId); })) {
            use = true;
            break;
        }
    }
    // Failing that, the board as a whole can justify the card: at least three bad gods, of which
    // one or more is seen. Unseen ones count towards the three, so three with one visible will do,
    // but two visible ones will not.
    if (!use) {
        int badGods = 0;
        bool seen = false;
        for (const engine::Ref<NPC>& ref : board->npcData) {
            const NPC* figure = ref.get();
            if (figure == nullptr || !isBadGod(figure->npcId)) continue;
            ++badGods;
            seen = seen || AI_sees(figure->npcPos);
        }
        use = badGods >= 3 && seen;
    }
    if (!use) return false;
    sayUseCardName(_CARD_SABRETH_);
    return true;
}

}  // namespace game
