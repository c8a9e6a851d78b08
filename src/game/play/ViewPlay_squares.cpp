// The squares a walk ends on, the fee on arrival at another player's land with its
// waivers, and a seat's cash shortfall: forced stock sales, the government's seizure of a
// land, bankruptcy.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

// Saturates instead of wrapping when a 64-bit amount is brought back to int: a fee of 300,000,000
// over 10 steps gives 3,000,000,000 and comes out as 2,147,483,647.
int clampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- square starters ----

void ViewPlay::startBankEvent() {
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    // Set before the branch because a computer seat's `AI()` picks what to do from the modal
    // event; set later, it would act on the previous one.
    happendEvent_ = _EVENT_BANK_;
    if (seat->isAI)
        seatSquareAI(*seat);
    else
        openATMDialog();
}

void ViewPlay::startCardStoreEvent() {
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    happendEvent_ = _EVENT_CARD_STORE_;
    if (seat->isAI)
        seatSquareAI(*seat);
    else
        openCardStoreDialog();
}

void ViewPlay::startNewsEvent() {
    openNewsDialog();
}

void ViewPlay::startDestinyEvent() {
    openDestinyDialog();
}

void ViewPlay::startMagicEvent() {
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    openMagicDialog(seat->isAI);
}

void ViewPlay::startLotteryEvent() {
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    // The human branch can still end in the computer's decision: openLotteryDialog hands a seat
    // that is not awake to AI_checkForBuyLottery.
    if (seat->isAI)
        seatBuyLottery(*seat);
    else
        openLotteryDialog();
}

void ViewPlay::startGameEvent(int gameid) {
    startSteps(gameEventSteps(gameid));
}

// The event is marked before the pause, but the seat is read after it, so the game goes to whoever
// is current once the 0.1 s have passed.
engine::Task<> ViewPlay::gameEventSteps(int gameid) {
    happendEvent_ = _EVENT_GAME_;
    co_await engine::waitSeconds(0.1);
    Char* seat = getCurrChar();
    if (seat == nullptr) co_return;
    if (seat->isAI)
        seatGameAI(*seat, gameid);
    else
        playMiniGame(gameid);
}

void ViewPlay::startRouletteEvent() {
    openRouletteDialog();
}

// ---- the fee on arrival ----

bool ViewPlay::startChargeLandEvent() {
    Char* seat = getCurrChar();
    BuildData* land = seat && imgBG ? imgBG->getBuildData(seat->currPos) : nullptr;
    // Covers three cases at once: no current seat, no board, or a cell without land.
    if (land == nullptr) return false;
    const int god = seat->stickState();
    const std::vector<BuildData*> street = imgBG->caculateSequenceLand(land->buPos, true).lands;
    const int fee = imgBG->caculateLandFees(land->buPos);
    payMoney_ = fee;
    totalPayMoney_ = fee;
    if (fee > 0) {
        const int ownerId = land->buOwner;
        Char* owner = getIdChar(ownerId);
        const std::string name = SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, ownerId);
        // Puts up the board line that names the reason for the waiver; the owner's name is passed
        // only for entries that take it.
        const auto waiver = [&](int entry, bool withName) {
            startSystemBoardEvent(
                _SYS_TEXT_STR_, entry, -1,
                withName ? std::vector<std::string>{name} : std::vector<std::string>{});
            return payMoney_ > 0;
        };
        // The owner's seat may be null. Tests on its state are then skipped, while those on the
        // owner id and on the land itself still run.
        if (owner != nullptr) {
            if (owner->inHospitalDays() >= 1) return waiver(_SYS_STR_FREE_INHOS_, true);
            if (owner->inJailDays() >= 1) return waiver(_SYS_STR_FREE_INJAIL_, true);
            if (owner->inTravel() >= 1 || owner->inDisapperDays() >= 1)
                return waiver(_SYS_STR_FREE_INDISAPPEAR_, true);
            if (owner->inHotelDays() >= 1) return waiver(_SYS_STR_FREE_INHOTEL_, true);
        }
        if (ownerId == seat->friendWithId) return waiver(_SYS_STR_FREE_FRIEND_MSG_, false);
        if (owner != nullptr) {
            if (owner->isSleeping()) return waiver(_SYS_STR_FREE_INSLEEP_, true);
            if (owner->isDreaming()) return waiver(_SYS_STR_FREE_INDREAM_, true);
        }
        if (land->isSealed()) return waiver(_SYS_STR_FREE_INSEALED_, true);
        // No fee board here: the street shines and the roulette opens 0.8 s later, looking up the
        // land under the current seat again by itself.
        if (land->buBuildingId == BUILD_MALL || land->buBuildingId == BUILD_HOTEL) {
            shineShouldPayLand(street);
            callLater(&ViewPlay::startRouletteEvent, 0.8);
            return payMoney_ > 0;
        }
        if (land->buBuildingId == BUILD_GAS_STATION) {
            GameData* gd = GameData::current();
            if (gd != nullptr && gd->steps > 0) {
                // The base fee is charged per step of the walk: 200 with 12 steps makes 2,400. The
                // product is formed in 64 bits and then clamped, so a long walk cannot overflow.
                // With steps at 0 or below the base fee stands.
                payMoney_ = clampToInt(static_cast<long long>(fee) * gd->steps);
                totalPayMoney_ = payMoney_;
            }
            shineShouldPayLand(street);
            const int entry = seat->isDriveMoto()  ? _SYS_STR_MOTO_COST_
                              : seat->isDriveCar() ? _SYS_STR_CAR_COST_
                                                   : _SYS_STR_WALK_COST_;
            waitForSystemBoard(0.8, _SYS_TEXT_STR_, entry, -1, -1,
                               {Game::numberCommaFormat(payMoney_)});
            return payMoney_ > 0;
        }
        shineShouldPayLand(street);
        waitForSystemBoard(0.8, _SYS_TEXT_STR_, _SYS_STR_LANDFEE_MSG_, -1, -1,
                           {name, Game::numberCommaFormat(payMoney_)});
        return payMoney_ > 0;
    }
    // Reached only when no fee is due. checkNPCWork confirms that the god has something to do on
    // this land; true is returned although payMoney_ is not positive, because a board has been
    // started.
    if ((god == 8 || god == 9 || god == 10) && checkNPCWork()) {
        startSystemBoardEvent(_SYS_TEXT_GOD_, god, -1, {});
        return true;
    }
    return payMoney_ > 0;
}

// Keeps positions rather than pointers, so that landSaleSteps can look the lands up again after
// its waits. Null entries are dropped.
std::vector<CGPoint> ViewPlay::landCells(const std::vector<BuildData*>& lands) const {
    std::vector<CGPoint> cells;
    for (const BuildData* land : lands)
        if (land != nullptr) cells.push_back(land->buPos);
    return cells;
}

// Each land's ground and building dip twice to alpha 0.1 and back within 0.4 s.
void ViewPlay::shineShouldPayLand(const std::vector<BuildData*>& lands) {
    for (BuildData* land : lands) {
        if (land == nullptr) continue;
        for (engine::GameObject* o : {land->imgLand.get(), land->imgBuild.get()})
            if (o != nullptr) fade(*o, 0.4f, 0.1f, 2, engine::WrapMode::PingPong);
    }
}

// ---- the cash shortfall ----

void ViewPlay::checkGOVLevyOrBankRuptcy() {
    Char* seat = getCurrChar();
    if (seat == nullptr || imgBG == nullptr) return;
    if (seat->ownStocks && !seat->ownStocks->empty()) {
        // The shortfall is the size of the negative balance: money at -500 asks for 500. Widening
        // first keeps the lowest int from overflowing in the absolute value.
        startGOVSaleStock(clampToInt(std::llabs(static_cast<long long>(seat->money))));
        imgBG->moveScreenToPoint(seat->currPos);
    } else if (imgBG->checkOwnedLand(seat->_id) > 0) {
        startGOVLevyEvent();
    } else {
        startBankRuptcyEvent();
        if (imgBG) imgBG->moveScreenToPoint(seat->currPos);
    }
}

void ViewPlay::startGOVSaleStock(int needpay) {
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    const std::vector<GovSaleRow> sales = seat->checkGOVSaleStock(needpay);
    if (!sales.empty()) {
        updateCharNumberInfoImage();
        std::string list;
        // One line per stock sold, joined by line breaks and handed to the board as a single
        // value.
        for (const GovSaleRow& row : sales) {
            const std::vector<std::string> values{row.stockName, std::to_string(row.shares),
                                                  Game::numberCommaFormat(row.proceeds)};
            if (!list.empty()) list += "\n";
            list += SYSTEM_MSG::msgType(_SYS_TEXT_STR_, _SYS_STR_GOV_SALE_STOCKS_, values);
        }
        startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GOV_SALE_STOCK_MSG_, seat->_id, {list});
        return;
    }
    // With no sale to report the amount is charged directly, and the cash left decides between
    // another measure and going on with the turn.
    seat->pay(needpay, -2);
    if (seat->getTotalCash() < 0)
        checkGOVLevyOrBankRuptcy();
    else
        conti_go_state_check();
}

void ViewPlay::startGOVLevyEvent() {
    Char* seat = getCurrChar();
    if (seat == nullptr || imgBG == nullptr) return;
    const std::vector<BuildData*> lands = imgBG->searchLandsForOwner(seat->_id);
    if (lands.empty()) {
        startBankRuptcyEvent();
        return;
    }
    // The draw needs a non-empty list, which the check above ensures.
    BuildData* land =
        lands[static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(lands.size())))];
    // The board's selected cell carries the choice onward; startGOVSaleEvent finds the land to
    // auction through it.
    imgBG->selectPoint = land->buPos;
    const int worth = land->getTotalWorth();
    // The worth is credited before the land is given up, which happens in endGOVLevyEvent: -3,000
    // with a land worth 5,000 leaves 2,000.
    seat->money = Game::plusInt(seat->money, worth);
    startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GOV_SALE_, seat->_id,
                          {Game::numberCommaFormat(worth)});
}

void ViewPlay::shineLandAndGOVSale(float waittime, float saletime,
                                   const std::vector<BuildData*>& lands) {
    startSteps(landSaleSteps(waittime, saletime, landCells(lands)));
}

// Shines every listed land but ends the levy for the first cell only. The board is tested again
// after each wait, since it may be gone by then.
engine::Task<> ViewPlay::landSaleSteps(float waittime, float saletime, std::vector<CGPoint> cells) {
    co_await engine::waitSeconds(static_cast<double>(waittime));
    if (imgBG == nullptr) co_return;
    std::vector<BuildData*> lands;
    for (const CGPoint& c : cells)
        if (BuildData* land = imgBG->getBuildData(c)) lands.push_back(land);
    shineShouldPayLand(lands);
    co_await engine::waitSeconds(static_cast<double>(saletime));
    if (imgBG == nullptr || cells.empty()) co_return;
    if (BuildData* land = imgBG->getBuildData(cells.front())) endGOVLevyEvent(*land);
}

// Takes the land from its owner, then picks how the turn resumes: another measure if cash is still
// negative, the round start for a standing seat, a god's board if one has work here, otherwise the
// walk goes on.
void ViewPlay::endGOVLevyEvent(BuildData& land) {
    land.landLost();
    updateCharNumberInfoImage();
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    if (seat->getTotalCash() < 0) {
        checkGOVLevyOrBankRuptcy();
    } else if (seat->go_state == _DO_STAND) {
        startThisRound();
    } else if (seat->stickState() >= 0 && seat->OnStreet() && checkNPCWork()) {
        startSystemBoardEvent(_SYS_TEXT_GOD_, seat->stickState(), -1, {});
    } else if (imgBG) {
        imgBG->goOnMove();
    }
}

void ViewPlay::startGOVSaleEvent() {
    // A missing board or land is passed on as null; openAuctionDialog logs it and continues the
    // turn.
    openAuctionDialog(imgBG ? imgBG->getBuildData(imgBG->selectPoint) : nullptr);
}

void ViewPlay::startBankRuptcyEvent() {
    engine::logInfo("startBankRuptcyEvent");
    openBankruptDialog();
}

// What the bankruptcy dialog does when its show ends.
}  // namespace game
