// The turn loop: the change to the next living seat, the turn and day counts, the seat's
// upkeep, the end of the game, the tasks of a new day (price index, market, figures, land
// effects, lottery draw, month end, day limit), the automatic save and the round start.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/map/MapCodes.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

constexpr const char* kGrivelloStage = "hiding_char_grivello_condition";

// The running collection event of the online layer, and how many of its figures this game
// may carry (the server's count).
bool collectionEventRunning() {
    return Activity::collect_event_time_valid();
}
int collectionFigureLimit() {
    return Globals::collect_valid;
}

// Character 40's hunt: the map and the stage stored for it, and the seat that meets it.
bool grivelloHuntArmed(const GameData& gd, const Char& seat) {
    if (seat.isRealAI() || !gd.isSinglePlayerMode() || GameData::ownedChars[_CHAR_GRIVELLO_] > 0 ||
        !gd.isToday2ndWednesdayOfMonth())
        return false;
    const engine::SealedStore* sealed = GameStores::sealed();
    const int stage = sealed != nullptr ? sealed->getInt(kGrivelloStage, -1) : -1;
    const int level = static_cast<int>(gd.level);
    return (level == 0 && stage == 0 && seat._id == 4) ||
           (level == 3 && stage == 3 && seat._id == 8) ||
           (level == 15 && stage == 15 && seat._id == 11);
}

// The end day of a hype or a seal, held as text or number.
int endDayOf(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        engine::logWarning("land effect end day \"" + text + "\" is not a number; ended now");
        return 0;
    }
}

// The land of a cell text of the board's tables (outside data: a save), or null.
BuildData* landAt(const BackGroundView& board, const std::string& key) {
    const std::optional<CGPoint> cell = CGPoint::parse(key);
    return cell ? board.getBuildData(*cell) : nullptr;
}

}  // namespace

void ViewPlay::readyToNextTurn() {
    GameData* gd = GameData::current();
    if (gd == nullptr || gd->totalPlayers <= 0) {
        engine::logError("readyToNextTurn: no game is set up");
        return;
    }
    happendEvent_ = _EVENT_NON_;
    npcWorking_ = false;
    payMoney_ = 0;
    const int d0 = gd->roundCount;
    const int seats = std::min(gd->totalPlayers, static_cast<int>(chars.size()));
    bool newDay = false;
    const auto advance = [&] {
        // The settlement sweep's visits count no turn slot. Only the game's first counted
        // slot goes to turn position 0: a sweep on the first turn still visits every seat.
        const bool counted = !(isCheckRound && checkRounds < gd->totalPlayers);
        if (counted) {
            isCheckRound = false;
            ++gd->round;
            gd->roundCount = (gd->round - 1) / gd->totalPlayers + 1;
            if (gd->roundCount > d0) newDay = true;
        }
        gd->whosTurn = counted && gd->round == 1 ? 0 : gd->whosTurn + 1;
        ++checkRounds;
        gd->whosTurn %= seats;
    };
    advance();
    for (int k = 0; k < gd->totalPlayers - 1; ++k) {
        const Char* seat = getCurrChar();
        if (seat == nullptr || seat->char_state != DIED) break;
        advance();
    }
    infoBoardCloseActionBar();

    Char* seat = getCurrChar();
    if (seat == nullptr) {
        engine::logError("readyToNextTurn: no seat at turn position " +
                         std::to_string(gd->whosTurn));
        return;
    }
    if (!isCheckRound) {
        const bool outHotel = seat->inHotelDays() == 1;
        seat->initThisRound();
        infoBoardUpdateRound();
        engine::logInfo(std::string("outHotel : ") + (outHotel ? "true" : "false") +
                        " enableselectdir : " + (seat->enableSelectDir ? "true" : "false"));
        if (outHotel && (checkNPCWork() || seat->destroyCarSteps >= 1)) npcWorking_ = true;
        hiding_talking = -1;
        if (grivelloHuntArmed(*gd, *seat)) hiding_talking = _CHAR_GRIVELLO_;
    }
    for (Char* each : getChars())
        if (each != nullptr) each->setPieceVisible(each->char_state != DIED && each->OnStreet());

    if (checkAnyCharVictory()) {
        startVictoryEvent();
        return;
    }
    engine::logInfo("readyToNextTurn " + seat->stringValue());
    if (newDay && !runDayTasks()) return;

    updateCharNumberInfoImage();
    if (seat->isAI) {
        infoBoardSetAIBar(false);
    } else {
        infoBoardSetAIBar(true);
        if (gd->autoSave) gd->saveGame(0);
    }
    LoginData::askedInGameADVedio = false;  // the rewarded video may be offered again
    startThisRound();
}

bool ViewPlay::runDayTasks() {
    GameData* gd = GameData::current();
    if (gd == nullptr) return true;
    checkCPI();
    if (!gd->isHoliday()) StockSystem::sharedSystem().iterate();
    checkGameActivityNPC();
    checkForNewNPC();
    if (imgBG != nullptr) {
        for (const auto& [key, days] : imgBG->DevelopingBuilding) {
            (void)days;
            if (BuildData* land = landAt(*imgBG, key)) land->thisRoundChecked = false;
        }
        // The keys first: ending an effect changes its table.
        std::vector<std::string> hyped;
        for (const auto& [key, end] : imgBG->HypingBuilding)
            if (endDayOf(end) <= gd->roundCount) hyped.push_back(key);
        for (const std::string& key : hyped)
            if (BuildData* land = landAt(*imgBG, key)) land->endHyping();
        std::vector<std::string> sealed;
        for (const auto& [key, end] : imgBG->SealedBuilding)
            if (end <= gd->roundCount) sealed.push_back(key);
        for (const std::string& key : sealed)
            if (BuildData* land = landAt(*imgBG, key)) land->endSeal();
    }
    if (gd->lottery > 0 && gd->roundCount == gd->lotteryRound) {
        gd->lotteryRound = gd->roundCount + gd->getAddMonthsDateRound(1);
        openLotteryDraw();
        updateCharNumberInfoImage();
        return false;
    }
    return runMonthEndAndDayLimit();
}

bool ViewPlay::runMonthEndAndDayLimit() {
    GameData* gd = GameData::current();
    if (gd == nullptr) return true;
    // A month end is due from its day on: a day whose month end did not run (the lottery
    // draw had that day) still has it.
    if (gd->bankCaculateRound > 0 && gd->roundCount >= gd->bankCaculateRound) {
        for (Char* seat : getChars())
            if (seat != nullptr) seat->thisRoundChecked = 0;
        gd->bankCaculateRound += gd->getAddMonthsDateRound(1);
        startBankInterestEvent();
        return false;
    }
    if (checkGameTime()) {
        startVictoryEvent();
        return false;
    }
    return true;
}

void ViewPlay::endLotteryDraw() {
    if (!runMonthEndAndDayLimit()) return;
    GameData* gd = GameData::current();
    if (gd != nullptr && gd->autoSave) gd->saveGame(0);
    startThisRound();
}

void ViewPlay::checkCPI() {
    GameData* gd = GameData::current();
    if (gd == nullptr || gd->defaultMoney <= 0) return;
    const int index = std::max(1, gd->govPriceIndex);
    int n = 0;
    double sum = 0;
    for (const Char* seat : getChars()) {
        if (seat == nullptr || seat->char_state == DIED) continue;
        ++n;
        sum += static_cast<double>(seat->getTotalCashAndStock()) - seat->credit +
               seat->getTotalBuildProperty() / index;
    }
    if (n == 0) return;
    const float r =
        Constants::found(static_cast<float>(sum / n / static_cast<double>(gd->defaultMoney)));
    if (r > static_cast<float>(gd->govPriceIndex))
        gd->govPriceIndex = std::min(6, static_cast<int>(r));
}

void ViewPlay::checkForNewNPC() {
    const GameData* gd = GameData::current();
    if (gd == nullptr || imgBG == nullptr) return;
    engine::logInfo("checkForNewNPC---");
    std::vector<int> p = Game::randWash(11);
    int c = 0;
    const auto take = [&](int god) {
        const auto it = std::find(p.begin(), p.end(), god);
        if (it == p.end()) return;
        p.erase(it);
        ++c;
    };
    for (const engine::Ref<NPC>& figure : imgBG->npcData)
        if (const NPC* npc = figure.get()) take(npc->npcId - MAP_NPC);
    for (const Char* seat : getChars())
        if (seat != nullptr) take(seat->stickState());
    if (gd->roundCount <= 31)
        for (const int bad : {9, 5, 7, 4, 6})
            p.erase(std::remove(p.begin(), p.end(), bad), p.end());
    const auto make = [&](int id) {
        NPC* npc = NPC::newGodNPC(*imgBG, id);
        if (npc == nullptr) return false;
        npc->putNPCAt(npc->npcPos);
        imgBG->npcData.push_back(npc);
        return true;
    };
    const int limit = Constants::mapNpcNums(static_cast<int>(gd->level));
    for (const int god : p) {
        if (c >= limit) break;
        if (make(MAP_NPC + god)) ++c;
    }
    if (imgBG->getNPCs(MAP_GIFT).empty()) make(MAP_GIFT);
    if (imgBG->getNPCs(MAP_TREASURE).empty()) make(MAP_TREASURE);
    if (gd->roundCount >= 32 && imgBG->getNPCs(MAP_DOG).empty()) make(MAP_DOG);
}

void ViewPlay::checkGameActivityNPC() {
    if (imgBG == nullptr) return;
    engine::logInfo("checkGameActivityNPC");
    const int limit = collectionFigureLimit();
    for (std::vector<NPC*> figures = imgBG->getNPCs(MAP_ACTIVITY);
         static_cast<int>(figures.size()) > limit; figures = imgBG->getNPCs(MAP_ACTIVITY)) {
        engine::logInfo("Activity.collect_valid < [[imgBG getNPCs:MAP_ACTIVITY] count]");
        figures.front()->releaseSelf();
    }
    // On a day the event lists for this map a figure is added while fewer than the limit
    // stand.
    if (!collectionEventRunning()) return;
    const GameData* gd = GameData::current();
    const nlohmann::json* set =
        gd != nullptr ? Activity::collectionMapSet(static_cast<int>(gd->level)) : nullptr;
    if (set == nullptr || !set->contains("GenerateDay")) return;
    const auto today = static_cast<long long>(static_cast<unsigned>(gd->getNowDate().day()));
    bool listed = false;
    for (const nlohmann::json& day : (*set)["GenerateDay"])
        listed = listed || Activity::wholeIn(day, 1, 31) == today;
    if (!listed || static_cast<int>(imgBG->getNPCs(MAP_ACTIVITY).size()) >= limit) return;
    if (NPC* npc = NPC::newGodNPC(*imgBG, MAP_ACTIVITY)) {
        npc->putNPCAt(npc->npcPos);
        imgBG->npcData.push_back(npc);
        engine::logInfo("a collectible stands on the board");
    }
}

bool ViewPlay::checkNPCWork() {
    const Char* seat = getCurrChar();
    if (seat == nullptr || imgBG == nullptr) return false;
    const BuildData* land = imgBG->getBuildData(seat->currPos);
    if (land == nullptr) return false;
    switch (seat->stickState()) {
        case pGOD_ANGLE_S:
            return land->buOwner != -1 && land->isUpGradable();
        case pGOD_DEVIEL_S:
            return land->buFloor > 0;
        case pGOD_LAND_S:
            return land->buOwner != seat->_id;
        default:
            return false;
    }
}

void ViewPlay::startBankInterestEvent() {
    engine::logInfo("startBankInterestEvent");
    happendEvent_ = _EVENT_BANK_CACULATE_;
    openMonthEndSettlement();
}

void ViewPlay::endBankInterestEvent() {
    happendEvent_ = _EVENT_NON_;
    if (checkGameTime()) {
        startVictoryEvent();
        return;
    }
    if (GameData* gd = GameData::current()) gd->saveGame(0);
    startMonth1day();
}

void ViewPlay::startMonth1day() {
    // With a collection event running, the online layer's month step comes first and ends
    // in switchToPlay, whose end of loading starts the round.
    if (Globals::delegates() != nullptr && Activity::collect_event_time_valid()) {
        Globals::updateCollectionMonthAvailable(false);
        return;
    }
    startThisRound();
}

void ViewPlay::updateCharNumberInfoImage() {
    if (MainInfoView* bar = MainInfoView::delegates()) bar->updateCharInfo();
}

// ---- the dialogs and the information board of the turn loop ----

void ViewPlay::openMonthEndSettlement() {
    // Interest, the month's champion; its tap ends the settlement as endBankInterestEvent
    // does: the day limit, else slot 0 and "startMonth1day" after the full-screen advert.
    BankCaculateView::create();
}

void ViewPlay::infoBoardCloseActionBar() {
    if (MainInfoView* bar = MainInfoView::delegates()) bar->closeUserMainBar();
}

void ViewPlay::infoBoardUpdateRound() {
    MainInfoView* bar = MainInfoView::delegates();
    const GameData* gd = GameData::current();
    if (bar == nullptr || gd == nullptr) return;
    bar->enableStock = !gd->isHoliday();
    bar->updateRound();
}

void ViewPlay::infoBoardSetAIBar(bool on) {
    MainInfoView* bar = MainInfoView::delegates();
    if (bar == nullptr) return;
    if (on)
        bar->enableAIBar();
    else
        bar->disableAIBar();
}

}  // namespace game
