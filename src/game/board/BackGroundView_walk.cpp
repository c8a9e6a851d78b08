// The walk: one tick per step time raises the events of the walker's cell and moves it on
// one cell; an event that takes over pauses the walk until its handler calls goOnMove; the
// end hands the turn back to the play controller. All of it is a chain of timed calls by
// name ("startWalking", "checkWalkDirection", "endOfWalking").

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/Bomb.h"
#include "game/board/NPC.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"

namespace game {

namespace {

// Indexed by the square's code minus MAP_GET_CARDPOINT_10, so the three card-point codes must stay
// consecutive and in this order.
constexpr int kCardPoints[3] = {10, 30, 50};

// Truncates both points, so places inside one cell count as equal: (3.2, 5.0) and (3.9, 5.5) both
// give cell (3, 5).
bool sameCell(CGPoint a, CGPoint b) {
    return std::trunc(a.x) == std::trunc(b.x) && std::trunc(a.y) == std::trunc(b.y);
}

}  // namespace

// A non-null result also proves that play is set, which is why methods holding a walker use play
// without testing it.
BoardSeat* BackGroundView::walker() const {
    return play ? play->getCurrChar() : nullptr;
}

// The finite test comes before std::max because a NaN as its first argument would come back
// unchanged, and an infinite delay would leave the next tick waiting forever.
float BackGroundView::stepTime() const {
    const BoardSeat* w = walker();
    const float t = w ? w->mySpeed() : kMinStepSeconds;
    // A walk speed below the car's 0.05 s gives a step time of 0 or less: clamped.
    return std::isfinite(t) ? std::max(t, kMinStepSeconds) : kMinStepSeconds;
}

// With gd->step at 2 and no event, this tick checks the cell underfoot and the queued move brings
// step to 1, the next tick brings it to 0, and the third finds 0, treats the cell as the landing
// cell and ends the walk.
void BackGroundView::startWalking() {
    BoardSeat* w = walker();
    GameData* gd = GameData::current();
    if (w == nullptr || gd == nullptr) {
        engine::logWarning("startWalking: no walker");
        return;
    }
    const double t = static_cast<double>(stepTime());
    // Both calls are queued before the event check because an event pauses the walk by cancelling
    // them; queued afterwards, they would survive the pause and the walker would move on under the
    // event.
    callLater(&BackGroundView::startWalking, t);
    callLater(&BackGroundView::checkWalkDirection, 0);
    const bool tookOver = checkForMapEvent();
    // With steps left there is nothing to settle: either the queued move runs, or the event has
    // already cancelled it.
    if (gd->step > 0) return;
    // On the landing cell the queued move must go in either case. Without an event the end follows
    // after one more step time; with one, no end is queued here, so it has to come through
    // goOnMove.
    if (!tookOver) {
        stopWalking();
        callLater(&BackGroundView::endOfWalking, t);
    } else if (isPending(&BackGroundView::startWalking) ||
               isPending(&BackGroundView::endOfWalking)) {
        stopWalking();
    }
}

// The moving half of a tick: it turns the walker, derives the neighbouring cell from the facing,
// records it and leaves the step count to walk.
void BackGroundView::checkWalkDirection() {
    BoardSeat* w = walker();
    if (w == nullptr) return;
    w->setEnableSelectDir(false);
    // Three or more road directions make a junction, where the turning sense is drawn at random;
    // elsewhere the earlier sense is kept.
    if (roadDirections(currentPos) >= 3) w->setDirClockwise(Constants::rand.Next(2) == 0);
    w->updateMyDirection();
    w->startWalkingAnimation();
    // The facing indexes kDirDx and kDirDy, so it is held to 0..3 before use.
    const int d = std::clamp(w->facing(), 0, 3);
    const CGPoint at = w->seatCell();
    const CGPoint next(std::trunc(at.x) + static_cast<float>(kDirDx[static_cast<std::size_t>(d)]),
                       std::trunc(at.y) + static_cast<float>(kDirDy[static_cast<std::size_t>(d)]));
    // Both records change together: the event check reads the map at currentPos, while the next
    // move starts from the seat's cell.
    currentPos = next;
    w->setSeatCell(next);
    moveScreenToPoint(next);
    if (engine::GameObject* piece = w->piece()) moveImageView(*piece, next);
    walk();
}

// Settles one step after the move, so the bomb checks below see the cell just entered.
void BackGroundView::walk() {
    BoardSeat* w = walker();
    GameData* gd = GameData::current();
    if (w == nullptr || gd == nullptr) return;
    gd->step -= 1;
    if (w->destroyCarStepsLeft() > 0) {
        const int left = w->destroyCarStepsLeft() - 1;
        w->setDestroyCarSteps(left);
        engine::logInfo("destroyCarSteps : " + std::to_string(left));
        // On the last of these steps the dice and walk animations are loaded again; a count of 1
        // becomes 0 here and triggers it once, since later steps skip the block.
        if (left == 0) {
            w->loadDiceAnimation();
            w->loadWalkAnimation();
        }
    }
    Bomb* bomb = w->carriedBomb();
    if (bomb == nullptr) return;
    if (bomb->countDownBomb()) {
        // Dropping the remaining steps makes the next startWalking tick treat this cell as the
        // landing cell, where a bomb with lastRound at 0 or less is fired.
        gd->step = 0;
        return;
    }
    if (bomb->lastRound < 1) return;
    // The bomb goes to the first living seat in turn order that is on the street, shares this cell
    // and carries none; the break keeps it from being passed on twice in one step.
    for (const int id : gamePlayTurnIds()) {
        BoardSeat* other = play->getIdChar(id);
        if (other == nullptr || other == w || other->isDead() || !other->OnStreet() ||
            other->carriedBomb() != nullptr || !sameCell(other->seatCell(), w->seatCell()))
            continue;
        bomb->changeStick(id);
        break;
    }
}

// Returns true when an event has taken over. While steps remain, only a few codes stop the walker,
// and each of them pauses the walk itself; at step 0 the landing rules apply in order: bomb,
// figure, square, then land.
bool BackGroundView::checkForMapEvent() {
    BoardSeat* w = walker();
    GameData* gd = GameData::current();
    if (w == nullptr || gd == nullptr) return false;
    const int x = static_cast<int>(std::trunc(currentPos.x));
    const int y = static_cast<int>(std::trunc(currentPos.y));
    const CGPoint cell(static_cast<float>(x), static_cast<float>(y));
    selectPoint = w->seatCell();
    const int f = map(LAYER_BUILDING, x, y);
    const int square = map(LAYER_ICON, x, y);
    const int me = w->charId();
    // A figure acts on the next frame; the walk relies on its work to go on. A code with no
    // figure object behind it cannot call back, so it raises nothing (and pauses nothing).
    const auto figureWorks = [&](int id, bool pause) {
        // A missing figure object gives false, so on the landing cell the check goes on to the
        // square beneath it.
        NPC* npc = getNPC(id, cell);
        if (npc == nullptr) {
            engine::logWarning("checkForMapEvent: figure " + std::to_string(id) + " at (" +
                               cell.ToString() + ") has no figure object");
            return false;
        }
        if (pause) pauseWalking();
        npc->callLater(&NPC::work, 0);
        return true;
    };

    if (gd->step > 0) {
        w->setGoState(_DO_WALK);
        if (f == MAP_BARRIER || (f == MAP_DOG && (w->isDriveCar() || w->isDriveMoto())))
            return figureWorks(f, true);
        if (square == MAP_TRANS && w->roadCodeAhead() == 0) {
            pauseWalking();
            play->callLater("startTransferPoint", 0);
            return true;
        }
        // Passing a bank counts only after the first move: with steps at 6, the tick at step 6 on
        // the starting cell is skipped and the one at step 5 is not. A computer walks past a
        // closed bank without a message.
        if (square == MAP_BANK && gd->step != gd->steps && w->isAwake()) {
            if (gd->isHoliday()) {
                if (w->isComputer()) return false;
                pauseWalking();
                play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BANK_OFF_, -1, {});
                return true;
            }
            if (w->isBankOpen()) {
                pauseWalking();
                play->callLater("startBankEvent", 0);
                return true;
            }
            if (w->isComputer()) return false;
            pauseWalking();
            play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BANK_STOCK_, -1, {});
            return true;
        }
        return false;
    }

    w->setGoState(_DO_WALK_END_1);
    if (Bomb* bomb = w->carriedBomb(); bomb != nullptr && bomb->lastRound <= 0) {
        w->setGoState(_DO_WALK_END);
        bomb->fireBomb();
        return true;
    }
    // No pause is asked for, because startWalking cancels the queued move itself once step is 0.
    // The go state stays at _DO_WALK_END_1 when a figure takes over.
    if ((f >= MAP_BARRIER && f <= MAP_ACTIVITY) || (f >= MAP_NPC && f <= 820)) {
        if (figureWorks(f, false)) return true;
    }
    w->setGoState(_DO_WALK_END);
    const bool awake = w->isAwake();
    const auto anySeat = [&](auto pred) {
        for (const int id : gamePlayTurnIds())
            if (BoardSeat* s = play->getIdChar(id); s && pred(*s)) return true;
        return false;
    };
    // A case that breaks falls through to the land check below, whereas returning false, as the
    // bank does for a walker who is not awake, skips that check too.
    switch (square) {
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
            if (!awake) break;
            // Codes 41 to 45 become games 1 to 5.
            play->startGameEvent(square - 40);
            return true;
        case MAP_GET_CARDPOINT_10:
        case MAP_GET_CARDPOINT_30:
        case MAP_GET_CARDPOINT_50:
            if (presenter) presenter->playSound("destiny");
            play->waitForSystemBoard(0, _SYS_TEXT_STR_, _SYS_STR_GET_CARDPOINT_, me, -1,
                                     {std::to_string(kCardPoints[square - MAP_GET_CARDPOINT_10])});
            return true;
        case MAP_DESTINY:
            play->callLater("startDestinyEvent", 0);
            return true;
        case MAP_NEWS:
            play->callLater("startNewsEvent", 0);
            return true;
        case MAP_LOTTERY:
            if (!awake) break;
            play->callLater("startLotteryEvent", 0);
            return true;
        case MAP_JAIL:
            if (!anySeat([](const BoardSeat& s) { return s.inJailDays() >= 1; })) break;
            play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_RELEASE_JAIL_, -1, {});
            return true;
        case MAP_BANK:
            if (!awake) return false;
            if (gd->isHoliday())
                play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BANK_OFF_, -1, {});
            else if (w->isBankOpen())
                play->callLater("startBankEvent", 0.1);
            else
                play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BANK_STOCK_, -1, {});
            return true;
        case MAP_HOSPITAL:
            if (!anySeat([](const BoardSeat& s) { return s.inHospitalDays() >= 1; })) break;
            play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_RELEASE_HOSPITAL_, -1, {});
            return true;
        case MAP_CARD_STORE:
            if (!awake) break;
            play->callLater("startCardStoreEvent", 0.1);
            return true;
        case MAP_GET_CARD: {
            if (presenter) presenter->playSound("destiny");
            const int card = w->getRandCard();
            play->waitForSystemBoard(0, _SYS_TEXT_STR_, _SYS_STR_GET_CARDS_, me, -1,
                                     {std::to_string(card)});
            return true;
        }
        case MAP_MAGIC:
            if (!awake) break;
            play->callLater("startMagicEvent", 0);
            return true;
        case MAP_TRANS:
            pauseWalking();
            play->callLater("startTransferPoint", 0);
            return true;
        default:
            break;
    }
    // The land check.
    const int road = map(LAYER_ROAD, x, y);
    if (road < MAP_B_ROAD_VERTICAL || road > MAP_T_ROAD_HORIZONTAL) return false;
    BuildData* land = getBuildData(x, y);
    if (land == nullptr) return false;
    selectPoint = land->buPos;
    // Tested before checkLandsOwner, so with this stick state on unowned land the purchase offer
    // does not appear, awake or not.
    if (land->buOwner == -1 && w->stickState() == 10) {
        play->startSystemBoardEvent(_SYS_TEXT_GOD_, 10, -1, {});
        return true;
    }
    return checkLandsOwner(land->buPos);
}

// Returns true when an event was started, false when the walk may simply end. Unowned land leads
// to a purchase, another seat's land to the toll, and the walker's own land to an upgrade, a
// development or the attached god.
bool BackGroundView::checkLandsOwner(CGPoint landPos) {
    BoardSeat* w = walker();
    BuildData* land = getBuildData(landPos);
    if (w == nullptr || land == nullptr) return false;
    const int price = land->getUpgradePay();
    const bool awake = w->isAwake();
    const auto message = [&](int entry) {
        play->startSystemBoardEvent(_SYS_TEXT_STR_, entry, -1, {});
        return true;
    };
    if (land->buOwner == -1) {
        if (!awake) return false;
        if (land->isSealed()) return message(_SYS_STR_SEALED_MSG_);
        if (w->cash() < price) return message(_SYS_STR_MONEY_NOT_ENOUGH_MSG_);
        // Event ids come in blocks of five per building type, the purchase being the first: type 2
        // gives 10. The upgrade below adds floor plus one, so building 2 at floor 1 gives 2 * 5 +
        // 1 + 1 = 12.
        play->startUpgradeLandEvent(land->buType * 5);
        return true;
    }
    if (land->buOwner != w->charId()) return play->startChargeLandEvent();
    const bool develop = land->buBuildingId == BUILD_DEVELOP;
    const auto godMessage = [&] {
        play->startSystemBoardEvent(_SYS_TEXT_GOD_, w->stickState(), -1, {});
        return true;
    };
    if (awake && land->isUpGradable()) {
        if (develop && land->buDevelopId != -1) {
            if (play->checkNPCWork()) return godMessage();
            play->callLater("startDevelopEvent", 0);
            return true;
        }
        if (land->isSealed()) return message(_SYS_STR_SEALED_MSG_);
        if (w->cash() < price) return message(_SYS_STR_MONEY_NOT_ENOUGH_MSG_);
        play->startUpgradeLandEvent(land->buBuildingId * 5 + land->buFloor + 1);
        return true;
    }
    // A development plot with nothing chosen yet opens its event directly, without giving the god
    // a turn first.
    if (awake && develop && land->buDevelopId == -1) {
        play->callLater("startDevelopEvent", 0);
        return true;
    }
    // Reached also by a walker who is not awake: the god still acts, and a development plot still
    // opens its event.
    if (play->checkNPCWork()) return godMessage();
    if (develop) {
        play->callLater("startDevelopEvent", 0);
        return true;
    }
    return false;
}

// Leaves gd->step and a pending endOfWalking untouched, so goOnMove can resume from the same
// count.
void BackGroundView::pauseWalking() {
    cancelPending(&BackGroundView::startWalking);
    cancelPending(&BackGroundView::checkWalkDirection);
    if (BoardSeat* w = walker()) w->endWalkingAnimation();
}

// Refreshes the facing only where the road offers no choice; at a junction it stays as it was.
void BackGroundView::stopWalking() {
    if (BoardSeat* w = walker(); w && roadDirections(w->seatCell()) <= 2) w->updateMyDirection();
    pauseWalking();
}

// Resumes or ends a paused walk. A human over the hand limit gets the card list first and the walk
// stays paused; a computer discards the excess at once, 2 cards for a hand of 11 and a limit of 9.
void BackGroundView::goOnMove() {
    engine::logInfo("goOnMove");
    BoardSeat* w = walker();
    GameData* gd = GameData::current();
    if (w == nullptr || gd == nullptr) return;
    const int over = w->handSize() - gd->cardMax;
    if (over > 0) {
        if (!w->isComputer()) {
            play->startCardInfo();
            return;
        }
        w->checkForThrowCard(over);
    }
    // Guards against a second call starting a parallel chain, which would move the walker twice
    // per step time.
    if (isPending(&BackGroundView::startWalking) || isPending(&BackGroundView::endOfWalking))
        return;
    if (gd->step <= 0) {
        callLater(&BackGroundView::endOfWalking, 0);
    } else {
        // The move comes first and the tick a step time later, so the event of the cell being left
        // is not raised again.
        callLater(&BackGroundView::startWalking, static_cast<double>(stepTime()));
        callLater(&BackGroundView::checkWalkDirection, 0);
    }
}

void BackGroundView::endOfWalking() {
    stopWalking();
    BoardSeat* w = walker();
    GameData* gd = GameData::current();
    if (w == nullptr || gd == nullptr) return;
    if (Bomb* bomb = w->carriedBomb()) {
        const int n = gd->totalPlayers;
        for (int i = 0; i < n; ++i) {
            // Seats are tried in turn order from the current one: with 4 players and whosTurn 2,
            // that is 2, 3, 0, 1. With no players the loop body, and so the modulo by zero, is not
            // reached.
            BoardSeat* other = play->getChar((gd->whosTurn + i) % n);
            if (other == nullptr || other == w || !other->OnStreet() ||
                other->carriedBomb() != nullptr || !sameCell(other->seatCell(), w->seatCell()))
                continue;
            bomb->changeStick(other->charId());
            break;
        }
    }
    if (engine::GameObject* piece = w->piece()) moveImageView(*piece, w->seatCell(), 0);
    play->callLater("readyToNextTurn", 0.1);
    engine::logInfo("endOfWalking");
}

}  // namespace game
