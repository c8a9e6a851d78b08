// The queue of pending events: effects that hit another seat than the one acting, kept as
// records and carried out one at a time from the front, each ending in a message-board
// line; the counter cards a target may answer a hit with; the rewarded-video offer.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "game/board/BackGroundView.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/REQUEST_API.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

namespace {

// A value's text form: a text as it stands, an integer in decimal; nothing for any other.
std::optional<std::string> textOf(const engine::JsonValue& v) {
    // Only these two kinds pass: 17 becomes "17" and "pay" stays "pay", while null, a boolean, a
    // fraction, an array or an object gives nullopt, which parse turns into a refusal.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return std::nullopt;
}

// An integer given as a number or as its text.
std::optional<int> integerOf(const engine::JsonValue& v) {
    // The number is read as long long and checked before narrowing, so 3000000000 is refused
    // rather than wrapped into another seat's or card's number.
    if (v.is_number_integer()) {
        const long long n = v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(n);
    }
    // dump writes ids as texts, so this branch is the one that reads back the queue's own records.
    if (v.is_string()) return engine::parseWholeInt(v.get<std::string>());
    return std::nullopt;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of reading past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// {0}, {1} ... of a debug line.
std::string format(std::string text, const std::vector<std::string>& values) {
    // Slots are filled in index order, and each search resumes behind the inserted value; a value
    // containing its own slot therefore can't keep the inner loop running forever.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string slot = "{" + std::to_string(i) + "}";
        for (std::size_t at = text.find(slot); at != std::string::npos;
             at = text.find(slot, at + values[i].size()))
            text.replace(at, slot.size(), values[i]);
    }
    return text;
}

}  // namespace

// ---- the record ----

std::optional<ViewPlay::PendingRecord> ViewPlay::PendingRecord::parse(std::string_view json,
                                                                      std::string* why) {
    // Every refusal leaves through here. The reason is written only when the caller gave a place
    // for it; lastRecord passes none.
    const auto fail = [why](std::string reason) -> std::optional<PendingRecord> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::string error;
    const auto value = engine::parseJson(json, &error);
    if (!value) return fail("not JSON: " + error);
    if (!value->is_object()) return fail("not an object");
    const engine::JsonValue& obj = *value;
    PendingRecord r;
    // The event and the target seat are required. The other keys may be absent, but one that is
    // present must be readable, so a null "fromCharId" refuses the whole record rather than
    // counting as absent.
    if (!obj.contains("event") || !obj.at("event").is_string()) return fail("no \"event\" text");
    r.event = obj.at("event").get<std::string>();
    if (r.event.empty()) return fail("no \"event\" text");
    if (!obj.contains("toCharId")) return fail("no \"toCharId\"");
    const auto toId = integerOf(obj.at("toCharId"));
    if (!toId) return fail("\"toCharId\" is not an integer");
    r.toCharId = *toId;
    if (obj.contains("event_id")) {
        // Kept as text because its meaning depends on the event: a card number for "usecard", an
        // owner's id for "landfee", or words such as "jail=3" or "pay" for "destiny".
        const auto text = textOf(obj.at("event_id"));
        if (!text) return fail("\"event_id\" is neither a text nor an integer");
        r.eventId = *text;
    }
    if (obj.contains("fromCharId")) {
        r.fromCharId = integerOf(obj.at("fromCharId"));
        if (!r.fromCharId) return fail("\"fromCharId\" is not an integer");
    }
    if (obj.contains("beHitbackCard")) {
        r.beHitbackCard = integerOf(obj.at("beHitbackCard"));
        if (!r.beHitbackCard) return fail("\"beHitbackCard\" is not an integer");
    }
    if (obj.contains("beHitbackCardName")) {
        const auto text = textOf(obj.at("beHitbackCardName"));
        if (!text) return fail("\"beHitbackCardName\" is not a text");
        r.beHitbackCardName = *text;
    }
    return r;
}

std::string ViewPlay::PendingRecord::dump() const {
    // Writes the form the queue stores. The integers go out as decimal texts, which integerOf
    // accepts, so parsing a dumped record gives the same ids back. A missing sender or counter
    // card is left out, since parse would refuse an empty value there.
    engine::JsonValue v = engine::JsonValue::object();
    v["event"] = event;
    v["event_id"] = eventId;
    v["toCharId"] = std::to_string(toCharId);
    if (fromCharId) v["fromCharId"] = std::to_string(*fromCharId);
    if (beHitbackCard) v["beHitbackCard"] = std::to_string(*beHitbackCard);
    if (beHitbackCard || !beHitbackCardName.empty()) v["beHitbackCardName"] = beHitbackCardName;
    return engine::dump(v);
}

int ViewPlay::PendingRecord::eventNumber() const {
    // A text that is no integer gives -1, which matches none of the card cases in goOnBufferEvent.
    return engine::parseWholeInt(eventId).value_or(-1);
}

// ---- the queue ----

std::string ViewPlay::queueText() const {
    // Front record first, joined by commas; used for the log lines, not for storing the queue.
    std::string out;
    for (std::size_t i = 0; i < tempBufferArr_.size(); ++i)
        out += (i ? "," : "") + tempBufferArr_[i];
    return out;
}

std::optional<ViewPlay::PendingRecord> ViewPlay::frontRecord() {
    // Unreadable records are logged and dropped until one parses, so a bad one can't block those
    // behind it. The returned record is a copy and its text is still at the front: whoever carries
    // it out has to see that it is removed, once.
    while (!tempBufferArr_.empty()) {
        std::string why;
        if (auto r = PendingRecord::parse(tempBufferArr_.front(), &why)) return r;
        engine::logWarning("pending event refused (" + why + "): " + tempBufferArr_.front());
        tempBufferArr_.erase(tempBufferArr_.begin());
    }
    return std::nullopt;
}

std::optional<ViewPlay::PendingRecord> ViewPlay::lastRecord() const {
    // The back of the queue is the hit being negotiated, while the front is the one carried out
    // next. Unlike frontRecord this drops nothing, and an empty queue and an unreadable last
    // record both give nullopt.
    if (tempBufferArr_.empty()) return std::nullopt;
    return PendingRecord::parse(tempBufferArr_.back());
}

void ViewPlay::removeTempBuffer1st() {
    if (!tempBufferArr_.empty()) tempBufferArr_.erase(tempBufferArr_.begin());
}

void ViewPlay::addTempBuffer(const std::string& json) {
    // The parsed record is dumped again instead of storing the text given, so the queue holds one
    // uniform form: an "event_id" of 17 is stored as "17" and unknown keys disappear.
    std::string why;
    const auto r = PendingRecord::parse(json, &why);
    if (!r) {
        engine::logWarning("addTempBuffer: record refused (" + why + "): " + json);
        return;
    }
    tempBufferArr_.push_back(r->dump());
}

// ---- counter cards ----

void ViewPlay::checkBeSetupCard(int toCharid, int fromCharid, const std::string& event,
                                const std::string& event_id) {
    // Opens the negotiation of one hit: it collects the counter cards the target could play,
    // replaces superseded records at the back of the queue, appends the new record there, then
    // either asks the target or carries the hit out at once.
    Char* target = getIdChar(toCharid);
    const bool useCard = event == "usecard";
    // An event_id that is no integer parses to nullopt, which never equals 17, so it counts as
    // another card.
    const bool card17 = useCard && engine::parseWholeInt(event_id) == 17;
    const bool otherCard = useCard && !card17;
    const bool destinyPay = event == "destiny" && event_id == "pay";
    const bool landFee = event == "landfee";
    // 1. The counter cards the target may play, in this order.
    std::vector<int> cards;
    if (target != nullptr && target->isAwake()) {
        // A payment is heavy above 5000 or when it would take all the target's cash. With
        // payMoney_ at 3000, a target holding 3000 is heavily hit and one holding 3001 is not.
        const bool heavy = payMoney_ > 5000 || target->getTotalCash() <= payMoney_;
        // Cards other than 17 can be passed on whatever the amount; card 17, a destiny payment and
        // a land fee only when heavy.
        if (target->hasImpute() && (otherCard || (heavy && (card17 || destinyPay || landFee))))
            cards.push_back(_CARD_IMPUTE_);
        if (target->hasRevenge() && otherCard) cards.push_back(_CARD_REVENGE_);
        if (target->hasGuiltFree() && (otherCard || ((event == "destiny" || event == "magic") &&
                                                     startsWith(event_id, "jail="))))
            cards.push_back(_CARD_GUILTY_FREE_);
        // For card 17 and the land fee the seat must be hit by another one; a destiny payment has
        // no such condition.
        if (target->hasFreeCard() && heavy &&
            ((card17 && toCharid != fromCharid) || destinyPay ||
             (landFee && toCharid != fromCharid)))
            cards.push_back(_CARD_FREE_);
    }
    engine::logInfo(format(
        "#######checkBeSetupCard toChar:{0} fromChar:{1} event:{2} event_id:{3} tempBuffer:{4}",
        {std::to_string(toCharid), std::to_string(fromCharid), event, event_id, queueText()}));
    // 3. The record under negotiation decides what is left.
    int counter = -1;
    // last is a parsed copy, so its fields stay usable after the pops below remove its text from
    // the queue.
    if (const auto last = lastRecord()) {
        counter = last->beHitbackCard.value_or(-1);
        // A record marked with this card and aimed at the present sender is replaced by the new
        // one: if seat 1 passes its hit to seat 2, the record against seat 1 goes.
        if (counter == _CARD_IMPUTE_ && last->toCharId == fromCharid) tempBufferArr_.pop_back();
        // Once a hit has been turned by either of these cards neither is offered again, which
        // keeps two seats from sending it back and forth endlessly. The other two counter cards
        // remain available.
        if (counter == _CARD_REVENGE_ || counter == _CARD_IMPUTE_)
            std::erase_if(cards, [](int c) { return c == _CARD_REVENGE_ || c == _CARD_IMPUTE_; });
        // The record pushed below stands for the same hit on this seat; keeping both would carry
        // it out twice.
        if (last->toCharId == toCharid && !tempBufferArr_.empty()) tempBufferArr_.pop_back();
    }
    // 4.
    PendingRecord record;
    record.event = event;
    record.eventId = event_id;
    record.toCharId = toCharid;
    record.fromCharId = fromCharid;
    // Without an earlier counter card this is -1, and it is still written to the record.
    record.beHitbackCard = counter;
    record.beHitbackCardName = SYSTEM_MSG::msgType(_SYS_TEXT_CARD_NAME_, counter);
    // Appended before the question is asked, because hitBack finds the hit it answers through
    // lastRecord.
    tempBufferArr_.push_back(record.dump());
    engine::logInfo(format("[{0}] hitback card's selections : '{1}' tempBuffer:{2}",
                           {std::to_string(toCharid), Game::intToString(cards), queueText()}));
    // 6. An answer is asked for.
    if (!cards.empty()) {
        // A null target can't get here: cards is filled only for a target that exists and is
        // awake.
        if (target->isAI)
            seatAskHitBack(*target, cards);  // answers through hitBack
        else
            openAskHitBackDialog(cards, toCharid);
        // The queue rests with the new record at its back until hitBack brings the answer.
        return;
    }
    // 7. No answer possible: the hit is carried out first.
    if (tempBufferArr_.size() > 1)
        std::rotate(tempBufferArr_.begin(), tempBufferArr_.end() - 1, tempBufferArr_.end());
    engine::logInfo(format("[{0}] hitback card's selections : '' tempBuffer[0]:{1}",
                           {std::to_string(toCharid), tempBufferArr_.front()}));
    goOnBufferEvent();
}

void ViewPlay::hitBack(int hitbackCard) {
    // Takes the target's answer to the hit at the back of the queue. -1 means no card is played,
    // and is the one answer that runs the queue from here; the others change the queue or the
    // current seat and end with the target naming its card.
    const auto last = lastRecord();
    if (!last) {
        engine::logWarning("hitBack " + std::to_string(hitbackCard) + ": no record");
        // With nothing left to answer, a refusal still moves the game on, since an empty queue
        // makes goOnBufferEvent resume the turn.
        if (hitbackCard == -1) goOnBufferEvent();
        return;
    }
    Char* target = getIdChar(last->toCharId);
    switch (hitbackCard) {
        case -1:
            // The refused hit moves from the back to the front and the rest keep their order: A,
            // B, C becomes C, A, B. goOnBufferEvent then carries out C first.
            if (tempBufferArr_.size() > 1)
                std::rotate(tempBufferArr_.begin(), tempBufferArr_.end() - 1, tempBufferArr_.end());
            goOnBufferEvent();
            return;
        case _CARD_FREE_:
        case _CARD_GUILTY_FREE_:
            // The hit is cancelled by taking its record out before it was carried out.
            tempBufferArr_.pop_back();
            break;
        case _CARD_REVENGE_: {
            // The same effect is aimed at the sender in a second record. The original stays
            // beneath it, so the revenge doesn't lift the hit from the target.
            PendingRecord back;
            back.event = last->event;
            back.eventId = last->eventId;
            back.toCharId = last->fromCharId.value_or(-1);
            // This mark is what makes checkBeSetupCard withhold revenge and passing on when the
            // returned hit is negotiated.
            back.beHitbackCard = _CARD_REVENGE_;
            tempBufferArr_.push_back(back.dump());
            break;
        }
        case _CARD_IMPUTE_:
            // The record stays at the back; only the current seat is marked with the card being
            // played.
            if (Char* seat = getCurrChar()) seat->cardEventId = _CARD_IMPUTE_;
            break;
        default:
            break;
    }
    if (target != nullptr) target->sayUseCardName(hitbackCard);
}

// ---- the executor ----

void ViewPlay::goOnBufferEvent() {
    // Carries out at most one valid record per call. Most branches remove the record before
    // starting its animation or line, so a later call finds the next one; the exceptions are noted
    // where they occur.
    Char* seat = getCurrChar();
    const auto r = frontRecord();
    // 1. Nothing pending: the turn goes on.
    if (!r) {
        if (seat == nullptr) return;
        // A seat still walking on the street that hasn't reached a walk-end state starts its
        // round; otherwise the board continues the move.
        if (seat->go_state != _DO_WALK_END && seat->go_state != _DO_WALK_END_1 &&
            seat->OnStreetWalking())
            startThisRound();
        else if (imgBG)
            imgBG->goOnMove();
        return;
    }
    engine::logInfo("goOnBufferEvent : " + tempBufferArr_.front());
    const int T = r->toCharId;
    Char* target = getIdChar(T);
    // The video award goes to the current seat, so its toCharId needn't name a seat.
    const bool needsTarget = r->event != "vedioAward";
    if (needsTarget && target == nullptr) {
        engine::logWarning("goOnBufferEvent: no seat " + std::to_string(T) + ", record dropped");
        // Removed before the recursive call, so each call has one record fewer and the recursion
        // ends.
        removeTempBuffer1st();
        goOnBufferEvent();
        return;
    }
    const auto count = [&] {
        // "jail=3" has its '=' at index 4, so the text from index 5, "3", is parsed. It is called
        // only for texts whose prefix, '=' included, was already matched.
        return engine::parseWholeInt(r->eventId.substr(r->eventId.find('=') + 1));
    };
    const auto jail = [&](int days) {
        target->setStateCount(pJAIL, days);
        removeTempBuffer1st();
        startPoliceCar(*target);
    };
    const auto hospital = [&](int days) {
        // No removal here: startSendToHospital takes the front record out itself, and a second
        // removal would lose the next pending event.
        target->setStateCount(pSICK, days);
        startSendToHospital(T);
    };
    if (r->event == "usecard") {
        const int card = r->eventNumber();
        switch (card) {
            case 2:
            case 10:
            case 20:
            case 39:
                removeTempBuffer1st();
                target->card(card, false);
                hitLine(T, card);
                return;
            case 7:
            case 17:
            case 33:
                removeTempBuffer1st();
                hitLine(T, card);
                return;
            case 9:
            case 47:
                removeTempBuffer1st();
                // Both seats are affected, the target with true and the acting seat with false.
                target->card(card, true);
                if (seat) seat->card(card, false);
                hitLine(T, card);
                return;
            case 11:
                // The record stays until the seat's line closes; the police car follows.
                target->card(11, false);
                hitLine(T, card);
                return;
            case 19:
                removeTempBuffer1st();
                if (seat) {
                    // The tie is set on both seats, each holding the other's id; without a current
                    // seat neither side is changed and only the line is shown.
                    target->friendWithId = seat->_id;
                    target->card(19, false);
                    seat->friendWithId = T;
                    seat->card(19, false);
                }
                hitLine(T, card);
                return;
            case 25:
            case 30:
            case 37:
                // The record is left for startSendToHospital to remove, and no day count is set
                // here, unlike the "hospital=" events.
                startSendToHospital(T);
                return;
            case 49:
                removeTempBuffer1st();
                startDogEvent(T);
                return;
            default:
                engine::logWarning("goOnBufferEvent: no step for card " + r->eventId);
                return;
        }
    }
    if (r->event == "destiny" || r->event == "magic") {
        const bool destiny = r->event == "destiny";
        // This refers to the parsed copy r, not to the queue's text, so it stays valid after
        // removeTempBuffer1st.
        const std::string& what = r->eventId;
        // "alien=" and "tour=" are timed for destiny only; a magic record with either goes to
        // claimMagicResult instead.
        const bool timed = startsWith(what, "jail=") || startsWith(what, "hospital=") ||
                           (destiny && (startsWith(what, "alien=") || startsWith(what, "tour=")));
        if (timed) {
            // The offer is for human seats and destiny only. The record stays at the front while
            // the question is open, so the next call of goOnBufferEvent meets it again.
            if (destiny && !target->isAI && check_InGameADVedio()) {
                check_ADVedio(Game::hashWithObjects("ask", "next", "destiny", "adSlot",
                                                    REQUEST_API::getString("vedio_free_destiny"),
                                                    "msg"));
                return;
            }
            const auto n = count();
            if (!n) {
                engine::logWarning("goOnBufferEvent: malformed count, record dropped: " + what);
                removeTempBuffer1st();
                goOnBufferEvent();
                return;
            }
            if (startsWith(what, "jail=")) return jail(*n);
            if (startsWith(what, "hospital=")) return hospital(*n);
            if (startsWith(what, "alien=")) {
                target->setStateCount(pKIDNAP, *n);
                removeTempBuffer1st();
                startUFO(*target);
                return;
            }
            // The three other prefixes have returned by now, so this is "tour=".
            target->setStateCount(pTRAVEL, *n);
            removeTempBuffer1st();
            startAirplane(*target);
            return;
        }
        if (!destiny) {
            claimMagicResult(0);
            return;
        }
        if (what == "pay") {
            target->pay(payMoney_, -1);
            removeTempBuffer1st();
            moodLine(T, "getdesmoney=-" + std::to_string(totalPayMoney_));
            return;
        }
        removeTempBuffer1st();
        moodLine(T, what);
        return;
    }
    if (r->event == "landfee") {
        // For a land fee the event_id is the owner's seat id, which pay receives as the payee.
        const int owner = r->eventNumber();
        // The video offer is used up when asked, so it is asked last.
        if (target->isAI || payMoney_ < target->getTotalProperty() || !check_InGameADVedio()) {
            // Reached by an AI seat, by a fee below the target's total property, or when no video
            // can be offered. With property of 4000, a fee of 3999 is charged at once, while 4000
            // may bring the offer. The copy keeps the line's figure independent of anything pay
            // does to payMoney_.
            const int fee = payMoney_;
            target->pay(fee, owner);
            removeTempBuffer1st();
            // Only the seat whose turn it is goes to the levy or bankruptcy check; another seat
            // charged out of turn just gets its line, even with negative cash.
            if (target == seat && target->getTotalCash() < 0) {
                checkGOVLevyOrBankRuptcy();
                return;
            }
            happendEvent_ = _EVENT_CHARGE_;
            moodLine(T, "getmoney=-" + std::to_string(fee));
            return;
        }
        // The fee is neither charged nor removed yet, so it is still at the front when the queue
        // runs again.
        check_ADVedio(Game::hashWithObjects("ask", "next", "broken", "adSlot",
                                            REQUEST_API::getString("vedio_free_pay"), "msg"));
        return;
    }
    if (r->event == "outHospital" || r->event == "outJail") {
        // The state change and the line use r and target, so the record can go first.
        removeTempBuffer1st();
        if (r->event == "outHospital")
            target->outHospital();
        else
            target->outJail();
        moodLine(T, r->eventId);
        return;
    }
    if (r->event == "vedioAward") {
        removeTempBuffer1st();
        const auto cards = MyAppStore::getCardsForSale();
        // Checked before the draw, which needs at least one card to choose from; with no seat or
        // no cards the award lapses and the queue goes on.
        if (seat == nullptr || cards.empty()) {
            goOnBufferEvent();
            return;
        }
        const int c =
            cards[static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(cards.size())))];
        // Cleared before buyCard so that an amount left by an earlier event isn't still standing
        // when the award is handed over.
        payMoney_ = 0;
        seat->buyCard(c);
        startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GET_CARDS_, seat->_id, {std::to_string(c)});
        return;
    }
    engine::logWarning("goOnBufferEvent: no step for the record " + tempBufferArr_.front());
}

}  // namespace game
