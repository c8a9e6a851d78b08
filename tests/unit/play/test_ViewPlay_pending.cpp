// The pending-event queue: its records, the counter cards a target is offered and its
// answers, and the executor's steps in queue order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoundFixture.h"
#include "engine/assets/Json.h"
#include "game/data/Enums.h"
#include "game/data/MyAppStore.h"

namespace playtest {

using game::Char;
using Record = game::ViewPlay::PendingRecord;

using PendingRecords = PlayTest;

TEST_F(PendingRecords, MalformedRecordsAreRefused) {
    for (const char* text : {
             "not json",
             "[1, 2]",
             "{}",
             R"({"event": "usecard", "event_id": "2"})",
             R"({"event": "usecard", "toCharId": "x"})",
             R"({"event": "usecard", "toCharId": true})",
             R"({"event": "usecard", "toCharId": 1.5})",
             R"({"event": 5, "toCharId": 1})",
             R"({"event": "", "toCharId": 1})",
             R"({"event": "usecard", "toCharId": 1, "event_id": [2]})",
             R"({"event": "usecard", "toCharId": 1, "fromCharId": "me"})",
             R"({"event": "usecard", "toCharId": 1, "beHitbackCard": null})",
         }) {
        play.addTempBuffer(text);
        EXPECT_TRUE(play.tempBufferArr_.empty()) << text;
        EXPECT_FALSE(Record::parse(text).has_value()) << text;
    }
    EXPECT_TRUE(h.log().contains("addTempBuffer: record refused"));
}

TEST_F(PendingRecords, NumbersAndTextsReadAlikeAndAreStoredAsTexts) {
    play.addTempBuffer(R"({"event": "usecard", "event_id": 9, "toCharId": 2})");
    play.addTempBuffer(R"({"event": "usecard", "event_id": "9", "toCharId": "2"})");
    ASSERT_EQ(play.tempBufferArr_.size(), 2u);
    EXPECT_EQ(play.tempBufferArr_[0], play.tempBufferArr_[1]);
    const auto r = Record::parse(play.tempBufferArr_[0]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->event, "usecard");
    EXPECT_EQ(r->eventId, "9");
    EXPECT_EQ(r->eventNumber(), 9);
    EXPECT_EQ(r->toCharId, 2);
    EXPECT_FALSE(r->fromCharId);
    const auto stored = engine::parseJson(play.tempBufferArr_[0]);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["toCharId"], "2");

    play.removeTempBuffer1st();
    play.removeTempBuffer1st();
    play.removeTempBuffer1st();  // an empty queue: nothing happens
    EXPECT_TRUE(play.tempBufferArr_.empty());
}

// ---- counter cards ----

class CounterCards : public PlayTest {
protected:
    CounterCards() {
        me = &seat(0);
        target = &seat(1);
        for (const int c : {12, 40, 41, 42}) target->buyCard(c);
        target->money = 20000;
        target->bank = 0;
    }
    // The cards offered for one hit; the queue starts empty.
    std::vector<int> offered(const std::string& event, const std::string& id, int fee,
                             int from = 0) {
        play.tempBufferArr_.clear();
        play.asked.clear();
        play.payMoney_ = fee;
        play.checkBeSetupCard(1, from, event, id);
        return play.asked.empty() ? std::vector<int>{} : play.asked.back().second;
    }
    Char* me = nullptr;
    Char* target = nullptr;
};

TEST_F(CounterCards, TheOfferDependsOnTheHitAndTheFee) {
    struct Case {
        const char* event;
        const char* id;
        int fee;
        std::vector<int> cards;
    };
    const std::vector<Case> cases = {
        {"usecard", "2", 0, {41, 40, 42}},
        {"usecard", "17", 100, {}},
        {"usecard", "17", 5001, {41, 12}},
        {"landfee", "0", 5000, {}},  // not heavy: the target's cash exceeds it
        {"landfee", "0", 5001, {41, 12}},
        {"landfee", "0", 20000, {41, 12}},  // heavy: all the target has
        {"destiny", "pay", 6000, {41, 12}},
        {"destiny", "jail=3", 0, {42}},
        {"magic", "jail=3", 0, {42}},
        {"magic", "hospital=2", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offered(c.event, c.id, c.fee), c.cards) << c.event << " " << c.id << " " << c.fee;
    }
    // The free pass never answers a fee or card 17 from the target itself.
    EXPECT_EQ(offered("landfee", "1", 6000, 1), std::vector<int>{41});
}

TEST_F(CounterCards, AnOfferWaitsForTheAnswerWithTheRecordLast) {
    play.tempBufferArr_ = {Record{"outJail", "luck_mid", 0, std::nullopt, std::nullopt, ""}.dump()};
    play.payMoney_ = 0;
    play.checkBeSetupCard(1, 0, "usecard", "2");
    EXPECT_TRUE(play.humanAsked);
    ASSERT_EQ(play.tempBufferArr_.size(), 2u);
    const auto last = Record::parse(play.tempBufferArr_.back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->event, "usecard");
    EXPECT_EQ(last->toCharId, 1);
    EXPECT_EQ(last->fromCharId, 0);
    EXPECT_EQ(last->beHitbackCard, -1);
    const auto stored = engine::parseJson(play.tempBufferArr_.back());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 6u);  // all six keys, as texts
    EXPECT_EQ((*stored)["beHitbackCard"], "-1");
    EXPECT_TRUE(play.lines.empty());  // nothing is carried out before the answer
}

TEST_F(CounterCards, ATargetNotAwakeIsOfferedNothingAndTheHitGoesFirst) {
    target->setStateCount(game::pSLEEP, 2);
    play.tempBufferArr_ = {Record{"outJail", "luck_mid", 0, std::nullopt, std::nullopt, ""}.dump()};
    play.checkBeSetupCard(1, 0, "usecard", "17");
    EXPECT_TRUE(play.asked.empty());
    // The new record was moved to the front and carried out: the hit line of card 17.
    EXPECT_EQ(play.lines, (std::vector<Line>{{41, 117, 1, -1, {}, 0}}));
    ASSERT_EQ(play.tempBufferArr_.size(), 1u);
    EXPECT_EQ(Record::parse(play.tempBufferArr_[0])->event, "outJail");
}

TEST_F(CounterCards, AfterAnImputeOnlyTheFreePassIsOffered) {
    // The fee was imputed by seat 0 (the record under negotiation carries 41) to seat 1.
    play.tempBufferArr_ = {Record{"landfee", "2", 0, 2, 41, "impute"}.dump()};
    play.payMoney_ = 8000;
    play.checkBeSetupCard(1, 0, "landfee", "2");
    ASSERT_EQ(play.asked.size(), 1u);
    EXPECT_EQ(play.asked[0].second, std::vector<int>{12});
    // The imputed record was replaced by the new one.
    ASSERT_EQ(play.tempBufferArr_.size(), 1u);
    const auto r = Record::parse(play.tempBufferArr_[0]);
    EXPECT_EQ(r->toCharId, 1);
    EXPECT_EQ(r->beHitbackCard, 41);
}

TEST_F(CounterCards, RevengeTurnsTheHitBackAndItsSenderMayNotRevengeAgain) {
    for (const int c : {40, 41, 42}) me->buyCard(c);
    play.checkBeSetupCard(1, 0, "usecard", "2");
    play.hitBack(40);
    ASSERT_EQ(play.tempBufferArr_.size(), 2u);
    const auto back = Record::parse(play.tempBufferArr_.back());
    EXPECT_EQ(back->event, "usecard");
    EXPECT_EQ(back->eventId, "2");
    EXPECT_EQ(back->toCharId, 0);
    EXPECT_EQ(back->beHitbackCard, 40);
    // The target announces its card.
    EXPECT_EQ(play.lines.back().family, game::_SYS_TEXT_CARD_INTRO_);
    EXPECT_EQ(play.lines.back().speaker, 1);
    EXPECT_EQ(play.lines.back().special, 40);

    // When the announcement closes the reversed hit is offered to its sender.
    play.asked.clear();
    play.checkBeSetupCard(0, 1, "usecard", "2");
    ASSERT_EQ(play.asked.size(), 1u);
    EXPECT_EQ(play.asked[0].second, std::vector<int>{42});
    EXPECT_EQ(Record::parse(play.tempBufferArr_.back())->beHitbackCard, 40);
}

TEST_F(CounterCards, TheAnswersWorkOnTheLastRecord) {
    // Free pass or guilty-free: the hit is dropped.
    for (const int card : {12, 42}) {
        play.tempBufferArr_ = {Record{"landfee", "0", 1, 0, -1, ""}.dump()};
        play.hitBack(card);
        EXPECT_TRUE(play.tempBufferArr_.empty()) << card;
        EXPECT_EQ(play.lines.back().special, card);
    }
    // Impute: the current seat's choice takes the impute path.
    play.tempBufferArr_ = {Record{"landfee", "0", 1, 0, -1, ""}.dump()};
    play.hitBack(41);
    EXPECT_EQ(me->cardEventId, 41);
    EXPECT_EQ(play.tempBufferArr_.size(), 1u);
    // No answer: the record goes to the front and is carried out.
    play.lines.clear();
    play.tempBufferArr_ = {Record{"outJail", "luck_mid", 0, std::nullopt, std::nullopt, ""}.dump(),
                           Record{"usecard", "33", 1, 0, -1, ""}.dump()};
    play.hitBack(-1);
    EXPECT_EQ(play.lines, (std::vector<Line>{{41, 133, 1, -1, {}, 0}}));
    ASSERT_EQ(play.tempBufferArr_.size(), 1u);
    EXPECT_EQ(Record::parse(play.tempBufferArr_[0])->event, "outJail");
}

TEST_F(CounterCards, AComputerTargetAnswersByItself) {
    target->isAI = true;
    play.computerAnswer = 42;
    play.checkBeSetupCard(1, 0, "usecard", "2");
    ASSERT_EQ(play.asked.size(), 1u);
    EXPECT_FALSE(play.humanAsked);
    EXPECT_TRUE(play.tempBufferArr_.empty());  // guilty-free dropped the hit
}

// ---- the executor ----

class Executor : public PlayTest {
protected:
    Executor() {
        me = &seat(0);
        a = &seat(1);
        b = &seat(2);
    }
    void queue(const Record& r) { play.tempBufferArr_.push_back(r.dump()); }
    static Record rec(const char* event, const char* id, int to) {
        return Record{event, id, to, std::nullopt, std::nullopt, ""};
    }
    Char* me = nullptr;
    Char* a = nullptr;
    Char* b = nullptr;
};

TEST_F(Executor, RecordsAreCarriedOutInQueueOrderThenTheTurnGoesOn) {
    a->setStateCount(game::pJAIL, 2);
    b->setStateCount(game::pJAIL, 2);
    queue(rec("outJail", "luck_mid", 1));
    queue(rec("outJail", "luck_mid", 2));
    play.goOnBufferEvent();
    EXPECT_EQ(a->inJailDays(), 0);
    EXPECT_EQ(b->inJailDays(), 2);
    EXPECT_EQ(play.lines, (std::vector<Line>{{38, 100, 1, -1, {}, 0}}));
    EXPECT_EQ(play.moods, std::vector<std::string>{"luck_mid"});
    play.goOnBufferEvent();
    EXPECT_EQ(b->inJailDays(), 0);
    EXPECT_EQ(play.lines.back(), (Line{38, 200, 2, -1, {}, 0}));
    EXPECT_TRUE(play.tempBufferArr_.empty());
    play.goOnBufferEvent();
    EXPECT_EQ(play.actionBars, std::vector<int>{0});  // the current seat's round

    // A seat that has ended its walk goes on with it instead.
    me->go_state = game::_DO_WALK_END;
    play.goOnBufferEvent();
    EXPECT_TRUE(h.log().contains("goOnMove"));
    EXPECT_EQ(play.actionBars.size(), 1u);
}

TEST_F(Executor, CardHitsByCard) {
    // Friend: both seats befriend each other.
    queue(rec("usecard", "19", 1));
    play.goOnBufferEvent();
    EXPECT_EQ(a->friendWithId, 0);
    EXPECT_EQ(me->friendWithId, 1);
    EXPECT_EQ(play.lines.back(), (Line{41, 119, 1, -1, {}, 0}));
    EXPECT_TRUE(play.tempBufferArr_.empty());
    // Card 11 keeps its record for its line's close.
    queue(rec("usecard", "11", 2));
    play.goOnBufferEvent();
    EXPECT_EQ(play.lines.back(), (Line{41, 211, 2, -1, {}, 0}));
    EXPECT_EQ(play.tempBufferArr_.size(), 1u);
    EXPECT_EQ(b->inJailDays(), 5);
    // Its close drops the record and the police car takes the seat.
    play.endOfSystemBoard_SYS_TEXT_BEUSE_CARD_WORD_(41, 11, 2, -1, {});
    EXPECT_TRUE(play.tempBufferArr_.empty());
    EXPECT_EQ(play.policeCars, std::vector<int>{2});
    // The dog card's hit: the record goes and the dog bites.
    queue(rec("usecard", "49", 1));
    play.goOnBufferEvent();
    EXPECT_TRUE(play.tempBufferArr_.empty());
    EXPECT_EQ(play.dogs, std::vector<int>{1});
    // A blast sends its victim to hospital, which drops the record.
    play.tempBufferArr_.clear();
    queue(rec("usecard", "25", 2));
    play.goOnBufferEvent();
    EXPECT_EQ(play.hospital, std::vector<int>{2});
    // An unknown card starts nothing and stays.
    play.tempBufferArr_.clear();
    const std::size_t lines = play.lines.size();
    queue(rec("usecard", "5", 2));
    play.goOnBufferEvent();
    EXPECT_EQ(play.lines.size(), lines);
    EXPECT_EQ(play.tempBufferArr_.size(), 1u);
}

TEST_F(Executor, ADestinyPenaltyOrItsVideoOffer) {
    queue(rec("destiny", "jail=3", 1));
    play.goOnBufferEvent();
    EXPECT_EQ(play.videoChecks, 1);
    EXPECT_EQ(a->inJailDays(), 3);
    EXPECT_EQ(play.policeCars, std::vector<int>{1});
    EXPECT_TRUE(play.tempBufferArr_.empty());

    // The offer made: the record stays until the video is watched or declined.
    play.videoOffered = true;
    queue(rec("destiny", "tour=2", 2));
    play.goOnBufferEvent();
    ASSERT_EQ(play.videoOffers.size(), 1u);
    EXPECT_EQ(play.videoOffers[0]["adSlot"], "destiny");
    EXPECT_EQ(play.videoOffers[0]["next"], "ask");
    EXPECT_EQ(b->inTravel(), 0);
    EXPECT_EQ(play.tempBufferArr_.size(), 1u);

    // A magic-house jail never offers the video; a computer target neither.
    play.tempBufferArr_.clear();
    queue(rec("magic", "jail=3", 2));
    play.goOnBufferEvent();
    EXPECT_EQ(play.videoOffers.size(), 1u);
    EXPECT_EQ(b->inJailDays(), 3);
    a->isAI = true;
    a->zeroStateCount(game::pJAIL);
    queue(rec("destiny", "hospital=2", 1));
    play.goOnBufferEvent();
    EXPECT_EQ(play.videoOffers.size(), 1u);
    EXPECT_EQ(a->inHospitalDays(), 2);
    EXPECT_EQ(play.hospital, std::vector<int>{1});
}

TEST_F(Executor, ADestinyPaymentGoesToThePot) {
    play.payMoney_ = 3000;
    play.totalPayMoney_ = 3000;
    const long long before = a->getTotalCash();
    queue(rec("destiny", "pay", 1));
    play.goOnBufferEvent();
    EXPECT_EQ(a->getTotalCash(), before - 3000);
    EXPECT_EQ(play.moods.back(), "getdesmoney=-3000");
    EXPECT_TRUE(play.tempBufferArr_.empty());
}

// The video offer is used up when it is asked for, so it is asked only when the target is
// human and the fee would take at least its worth.
TEST_F(Executor, TheLandFeeAsksForTheVideoOnlyWhenAHumanWouldBeRuined) {
    struct Case {
        const char* name;
        bool computer;
        bool ruinous;
        bool offered;
        int checks;
        bool paid;
    };
    for (const Case c : {Case{"computer, ruinous", true, true, true, 0, true},
                         Case{"human, affordable", false, false, true, 0, true},
                         Case{"human, ruinous, no offer", false, true, false, 1, true},
                         Case{"human, ruinous, offer", false, true, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        a->isAI = c.computer;
        a->money = 10000;
        a->bank = 0;
        b->money = 0;
        play.videoChecks = 0;
        play.videoOffered = c.offered;
        play.videoOffers.clear();
        play.tempBufferArr_.clear();
        play.happendEvent_ = game::_EVENT_NON_;
        const int fee = c.ruinous ? a->getTotalProperty() : 1200;
        play.payMoney_ = fee;
        queue(rec("landfee", "2", 1));
        play.goOnBufferEvent();
        EXPECT_EQ(play.videoChecks, c.checks);
        EXPECT_EQ(b->money, c.paid ? fee : 0);
        EXPECT_EQ(play.tempBufferArr_.empty(), c.paid);
        if (c.paid) {
            EXPECT_EQ(play.happendEvent_, game::_EVENT_CHARGE_);
            EXPECT_EQ(play.moods.back(), "getmoney=-" + std::to_string(fee));
        } else {
            ASSERT_EQ(play.videoOffers.size(), 1u);
            EXPECT_EQ(play.videoOffers[0]["adSlot"], "broken");
        }
    }
}

TEST_F(Executor, AFeeThatLeavesTheCurrentSeatShortStartsTheShortfall) {
    me->money = 500;
    me->bank = 0;
    play.payMoney_ = 2000;
    queue(rec("landfee", "1", 0));
    play.goOnBufferEvent();
    EXPECT_EQ(a->money, 50000 + 500);  // what the purses gave; the rest is debt
    EXPECT_LT(me->getTotalCash(), 0);
    EXPECT_EQ(play.bankruptcies, 1);  // no stocks, no lands
    EXPECT_TRUE(play.moods.empty());
}

TEST_F(Executor, AWatchedVideoWinsACardFromTheShop) {
    play.payMoney_ = 4000;
    play.addTempBuffer(R"({"event": "vedioAward", "event_id": "getcard", "toCharId": "-1"})");
    const std::size_t hand = me->allCards.size();
    play.goOnBufferEvent();
    ASSERT_EQ(me->allCards.size(), hand + 1);
    const int card = me->allCards.back();
    const auto shop = game::MyAppStore::getCardsForSale();
    EXPECT_NE(std::find(shop.begin(), shop.end(), card), shop.end());
    EXPECT_EQ(play.payMoney_, 0);
    EXPECT_EQ(play.lines.back(),
              (Line{10, game::_SYS_STR_GET_CARDS_, 0, -1, {std::to_string(card)}, 0}));
}

TEST_F(Executor, AMalformedRecordAtTheFrontIsDroppedAndTheNextGoesOn) {
    a->setStateCount(game::pSICK, 2);
    play.tempBufferArr_ = {"{broken", R"({"event": "usecard", "toCharId": "x"})",
                           rec("outHospital", "luck_mid", 1).dump()};
    play.goOnBufferEvent();
    EXPECT_EQ(a->inHospitalDays(), 0);
    EXPECT_TRUE(play.tempBufferArr_.empty());
    EXPECT_TRUE(h.log().contains("pending event refused"));
}

}  // namespace playtest
