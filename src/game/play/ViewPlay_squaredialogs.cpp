// The squares' dialogs and the computer player: the play controller opens the card shop,
// the auction, the roulette, the research centre, the destiny card, the news, the magic
// house and the lottery, answers what they ask of it (DialogPlay), and hands a computer
// seat's choices to its decisions on `Char`. The area effects and the card-use board
// events these reach are not built yet; each does the least that keeps the game going
// (docs/play.md lists them).

#include <set>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/dialogs/AuctionView.h"
#include "game/dialogs/CardStoreView.h"
#include "game/dialogs/DestinyView.h"
#include "game/dialogs/DevelopCenterView.h"
#include "game/dialogs/LotteryView.h"
#include "game/dialogs/MagicView.h"
#include "game/dialogs/NewsView.h"
#include "game/dialogs/RouletteView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

void ViewPlay::addSquareDialogOps(engine::OpTableBuilder<ViewPlay>& ops) {
    ops.add("startBuildManEvent", &ViewPlay::startBuildManEvent);
    ops.add("startMonsterEvent", &ViewPlay::startMonsterEvent);
    ops.add("startDestroyCarEvent", &ViewPlay::startDestroyCarEvent);
}

// ---- the seats' hooks ----

void ViewPlay::setHappendEvent(int event) {
    happendEvent_ = event;
}

void ViewPlay::clearNpcWorking() {
    npcWorking_ = false;
}

// ---- the computer player ----

void ViewPlay::seatRoundAI(Char& seat) {
    seat.AI();
}

int ViewPlay::seatDecideDirection(Char& seat) {
    seat.AI_decideDirection();
    return seat.direction;
}

void ViewPlay::seatSquareAI(Char& seat) {
    seat.AI();  // acts on the modal event the square set: the bank or the card shop
}

void ViewPlay::seatBuyLottery(Char& seat) {
    AI_checkForBuyLottery(seat);
}

void ViewPlay::seatAskHitBack(Char& seat, const std::vector<int>& cards) {
    seat.AI_askHitBack(cards);  // answers through hitBack
}

void ViewPlay::checkForThrowCard(Char& seat, int count) {
    seat.AI_checkForThrowCard(count);
}

int ViewPlay::AI_saleAI(Char& seat, int nowPrice, BuildData& land) {
    return seat.saleAI(nowPrice, &land);
}

int ViewPlay::AI_checkMagicItem(Char& seat, int select_condition) {
    return seat.AI_checkMagicItem(MagicView::checkMagicRank(select_condition));
}

bool ViewPlay::AI_checkForBuyLottery(Char& seat) {
    return seat.AI_checkForBuyLottery();
}

// ---- the squares' dialogs ----

void ViewPlay::openCardStoreDialog() {
    CardStoreView::create();
}

void ViewPlay::openNewsDialog() {
    NewsView::create();
}

void ViewPlay::openDestinyDialog() {
    DestinyView::create();
}

void ViewPlay::openMagicDialog(bool computer) {
    if (computer)
        MagicView::runWithAI();
    else
        MagicView::create();
}

void ViewPlay::openLotteryDialog() {
    Char* seat = getCurrChar();
    GameData* gd = GameData::current();
    if (seat == nullptr || gd == nullptr) return;
    // A human seat asleep or dreaming cannot answer the counter: the computer's decision.
    if (!seat->isAwake()) {
        AI_checkForBuyLottery(*seat);
        return;
    }
    LotteryView::create(gd->lottery, {}, false);
}

void ViewPlay::openRouletteDialog() {
    Char* seat = getCurrChar();
    BuildData* land = seat && imgBG ? imgBG->getBuildData(seat->currPos) : nullptr;
    if (land == nullptr) {
        engine::logError("startRouletteEvent: no land under the current seat");
        conti_go_state_check();
        return;
    }
    RouletteView::create(*land);
}

void ViewPlay::openAuctionDialog(BuildData* land) {
    if (land == nullptr) {
        engine::logError("startGOVSaleEvent: no land at the board's selected cell");
        conti_go_state_check();
        return;
    }
    AuctionView::create(*land);
}

void ViewPlay::claimMagicResult(double wait) {
    MagicView::claimWhoWorksWaitFor(static_cast<float>(wait));
}

void ViewPlay::claimWhoWorksWaitFor(double delay) {
    MagicView::claimWhoWorksWaitFor(static_cast<float>(delay));
}

void ViewPlay::openLotteryDraw() {
    RunLottoView::create();  // calls endLotteryDraw when it closes
}

// startDevelopEvent: a computer seat researches at once; a human one gets the research
// centre for the land at the board's selected cell.
void ViewPlay::runDevelopCentre() {
    Char* seat = getCurrChar();
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    if (seat == nullptr || land == nullptr) {
        engine::logError("startDevelopEvent: no seat or no land at the selected cell");
        conti_go_state_check();
        return;
    }
    if (seat->isAI) {
        seat->AI_checkForDevelopCenter();
        return;
    }
    happendEvent_ = _EVENT_DEVELOP_;
    DevelopCenterView::create(land->buDevelopId);
}

// ---- area effects and card-use board events (not built yet) ----

namespace {

void queueOwnerLine(ViewPlay& play, std::set<int>& done, int owner, const char* outcome) {
    if (owner < 0 || !done.insert(owner).second) return;
    ViewPlay::PendingRecord record;
    record.event = "destiny";
    record.eventId = outcome;
    record.toCharId = owner;
    play.addTempBuffer(record.dump());
}

std::vector<BuildData*> areaLands(BuildData& land, bool wholeStreet) {
    BackGroundView* board = ViewPlay::imgBG;
    if (!wholeStreet || board == nullptr) return {&land};
    std::vector<BuildData*> lands = board->caculateSequenceLand(land.buPos, false).lands;
    if (lands.empty()) lands.push_back(&land);
    return lands;
}

}  // namespace

// The lands change at once, without the camera, the blink or the waits; the owners'
// reactions of a destiny or news event are queued and the queue goes on.
void ViewPlay::startUpgradeEvent(BuildData& land, int kind, int, int floor, bool wholeStreet) {
    const bool fate = kind == _EVENT_NEWS_ || kind == _EVENT_DESTINY_;
    const std::vector<BuildData*> lands = areaLands(land, wholeStreet);
    if (fate) tempBufferArr_.clear();
    std::set<int> owners;
    for (BuildData* l : lands) {
        if (l == nullptr || l->buOwner < 0 || !l->isUpGradable()) continue;
        if (floor == 1) {
            l->upgradeLand();
        } else {
            for (int i = 0; i < 5 && l->isUpGradable(); ++i) l->upgradeLand();
        }
        l->updateLandBuildImage(false);
        if (fate) queueOwnerLine(*this, owners, l->buOwner, "luck_max");
    }
    updateCharNumberInfoImage();
    goOnBufferEvent();
}

void ViewPlay::startDestroyEvent(BuildData& land, int kind, int, int floor, bool wholeStreet) {
    const bool fate = kind == _EVENT_NEWS_ || kind == _EVENT_DESTINY_;
    const std::vector<BuildData*> lands = areaLands(land, wholeStreet);
    if (fate) tempBufferArr_.clear();
    std::set<int> owners;
    for (BuildData* l : lands) {
        if (l == nullptr || l->buOwner < 0) continue;
        const int owner = l->buOwner;
        const int before = l->buFloor;
        switch (floor) {
            case 0:
                l->degradeLand();
                break;
            case 1:
                l->degradeBuild();
                break;
            case 5:
                l->destroyBuild();
                break;
            case -1:
                l->landLost();
                break;
            default:
                break;
        }
        l->updateLandBuildImage(false);
        if (fate && (l->buOwner != owner || l->buFloor != before))
            queueOwnerLine(*this, owners, owner, "badluck_max");
    }
    updateCharNumberInfoImage();
    goOnBufferEvent();
}

// The monster and demolition car cards' beasts (card effects): the land at the selected
// cell loses its building or a floor at once and the round goes on.
void ViewPlay::startMonsterEvent() {
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    if (land != nullptr) land->destroyBuild();
    callLater(&ViewPlay::waitForUpdateLandImage, 0);
    conti_go_state_check();
}

void ViewPlay::startDestroyCarEvent() {
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    if (land != nullptr) land->degradeBuild();
    callLater(&ViewPlay::waitForUpdateLandImage, 0);
    conti_go_state_check();
}

}  // namespace game
