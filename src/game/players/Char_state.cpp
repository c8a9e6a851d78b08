// The 27 turn counters and the seat's conditions: starting and clearing a counter, the
// countdown at the seat's turn start, jail, hospital and the saucer, and bankruptcy.

#include <algorithm>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

// Guards the index into stateCount: setStateCount and zeroStateCount log and return for a type
// outside 0 to kStateCount - 1.
bool validType(int type) {
    return type >= 0 && type < Char::kStateCount;
}

bool changesClips(int type) {
    return type == pDREAM || type == pCAR || type == pMOTO || type == pSLEEP;
}

// Relies on the god types being consecutive from pGOD_RICH_S to pGOD_LAND_S; releaseNPC and
// stickState walk the same range.
bool isGod(int type) {
    return type >= pGOD_RICH_S && type <= pGOD_LAND_S;
}

}  // namespace

void Char::removeFromStateVec(int type) {
    stateVec.erase(std::remove(stateVec.begin(), stateVec.end(), type), stateVec.end());
}

// The order of the tests is the priority: a seat that is not awake gets one die even in a car, and
// a car outranks a moto. step is only set to 1 here; reduceStateCount is what puts it back to -1.
void Char::recomputeDice() {
    if (!isAwake())
        diceNum = 1;
    else if (isDriveCar())
        diceNum = 3;
    else if (isDriveMoto())
        diceNum = 2;
    else
        diceNum = 1;
    if (isOneStep()) step = 1;
}

// Replaces the turns left instead of adding to them: a counter at 2 that is set to 5 reads 5. A
// type enters stateVec only when its counter starts from zero, so a restart neither lists it twice
// nor rebuilds the clips.
void Char::setStateCount(int type, int counts) {
    if (!validType(type)) {
        engine::logWarning("seat " + stringValue() + ": no turn counter " + std::to_string(type));
        return;
    }
    if (counts <= 0) {  // a counter of no turns is a stopped one
        zeroStateCount(type);
        return;
    }
    switch (type) {
        case pCAR:
            diceNum = 3;
            break;
        case pMOTO:
            // A moto never lowers the dice: 3 stays 3, while 1 becomes 2.
            diceNum = diceNum > 2 ? 3 : 2;
            break;
        case pSTOP:
            step = 0;
            break;
        case pONESTEP:
            step = 1;
            break;
        default:
            break;
    }
    const std::size_t i = static_cast<std::size_t>(type);
    // Must be read before the new count is stored; afterwards it would be true for every type, and
    // none would enter stateVec to be counted down.
    const bool wasRunning = stateCount[i] > 0;
    stateCount[i] = counts;
    if (!wasRunning) {
        stateVec.push_back(type);
        if (changesClips(type)) rebuildClips(true);
    }
}

void Char::zeroStateCount(int type) {
    if (!validType(type)) {
        engine::logWarning("seat " + stringValue() + ": no turn counter " + std::to_string(type));
        return;
    }
    const std::size_t i = static_cast<std::size_t>(type);
    // Also read before the count is cleared, so that stopping an idle counter rebuilds nothing.
    const bool rebuild = changesClips(type) && stateCount[i] > 0;
    stateCount[i] = 0;
    removeFromStateVec(type);
    if (rebuild) rebuildClips(false);
}

// Takes one turn off each type listed in stateVec and runs the ending of those that reach zero.
// The dice are worked out once, after all endings are known.
void Char::reduceStateCount() {
    bool clips = false;
    for (std::size_t k = 0; k < stateVec.size();) {
        const int type = stateVec[k];
        int& count = stateCount[static_cast<std::size_t>(type)];
        --count;
        if (count > 0) {
            ++k;
            continue;
        }
        count = 0;
        // The erase moves the next type into slot k, so k is not advanced. The count is already 0
        // and the type unlisted when outJail or outHospital calls zeroStateCount, which then finds
        // nothing to remove and leaves k valid.
        stateVec.erase(stateVec.begin() + static_cast<std::ptrdiff_t>(k));
        if (isGod(type)) {
            releaseNPCAnimation();
        } else if (type == pJAIL) {
            outJail();
        } else if (type == pKIDNAP) {
            outSpace();
        } else if (type == pSICK) {
            outHospital();
        } else if (changesClips(type)) {
            // Only noted here, so that a car and a sleep ending on the same turn cost one rebuild
            // after the loop.
            clips = true;
        } else if (type == pSTOP || type == pONESTEP) {
            // recomputeDice below sets step to 1 again if isOneStep() still holds.
            step = -1;
        } else if (type == pFRIEND) {
            // A friendship ends for both seats at once: the partner's counter and link are cleared
            // here, without waiting for its own countdown.
            if (Char* other = host ? host->getIdChar(friendWithId) : nullptr) {
                other->zeroStateCount(pFRIEND);
                other->friendWithId = -1;
            }
            friendWithId = -1;
        }
    }
    if (clips) rebuildClips(true);
    recomputeDice();
}

void Char::initThisRound() {
    // Both day counts are read before reduceStateCount, because a stay with 1 day left ends inside
    // it. That earlier 1 is what later turns on enableSelectDir for the seat just released.
    const int hospital = inHospitalDays();
    const int jail = inJailDays();
    usedCard.clear();
    reduceStateCount();
    pieceAt(currPos);
    if (BackGroundView* board = boardView()) board->selectPoint = currPos;
    enableBuyLotto = true;
    enableUseCard = true;
    enableUseSkill = true;
    enableBuyStock = true;
    go_state = _DO_STAND;
    if (hospital == 1 || jail == 1) enableSelectDir = true;
    cardEventId = -1;
    if (creditDeadline > 0) --creditDeadline;
}

void Char::releaseNPC() {
    for (int g = pGOD_RICH_S; g <= pGOD_LAND_S; ++g) zeroStateCount(g);
}

// Returns the first running god type in enum order, not the one started first, or -1 when none
// runs.
int Char::stickState() const {
    for (int g = pGOD_RICH_S; g <= pGOD_LAND_S; ++g)
        if (stateCount[static_cast<std::size_t>(g)] > 0) return g;
    return -1;
}

// Gives -1, not 0, when no god is with the seat, since stickState accepts only counts above zero.
int Char::stickDays() const {
    const int g = stickState();
    return g < 0 ? -1 : stateCount[static_cast<std::size_t>(g)];
}

bool Char::OnStreet() const {
    return char_state != DIED && stateCount[pSICK] == 0 && stateCount[pJAIL] == 0 &&
           stateCount[pINHOTEL] == 0 && stateCount[pKIDNAP] == 0 && stateCount[pTRAVEL] == 0;
}

void Char::closeUseCard() {
    enableUseCard = false;
    if (host) host->setCardButtonEnabled(false);
}

namespace {

// The first cell holding the code in any layer, by layer, then row, then column.
std::optional<CGPoint> firstCellOf(const BackGroundView& board, int code) {
    const auto cells = board.searchMapForId(code);
    if (cells.empty()) return std::nullopt;
    // Entries 1 and 2 of the found record become the point's x and y.
    return CGPoint(static_cast<float>(cells.front()[1]), static_cast<float>(cells.front()[2]));
}

}  // namespace

// Moves and hides the piece but does not start pJAIL, so the caller has to set that counter.
// Without a board or a jail square the seat stays unchanged.
void Char::goToJail() {
    const BackGroundView* board = boardView();
    const auto cell = board ? firstCellOf(*board, MAP_JAIL) : std::nullopt;
    if (!cell) {
        engine::logError("seat " + stringValue() + ": the board has no jail square");
        return;
    }
    setPieceVisible(false);
    currPos = *cell;
    direction = DIR_UP;
    updateStandImage();
    pieceAt(currPos);
}

void Char::goToHospital(int counts) {
    const BackGroundView* board = boardView();
    const auto cell = board ? firstCellOf(*board, MAP_HOSPITAL) : std::nullopt;
    if (!cell) {
        engine::logError("seat " + stringValue() + ": the board has no hospital square");
        return;
    }
    // A seat already in hospital keeps its remaining days: with 2 left, a call with 5 leaves 2.
    // The square is looked up first, so a failed lookup starts no stay.
    if (inHospitalDays() <= 0) setStateCount(pSICK, counts);
    setPieceVisible(false);
    currPos = *cell;
    direction = DIR_UP;
    updateStandImage();
    pieceAt(currPos);
}

// Hides the piece only; currPos and the pKIDNAP counter are left alone, and outSpace shows the
// piece again.
void Char::goToSpace() {
    setPieceVisible(false);
}

void Char::outJail() {
    setPieceVisible(true);
    // Does nothing when the countdown has just ended the stay, but stops the counter when the
    // release comes earlier.
    zeroStateCount(pJAIL);
    const BackGroundView* board = boardView();
    const int dir = board ? getJHDirection(*board, MAP_BUILD_JAIL, currPos) : -1;
    // A dir of -1, from a missing board or building, keeps the current direction.
    if (dir >= 0 && dir != direction) {
        direction = dir;
        updateStandImage();
    }
}

void Char::outHospital() {
    setPieceVisible(true);
    zeroStateCount(pSICK);
    throwCardId(_CARD_INSURANCE_);
    const BackGroundView* board = boardView();
    const int dir = board ? getJHDirection(*board, MAP_BUILD_HOSPITAL, currPos) : -1;
    if (dir >= 0 && dir != direction) {
        direction = dir;
        updateStandImage();
    }
}

void Char::outSpace() {
    setPieceVisible(true);
    updateStandImage();
}

// Picks the direction leading away from the building's first cell. With the building at (10,5),
// point (11,5) gives DIR_RIGHT and (10,6) gives DIR_DOWN. x is tested before y, so (11,6) also
// gives DIR_RIGHT; whatever matches no test gives DIR_UP.
int Char::getJHDirection(const BackGroundView& board, int buildid, CGPoint point) {
    const auto cell = firstCellOf(board, buildid);
    if (!cell) {
        engine::logError("the board has no building " + std::to_string(buildid));
        return -1;
    }
    const int bx = static_cast<int>(cell->x), by = static_cast<int>(cell->y);
    const int px = static_cast<int>(point.x), py = static_cast<int>(point.y);
    if (px == bx + 1) return DIR_RIGHT;
    if (px == bx - 1) return DIR_LEFT;
    if (py == by + 1) return DIR_DOWN;
    return DIR_UP;
}

void Char::doBankRuptcy() {
    // Set first, so that the lottery check at the end skips this seat.
    char_state = DIED;
    if (friendWithId != -1) {
        // The partner is found through friendWithId, so its side is released before this seat's
        // link is reset. Without a host only this seat's side is cleared.
        if (Char* other = host ? host->getIdChar(friendWithId) : nullptr) {
            other->zeroStateCount(pFRIEND);
            other->friendWithId = -1;
        }
        zeroStateCount(pFRIEND);
        friendWithId = -1;
    }
    clearAllImage();
    clearAllStateCount();
    allCards.clear();
    usedCard.clear();
    if (ownStocks) ownStocks->clear();
    money = 0;
    bank = 0;
    credit = 0;
    creditDeadline = 0;
    cardPoint = 0;
    lotteries.clear();
    // lotteryRound goes back to 0 only when no seat still in play holds lottery numbers; one
    // remaining holder keeps the round going.
    bool numbersHeld = false;
    if (host)
        for (const Char* seat : host->getChars())
            if (seat && seat->char_state != DIED && !seat->lotteries.empty()) numbersHeld = true;
    if (!numbersHeld)
        if (GameData* gd = GameData::current()) gd->lotteryRound = 0;
}

}  // namespace game
