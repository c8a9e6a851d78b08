// The computer player's ranking records and their comparators.
//
// Every comparator is built from one rule per key, a total preorder: numbers in the asked
// direction, and a value that is absent, not a number or NaN after every number (whatever
// the direction). Keys are taken one after the other, so each comparator is a strict weak
// order and sortRanking's stable sort is well defined; equal records keep the order in
// which the decision gathered them.

#include <algorithm>
#include <cmath>

#include "game/players/Char.h"

namespace game {

namespace {

// One key of two records: < 0 when x goes first.
int compareKey(const Char::RankRecord& x, const Char::RankRecord& y, std::string_view key,
               bool ascending) {
    // number() has already turned missing keys, pointer values and NaN into an empty optional, so
    // the comparisons below see two real numbers or stop at the next test.
    const std::optional<double> a = x.number(key);
    const std::optional<double> b = y.number(key);
    // With a absent and b present the sum is 0 + 1 = 1, so y goes first. With both absent it is 0,
    // a tie that lets the next key decide.
    if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);  // the absent value goes last
    // Ties must leave here: past this line one side is strictly ahead, so swapping x and y flips
    // the sign, which a strict weak order needs.
    if (*a == *b) return 0;
    const bool xFirst = ascending ? *a < *b : *a > *b;
    return xFirst ? -1 : 1;
}

int descending(const Char::RankRecord& x, const Char::RankRecord& y, std::string_view key) {
    return compareKey(x, y, key, false);
}

// The second key is read only on a tie in the first, and its direction is independent of the first
// key's.
int descendingThen(const Char::RankRecord& x, const Char::RankRecord& y, std::string_view key,
                   std::string_view then, bool thenAscending = false) {
    const int c = descending(x, y, key);
    return c != 0 ? c : compareKey(x, y, then, thenAscending);
}

}  // namespace

// ---- the record ----

Char::RankRecord& Char::RankRecord::set(std::string_view key, Value value) {
    // Looking up by view first means a std::string is built only for a new key; an existing key
    // has its value replaced. Returning the record lets calls be chained, as checkDoStickGod does.
    const auto it = values.find(key);
    if (it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    return *this;
}

// The pointer leads into the record's own storage, so it must not be kept after the record is
// gone.
const Char::RankRecord::Value* Char::RankRecord::find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Both numeric types widen to double without loss, so an int and a float compare by exact value:
// 16777217 still ranks above 16777216.0f, which it would not in float arithmetic.
std::optional<double> Char::RankRecord::number(std::string_view key) const {
    const Value* v = find(key);
    if (v == nullptr) return std::nullopt;
    if (const auto* i = std::get_if<std::int32_t>(v)) return static_cast<double>(*i);
    if (const auto* f = std::get_if<float>(v)) {
        if (std::isnan(*f)) return std::nullopt;
        return static_cast<double>(*f);
    }
    return std::nullopt;
}

// Stricter than number(): a value stored as float yields the fallback, even when it is whole.
int Char::RankRecord::intValue(std::string_view key, int fallback) const {
    const Value* v = find(key);
    if (const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr) return *i;
    return fallback;
}

// Null covers three cases that callers can't tell apart: no such key, a value of another type, or
// a stored null pointer.
BuildData* Char::RankRecord::land(std::string_view key) const {
    const Value* v = find(key);
    const auto* p = v ? std::get_if<BuildData*>(v) : nullptr;
    return p ? *p : nullptr;
}

// The record holds a plain pointer and does not keep the figure alive, so use the result while its
// owner still holds it.
NPC* Char::RankRecord::figure(std::string_view key) const {
    const Value* v = find(key);
    const auto* p = v ? std::get_if<NPC*>(v) : nullptr;
    return p ? *p : nullptr;
}

// ---- the comparators ----

int Char::CompareStep(const RankRecord& x, const RankRecord& y) {
    return compareKey(x, y, STEP, true);
}

int Char::CompareLandsFee(const RankRecord& x, const RankRecord& y) {
    return descendingThen(x, y, FEE, LANDS);
}

int Char::CompareStreetOwnRate(const RankRecord& x, const RankRecord& y) {
    return descendingThen(x, y, RATE, ABLEADD);
}

int Char::CompareTallest(const RankRecord& x, const RankRecord& y) {
    return descendingThen(x, y, FLOOR, LANDPROPERTY);
}

int Char::CompareCards(const RankRecord& x, const RankRecord& y) {
    return descending(x, y, CARDS);
}

int Char::CompareLandProperty(const RankRecord& x, const RankRecord& y) {
    return descendingThen(x, y, PROPERTY, OWNLAND);
}

int Char::CompareCash(const RankRecord& x, const RankRecord& y) {
    return descending(x, y, MONEY);
}

int Char::CompareOwnland(const RankRecord& x, const RankRecord& y) {
    return descending(x, y, OWNLAND);
}

int Char::CompareBuildFee(const RankRecord& x, const RankRecord& y) {
    return descending(x, y, FEE);
}

int Char::ComparerProperty(const RankRecord& x, const RankRecord& y) {
    return descending(x, y, PROPERTY);
}

// Types 5, 3, 3 with steps 9, 4, 1 rank as type 5, then type 3 at step 1, then type 3 at step 4:
// the type falls while the step rises.
int Char::CompareBuildtypeStep(const RankRecord& x, const RankRecord& y) {
    return descendingThen(x, y, BUILDTYPE, STEP, true);
}

int Char::ComparePriceFloor(const RankRecord& x, const RankRecord& y) {
    return descendingThen(x, y, LANDPRICE, FLOOR);
}

// The low LANDPROPERTY comes first and the high ENEMYLANDPROPERTY breaks ties: (0, 800) precedes
// (0, 500), and both precede (100, 5000).
int Char::CompareBoomDamage(const RankRecord& x, const RankRecord& y) {
    const int c = compareKey(x, y, LANDPROPERTY, true);
    return c != 0 ? c : descending(x, y, ENEMYLANDPROPERTY);
}

int Char::CompareStockCost(const RankRecord& x, const RankRecord& y) {
    return descending(x, y, STOCKCOST);
}

int Char::CompareStockBuy(const RankRecord& x, const RankRecord& y) {
    return descending(x, y, PROPERTY);
}

// The lists are static, so they are built on the first call and reused, not rebuilt for each
// comparison of a sort.
int Char::CompareLandsFeeFloor(const RankRecord& x, const RankRecord& y) {
    static const std::vector<std::string> keys{MYLANDS, FEE, FLOOR};
    static const std::vector<bool> ascendings{false, false, false};
    return ComparebyKeys(x, y, keys, ascendings);
}

int Char::ComparebyKeys(const RankRecord& x, const RankRecord& y,
                        const std::vector<std::string>& keys, const std::vector<bool>& ascendings) {
    // A key without a matching direction is ignored. If either list is empty the result is 0 for
    // any pair, and a sort keeps the gathered order.
    const std::size_t n = std::min(keys.size(), ascendings.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int c = compareKey(x, y, keys[i], ascendings[i]);
        if (c != 0) return c;
    }
    return 0;
}

// A null comparator leaves the records as they are. Otherwise "less" means strictly below zero;
// accepting 0 as well would break the ordering rule that std::stable_sort demands.
void Char::sortRanking(std::vector<RankRecord>& records, RankCompare compare) {
    if (compare == nullptr) return;
    std::stable_sort(
        records.begin(), records.end(),
        [compare](const RankRecord& x, const RankRecord& y) { return compare(x, y) < 0; });
}

}  // namespace game
