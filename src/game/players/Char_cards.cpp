// The hand, the card effects on one seat, the monthly character cards, the god offered on
// event days and the seat's lottery tickets.

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/NPC.h"
#include "game/board/RecordValues.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"
#include "game/shell/SystemMsgView.h"

namespace game {

namespace {

constexpr int kFirstGod = 810;
constexpr int kLastGod = 820;
constexpr int kMaxCardId = _CARD_FILLCARD_;

// The index is a figure id minus kFirstGod. The range test relies on the codes from pGOD_POOR_S to
// pGOD_UNLUCK_L being consecutive, so a new code placed between them would count as bad.
bool isBadGod(int index) {
    return (index >= pGOD_POOR_S && index <= pGOD_UNLUCK_L) || index == pGOD_DEVIEL_S;
}

// The whole numbers of a list among lo..hi; anything else in it is skipped.
std::vector<int> intsIn(const engine::JsonValue* list, int lo, int hi) {
    // A missing or non-array list gives an empty result, so a null from member() can be passed
    // straight in.
    std::vector<int> out;
    if (!list || !list->is_array()) return out;
    for (const auto& v : *list)
        if (const auto n = recordInt(v); n && *n >= lo && *n <= hi) out.push_back(*n);
    return out;
}

// Null in gives null out, which lets lookups be nested without checks between them. The pointer
// leads into the table and lasts no longer than it does.
const engine::JsonValue* member(const engine::JsonValue* table, const std::string& key) {
    if (!table || !table->is_object()) return nullptr;
    const auto it = table->find(key);
    return it == table->end() ? nullptr : &*it;
}

}  // namespace

// ---- the hand ----

void Char::buyCard(int cardid) {
    // No money is taken and cardMax is not checked here, so a hand can grow past its limit;
    // duplicates are allowed.
    allCards.push_back(cardid);
}

// Removes one copy, the first, and reports whether there was one. The _CARD_T_ROB_CARD_ case
// depends on that answer.
bool Char::throwCardId(int cardid) {
    const auto it = std::find(allCards.begin(), allCards.end(), cardid);
    if (it == allCards.end()) return false;
    allCards.erase(it);
    return true;
}

void Char::throwCard(int cardindex) {
    if (cardindex < 0 || static_cast<std::size_t>(cardindex) >= allCards.size()) return;
    allCards.erase(allCards.begin() + cardindex);
}

// Draws positions, not ids, and leaves the hand untouched. A card held twice can therefore appear
// twice in the result, but no single copy is picked again.
std::vector<int> Char::myRandCards(int n) const {
    std::vector<int> positions(allCards.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::vector<int> out;
    // Asking for 5 from a hand of 3 takes 3, and a negative n takes none, so Next below is not
    // called on an empty list.
    const int take = std::min<int>(std::max(n, 0), static_cast<int>(positions.size()));
    for (int i = 0; i < take; ++i) {
        const int pick = Constants::rand.Next(static_cast<int>(positions.size()));
        out.push_back(
            allCards[static_cast<std::size_t>(positions[static_cast<std::size_t>(pick)])]);
        positions.erase(positions.begin() + pick);
    }
    return out;
}

std::vector<int> Char::getRandCards(int n) {
    // A negative count really occurs: _CARD_FILLCARD_ passes cardMax minus the hand size, which
    // drops below zero when the hand is over its limit.
    if (n <= 0) return {};
    const std::vector<int> drawn = Game::getNoRepeatCards(n, true).kept;
    for (const int c : drawn) allCards.push_back(c);
    return drawn;
}

int Char::getRandCard() {
    const std::vector<int> drawn = getRandCards(1);
    return drawn.empty() ? -1 : drawn.front();
}

int Char::throwRandCard() {
    if (allCards.empty()) return -1;
    const int pick = Constants::rand.Next(static_cast<int>(allCards.size()));
    const int cardid = allCards[static_cast<std::size_t>(pick)];
    // Removal is by id, so with duplicates the first copy goes, not necessarily the drawn
    // position; the contents of the hand come out the same.
    throwCardId(cardid);
    return cardid;
}

std::vector<int> Char::throwRandCards(int n) {
    std::vector<int> out;
    // Stops when the hand runs out, so the result can be shorter than n and does not contain the
    // -1 of an empty hand.
    for (int i = 0; i < n && !allCards.empty(); ++i) out.push_back(throwRandCard());
    return out;
}

bool Char::hasCard(int cardid) const {
    return std::find(allCards.begin(), allCards.end(), cardid) != allCards.end();
}

// ---- announcing and applying a card ----

void Char::sayUseCardName(int cardId) {
    if (isAI) usedCard.push_back(cardId);
    if (host) {
        host->moveScreenToPoint(currPos);
        host->playSound("usecard");
        host->startSystemBoardEvent(_SYS_TEXT_CARD_INTRO_, 0, _id, cardId,
                                    {std::to_string(cardId)});
    }
    // Set even without a host, when nothing has been announced.
    cardEventId = cardId;
}

// Applies the effect to this seat, which need not be the seat whose turn it is; that one is
// current. For cards that move between seats, bufferEvent carries the card id from one call to the
// other. Cases that need the board or the host do nothing without it.
void Char::card(int cardId, bool useOnSelf) {
    BackGroundView* board = boardView();
    Char* current = host ? host->getCurrChar() : nullptr;
    // Shared by the car and the motorbike: 10 when this seat's ownedVehicle entry is 1, otherwise
    // 5.
    const int vehicleTurns = Constants::tableAt(GameData::ownedVehicle, _id) == 1 ? 10 : 5;
    switch (cardId) {
        case _CARD_SAME_MONEY_: {
            if (!host) break;
            std::vector<Char*> living;
            for (Char* s : host->getChars())
                if (s && s->char_state != DIED) living.push_back(s);
            if (living.empty()) break;
            // Summed in 64 bits because several int balances together could overflow an int. The
            // division drops the remainder: 100, 201 and 201 make 502, so three seats get 167 each
            // and 1 is lost.
            std::int64_t sum = 0;
            for (const Char* s : living) sum += s->money;
            const int mean = static_cast<int>(sum / static_cast<std::int64_t>(living.size()));
            for (Char* s : living) s->money = mean;
            break;
        }
        case _CARD_BUY_LAND_: {
            BuildData* land = board ? board->getBuildData(currPos) : nullptr;
            if (!land) break;
            // Payment comes before the change of owner because buOwner names the payee; the other
            // way round, the seat would be paying itself.
            pay(land->getTotalWorth(), "cash", land->buOwner);
            land->changeOwner(_id);
            break;
        }
        case _CARD_TURN_:
            changeDir();
            break;
        case _CARD_THIEF_:
            if (useOnSelf) {
                // The thief gains what this seat really lost: -1 for an empty hand.
                const int lost = throwRandCard();
                // The id is handed to the current seat through its bufferEvent. When the other
                // branch runs on that seat, it takes the card from there.
                if (current) current->bufferEvent = lost;
            } else if (bufferEvent >= 0 && bufferEvent <= kMaxCardId) {
                buyCard(bufferEvent);
            }
            break;
        case _CARD_STOP_:
            // The count is one lower when useOnSelf is set; FRIEND, ONE_STEP and DREAM below keep
            // the same difference of one.
            setStateCount(pSTOP, useOnSelf ? 1 : 2);
            break;
        case _CARD_SETUP_:
            setStateCount(pJAIL, 5);
            break;
        case _CARD_PAYFEE_: {
            if (!host) break;
            host->playSound("pay");
            const int due = host->payMoney();
            // The amount goes to the seat whose turn it is, or to -2 when there is none, which
            // keeps it apart from the -1 used for unowned land.
            pay(due, "", current ? current->_id : -2);
            host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_ROB_, _id, -1,
                                        {Game::numberCommaFormat(host->totalPayMoney())});
            break;
        }
        case _CARD_HYPING_:
        case _CARD_SEAL_ROAD_: {
            if (!board) break;
            // Both cards act on the run of lands found from the selected point. Sealing applies to
            // all of them, hyping just to those with an owner.
            const std::vector<BuildData*> lands =
                board->caculateSequenceLand(board->selectPoint, false).lands;
            if (host) host->shineShouldPayLand(lands);
            for (BuildData* land : lands) {
                if (cardId == _CARD_SEAL_ROAD_)
                    land->seal();
                else if (land->buOwner != -1)
                    land->hyping();
            }
            break;
        }
        case _CARD_FRIEND_:
            setStateCount(pFRIEND, useOnSelf ? 7 : 8);
            break;
        case _CARD_ONE_STEP_:
            setStateCount(pONESTEP, useOnSelf ? 3 : 4);
            break;
        case _CARD_CAR_:
            setStateCount(pCAR, vehicleTurns);
            updateStandImage();
            break;
        case _CARD_MOTO_:
            setStateCount(pMOTO, vehicleTurns);
            updateStandImage();
            break;
        case _CARD_ASSIGN_DICE_:
        case _CARD_TAMBRISE_:
            // The card is taken from the hand here, before the dice selection is ended with the
            // value waiting in bufferEvent.
            throwCardId(cardId);
            if (host) host->endSelectDiceEvent(bufferEvent);
            break;
        case _CARD_SUPERMAN_:
        case _CARD_CORVEL_:
        case _CARD_DORNEVAL_: {
            if (!board) break;
            const CGPoint to = board->selectPoint;
            // The facing is worked out while currPos still holds the old point, and the picture is
            // refreshed once both have changed.
            direction = checkDirectAt(to, true);
            currPos = to;
            updateStandImage();
            break;
        }
        case _CARD_DESTROY_CAR_:
            destroyCarSteps = 18;
            rebuildClips(true);
            break;
        case _CARD_INSURANCE_:
            money = Game::plusInt(money, 1000);
            break;
        case _CARD_DREAM_:
            setStateCount(pDREAM, useOnSelf ? 5 : 6);
            break;
        case _CARD_T_ROB_CARD_:
            if (useOnSelf) {
                // Only a card this seat really gave up passes on; otherwise nothing does.
                const int wanted = current ? current->bufferEvent : -1;
                const bool lost = throwCardId(wanted);
                // The -1 keeps the current seat from gaining a card that nobody lost, since the
                // other branch would otherwise add the wanted id.
                if (current && !lost) current->bufferEvent = -1;
            } else if (bufferEvent >= 0 && bufferEvent <= kMaxCardId) {
                buyCard(bufferEvent);
            }
            break;
        case _CARD_FILLCARD_:
            // With cardMax 8 and 5 cards in hand, 3 are drawn; a full hand asks for 0 and draws
            // nothing.
            getRandCards(cardMax - static_cast<int>(allCards.size()));
            break;
        default:
            break;
    }
}

// ---- monthly cards and the god offer ----

bool Char::checkIsGetCard() {
    const GameData* gd = GameData::current();
    // thisRoundChecked orders the two checks: the god offer sets 1 and needs a value below 1, this
    // one sets 2 and accepts up to 1. Cards may therefore follow a god offer, but once 2 is set
    // the offer is blocked too.
    if (thisRoundChecked > 1 || !gd || !gd->isToday1stDayOfMonth()) return false;
    // Marked before any card is looked up, so a seat that gains nothing is not checked again while
    // the mark stands.
    thisRoundChecked = 2;
    std::vector<int> candidates;
    if (const auto row = Constants::tableEntry(Constants::CHAR_MONTHLY_CARD_, _id);
        row && (*row)[0] != -1)
        candidates.push_back((*row)[0]);
    if (const auto ny = Constants::tableEntry(Constants::CHAR_NY_MONTHLY_CARD_, _id);
        ny && (*ny)[0] != -1 && GameData::char_suit_id(_id) == _SUIT_NY_)
        candidates.push_back((*ny)[0]);
    std::vector<std::string> added;
    for (const int c : candidates) {
        // The hand is tested again for each candidate, so if both tables name the same card, the
        // second finds the first already bought and is skipped.
        if (hasCard(c)) continue;
        buyCard(c);
        added.push_back(std::to_string(c));
    }
    if (added.empty()) return false;
    if (host) host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GET_CHAR_CARD_, _id, -1, added);
    return true;
}

// Returns true once a god has been dealt with or offered. The figure goes to the host's npcWork or
// npcRefuseWork, at once for the computer player or a seat with no god or a bad one, otherwise
// when the player presses a button.
bool Char::checkIsGetNPC() {
    const GameData* gd = GameData::current();
    BackGroundView* board = boardView();
    if (thisRoundChecked >= 1 || !host || !gd || !board) return false;
    const engine::JsonValue* mapRecord =
        member(host->godActivity(), "MAP-" + std::to_string(static_cast<int>(gd->level)));
    // The lists come from the server: only real days and real god figures count.
    const std::vector<int> days = intsIn(member(mapRecord, "GenerateDay"), 1, 31);
    const std::vector<int> gods = intsIn(member(mapRecord, "Gods"), kFirstGod, kLastGod);
    if (days.empty() || gods.empty()) return false;
    // std::chrono::day converts to unsigned and only explicitly, hence the inner cast before the
    // one to int.
    const int today = static_cast<int>(static_cast<unsigned>(gd->getNowDate().day()));
    if (std::find(days.begin(), days.end(), today) == days.end()) return false;
    // Set only once the day matches, so a call on any other day leaves the mark alone.
    thisRoundChecked = 1;
    const int figure =
        gods[static_cast<std::size_t>(Constants::rand.Next() % static_cast<int>(gods.size()))];
    NPC& npc = NPC::newNPC(*board, figure);
    const int attached = stickState();
    // Nothing worth keeping is attached, so the new god is taken without a question, by human and
    // computer seats alike.
    if (attached == -1 || isBadGod(attached)) {
        host->npcWork(npc);
        return true;
    }
    if (isAI) {
        if (AI_decideGetNPC(figure))
            host->npcWork(npc);
        else
            host->npcRefuseWork(npc);
        return true;
    }
    // The figure is kept here while the message waits for an answer. The "sel" texts below match
    // the names of the two methods that pick it up, so renaming either method means changing its
    // text as well.
    offeredGod_ = npc;
    const MsgTarget self(this);
    MsgTable yes{
        {"image", std::string("event_btn_ok")}, {"folder", std::string("activity_collection")},
        {"anchor", std::string("arc_tl")},      {"point", std::string("arc_l,arc_b")},
        {"sel", std::string("acceptGodOffer")}, {"target", self}};
    MsgTable no{
        {"image", std::string("event_btn_no")}, {"folder", std::string("activity_collection")},
        {"anchor", std::string("arc_tr")},      {"point", std::string("arc_r,arc_b")},
        {"sel", std::string("refuseGodOffer")}, {"target", self}};
    MsgTable title{{"image", std::string("event_newyear_title_god")},
                   {"folder", std::string("activity_collection")}};
    MsgTable god{{"image", "npc_" + std::to_string(figure) + "@2x"},
                 {"atlas", std::string("map_npc_Atlas")},
                 {"anchor", std::string("arc_bc")},
                 {"point", std::string("arc_c,arc_b-60")}};
    MsgTable boardInfo{{"board", std::string("event_newyear_2")},
                       {"folder", std::string("activity_collection")},
                       {"subview", std::vector<MsgTable>{title, god}}};
    SystemMsgView::create("", {}, {}, {yes, no}, boardInfo, false);
    return true;
}

void Char::acceptGodOffer() {
    NPC* npc = offeredGod_.get();
    // Cleared before the host is called, so a second answer finds no figure and does nothing.
    offeredGod_ = nullptr;
    if (npc && host) host->npcWork(*npc);
}

void Char::refuseGodOffer() {
    NPC* npc = offeredGod_.get();
    offeredGod_ = nullptr;
    if (npc && host) host->npcRefuseWork(*npc);
}

// Asked when a god that is not bad is already attached. The two named figures, the same god again,
// or fewer than 3 stick days mean yes; otherwise a coin decides, and only that case uses the logic
// stream.
bool Char::AI_decideGetNPC(int npcid) const {
    if (npcid == kFirstGod + pGOD_RICH_L || npcid == kFirstGod + pGOD_LUCK_L) return true;
    const int attached = stickState();
    if (attached >= 0 && npcid == kFirstGod + attached) return true;
    if (stickDays() < 3) return true;
    return Constants::rand.Next(2) == 1;
}

// ---- mini-game rewards ----

void Char::checkGameReward(int gameid, const std::string& reward) {
    // Game 4 rewards a list of card ids, game 5 a figure id, and games 1 to 3 a number of card
    // points.
    constexpr int kMatchCard = 4, kRoulette = 5;
    if (gameid < 1 || gameid > kRoulette) {
        engine::logWarning("seat " + stringValue() + ": no mini-game " + std::to_string(gameid));
        return;
    }
    if (gameid == kMatchCard) {
        std::vector<std::string> won;
        std::size_t start = 0;
        // Walks the comma-separated ids: "3,7" buys two cards. An empty reward skips the loop, and
        // a trailing comma leaves an empty last part that is logged and ignored while the other
        // cards still count.
        while (!reward.empty()) {
            const std::size_t at = reward.find(',', start);
            const std::string part =
                reward.substr(start, at == std::string::npos ? at : at - start);
            const auto id = recordInt(engine::JsonValue(part));
            // A card id has to be an index into the price table; the lower bound is tested before
            // the cast comparison matters.
            if (id && *id >= 0 && *id < static_cast<int>(Constants::_CARD_PRICE_.size())) {
                buyCard(*id);
                won.push_back(std::to_string(*id));
            } else {
                engine::logWarning("seat " + stringValue() + ": mini-game card \"" + part +
                                   "\" ignored");
            }
            if (at == std::string::npos) break;
            start = at + 1;
        }
        // Counted after all cards are in, so the host is asked once for the whole excess: 10 cards
        // with cardMax 8 make 2. Human seats are not asked from here.
        const int over = static_cast<int>(allCards.size()) - cardMax;
        if (isAI && over > 0 && host) host->checkForThrowCard(*this, over);
        if (host) host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GET_CARDS_, _id, -1, won);
        return;
    }
    const auto n = recordInt(engine::JsonValue(reward));
    if (gameid == kRoulette) {
        BackGroundView* board = boardView();
        // The range starts below kFirstGod, so the roulette may also bring figures that are not
        // gods. Testing !n first keeps an unreadable reward from being dereferenced.
        if (!n || *n < 801 || *n > kLastGod || !board || !host) {
            engine::logWarning("seat " + stringValue() + ": roulette figure \"" + reward +
                               "\" ignored");
            return;
        }
        host->npcWork(NPC::newNPC(*board, *n));
        return;
    }
    if (!n || *n < 0) {
        engine::logWarning("seat " + stringValue() + ": mini-game points \"" + reward +
                           "\" ignored");
        return;
    }
    cardPoint = Game::plusInt(cardPoint, *n);
    if (host) {
        host->updateCharNumberInfoImage();
        host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GAME_EARN_, _id, -1, {reward});
    }
}

// Splits at the first semicolon: "2;150" gives game 2 and reward "150", and "4;3,7" passes "3,7"
// on whole. Without a semicolon the id part is the entire text, and the test below refuses it.
void Char::checkGameRewardText(const std::string& idAndReward) {
    const std::size_t semi = idAndReward.find(';');
    const auto id = recordInt(engine::JsonValue(idAndReward.substr(0, semi)));
    if (semi == std::string::npos || !id) {
        engine::logWarning("seat " + stringValue() + ": mini-game result \"" + idAndReward +
                           "\" ignored");
        return;
    }
    checkGameReward(*id, idAndReward.substr(semi + 1));
}

// ---- lottery ----

void Char::buyLottery(int num) {
    buyLottery(num, GameData::aLottoAmount());
}

void Char::buyLotteryAuto(int num) {
    // Half price in whole numbers, so an odd amount is rounded down.
    buyLottery(num, GameData::aLottoAmount() / 2);
}

void Char::buyLottery(int num, int cost) {
    // Refused before anything changes: no ticket is added, no draw round set and no money taken.
    if (num < 1 || num > Constants::LOTTO_NUM_MAX) {
        engine::logWarning("seat " + stringValue() + ": no lottery number " + std::to_string(num));
        return;
    }
    if (GameData* gd = GameData::current()) {
        using namespace std::chrono;
        const year_month_day today = gd->getNowDate();
        // The draw runs on the first turn of its day, so a ticket bought on the 15th itself
        // waits for the next month's draw.
        year_month_day target = today.year() / today.month() / day{15};
        if (today.day() >= day{15}) {
            // year_month arithmetic carries over the year, so a ticket from 20 December aims at 15
            // January of the next year.
            const year_month next = today.year() / today.month() + months{1};
            target = next.year() / next.month() / day{15};
        }
        // Counting through sys_days respects month lengths: 20 January to 15 February is 26 days.
        // With one round per day, roundCount 40 sets the draw at round 66.
        const int days = static_cast<int>((sys_days(target) - sys_days(today)).count());
        gd->lotteryRound = Game::plusInt(gd->roundCount, days);
    }
    // The tickets live as text, so they are read, extended, sorted and written back: "5,12" plus 7
    // becomes "5,7,12". intToString has to produce the comma form that lotteryNumbers splits.
    std::vector<int> nums = lotteryNumbers();
    nums.push_back(num);
    std::sort(nums.begin(), nums.end());
    lotteries = Game::intToString(nums);
    pay(cost, "cash", -1);
}

// Parts that are not whole numbers are skipped, so the next purchase writes the text back without
// them.
std::vector<int> Char::lotteryNumbers() const {
    std::vector<int> out;
    std::size_t start = 0;
    while (start <= lotteries.size() && !lotteries.empty()) {
        const std::size_t at = lotteries.find(',', start);
        const std::string part =
            lotteries.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (const auto n = recordInt(engine::JsonValue(part))) out.push_back(*n);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// Swaps ticket numbers above LOTTO_NUM_MAX for random free ones and keeps the rest. If none is too
// high, the stored text stays exactly as it was.
void Char::checkLottoValid() {
    if (lotteries.empty()) return;
    std::vector<int> nums = lotteryNumbers();
    std::sort(nums.begin(), nums.end());
    bool changed = false;
    // Fetched at the first number that needs replacing and then kept for the whole loop. Erasing
    // each pick from it stops two replacements from taking the same entry.
    std::optional<std::vector<int>> free;
    std::vector<int> out;
    for (const int n : nums) {
        if (n <= Constants::LOTTO_NUM_MAX) {
            out.push_back(n);
            continue;
        }
        changed = true;
        if (!free) free = GameData::validLotto();
        if (free->empty()) continue;  // no number left: this one is dropped
        const int pick = Constants::rand.Next(static_cast<int>(free->size()));
        out.push_back((*free)[static_cast<std::size_t>(pick)]);
        free->erase(free->begin() + pick);
    }
    if (changed || out.size() != nums.size()) lotteries = Game::intToString(out);
}

void Char::addCardPoints(int points) {
    cardPoint = Game::plusInt(cardPoint, points);
}

void Char::checkForThrowCard(int count) {
    // Human seats are left alone here; for the computer player the host handles discarding count
    // cards.
    if (isAI && host) host->checkForThrowCard(*this, count);
}

}  // namespace game
