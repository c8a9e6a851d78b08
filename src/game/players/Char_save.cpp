// The seat's save record: 51 entries in a fixed order (docs/players.md). The record comes
// from disk or from the server, so it is checked in full before anything is changed: every
// number must be a whole number in its range, every flag a flag, every text of its form.
// Card ids outside the game's cards are dropped, counters below 0 read as 0, running
// counters are re-listed in their saved order; anything else out of shape refuses the
// record. Floats are written and read without the process locale.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "game/board/RecordValues.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/SaveSlotVersion.h"
#include "game/data/StockSystem.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

// Entry positions (0-based) of the record.
enum : std::size_t {
    kId = 0,
    kMoney,
    kBank,
    kIsAI,
    kUseAI,
    kCredit,
    kCreditDeadline,
    kCardPoint,
    kCardMax,
    kPos,
    kDirection,
    kState,
    // The counters take one entry for each state, 27 of them, so a counter c sits at entry 12 + c
    // and the hand follows at 12 + 27 = 39. A new state counter shifts every later position and
    // changes the record's length.
    kCounters,                              // 12 .. 38
    kHand = kCounters + Char::kStateCount,  // 39
    kStateVec,                              // 40
    kHoldings,                              // 41
    kFriend,                                // 42
    kWithBomb,                              // 43
    kBombSteps,                             // 44
    kSelectDir,                             // 45
    kWithDestroyCar,                        // 46
    kDestroyCarSteps,                       // 47
    kLotteries,                             // 48
    kBuyLottoCount,                         // 49
    kRoundChecked,                          // 50
};
// Ties the positions to the record size, so an entry added here without the size changing fails to
// compile. The order of the pushes in saveData is not covered by this and has to be kept equal by
// hand.
static_assert(kRoundChecked + 1 == Char::kRecordSize);

constexpr int kMaxCardId = _CARD_FILLCARD_;  // cards 0..50

// Returns false in every case, so a check can report and leave in one statement. A null `why`
// means that the caller wants only the verdict.
bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// The whole text has to be consumed: "12" gives 12 and "-3" gives -3, while "12a", " 12", "+12"
// and the empty text give nothing. A number beyond the int range comes back as an error code and
// is refused as well.
std::optional<int> wholeText(std::string_view text) {
    int out = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return out;
}

// Same rule as wholeText, with exponents allowed ("1.5e3" is 1500). The finite test is needed
// because from_chars also reads "inf" and "nan".
std::optional<float> floatText(std::string_view text) {
    float out = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(out)) return std::nullopt;
    return out;
}

// to_chars without a precision writes the shortest text that reads back as the same float, so a
// cost survives any number of saves and loads unchanged.
std::string floatToText(float v) {
    char buf[64];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return std::string(buf, p);
}

// The parts are views into the caller's text, which has to outlive them. Empty parts are kept:
// "1,,2" gives three parts and "" gives one empty part, so the number readers get to refuse them.
std::vector<std::string_view> splitComma(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(',', start);
        out.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

// "x,y" with whole numbers on the board's largest grid.
std::optional<CGPoint> cellText(std::string_view text) {
    // Exactly two parts are needed: "3,4" is the cell (3, 4), while "3", "3,4,5" and "3.5,4" are
    // refused. What saveData writes through ToString has to fit this form, or the seat can't be
    // restored.
    const auto parts = splitComma(text);
    if (parts.size() != 2) return std::nullopt;
    const auto x = wholeText(parts[0]);
    const auto y = wholeText(parts[1]);
    if (!x || !y || *x < 0 || *y < 0 || *x >= kMaxMapSide || *y >= kMaxMapSide) return std::nullopt;
    return CGPoint(static_cast<float>(*x), static_cast<float>(*y));
}

struct Holding {
    int stockId = 0;
    int shares = 0;
    float cost = 0;
};

// Reads "stock,shares,cost", the form saveData writes: "3,200,12.5" is stock 3, 200 shares,
// average cost 12.5. The text is copied to a local first because the parts point into it. Whether
// the market lists the stock is left to loadData.
std::optional<Holding> holdingText(const engine::JsonValue& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string text = v.get<std::string>();
    const auto parts = splitComma(text);
    if (parts.size() != 3) return std::nullopt;
    const auto id = wholeText(parts[0]);
    const auto shares = wholeText(parts[1]);
    const auto cost = floatText(parts[2]);
    if (!id || !shares || !cost || *id < 0 || *shares < 0 || *cost < 0) return std::nullopt;
    return Holding{*id, *shares, *cost};
}

// Lottery numbers: "" or positive whole numbers joined by ",". Numbers above the top one
// are allowed: the restore repairs them (checkLottoValid).
bool lotteryText(const engine::JsonValue& v) {
    if (!v.is_string()) return false;
    const std::string text = v.get<std::string>();
    if (text.empty()) return true;
    if (text.size() > 1000) return false;
    // An empty part fails wholeText, so "5,,7" and a trailing comma are refused, though the wholly
    // empty text was accepted above.
    for (const auto part : splitComma(text)) {
        const auto n = wholeText(part);
        if (!n || *n < 1) return false;
    }
    return true;
}

// The limit is tested before the reserve, so the record can't ask for more memory than the caller
// allows. One bad item refuses the whole list; an empty list is a valid result and differs from
// nullopt.
std::optional<std::vector<int>> intListOf(const engine::JsonValue& v, std::size_t limit) {
    if (!v.is_array() || v.size() > limit) return std::nullopt;
    std::vector<int> out;
    out.reserve(v.size());
    for (const auto& item : v) {
        const auto n = recordInt(item);
        if (!n) return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

}  // namespace

// Entries carry no names, so each push has to stand at the position the enum gives it. A new entry
// needs its place here, in the enum, in checkRecord and in loadData.
engine::JsonValue Char::saveData() {
    engine::JsonValue r = engine::JsonValue::array();
    r.push_back(_id);
    r.push_back(money);
    r.push_back(bank);
    r.push_back(isAI);
    r.push_back(useAI);
    r.push_back(credit);
    r.push_back(creditDeadline);
    r.push_back(cardPoint);
    r.push_back(cardMax);
    r.push_back(currPos.ToString());
    r.push_back(direction);
    r.push_back(static_cast<int>(char_state));
    for (const int c : stateCount) r.push_back(c);
    engine::JsonValue hand = engine::JsonValue::array();
    for (const int c : allCards) hand.push_back(c);
    r.push_back(std::move(hand));
    engine::JsonValue running = engine::JsonValue::array();
    for (const int c : stateVec) running.push_back(c);
    r.push_back(std::move(running));
    // A seat without a holdings list writes an empty list, so the entry is present in either case
    // and the later positions hold.
    engine::JsonValue holdings = engine::JsonValue::array();
    if (ownStocks)
        for (const Owning& o : *ownStocks)
            holdings.push_back(std::to_string(o.stockId) + "," + std::to_string(o.ownedNum) + "," +
                               floatToText(o.averageCost));
    r.push_back(std::move(holdings));
    r.push_back(friendWithId);
    r.push_back(withBomb);
    // Only the number of steps left is stored for a bomb, not the object; loadData has a new one
    // made and hands it this number.
    r.push_back(bomb() ? bomb()->stepsLeft() : 0);
    r.push_back(enableSelectDir);
    r.push_back(withDestroyCar);
    r.push_back(destroyCarSteps);
    r.push_back(lotteries);
    r.push_back(buyLottoCount);
    r.push_back(thisRoundChecked);
    return r;
}

// Works from the given id and record and changes no seat. It stops at the first fault and puts
// that one in `why`. loadData takes values out of the record without testing them again, so a
// check loosened here has to be matched there.
bool Char::checkRecord(int charId, const engine::JsonValue& record, std::string* why) {
    if (!record.is_array()) return fail(why, "a seat record is a list");
    // The slot's repairs bring an older record to the current length before the seats see
    // it (SlotMigration); a record of another length is damaged.
    const auto entries = static_cast<std::size_t>(seatRecordEntries(kCurrentSlotVersion));
    // Has to come before any access by position, since the checks below index the record up to its
    // last entry.
    if (record.size() != entries)
        return fail(why, "a seat record has " + std::to_string(record.size()) + " entries, not " +
                             std::to_string(entries));
    const auto intAt = [&](std::size_t i) { return recordInt(record[i]); };
    const auto boolAt = [&](std::size_t i) { return recordBool(record[i]); };
    const auto id = intAt(kId);
    if (!id || *id != charId)
        return fail(why, "seat record is not of character " + std::to_string(charId));
    // The message counts entries from 1, so a bad kMoney at position 1 is reported as entry 2.
    // Money and bank may be negative; a loan or hand limit below 0 is refused further down.
    for (const std::size_t i : {kMoney, kBank, kCredit, kCreditDeadline, kCardPoint, kCardMax,
                                kBombSteps, kDestroyCarSteps, kBuyLottoCount})
        if (!intAt(i))
            return fail(why,
                        "seat record entry " + std::to_string(i + 1) + " is not a whole number");
    for (const std::size_t i : {kIsAI, kUseAI, kWithBomb, kSelectDir, kWithDestroyCar})
        if (!boolAt(i))
            return fail(why,
                        "seat record entry " + std::to_string(i + 1) + " is not true or false");
    if (*intAt(kCredit) < 0) return fail(why, "seat record loan is negative");
    if (*intAt(kCardMax) < 0) return fail(why, "seat record hand limit is negative");
    // The type is tested first because the text can only be taken out of a string value.
    if (!record[kPos].is_string() || !cellText(record[kPos].get<std::string>()))
        return fail(why, "seat record cell is not \"x,y\" on a board");
    const auto dir = intAt(kDirection);
    if (!dir || *dir < 0 || *dir > 3) return fail(why, "seat record facing is not 0 to 3");
    // A state reads back as NORMAL unless it is DIED; 2 to 5 are unused values of the same
    // range, which stored slots hold.
    const auto state = intAt(kState);
    if (!state || *state < NORMAL || *state > DIED)
        return fail(why, "seat record state is not 0 to 6");
    // Only the type matters here: a counter of -3 passes and loadData turns it into 0.
    for (std::size_t i = 0; i < kStateCount; ++i)
        if (!intAt(kCounters + i))
            return fail(why, "seat record counter " + std::to_string(i) + " is not a whole number");
    // Bounds the number of cards and asks for whole numbers. Ids that are no card of the game
    // pass, since loadData filters them out.
    if (!intListOf(record[kHand], kMaxHand)) return fail(why, "seat record hand is not a list");
    if (!intListOf(record[kStateVec], 1000))
        return fail(why, "seat record running counters are not a list");
    if (!record[kHoldings].is_array() || record[kHoldings].size() > kMaxHoldings)
        return fail(why, "seat record holdings are not a list");
    for (const auto& h : record[kHoldings])
        if (!holdingText(h)) return fail(why, "seat record holding is not \"stock,shares,cost\"");
    const auto friendId = intAt(kFriend);
    if (!friendId || *friendId < -1 || *friendId >= Constants::_MAX_CHAR_)
        return fail(why, "seat record friend is not -1 or a character");
    if (!lotteryText(record[kLotteries]))
        return fail(why, "seat record lottery numbers are not numbers joined by \",\"");
    // The daily mark has two accepted forms, a whole number or the empty text; loadData reads the
    // empty one as 2.
    const auto& checked = record[kRoundChecked];
    const bool empty = checked.is_string() && checked.get<std::string>().empty();
    if (!empty && !recordInt(checked))
        return fail(why, "seat record daily check mark is not a whole number");
    return true;
}

// The full check runs before the first assignment, so a refused record returns false with the seat
// exactly as it was. From there on nothing refuses the record; values are only clamped or dropped.
bool Char::loadData(const engine::JsonValue& record) {
    std::string why;
    if (!checkRecord(_id, record, &why)) {
        engine::logError("seat " + stringValue() + " not restored: " + why);
        return false;
    }
    // These read the optional without testing it, which holds only for entries that checkRecord
    // has verified.
    const auto intAt = [&](std::size_t i) { return *recordInt(record[i]); };
    const auto boolAt = [&](std::size_t i) { return *recordBool(record[i]); };
    money = intAt(kMoney);
    bank = intAt(kBank);
    isAI = boolAt(kIsAI);
    useAI = boolAt(kUseAI);
    credit = intAt(kCredit);
    creditDeadline = std::max(0, intAt(kCreditDeadline));
    cardPoint = intAt(kCardPoint);
    cardMax = intAt(kCardMax);
    currPos = *cellText(record[kPos].get<std::string>());
    direction = intAt(kDirection);
    // The stored state is taken over as it is for now; near the end anything but DIED becomes
    // NORMAL.
    char_state = static_cast<CHAR_STATE_ID>(intAt(kState));
    for (std::size_t i = 0; i < kStateCount; ++i) stateCount[i] = std::max(0, intAt(kCounters + i));

    allCards.clear();
    const std::vector<int> hand = *intListOf(record[kHand], kMaxHand);
    for (const int c : hand)
        if (c >= 0 && c <= kMaxCardId) allCards.push_back(c);
    // The running list keeps its saved order for counters that do run, once each; a running
    // counter the list missed goes after them, so the list and the counters agree.
    stateVec.clear();
    const std::vector<int> running = *intListOf(record[kStateVec], 1000);
    // With counters 2, 5 and 7 above 0 and a saved list of 5, 2, 5, 9, this loop keeps 5, 2: the
    // second 5 is a repeat and counter 9 doesn't run. The next loop appends 7, giving 5, 2, 7. The
    // counters have to be restored before this.
    for (const int c : running)
        if (c >= 0 && c < kStateCount && stateCount[static_cast<std::size_t>(c)] > 0 &&
            std::find(stateVec.begin(), stateVec.end(), c) == stateVec.end())
            stateVec.push_back(c);
    for (int c = 0; c < kStateCount; ++c)
        if (stateCount[static_cast<std::size_t>(c)] > 0 &&
            std::find(stateVec.begin(), stateVec.end(), c) == stateVec.end())
            stateVec.push_back(c);
    // The record has no entry for this list, so it starts empty rather than keep what the seat
    // held before the load.
    usedCard.clear();

    if (!ownStocks) ownStocks = std::make_shared<OwningList>();
    // The existing list is emptied and refilled in place, so whoever shares the pointer sees the
    // restored holdings.
    ownStocks->clear();
    // Holdings of a stock the map's market does not list are dropped.
    const std::size_t stocks = StockSystem::sharedSystem().stocks.size();
    for (const auto& h : record[kHoldings]) {
        const Holding hd = *holdingText(h);
        // The market has to hold the map's stocks before a seat is loaded: with an empty market
        // every holding would be dropped here. With 10 stocks the ids 0 to 9 stay. The id can't be
        // negative after the check, so the cast keeps its value.
        if (static_cast<std::size_t>(hd.stockId) >= stocks) {
            engine::logWarning("seat " + stringValue() + ": holding of unknown stock " +
                               std::to_string(hd.stockId) + " dropped");
            continue;
        }
        ownStocks->emplace_back(hd.stockId, hd.shares, hd.cost);
    }

    friendWithId = intAt(kFriend);
    withBomb = boolAt(kWithBomb);
    const int bombSteps = std::max(0, intAt(kBombSteps));
    // Making the bomb needs the host, so the host has to be set before the load for the bomb and
    // its saved steps to return.
    if (withBomb && host) {
        imgBomb = host->createBomb(_id);
        if (SeatBomb* b = bomb()) {
            b->setStepsLeft(bombSteps);
            b->updateLastRound();
        }
    }
    enableSelectDir = boolAt(kSelectDir);
    withDestroyCar = boolAt(kWithDestroyCar);
    destroyCarSteps = std::max(0, intAt(kDestroyCarSteps));
    lotteries = record[kLotteries].get<std::string>();
    buyLottoCount = std::max(0, intAt(kBuyLottoCount));
    // An empty daily mark counts the monthly cards as dealt.
    thisRoundChecked = 2;
    // Out-of-range marks are pulled in: 7 becomes 2 and -1 becomes 0. A mark without a number
    // keeps the 2 set above.
    if (const auto n = recordInt(record[kRoundChecked])) thisRoundChecked = std::clamp(*n, 0, 2);

    if (char_state != DIED) char_state = NORMAL;
    recomputeDice();
    // Runs on the filtered hand, so ids dropped above never reach the shared card buffer.
    for (const int c : allCards) Game::removeBufferCard(c);
    return true;
}

}  // namespace game
