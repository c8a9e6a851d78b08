// The round start: the ordered checks that decide what the current seat's round is (a
// line, a dialog, a board event, a timed call), the hidden characters' lines, the resume
// by walking state and the dice prompt's opener. Also the operations of this part of the
// turn flow that are called by name, and the small openers of what later parts and the
// dialogs built in parallel replace.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/store/SealedStore.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/BankViews.h"
#include "game/dialogs/BankruptView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/PlayDiceView.h"
#include "game/dialogs/TargetPrompts.h"
#include "game/minigames/LittleGameBase.h"
#include "game/online/Globals.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

constexpr const char* kGrivelloKey = "hiding_char_grivello_condition";
constexpr const char* kMalthorneKey = "hiding_char_malthorne_condition";

std::vector<std::string_view> splitDash(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find('-', from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

// "yyyy-MM-01" of the month of a date.
std::string monthStart(GameData::Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-01", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()));
    return buf;
}

}  // namespace

void ViewPlay::addRoundOps(engine::OpTableBuilder<ViewPlay>& ops) {
    ops.add("startThisRound", &ViewPlay::startThisRound);
    ops.add("hiding_char_speak", &ViewPlay::hiding_char_speak);
    ops.add("conti_go_state_check", &ViewPlay::conti_go_state_check);
    ops.add("startPlayDice", &ViewPlay::startPlayDice);
    ops.add("readyToWalk", &ViewPlay::readyToWalk);
    ops.add("startSelectDirEvent", &ViewPlay::startSelectDirEvent);
    ops.add("endDiceEvent", &ViewPlay::endDiceEvent);
    ops.addFn("endSelectDiceEvent", [](ViewPlay& p, const std::string& arg) {
        p.endSelectDiceEvent(engine::parseWholeInt(arg).value_or(-1));
    });
    ops.add("startTransferPoint", &ViewPlay::startTransferPoint);
    ops.add("updateStepImage", &ViewPlay::updateStepImage);
    ops.add("startBankEvent", &ViewPlay::startBankEvent);
    ops.add("startCardStoreEvent", &ViewPlay::startCardStoreEvent);
    ops.add("startNewsEvent", &ViewPlay::startNewsEvent);
    ops.add("startDestinyEvent", &ViewPlay::startDestinyEvent);
    ops.add("startMagicEvent", &ViewPlay::startMagicEvent);
    ops.add("startLotteryEvent", &ViewPlay::startLotteryEvent);
    ops.addFn("startGameEvent", [](ViewPlay& p, const std::string& arg) {
        p.startGameEvent(engine::parseWholeInt(arg).value_or(0));
    });
    ops.add("startRouletteEvent", &ViewPlay::startRouletteEvent);
    ops.add("checkGOVLevyOrBankRuptcy", &ViewPlay::checkGOVLevyOrBankRuptcy);
    ops.add("startGOVLevyEvent", &ViewPlay::startGOVLevyEvent);
    ops.add("startGOVSaleEvent", &ViewPlay::startGOVSaleEvent);
    ops.add("startBankRuptcyEvent", &ViewPlay::startBankRuptcyEvent);
    ops.addFn("hitBack", [](ViewPlay& p, const std::string& arg) {
        p.hitBack(engine::parseWholeInt(arg).value_or(-1));
    });
    ops.add("goOnBufferEvent", &ViewPlay::goOnBufferEvent);
    ops.add("removeTempBuffer1st", &ViewPlay::removeTempBuffer1st);
    ops.add("addTempBuffer", &ViewPlay::addTempBuffer);
    ops.add("checkGameReward", &ViewPlay::checkGameReward);
}

// ---- the round start ----

void ViewPlay::startThisRound() {
    // 1. An online request in flight: the busy box calls this again when it closes.
    if (pollingOnline()) {
        if (RootViewController* root = RootViewController::delegates())
            root->pause("ViewPlay.delegates", "startThisRound");
        return;
    }
    // 2. Not before the game is ready.
    if (!isReadyToPlay_) return;
    GameData* gd = GameData::current();
    Char* seat = getCurrChar();
    if (gd == nullptr || seat == nullptr || imgBG == nullptr) {
        engine::logWarning("startThisRound: no game, seat or board");
        return;
    }
    const int id = seat->_id;
    // 3.
    updateCharNumberInfoImage();
    seat->cardEventId = -1;
    // 4. Outside the settlement sweep.
    if (!isCheckRound) {
        setCardButtonEnabled(!seat->allCards.empty());
        imgBG->moveScreenToPoint(seat->currPos);
        checkRounds = 0;
        if (seat->checkIsGetNPC()) return;
        if (seat->checkIsGetCard()) return;
        // The first development of this seat with a result, in table order.
        for (const auto& [cellText, days] : imgBG->DevelopingBuilding) {
            const auto cell = CGPoint::parse(cellText);
            BuildData* land = cell ? imgBG->getBuildData(*cell) : nullptr;
            if (land == nullptr || land->buOwner != id || land->buDevelopId < 0) continue;
            const int card = Constants::tableAt(Constants::_DEVELOP_CARD_, land->buDevelopId, -1);
            const std::string name = SYSTEM_MSG::msgType(_SYS_TEXT_CARD_NAME_, card);
            if (land->buFloor < land->buDevelopId + 1) {
                land->endDevelop();
                startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BUILD_DEVELOP_FAIL_, id, {name});
                return;
            }
            if (land->checkDevelopIsFinished()) {
                land->finishDevelop();
                startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_BUILD_DEVELOP_SUCESS_, id, {name});
                return;
            }
        }
        if (seat->friendWithId != -1) {
            if (Char* pal = getIdChar(seat->friendWithId); pal != nullptr && pal->isDead()) {
                startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_FRIEND_RELEASE_, id, {});
                return;
            }
        }
    }
    // 5. The figure on the seat's cell.
    const int cx = static_cast<int>(seat->currPos.x);
    const int cy = static_cast<int>(seat->currPos.y);
    const int figure = imgBG->map(2, cx, cy);
    // 6. Loan due.
    if (seat->credit > 0 && seat->creditDeadline == 0) {
        engine::logInfo("credit Deadline");
        startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GOV_CREDIT_DEADLINE_, id, {});
        return;
    }
    // 7. Cash below 0.
    if (seat->getTotalCash() < 0) {
        checkGOVLevyOrBankRuptcy();
        return;
    }
    // 8. The settlement sweep passes the seat.
    if (isCheckRound) {
        readyToNextTurn();
        return;
    }
    // 9. A hidden character's line is due.
    if (hiding_talking != -1) {
        engine::logInfo("hiding_talking != -1 " + std::to_string(hiding_talking));
        const int step = id == 4 ? 1 : id == 8 ? 2 : id == 11 ? 3 : 0;
        updateCollectionHidingChar(Game::hashWithObjects(
            "hiding_char_speak", "sel", "ViewPlay.delegates", "target", step, "hiding_step",
            std::to_string(hiding_talking), "hiding_char", "-1", "speak_charid"));
        return;
    }
    // 10. The seat's god or demolition car.
    if (npcWorking_) {
        npcWorking_ = false;
        if (seat->destroyCarSteps < 1)
            startSystemBoardEvent(_SYS_TEXT_GOD_, seat->stickState(), -1, {});
        else
            startDestroyCar(*seat);
        return;
    }
    // 11-13. Away for the round: travel, hotel, disappeared.
    const auto away = [&](int days, int entry) {
        seat->go_state = _DO_WALK_END;
        startSystemBoardEvent(_SYS_TEXT_STR_, entry, id, {std::to_string(days)});
    };
    if (seat->inTravel() >= 1) return away(seat->inTravel(), _SYS_STR_INTRAVEL_COUNTDAYS_);
    if (seat->inHotelDays() >= 1) return away(seat->inHotelDays(), _SYS_STR_INHOTEL_COUNTDAYS_);
    if (seat->inDisapperDays() >= 1)
        return away(seat->inDisapperDays(), _SYS_STR_INDISAPPEAR_COUNTDAYS_);
    // 14-15. Jail and hospital: the seat's own line a moment later.
    if (seat->inJailDays() >= 1 || seat->inHospitalDays() >= 1) {
        seat->go_state = _DO_WALK_END;
        const int family =
            seat->inJailDays() >= 1 ? _SYS_TEXT_JAIL_WORD_ : _SYS_TEXT_INHOSPITAL_WORD_;
        waitForSystemBoard(0.36, family, id * 100, id, -1, {});
        return;
    }
    // 16. A human over the card limit drops cards first.
    if (!seat->isAI && static_cast<int>(seat->allCards.size()) > gd->cardMax) {
        afterDelay(0.35, [this] { startCardInfo(); });
        return;
    }
    // 17. Unable to move: a walk of no steps runs the arrival on the cell.
    if (seat->isUnableMove()) {
        gd->step = 0;
        gd->steps = 0;
        imgBG->callLater(&BackGroundView::startWalking, 0.35);
        return;
    }
    // 18. A figure on the cell works first (808 and 809 are no figures).
    if ((figure >= 801 && figure <= 807) || figure > 809) {
        if (NPC* npc =
                imgBG->getNPC(figure, CGPoint(static_cast<float>(cx), static_cast<float>(cy)))) {
            npc->work();
            return;
        }
        engine::logWarning("startThisRound: figure " + std::to_string(figure) +
                           " has no figure object");
    }
    // 19. Asleep: the sleep line.
    if (seat->isSleeping()) {
        seat->go_state = _DO_WALK_END;
        startSystemBoardEvent(_SYS_TEXT_DREAM_WORD_, id * 100, id, {});
        return;
    }
    // 20. Dreaming: the dice at once.
    if (seat->isDreaming()) {
        startPlayDice();
        return;
    }
    // 21. A human seat: its action bar.
    if (!seat->isAI) {
        engine::logInfo("Player tempBuffer : " + queueText());
        if (RootViewController* root = RootViewController::delegates()) {
            root->CheckAndRequestInterstitial();
            root->CheckAndLoadRewardedVideoAd();
        }
        openUserMainBar(*seat);
        return;
    }
    // 22. A computer seat: its driver.
    engine::logInfo("AI");
    afterDelay(0.35, [this, id] {
        if (Char* s = getIdChar(id)) seatRoundAI(*s);
    });
}

int ViewPlay::malthorneStage(const std::string& month) const {
    engine::SealedStore* store = GameStores::sealed();
    const std::string stored = store ? store->getString(kMalthorneKey, month + "-0") : month + "-0";
    // "yyyy-MM-01-n": four parts, numbers, a real month, a count 0 to 3. Anything else is
    // read as the default, this month with no step taken.
    const auto parts = splitDash(stored);
    if (parts.size() != 4) return 0;
    const auto y = engine::parseWholeInt(parts[0]), m = engine::parseWholeInt(parts[1]),
               d = engine::parseWholeInt(parts[2]), n = engine::parseWholeInt(parts[3]);
    if (!y || !m || !d || !n || *m < 1 || *m > 12 || *d != 1 || *n < 0 || *n > 3) {
        engine::logWarning("hiding_char_speak: malformed stage \"" + stored + "\" read as none");
        return 0;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-01", *y, *m);
    return month == buf ? *n : 0;
}

void ViewPlay::hiding_char_speak() {
    GameData* gd = GameData::current();
    engine::SealedStore* store = GameStores::sealed();
    if (hiding_talking == _CHAR_GRIVELLO_ && gd != nullptr) {
        if (store != nullptr) {
            if (gd->level == 15)
                store->deleteKey(kGrivelloKey);
            else if (gd->level == 3)
                store->setInt(kGrivelloKey, 15);
            else if (gd->level == 0)
                store->setInt(kGrivelloKey, 3);
        }
        startSystemBoardEvent(_SYS_TEXT_HIDING_WORD_, 4000, _CHAR_GRIVELLO_, {});
        return;
    }
    if (hiding_talking == _CHAR_MALTHORNE_ && gd != nullptr) {
        const GameData::Date today = gd->getNowDate();
        const std::string month = monthStart(today);
        const int n = malthorneStage(month);
        if (n == 3) {
            if (store != nullptr) store->deleteKey(kMalthorneKey);
            startSystemBoardEvent(_SYS_TEXT_HIDING_WORD_, 3803, _CHAR_MALTHORNE_, {});
            return;
        }
        const GameData::Date next = GameData::addMonths(
            GameData::Date{today.year(), today.month(), std::chrono::day{1}}, 1);
        if (store != nullptr)
            store->setString(kMalthorneKey, monthStart(next) + "-" + std::to_string(n + 1));
        startSystemBoardEvent(_SYS_TEXT_HIDING_WORD_, 3800 + n, _CHAR_MALTHORNE_, {});
        return;
    }
    goOnBufferEvent();
}

void ViewPlay::conti_go_state_check() {
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    switch (seat->go_state) {
        case _DO_STAND:
            startThisRound();
            break;
        case _DO_WALK:
        case _DO_WALK_END:
            if (imgBG) imgBG->goOnMove();
            break;
        case _DO_DICE:
        case _DO_WALK_END_1:
            if (imgBG) imgBG->startWalking();
            break;
    }
}

void ViewPlay::startPlayDice() {
    if (happendEvent_ != _EVENT_NON_) return;
    Char* seat = getCurrChar();
    if (seat == nullptr) return;
    closeUserMainBar();
    happendEvent_ = _EVENT_DICE_;
    openDiceDialog(seat->_id, seat->step);
    showBoardMask(true);
}

void ViewPlay::checkGameReward(const std::string& idAndReward) {
    if (Char* seat = getCurrChar()) seat->checkGameRewardText(idAndReward);
}

// ---- helpers ----

engine::Task<> ViewPlay::laterSteps(double seconds, std::function<void()> then) {
    co_await engine::waitSeconds(seconds);
    then();
}

void ViewPlay::afterDelay(double seconds, std::function<void()> then) {
    startSteps(laterSteps(seconds, std::move(then)));
}

void ViewPlay::hitLine(int charId, int card) {
    startSystemBoardEvent(_SYS_TEXT_BEUSE_CARD_WORD_, charId * 100 + card, charId, {});
}

// ---- the openers that later parts and the dialogs replace ----
// Until then each does what the dialog's computer path does, or its plain default, and the
// flow goes on through the operation the dialog calls when it closes.

void ViewPlay::openDiceDialog(int charId, int step) {
    PlayDiceView::create(charId, step);  // its last die requests "readyToWalk"
}

void ViewPlay::openUserMainBar(Char&) {
    // The bar's dice button is the way on; with no information board the dice at once.
    if (MainInfoView* bar = MainInfoView::delegates())
        bar->openUserMainBar();
    else
        startPlayDice();
}

void ViewPlay::closeUserMainBar() {
    if (MainInfoView* bar = MainInfoView::delegates()) bar->closeUserMainBar();
}

void ViewPlay::showBoardMask(bool on) {
    MainInfoView* bar = MainInfoView::delegates();
    if (bar == nullptr) return;
    if (on)
        bar->showMask();
    else
        bar->hiddenMask();
}

void ViewPlay::closeDiceDialog() {
    // The view's destroy hook destroys its dice.
    if (PlayDiceView* dice = PlayDiceView::delegates()) dice->destroy();
}

void ViewPlay::closeSelectDiceDialog() {
    if (SelectDiceView* prompt = SelectDiceView::delegates()) prompt->close();
}

void ViewPlay::openSelectDirDialog(Char&) {
    SelectDirView::create();  // the current seat's ways; its choice starts the walk
}

void ViewPlay::seatGameAI(Char& seat, int gameid) {
    // Char.AI at _EVENT_GAME_: the game's computer result is the seat's reward.
    const auto result = LittleGameBase::AI_PLAY(gameid);
    std::string reward;
    if (result) {
        if (const auto* text = std::get_if<std::string>(&*result)) {
            reward = *text;
        } else {
            reward = Game::intToString(std::get<std::vector<int>>(*result));
        }
    }
    seat.checkGameReward(gameid, reward);
}

void ViewPlay::openAskHitBackDialog(const std::vector<int>& cards, int toCharId) {
    AskSelectCardView::create(cards, toCharId, _ASK_HITBACK_CARD_);
}

void ViewPlay::openATMDialog() {
    ATMView::create();  // the counter may follow; the walk goes on when the bank closes
}

void ViewPlay::openBankruptDialog() {
    // The seat leaves the game when the show ends; the view decides what follows by the
    // rule the turn loop's victory test shares (docs/play.md).
    BankruptView::create();
}

void ViewPlay::playMiniGame(int gameid) {
    if (RootViewController* root = RootViewController::delegates()) root->playGame(gameid);
}

bool ViewPlay::pollingOnline() const {
    return Globals::isDoing;
}

void ViewPlay::updateCollectionHidingChar(const engine::JsonValue& info) {
    // The step goes to the server; its "sel" (hiding_char_speak) follows. A step that did
    // not reach the server leaves no line due.
    engine::Ref<ViewPlay> self(this);
    Globals::updateCollectionHidingChar(info, nullptr, [self] {
        if (ViewPlay* vp = self.get()) vp->hiding_talking = -1;
    });
}

bool ViewPlay::check_InGameADVedio() {
    return Globals::check_InGameADVedio();  // false offline, without the online layer, or asked
}

void ViewPlay::check_ADVedio(const engine::JsonValue& table) {
    // The offer's board calls goOnBufferEvent back when declined; a watched video's reward
    // comes back through the root controller's advert-closed road.
    if (!Globals::delegates()) {
        callLater(&ViewPlay::goOnBufferEvent, 0);  // no online layer: declined
        return;
    }
    std::map<std::string, std::string> info;
    if (table.is_object())
        for (const auto& [key, value] : table.items())
            info[key] = value.is_string() ? value.get<std::string>() : value.dump();
    Globals::check_ADVedio(info);
}

}  // namespace game
