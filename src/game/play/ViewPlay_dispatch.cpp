// The board-closed dispatcher: when the message board has shown a line for its time, the
// line's family and entry decide what the game does next. A handler applies an effect and
// opens the next line, hands a hit to the pending queue, opens a dialog or board event, or
// resumes the turn. Every route writes "endOfSystemBoard -> WHAT" to the engine log.
//
// A line with no continuation closes the board and starts nothing: the game would stand
// still. It is logged as an error and raised as a contract violation (a test fails on it,
// a headless whole-game run stops on it), and nothing is started.

#include <optional>
#include <string_view>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/MagicView.h"
#include "game/dialogs/UpgradeLandView.h"
#include "game/play/SystemStringView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

namespace {

void route(std::string_view what) {
    engine::logInfo(std::string("endOfSystemBoard -> ") + std::string(what));
}

// A whole number, thousands separators allowed ("12,500").
std::optional<int> wholeNumber(std::string text) {
    // The text is taken by value, so dropping the commas works on a copy and the board's values
    // stay as shown: "12,500" becomes "12500" and parses to 12500. Text that does not parse gives
    // no value, and each caller picks its own fallback.
    std::erase(text, ',');
    return engine::parseWholeInt(text);
}

// These are the four kinds whose family 14 line changes payMoney_. A land fee therefore has to
// pass through godLine() first when the seat carries one of them.
bool isMoneyGod(int kind) {
    return kind == pGOD_RICH_S || kind == pGOD_RICH_L || kind == pGOD_POOR_S || kind == pGOD_POOR_L;
}

}  // namespace

// ---- the dispatch ---------------------------------------------------------------------------

void ViewPlay::endOfSystemBoard() {
    // Without a board there is no line to continue from, so the call is logged and dropped before
    // any state is touched.
    SystemStringView* board = SystemStringView::delegates();
    if (board == nullptr) {
        engine::logError("endOfSystemBoard: no board is showing");
        return;
    }
    // Everything the handlers need is copied off the board before exitView() below. The values are
    // a full copy, not a reference, because the handlers run after this board has been closed and
    // may already have opened the next one.
    const int family = board->eventId;
    const int entry = board->strId;
    const int speaker = board->charId;
    const int spcId = board->spcId;
    const std::vector<std::string> values = board->constArrs;
    engine::logInfo("endOfSystemBoard eventId=" + std::to_string(family) +
                    " strId=" + std::to_string(entry) + " charId=" + std::to_string(speaker) +
                    " spcId=" + std::to_string(spcId));
    // The old board closes before the dispatch, since most handlers open the next line themselves.
    // Closing it after the switch would act on a board whose successor may already have been
    // started.
    board->exitView();

    switch (family) {
        case _SYS_TEXT_STR_:
            endOfSystemBoard_SYS_TEXT_STR_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_GOD_STICK_:
            endOfSystemBoard_SYS_TEXT_GOD_STICK_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_GOD_:
            endOfSystemBoard_SYS_TEXT_GOD_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_CARD_INTRO_:
            endOfSystemBoard_SYS_TEXT_CARD_INTRO_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_EVENT_WORD_:
            endOfSystemBoard_SYS_TEXT_EVENT_WORD_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_USE_CARD_WORD_:
            endOfSystemBoard_SYS_TEXT_USE_CARD_WORD_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_BEUSE_SELF_CARD_WORD_:
            endOfSystemBoard_SYS_TEXT_BEUSE_SELF_CARD_WORD_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_BEUSE_CARD_WORD_:
            endOfSystemBoard_SYS_TEXT_BEUSE_CARD_WORD_(family, entry, speaker, spcId, values);
            return;
        case _SYS_TEXT_FULL_BUILD_WORD_:
        case _SYS_TEXT_LINE_BUILD_WORD_:
            route("conti_go_state_check");
            conti_go_state_check();
            return;
        case _SYS_TEXT_GOD_RELEASE_WORD_:
            route("startThisRound");
            startThisRound();
            return;
        case _SYS_TEXT_JAIL_WORD_: {
            // Pending records come before the day count. Only with an empty queue does the count
            // line open, and its closing then moves the walk on or goes to the next state,
            // depending on whether the speaker is the current seat.
            if (!tempBufferArr_.empty()) {
                boardQueueStep();
                return;
            }
            const Char* seat = getIdChar(speaker);
            const int days = seat != nullptr ? seat->inJailDays() : 0;
            route("line 10/35");
            startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_INJAIL_COUNTDAYS_, speaker,
                                  {std::to_string(days)});
            return;
        }
        case _SYS_TEXT_INHOSPITAL_WORD_: {
            Char* seat = getIdChar(speaker);
            // Insurance is tested before the queue, so pending records stay untouched while the
            // card is played. The narrator line has no speaker (-1), so the insured seat's id
            // travels as spcId; the _SYS_STR_INSURANCE_ case reads it back to open that seat's
            // card line.
            if (seat != nullptr && seat->isInsurance()) {
                seat->card(_CARD_INSURANCE_, true);
                route("line 10/25");
                startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_INSURANCE_, -1, speaker, {});
                return;
            }
            if (!tempBufferArr_.empty()) {
                boardQueueStep();
                return;
            }
            const int days = seat != nullptr ? seat->inHospitalDays() : 0;
            route("line 10/34");
            startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_INHOSPITAL_COUNTDAYS_, speaker,
                                  {std::to_string(days)});
            return;
        }
        case _SYS_TEXT_DREAM_WORD_:
            boardGoOnMove();
            return;
        case _SYS_TEXT_HIDING_WORD_:
            endOfSystemBoard_SYS_TEXT_HIDING_WORD_(family, entry, speaker, spcId, values);
            return;
        default:
            boardNotContinued(family, entry, speaker);
            return;
    }
}

// The single exit for a line the dispatch cannot follow. Callers return straight after it and
// start nothing, so family, entry and speaker in the message are what there is to find the gap
// with.
void ViewPlay::boardNotContinued(int family, int entry, int speaker) {
    engine::contractViolation("endOfSystemBoard: the line " + std::to_string(family) + "/" +
                              std::to_string(entry) + " (speaker " + std::to_string(speaker) +
                              ") has no continuation; the game stands still");
}

// ---- common steps ---------------------------------------------------------------------------

void ViewPlay::boardQueueStep() {
    // The first record is only looked at here, not removed. A "magic" record stays at the front
    // because endOfMagicResult() reads the target and the item from it later; other records are
    // left to goOnBufferEvent().
    const auto first =
        tempBufferArr_.empty() ? std::nullopt : PendingRecord::parse(tempBufferArr_.front());
    if (first && first->event == "magic") {
        openMagicClaim(0);
        return;
    }
    route("goOnBufferEvent");
    goOnBufferEvent();
}

// The outcome is a word or a "key=number" text that checkMoodEvent() turns into a mood number. The
// entry packs speaker and mood together: character 3 with mood 7 asks for entry 307. What follows
// the reaction depends on happendEvent_ when the line closes, so a caller that wants a special
// continuation sets it before calling this.
void ViewPlay::moodLine(int charId, const std::string& outcome) {
    const int mood = checkMoodEvent(outcome);
    route("mood line " + std::to_string(charId) + " " + outcome);
    startSystemBoardEvent(_SYS_TEXT_EVENT_WORD_, charId * 100 + mood, charId, {});
}

// The god's kind is itself the entry number of the line, which is why the family 14 handler can
// switch on the pGOD_ constants. With no seat the entry is -1.
void ViewPlay::godLine() {
    const Char* seat = getCurrChar();
    const int god = seat != nullptr ? seat->stickState() : -1;
    route("god line " + std::to_string(god));
    startSystemBoardEvent(_SYS_TEXT_GOD_, god, -1, {});
}

void ViewPlay::boardGoOnMove() {
    route("goOnMove");
    if (imgBG != nullptr) imgBG->goOnMove();
}

// The cell is read when this runs, not when it was scheduled. Code that calls it with a delay must
// set selectPoint to the changed land first and leave it there until the delay is over, or another
// land is redrawn.
void ViewPlay::waitForUpdateLandImage() {
    if (imgBG == nullptr) return;
    if (BuildData* land = imgBG->getBuildData(imgBG->selectPoint)) land->updateLandBuildImage(true);
}

// ---- family 10: the narrator ----------------------------------------------------------------

void ViewPlay::endOfSystemBoard_SYS_TEXT_STR_(int family, int entry, int speaker, int spcId,
                                              const std::vector<std::string>& values) {
    Char* seat = getCurrChar();
    // This both tests and reports: on false the missing continuation has already been raised, so
    // the caller only has to return.
    const auto needSeat = [&]() {
        if (seat != nullptr) return true;
        engine::logError("endOfSystemBoard: line 10/" + std::to_string(entry) +
                         " closed with no seat to play");
        boardNotContinued(family, entry, speaker);
        return false;
    };
    // The fee in payMoney_ must be set before this is called. A money god gets its line first, and
    // closing that line adjusts payMoney_ and then makes the same "landfee" check; without one the
    // check is made at once. The owner is -1 when there is no land under the seat, and is passed
    // both as a number and as the text of the hit.
    const auto landFee = [&]() {
        if (!needSeat()) return;
        if (isMoneyGod(seat->stickState())) {
            godLine();
            return;
        }
        const BuildData* land = imgBG != nullptr ? imgBG->getBuildData(seat->currPos) : nullptr;
        const int owner = land != nullptr ? land->buOwner : -1;
        route("checkBeSetupCard landfee");
        checkBeSetupCard(seat->_id, owner, "landfee", std::to_string(owner));
    };

    switch (entry) {
        case _SYS_STR_STOCK_MSG_:
        case _SYS_STR_BUILD_DEVELOP_FAIL_:
        case _SYS_STR_BUILD_DEVELOP_SUCESS_:
        case _SYS_STR_NO_CARD_ANS_:
        case _SYS_STR_ROB_:
        case _SYS_STR_GET_CHAR_CARD_:
            route("startThisRound");
            startThisRound();
            return;
        case _SYS_STR_STOCK_USERED_:
        case _SYS_STR_STOCK_USEBLACK_: {
            // The entry is speaker times 100 plus the card, so speaker 2 opens 215 for
            // _SYS_STR_STOCK_USERED_ and 216 for _SYS_STR_STOCK_USEBLACK_.
            const int card = entry == _SYS_STR_STOCK_USERED_ ? 15 : 16;
            route("card line 39/" + std::to_string(card));
            startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, speaker * 100 + card, speaker, {});
            return;
        }
        case _SYS_STR_GOV_SALE_: {
            // The sale works on the selected cell, not on the cell under the seat, so selectPoint
            // must still be the land for sale when this line closes. A land found here also proves
            // that imgBG is set, which the camera move below relies on.
            BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
            if (land == nullptr) {
                boardNotContinued(family, entry, speaker);
                return;
            }
            imgBG->moveScreenToPoint(land->buPos);
            route("shineLandAndGOVSale");
            shineLandAndGOVSale(0.6f, 0.6f, {land});
            return;
        }
        case _SYS_STR_GOV_CREDIT_DEADLINE_: {
            if (!needSeat()) return;
            // The bank takes what the seat can pay and the credit is cleared in either case. A
            // shortfall lives on in payMoney_: with 5000 owed and 3000 paid, 2000 goes to the
            // stock sale, and the _SYS_STR_GOV_SALE_STOCK_MSG_ case charges it afterwards.
            const int owed = seat->credit;
            const int paid = seat->pay(owed, "bank", -2);
            seat->credit = 0;
            if (owed - paid > 0) {
                payMoney_ = owed - paid;
                route("startGOVSaleStock");
                startGOVSaleStock(owed - paid);
            } else {
                route("startThisRound");
                startThisRound();
            }
            return;
        }
        case _SYS_STR_GOV_SALE_STOCK_MSG_:
            if (!needSeat()) return;
            // The stock sale is over, so the amount left in payMoney_ is charged now. Total cash
            // below zero after that outranks every other continuation. Otherwise go_state tells
            // where the turn was interrupted: a standing seat starts its round, while a walking
            // one gets its god's work or moves on.
            seat->pay(payMoney_, -2);
            if (seat->getTotalCash() < 0) {
                route("checkGOVLevyOrBankRuptcy");
                checkGOVLevyOrBankRuptcy();
            } else if (seat->go_state == _DO_STAND) {
                route("startThisRound");
                startThisRound();
            } else if (checkNPCWork() && seat->OnStreet()) {
                godLine();
            } else {
                boardGoOnMove();
            }
            return;
        case _SYS_STR_LANDFEE_MSG_:
            landFee();
            return;
        case _SYS_STR_MONEY_NOT_ENOUGH_MSG_:
        case _SYS_STR_SEALED_MSG_: {
            if (!needSeat()) return;
            // The selected cell is moved under the seat because the god line may end in
            // openChangeBuildEvent(), which takes its land from selectPoint and not from the seat.
            if (imgBG != nullptr) imgBG->selectPoint = seat->currPos;
            const BuildData* land = imgBG != nullptr ? imgBG->getBuildData(seat->currPos) : nullptr;
            if (checkNPCWork()) {
                godLine();
            } else if (land != nullptr && land->buBuildingId == BUILD_DEVELOP) {
                openDevelopEvent();
            } else {
                boardGoOnMove();
            }
            return;
        }
        case _SYS_STR_FREE_FRIEND_MSG_:
        case _SYS_STR_FREE_INHOS_:
        case _SYS_STR_FREE_INJAIL_:
        case _SYS_STR_FREE_INDISAPPEAR_:
        case _SYS_STR_FREE_INHOTEL_:
        case _SYS_STR_FREE_INSLEEP_:
        case _SYS_STR_FREE_INDREAM_:
        case _SYS_STR_FREE_INSEALED_:
            if (!needSeat()) return;
            // _EVENT_CHARGE_ makes the mood handler resume the turn as after a paid fee, with the
            // car's destruction, the god's work or the walk. Only payMoney_ is cleared;
            // totalPayMoney_ still holds the full fee, so a waived 1200 is reported as
            // "freemoney=1200".
            happendEvent_ = _EVENT_CHARGE_;
            payMoney_ = 0;
            moodLine(seat->_id, "freemoney=" + std::to_string(totalPayMoney_));
            return;
        case _SYS_STR_RELEASE_JAIL_:
        case _SYS_STR_RELEASE_HOSPITAL_: {
            const bool jail = entry == _SYS_STR_RELEASE_JAIL_;
            for (const auto& ref : chars) {
                const Char* c = ref.get();
                if (c == nullptr) continue;
                // A day count below 1 means the character is not inside. Each one who is inside
                // gets a record of its own, and the queue is started once after the loop, so that
                // all releases are already waiting. With nobody inside, goOnBufferEvent() is still
                // called and the turn goes on from there.
                if ((jail ? c->inJailDays() : c->inHospitalDays()) < 1) continue;
                engine::JsonValue record = engine::JsonValue::object();
                record["toCharId"] = std::to_string(c->_id);
                record["event_id"] = "luck_mid";
                record["event"] = jail ? "outJail" : "outHospital";
                addTempBuffer(engine::dump(record));
            }
            route("goOnBufferEvent");
            goOnBufferEvent();
            return;
        }
        case _SYS_STR_INSURANCE_:
            // The speaker of this line is the narrator, so the seat whose card was used is taken
            // from spcId, where the hospital case put it.
            updateCharNumberInfoImage();
            route("card line 39/31");
            startSystemBoardEvent(_SYS_TEXT_USE_CARD_WORD_, spcId * 100 + _CARD_INSURANCE_, spcId,
                                  {});
            return;
        case _SYS_STR_WALK_COST_:
        case _SYS_STR_MOTO_COST_:
        case _SYS_STR_CAR_COST_:
        case _SYS_STR_MALL_COST_:
        case _SYS_STR_HOTEL_COST_: {
            // The amount is the last value of the line, for example "12,500" for 12500. It goes
            // into both fields: payMoney_ is what gods may still change, while totalPayMoney_
            // keeps the original fee for the mood line of a waived charge. A missing or unreadable
            // amount is logged and counts as 0, so the turn still goes on.
            const auto fee = values.empty() ? std::nullopt : wholeNumber(values.back());
            if (!fee) engine::logError("endOfSystemBoard: a fee line without its amount");
            payMoney_ = fee.value_or(0);
            totalPayMoney_ = payMoney_;
            landFee();
            return;
        }
        case _SYS_STR_BUILD_DEVELOP_ING_:
            route("conti_go_state_check");
            conti_go_state_check();
            return;
        case _SYS_STR_INHOSPITAL_COUNTDAYS_:
        case _SYS_STR_INJAIL_COUNTDAYS_:
        case _SYS_STR_INHOTEL_COUNTDAYS_:
        case _SYS_STR_INTRAVEL_COUNTDAYS_:
        case _SYS_STR_INDISAPPEAR_COUNTDAYS_:
            // The count line is shown for the current seat as well as for others. Only the current
            // seat's own line resumes its walk; for another speaker the state check decides what
            // comes next.
            if (seat != nullptr && speaker == seat->_id) {
                boardGoOnMove();
            } else {
                route("conti_go_state_check");
                conti_go_state_check();
            }
            return;
        case _SYS_STR_HINT_SELECT_BUILDING_INSCREEN_:
        case _SYS_STR_HINT_SELECT_ROAD_INSCREEN_:
        case _SYS_STR_HINT_SELECT_BUILDING_:
        case _SYS_STR_HINT_SELECT_ROAD_:
            openSelectLandEvent();
            return;
        case _SYS_STR_NO_SELECT_BUILD_INSCREEN_:
        case _SYS_STR_NO_SELECT_CHAR_INSCREEN_:
        case _SYS_STR_NO_NPC_INSCREEN_:
            // A seat that has ended its walk was in the middle of the queue, so the queue goes on.
            // In any other state the round starts again.
            if (seat != nullptr && seat->go_state == _DO_WALK_END) {
                route("goOnBufferEvent");
                goOnBufferEvent();
            } else {
                route("startThisRound");
                startThisRound();
            }
            return;
        case _SYS_STR_FRIEND_EFFECT_:
            boardGoOnMove();
            return;
        case _SYS_STR_FRIEND_RELEASE_:
            if (seat != nullptr) {
                // The friendship is stored on both seats. The partner must be cleared first,
                // because its id is only known through this seat's friendWithId, which the next
                // line overwrites.
                if (Char* friendSeat = getIdChar(seat->friendWithId)) friendSeat->friendWithId = -1;
                seat->friendWithId = -1;
            }
            route("startThisRound");
            startThisRound();
            return;
        case _SYS_STR_NO_CARD_:
            route("line 10/49");
            startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_NO_CARD_ANS_, speaker, {});
            return;
        case _SYS_STR_INLOTTERY_:
        case _SYS_STR_BANK_OFF_:
        case _SYS_STR_BANK_STOCK_:
        case _SYS_STR_CREDIT_:
        case _SYS_STR_PAY_CREDIT_:
            updateCharNumberInfoImage();
            route("conti_go_state_check");
            conti_go_state_check();
            return;
        case _SYS_STR_CARRY_:
        case _SYS_STR_SAVE_: {
            if (!needSeat()) return;
            const GameData* gd = GameData::current();
            // A computer seat at step 0 has not finished deciding its turn, so control goes back
            // to its AI instead of to the board. In the other cases the walk goes on.
            if (seat->isAI && gd != nullptr && gd->step == 0) {
                updateCharNumberInfoImage();
                openSeatAI(*seat);
                return;
            }
            happendEvent_ = _EVENT_NON_;
            updateCharNumberInfoImage();
            boardGoOnMove();
            return;
        }
        case _SYS_STR_GAME_EARN_: {
            if (!needSeat()) return;
            happendEvent_ = _EVENT_NON_;
            updateCharNumberInfoImage();
            const GameData* gd = GameData::current();
            const int cardMax = gd != nullptr ? gd->cardMax : seat->cardMax;
            // Only a person is sent to the card dialog, and only above the limit; a hand exactly
            // at cardMax passes. The limit comes from the running game and falls back to the
            // seat's own when there is no game data.
            if (!seat->isAI && seat->handSize() > cardMax) {
                route("startCardInfo");
                startCardInfo();
            } else {
                boardGoOnMove();
            }
            return;
        }
        case _SYS_STR_GET_CARDPOINT_: {
            if (!needSeat()) return;
            // A missing or unreadable number counts as 0 points, and the mood line still opens, so
            // the turn keeps its continuation.
            const int points = values.empty() ? 0 : wholeNumber(values.back()).value_or(0);
            seat->addCardPoints(points);
            moodLine(seat->_id, "getcardpoint=" + std::to_string(points));
            return;
        }
        case _SYS_STR_GET_CARDS_: {
            // Records still waiting belong to later targets of the magic house, because
            // MAGIC_GET_CARD removes its own record before it opens this line. They are served
            // before any mood reaction.
            if (!tempBufferArr_.empty()) {
                openMagicClaim(0.6);
                return;
            }
            const bool onMiniGame = seat != nullptr && imgBG != nullptr &&
                                    imgBG->map(1, static_cast<int>(seat->currPos.x),
                                               static_cast<int>(seat->currPos.y)) == 44;
            // The reaction is shown only when the current seat itself got the cards at the end of
            // its walk, and not on a cell that reads 44 in map layer 1. Each value of the line is
            // one card, so two cards give "getcard=2". In the other cases the state check takes
            // over.
            if (seat != nullptr && seat->go_state == _DO_WALK_END && speaker == seat->_id &&
                !onMiniGame) {
                moodLine(speaker, "getcard=" + std::to_string(values.size()));
            } else {
                route("conti_go_state_check");
                conti_go_state_check();
            }
            return;
        }
        case _SYS_STR_BUY_CARD_:
            happendEvent_ = _EVENT_NON_;
            updateCharNumberInfoImage();
            boardGoOnMove();
            return;
        case _SYS_STR_LOSE_CARD_:
        case _SYS_STR_LOST_CARDS_:
            // The count is cast to int before it is negated, because size() is unsigned and its
            // negation would wrap to a huge number. Two lost cards give "getcard=-2".
            moodLine(speaker, "getcard=" + std::to_string(-static_cast<int>(values.size())));
            return;
        case _SYS_STR_MAGIC_:
            endOfMagicResult(speaker);
            return;
        default:
            boardNotContinued(family, entry, speaker);
            return;
    }
}

// ---- the magic house's results (family 10, entry 67) ---------------------------------------

void ViewPlay::endOfMagicResult(int speaker) {
    // A result line without a speaker is not tied to a target, so no record is used up here.
    // Waiting records open the next claim at once; with none left the walk goes on.
    if (speaker == -1) {
        if (!tempBufferArr_.empty()) {
            openMagicClaim(0);
        } else {
            boardGoOnMove();
        }
        return;
    }
    const auto record =
        tempBufferArr_.empty() ? std::nullopt : PendingRecord::parse(tempBufferArr_.front());
    Char* target = record ? getIdChar(record->toCharId) : nullptr;
    // endOfMagicCommon() also drops the first record. That matters here: a record that cannot be
    // read or names no character would otherwise stay at the front and come up again with each
    // claim.
    if (target == nullptr) {
        engine::logError("endOfSystemBoard: a magic result with no target record");
        endOfMagicCommon();
        return;
    }
    // An event id that is not a whole number becomes -1. An item without a case of its own has no
    // effect and only uses up its record.
    const int item = wholeNumber(record->eventId).value_or(-1);
    route("magic " + std::to_string(item));
    switch (item) {
        case MAGIC_GET_CARD: {
            // The record goes before the line opens, because closing the _SYS_STR_GET_CARDS_ line
            // tests the queue. If it were still there, the same target would be claimed again.
            removeTempBuffer1st();
            std::vector<std::string> cards;
            for (int c : target->getRandCards(1)) cards.push_back(std::to_string(c));
            startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GET_CARDS_, target->_id, cards);
            return;
        }
        case MAGIC_JAIL:
            // The spent record is removed before the jail hit is passed on, so that it does not
            // stand in front of what the hit may add to the queue.
            removeTempBuffer1st();
            checkBeSetupCard(target->_id, -1, "magic", "jail=3");
            return;
        case MAGIC_HOS:
            startSendToHospital(target->_id);
            return;
        case MAGIC_BUILDUP:
        case MAGIC_DESTROY:
            if (imgBG != nullptr) {
                // The target's cell becomes the selected one because the delayed
                // waitForUpdateLandImage() finds its land through selectPoint. The redraw comes
                // after 0.3 s and the next claim or move after 0.6 s, so the new look is due
                // before the game goes on.
                imgBG->selectPoint = target->currPos;
                if (BuildData* land = imgBG->getBuildData(target->currPos)) {
                    if (item == MAGIC_BUILDUP) {
                        land->upgradeLand();
                    } else {
                        land->degradeBuild();
                    }
                }
            }
            callLater(&ViewPlay::waitForUpdateLandImage, 0.3);
            endOfMagicCommon();
            return;
        case MAGIC_STAY:
            target->setStateCount(pSTOP, 2);
            endOfMagicCommon();
            return;
        case MAGIC_TURN: {
            // The target turns to face the other way 0.3 s on.
            engine::Ref<Char> turned(target);
            // The seat is passed as a parameter and not captured: a coroutine keeps its parameters
            // in its own frame, while captures live in the lambda object, which is gone when this
            // block ends. The reference is asked again after the wait, as the character may no
            // longer exist by then.
            const auto turn = [](engine::Ref<Char> seat) -> engine::Task<> {
                co_await engine::waitSeconds(0.3);
                if (Char* c = seat.get()) c->changeDir();
            };
            startSteps(turn(turned));
            endOfMagicCommon();
            return;
        }
        case MAGIC_SALE_CARDS:
            // Every card is sold for half its price in card points, rounded down, so a price of 75
            // brings 37. A card number outside the price table brings nothing but still leaves the
            // hand.
            while (!target->allCards.empty()) {
                const int card = target->allCards.front();
                if (card >= 0 && card < static_cast<int>(Constants::_CARD_PRICE_.size()))
                    target->cardPoint =
                        Game::plusInt(target->cardPoint,
                                      Constants::_CARD_PRICE_[static_cast<std::size_t>(card)] / 2);
                // The loop ends only because each pass shortens the hand. When throwCardId()
                // refuses the card, it is erased directly; otherwise the same front card would be
                // sold forever.
                if (!target->throwCardId(card)) target->allCards.erase(target->allCards.begin());
            }
            endOfMagicCommon();
            return;
        case MAGIC_DESTINY:
            // The selected cell tells the sale which land is meant. The sale event carries the
            // game on from here, so the record is removed by hand and endOfMagicCommon() is not
            // called, which would also start the next claim or the walk.
            if (imgBG != nullptr) imgBG->selectPoint = target->currPos;
            removeTempBuffer1st();
            callAfter(0.3, "startGOVSaleEvent", &ViewPlay::startGOVSaleEvent);
            return;
        case MAGIC_SAVE_MONEY:
            // The money is added to the bank before it is set to zero; in the other order the
            // amount would be lost. The number display follows 0.3 s later.
            target->bank = Game::plusInt(target->bank, target->money);
            target->money = 0;
            callAfter(0.3, "updateCharNumberInfoImage", &ViewPlay::updateCharNumberInfoImage);
            endOfMagicCommon();
            return;
        default:
            endOfMagicCommon();
            return;
    }
}

// Ends a magic result whose record is still at the front of the queue. A case that has already
// removed its record must not come here, because the removal would then take the next target's
// record. Further records open another claim after 0.6 s; otherwise the walk goes on after the
// same time.
void ViewPlay::endOfMagicCommon() {
    removeTempBuffer1st();
    if (!tempBufferArr_.empty()) {
        openMagicClaim(0.6);
        return;
    }
    route("goOnMove after 0.6 s");
    if (imgBG != nullptr) imgBG->callLater(&BackGroundView::goOnMove, 0.6);
}

// ---- family 13: a god attaching or leaving ---------------------------------------------------

void ViewPlay::endOfSystemBoard_SYS_TEXT_GOD_STICK_(int, int entry, int, int spcId,
                                                    const std::vector<std::string>&) {
    updateCharNumberInfoImage();
    const Char* seat = getCurrChar();
    std::string outcome;
    // Entries 12 to 15 count as a good god and 16 to 19 as a bad one. A gift is told apart by
    // spcId: 500 card points or one card. Any other entry leaves the outcome empty, and the walk
    // starts without a mood reaction.
    if (entry >= 12 && entry <= 15) {
        outcome = "goodgodstick";
    } else if (entry >= 16 && entry <= 19) {
        outcome = "badgodstick";
    } else if (entry == _SYS_STR_GOD_STICK_GIFT_gift) {
        outcome = spcId == _SYS_STR_GOD_STICK_GIFT_500point ? "getcardpoint=500" : "getcard=1";
    }
    if (outcome.empty() || seat == nullptr) {
        route("startWalking after 0.35 s");
        if (imgBG != nullptr) imgBG->callLater(&BackGroundView::startWalking, 0.35);
        return;
    }
    moodLine(seat->_id, outcome);
}

// ---- family 14: a god's work, a guardian spirit's answer --------------------------------------

void ViewPlay::endOfSystemBoard_SYS_TEXT_GOD_(int family, int entry, int speaker, int,
                                              const std::vector<std::string>&) {
    // Cleared first, so that a mood line opened below does not follow an event left from earlier.
    // Only the land gods set it again, to _EVENT_NPC_WORK_.
    happendEvent_ = _EVENT_NON_;
    Char* seat = getCurrChar();
    if (seat == nullptr) {
        boardNotContinued(family, entry, speaker);
        return;
    }
    // Makes the same check as landFee but without the test for a money god. The seat still carries
    // that god, so going through landFee again would show the same line without end.
    const auto feeToQueue = [&]() {
        const BuildData* land = imgBG != nullptr ? imgBG->getBuildData(seat->currPos) : nullptr;
        const int owner = land != nullptr ? land->buOwner : -1;
        route("checkBeSetupCard landfee");
        checkBeSetupCard(seat->_id, owner, "landfee", std::to_string(owner));
    };
    switch (entry) {
        case pGOD_RICH_S:
            // The cast cuts off the fraction: a fee of 1501 becomes 750 here, and pGOD_POOR_S
            // turns 1001 into 1501.
            payMoney_ = static_cast<int>(payMoney_ * 0.5);
            feeToQueue();
            return;
        case pGOD_POOR_S:
            payMoney_ = static_cast<int>(payMoney_ * 1.5);
            feeToQueue();
            return;
        case pGOD_POOR_L:
            payMoney_ = Game::plusInt(payMoney_, payMoney_);
            feeToQueue();
            return;
        case pGOD_RICH_L:
        case 11:
        case 12:
            // With the fee gone there is nothing left for a "landfee" check, so the reaction
            // follows directly. As happendEvent_ is clear, the mood handler then goes to its
            // closing checks on cash and hand size.
            payMoney_ = 0;
            moodLine(seat->_id, "godhelp");
            return;
        case pGOD_LUCK_S:
        case pGOD_LUCK_L:
        case pGOD_UNLUCK_S:
        case pGOD_UNLUCK_L:
        case pGOD_ANGLE_S:
        case pGOD_DEVIEL_S:
        case pGOD_LAND_S: {
            BuildData* land = imgBG != nullptr ? imgBG->getBuildData(seat->currPos) : nullptr;
            if (land == nullptr) {
                engine::logError("endOfSystemBoard: a god works with no land under the seat");
                boardGoOnMove();
                return;
            }
            // The owner is noted before the god acts, so the reaction belongs to whoever held the
            // land at that moment. Only pGOD_LAND_S replaces it, with the seat that has just taken
            // the land over.
            int owner = land->buOwner;
            // The seat's own bare land of type 1 needs its kind of building chosen before it can
            // be raised. For such land pGOD_LUCK_L and pGOD_ANGLE_S open that choice and return,
            // and the choice carries the game on.
            const bool tallBare =
                land->buFloor == 0 && land->buType == 1 && land->buOwner == seat->_id;
            switch (entry) {
                case pGOD_LUCK_S:
                    land->upgradeLand();
                    land->updateLandBuildImage(true);
                    break;
                case pGOD_LUCK_L:
                    // The price of the bare land is credited before the test for the building
                    // choice, because that path returns early and would skip it.
                    if (land->buFloor == 0)
                        seat->money =
                            Game::plusInt(seat->money, land->getBuyPay(land->buBuildingId, 0));
                    if (tallBare) {
                        // Marks the god's work as still running while the choice is open. The
                        // failure path of openChangeBuildEvent() takes the mark back.
                        npcWorking_ = true;
                        openChangeBuildEvent();
                        return;
                    }
                    if (land->isUpGradable()) {
                        land->upgradeLand();
                        land->updateLandBuildImage(true);
                    }
                    break;
                case pGOD_UNLUCK_S:
                case pGOD_UNLUCK_L:
                    land->degradeLand();
                    land->updateLandBuildImage(true);
                    break;
                case pGOD_ANGLE_S:
                    if (tallBare) {
                        npcWorking_ = true;
                        openChangeBuildEvent();
                        return;
                    }
                    land->upgradeLand();
                    land->updateLandBuildImage(true);
                    break;
                case pGOD_DEVIEL_S:
                    land->degradeLand();
                    land->updateLandBuildImage(true);
                    playSound("Effect 00100");
                    break;
                case pGOD_LAND_S:
                    land->changeOwner(seat->_id);
                    owner = seat->_id;
                    break;
                default:
                    break;
            }
            // The seat's own development centre leads to its research choice in place of the mood
            // line, so happendEvent_ stays clear on this path.
            if (land->buOwner == seat->_id && land->buBuildingId == BUILD_DEVELOP) {
                openDevelopEvent();
                return;
            }
            // Tells the mood handler that a god has changed the land, which makes it look for a
            // full building or a complete street before the round goes on.
            happendEvent_ = _EVENT_NPC_WORK_;
            updateCharNumberInfoImage();
            const bool bad =
                entry == pGOD_UNLUCK_S || entry == pGOD_UNLUCK_L || entry == pGOD_DEVIEL_S;
            moodLine(owner, bad ? "godsetup" : "godhelp");
            return;
        }
        case 13:
            // The answer depends on which buffered event the guardian stepped in for. Events 4, 17
            // and 22 only lose their charge and the queue goes on; 18 and 19 also pass a destiny
            // on to the target of a record.
            switch (seat->bufferEvent) {
                case 4:
                case 17:
                case 22:
                    payMoney_ = 0;
                    route("goOnBufferEvent");
                    goOnBufferEvent();
                    return;
                case 18:
                case 19: {
                    payMoney_ = 0;
                    // The record is taken from the back of the queue, not from the front as in the
                    // other handlers, and it is not removed here. Its target and event id describe
                    // the destiny that is checked again.
                    const auto last = tempBufferArr_.empty()
                                          ? std::nullopt
                                          : PendingRecord::parse(tempBufferArr_.back());
                    if (!last) {
                        boardNotContinued(family, entry, speaker);
                        return;
                    }
                    route("checkBeSetupCard destiny");
                    checkBeSetupCard(last->toCharId, 810, "destiny", last->eventId);
                    return;
                }
                default:
                    boardNotContinued(family, entry, speaker);
                    return;
            }
        case 14:
            route("checkBeSetupCard destiny pay");
            checkBeSetupCard(seat->_id, -1, "destiny", "pay");
            return;
        default:
            boardGoOnMove();
            return;
    }
}

// ---- family 38: a mood reaction -------------------------------------------------------------

void ViewPlay::endOfSystemBoard_SYS_TEXT_EVENT_WORD_(int family, int entry, int speaker, int spcId,
                                                     const std::vector<std::string>&) {
    const std::string args = std::to_string(family) + " strId=" + std::to_string(entry) +
                             " charId=" + std::to_string(speaker) +
                             " spcId=" + std::to_string(spcId);
    SYSTEM_MSG::mylog("endOfSystemBoard_SYS_TEXT_EVENT_WORD_  eventId=" + args);
    engine::logInfo("endOfSystemBoard_SYS_TEXT_EVENT_WORD_  eventId=" + args);

    // The queue is served before happendEvent_ is looked at, so an event set earlier keeps its
    // meaning until the last record is gone. Release records stay in the queue for
    // goOnBufferEvent(). Any other record is used up here and shown as its target's mood; closing
    // that line comes back to this handler, one record at a time.
    if (!tempBufferArr_.empty()) {
        const auto record = PendingRecord::parse(tempBufferArr_.front());
        if (record && (record->event == "outHospital" || record->event == "outJail")) {
            route("goOnBufferEvent");
            goOnBufferEvent();
            return;
        }
        // The record's event id serves as the outcome for the mood. An unreadable record gives
        // target -1 and an empty outcome but is removed all the same, so it cannot block the
        // queue.
        const int target = record ? record->toCharId : -1;
        const int mood = checkMoodEvent(record ? record->eventId : std::string());
        removeTempBuffer1st();
        route("mood line after 1.56 s " + std::to_string(target));
        waitForSystemBoard(SystemStringView::kLineSeconds, _SYS_TEXT_EVENT_WORD_,
                           target * 100 + mood, target, -1, {});
        return;
    }

    Char* seat = getCurrChar();
    if (seat == nullptr) {
        boardNotContinued(family, entry, speaker);
        return;
    }
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(seat->currPos) : nullptr;

    if (happendEvent_ == _EVENT_NPC_WORK_) {
        engine::logInfo("happendEvent : EVENT_ID._EVENT_NPC_WORK_");
        happendEvent_ = _EVENT_NON_;
        // Only land that now belongs to the seat can earn a praise line. The full building at
        // floor 5 is tested first, so a land that meets both conditions gets that line alone.
        if (land != nullptr && land->buOwner == seat->_id) {
            if (land->buFloor == 5) {
                playSound("Effect 00075");
                route("line 42");
                startSystemBoardEvent(_SYS_TEXT_FULL_BUILD_WORD_, seat->_id * 100, seat->_id, {});
                return;
            }
            // A found land proves that imgBG is set, so it is used here without a test. Three or
            // more lands in the sequence count as a street; the entry tells built from bare, so
            // seat 2 opens 201 with a building on the land and 200 without.
            const SequenceLand street = imgBG->caculateSequenceLand(land->buPos, true);
            if (street.lands.size() >= 3) {
                route("line 43");
                startSystemBoardEvent(_SYS_TEXT_LINE_BUILD_WORD_,
                                      seat->_id * 100 + (land->buFloor > 0 ? 1 : 0), seat->_id, {});
                return;
            }
        }
        // A seat with at least one hotel day left has its piece hidden before the round goes on.
        if (seat->inHotelDays() >= 1) seat->setPieceVisible(false);
        callAfter(0.35, "conti_go_state_check", &ViewPlay::conti_go_state_check);
        return;
    }

    if (happendEvent_ == _EVENT_CHARGE_) {
        engine::logInfo("happendEvent : EVENT_ID._EVENT_CHARGE_");
        happendEvent_ = _EVENT_NON_;
        // The god line below may open the building choice, which reads selectPoint. The
        // destruction that the seat carries with it comes first, if steps are left and a building
        // stands here; then the god's work on the street, and last the plain walk.
        if (imgBG != nullptr) imgBG->selectPoint = seat->currPos;
        if (seat->destroyCarSteps >= 1 && land != nullptr && land->buFloor > 0) {
            openDestroyChar();
        } else if (checkNPCWork() && seat->OnStreet()) {
            godLine();
        } else {
            route("goOnMove after 0.35 s");
            if (imgBG != nullptr) imgBG->callLater(&BackGroundView::goOnMove, 0.35);
        }
        return;
    }

    happendEvent_ = _EVENT_NON_;
    // An open amount or negative total cash must be settled before the round can go on, so this
    // comes ahead of the check on the hand.
    if (payMoney_ > 0 || seat->getTotalCash() < 0) {
        route("checkGOVLevyOrBankRuptcy");
        checkGOVLevyOrBankRuptcy();
        return;
    }
    const GameData* gd = GameData::current();
    const int cardMax = gd != nullptr ? gd->cardMax : seat->cardMax;
    // The same limit as after a mini-game: only a person above cardMax must give up cards, and a
    // computer seat goes straight on. Both ways wait 0.35 s.
    if (!seat->isAI && seat->handSize() > cardMax) {
        callAfter(0.35, "startCardInfo", &ViewPlay::startCardInfo);
    } else {
        callAfter(0.35, "conti_go_state_check", &ViewPlay::conti_go_state_check);
    }
}

// ---- family 53: a hidden character's conversation --------------------------------------------

void ViewPlay::endOfSystemBoard_SYS_TEXT_HIDING_WORD_(int family, int entry, int speaker, int,
                                                      const std::vector<std::string>&) {
    // Clears hiding_talking, so anything that still needs the character's number has to run before
    // this.
    const auto endTalk = [&]() {
        hiding_talking = -1;
        route("goOnBufferEvent");
        goOnBufferEvent();
    };
    switch (speaker) {
        case 4:
        case 8:
        case 11:
            // These characters talk in two steps: closing entry 0 opens the same character's entry
            // 1, and closing that ends the talk. For hiding_talking 8 the second line is asked for
            // as 801.
            if (entry == 1) {
                endTalk();
            } else if (entry == 0) {
                route("line 53 answer");
                startSystemBoardEvent(_SYS_TEXT_HIDING_WORD_, hiding_talking * 100 + 1,
                                      hiding_talking, {});
            } else {
                boardNotContinued(family, entry, speaker);
            }
            return;
        case 38:
            if (entry >= 0 && entry <= 3) {
                endTalk();
            } else {
                boardNotContinued(family, entry, speaker);
            }
            return;
        case 40: {
            const Char* seat = getCurrChar();
            if (seat == nullptr || (entry != 0 && entry != 1)) {
                boardNotContinued(family, entry, speaker);
                return;
            }
            route("line 53 seat");
            // The current seat replies, not the hidden character, and keeps the entry number: seat
            // 3 answers entry 1 with 301. hiding_talking is left as it is, because the talk has
            // not ended yet.
            startSystemBoardEvent(_SYS_TEXT_HIDING_WORD_, seat->_id * 100 + entry, seat->_id, {});
            return;
        }
        default:
            boardNotContinued(family, entry, speaker);
            return;
    }
}

// (The card lines, families 18 and 39 to 41, are handled in ViewPlay_cards.cpp and
// ViewPlay_cardwords.cpp.)

// ---- openers of the dialogs and of parts not built yet -----------------------------------------

// MagicView.claimWhoWorksWaitFor(waitTime): the magic result for the first record's
// target, at once with the camera on the seat, or after the wait.
void ViewPlay::openMagicClaim(double waitTime) {
    // std::to_string writes six decimals, so the first three characters are enough for the log:
    // 0.6 gives "0.600000" and is shown as "0.6".
    route("claimWhoWorksWaitFor " + std::to_string(waitTime).substr(0, 3));
    MagicView::claimWhoWorksWaitFor(static_cast<float>(waitTime));
}

// startDevelopEvent(): the development centre (a computer seat's research decision).
void ViewPlay::openDevelopEvent() {
    route("startDevelopEvent");
    runDevelopCentre();
}

// startChangeBuildEvent(): the building-kind choice of a tall land. A computer seat
// chooses (Char.AI_checkForChangeTallBuild); a person chooses in the land dialog.
void ViewPlay::openChangeBuildEvent() {
    route("startChangeBuildEvent");
    Char* seat = getCurrChar();
    // A computer seat decides inside its own method, so no dialog opens and happendEvent_ is not
    // set here.
    if (seat != nullptr && seat->isAI) {
        seat->AI_checkForChangeTallBuild();  // Char.AI_checkForChangeTallBuild
        return;
    }
    // The building-kind choice of the tall land at the selected cell; the dialog's close
    // goes on (the card spent, the god's line, the round).
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    // Without a seat or a land no dialog can open, and so none would ever close to carry the game
    // on. The mark set by the god's work is therefore taken back here and the round continues
    // through the state check.
    if (seat == nullptr || land == nullptr) {
        engine::logError("startChangeBuildEvent: no seat or no land at the selected cell");
        npcWorking_ = false;
        conti_go_state_check();
        return;
    }
    // The event is set before the dialog is created, so it is already in place for whatever the
    // dialog does. Land without an owner (-1) is handled in the name of the current seat.
    happendEvent_ = _EVENT_UPGRADE_LAND_;
    UpgradeLandView::create(6, land->buOwner >= 0 ? land->buOwner : seat->_id);
}

// startSelectLandEvent(): the cell choice of a card.
void ViewPlay::openSelectLandEvent() {
    route("startSelectLandEvent");
    startSelectLandEvent();
}

// Char.AI(): the computer player's turn.
void ViewPlay::openSeatAI(Char& seat) {
    route("AI");
    seat.AI();
}

}  // namespace game
