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

}  // namespace game
