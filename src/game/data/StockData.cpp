/*
 * Simulates a stock's price as a daily random walk and turns its state into JSON text and back.
 * moveOneDay() takes a percentage from changeRate(), which mixes the stock's own momentum SA with
 * the shared marketIndex, then rounds the price to a step, steers it toward a band around
 * initPrice and records it. Prices are whole hundredths. The draws come from the runtime's logic
 * stream, so their number and order decide later results; without a runtime they yield zero.
 * updateMarket() has to run before the stocks move if they are to feel the new index.
 */
#include "game/data/StockData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"

namespace game {

float StockData::marketIndex = 0.0f;
int StockData::map = 0;

namespace {

// The lambda runs during static initialisation, and its registration is the point; the bool only
// gives it something to initialise. Both statics outlive a single runtime, so a new static needs
// its own line in this reset.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.StockData", [] {
        StockData::marketIndex = 0.0f;
        StockData::map = 0;
    });
    return true;
}();

constexpr std::size_t kMaxStockText = 64 * 1024;  // a stock's record is about 1.5 KB
constexpr double kTwoPi = 6.2831855;              // the constant of the normal draw

engine::RandomStream* logic() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? &rt->random().logic : nullptr;
}

// Clamping happens in 64 bits before the cast, so the narrowing loses nothing as long as both
// bounds fit an int.
int clampInt(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return static_cast<int>(std::clamp(v, lo, hi));
}

// A whole number under `key` in any text form, or nothing when the key is missing or its
// value has no whole-number reading. The engine's reader gives its default for a value it
// cannot read, so two different defaults tell a real reading from a fallback.
std::optional<std::int64_t> wholeNumber(const engine::JsonValue& obj, const char* key) {
    const auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    const std::int64_t a = engine::jsonInt64(*it, 0);
    const std::int64_t b = engine::jsonInt64(*it, 1);
    if (a != b) return std::nullopt;
    return a;
}

}  // namespace

// ---------------------------------------------------------------- random draws

float StockData::drand48() {
    engine::RandomStream* r = logic();
    if (r == nullptr) return 0.0f;
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(r->next() >> 40) / 16777215.0f;
}

int StockData::rand() {
    engine::RandomStream* r = logic();
    return r != nullptr ? r->belowInt(100000000) : 0;
}

// Box-Muller transform: two uniform draws give one normal value with mean 0 and deviation 1. u1
// sets the distance from zero (u1 = 1 gives 0) and u2 the angle.
double StockData::standardNormal() {
    engine::RandomStream* r = logic();
    if (r == nullptr) return 0.0;
    // u1 in (0, 1]: ln(u1) is finite, so the draw is at most about 5.8 standard deviations.
    const double u1 = static_cast<double>((r->next() >> 40) + 1) / 16777216.0;
    const double u2 = static_cast<double>(drand48());
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

double StockData::gaussian(double mean, double deviation) {
    return mean + deviation * standardNormal();
}

void StockData::updateMarket() {
    marketIndex = static_cast<float>(standardNormal());
}

void StockData::NSLog(std::string_view text) {
    engine::logInfo(text);
}

// ---------------------------------------------------------------- arithmetic and text

int StockData::calculateBase(int price) {
    // The step grows with the price: 999 gives 1, 1000 gives 5, 5000 gives 10 and 12000 gives 50.
    for (int v : {1, 10, 100, 1000}) {
        if (price < 1000 * v) return v;
        if (price < 5000 * v) return 5 * v;
    }
    return 1;  // 5000000 or more
}

double StockData::roundHalfEven(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    // An exact half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. fmod keeps the
    // sign, so an odd negative floor yields -1, not 0, and -2.5 becomes -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::string StockData::formatHundredths(std::int64_t hundredths) {
    // In whole hundredths, so no binary fraction can round a shown price the wrong way.
    const bool negative = hundredths < 0;
    // Negating as unsigned is defined even for the smallest 64-bit value, which has no positive
    // counterpart.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    const std::string whole = std::to_string(magnitude / 100);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567
        // hundredths has the whole part 12345 and reads "12,345.67".
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    const auto cents = static_cast<unsigned>(magnitude % 100);
    return (negative ? "-" : "") + grouped + "." + static_cast<char>('0' + cents / 10) +
           static_cast<char>('0' + cents % 10);
}

std::string StockData::formattedPrice() const {
    return formatHundredths(price);
}
std::string StockData::formattedWeekAvg() const {
    return formatHundredths(weekPrice);
}
std::string StockData::formattedHigh() const {
    return formatHundredths(high);
}
std::string StockData::formattedLow() const {
    return formatHundredths(low);
}

std::string StockData::formattedChange() const {
    return change > 0 ? "+" + formatHundredths(change) : formatHundredths(change);
}

StockState StockData::getState() const {
    // Exact float comparison works because changeRate() returns or clamps to this very limit. The
    // limit states come before the change tests, so a limit day counts as one even when rounding
    // to the step leaves change at 0.
    if (rate == static_cast<float>(CHANGE_LIMIT)) return LimitUp;
    if (rate == -static_cast<float>(CHANGE_LIMIT)) return LimitDown;
    if (change > 0) return Rise;
    if (change < 0) return Fall;
    return Unchanged;
}

void StockData::updateStockName() {
    // Without the map's texts (a test set-up) a stock still has a name.
    if (MAPS_INFO::STOCK_NAME() == nullptr)
        stockName = "test stock " + std::to_string(stockId);
    else
        stockName = SYSTEM_MSG::msgType(_SYS_TEXT_STOCK_NAME_, stockId);
}

// ---------------------------------------------------------------- a new stock

void StockData::drawActivity() {
    // AC falls in 0.3 to 1.3 and scales the daily swing; limitFactor falls in 0.25 to 0.75 and
    // sets the band that moveOneDay() steers by.
    AC = drand48() + 0.3f;
    limitFactor = drand48() * 0.5f + 0.25f;
}

StockData::StockData(int id) : stockId(id) {
    // Two separate statements fix the order of the draws, which operands of one expression would
    // not.
    const float u = drand48();
    const int r = rand();
    initPrice = static_cast<int>((static_cast<double>(u) * (r % 250) + 20.0) * 100.0);
    price = initPrice;
    priceBase = calculateBase(price);
    // high and low start on the price step while price keeps the exact draw: 12347 has step 50, so
    // both start at 12300.
    high = low = price - price % priceBase;
    amount = amountDraw();
    total = rand() % 2 == 1 ? 10000 : 5000;
    // An id outside the table gets sector 0, for which changeRate() draws no movement of its own.
    sector = id >= 0 && id < STOCK_NUM ? INIT_SECTOR[static_cast<std::size_t>(id)] : 0;
    drawActivity();
    updateStockName();
}

// ---------------------------------------------------------------- text form

std::string StockData::ToString() const {
    // rate, SA and AC are not written, so a restored stock starts without momentum and with a
    // fresh activity.
    engine::JsonValue o = engine::JsonValue::object();
    o["stockId"] = stockId;
    o["initPrice"] = initPrice;
    o["price"] = price;
    o["change"] = change;
    o["ownerId"] = ownerId;
    o["amount"] = amount;
    o["total"] = total;
    o["high"] = high;
    o["low"] = low;
    o["priceBase"] = priceBase;
    o["weekPrice"] = weekPrice;
    o["strongHand"] = strongHand;
    o["sector"] = sector;
    o["prices"] = prices;
    o["limitFactor"] = engine::floatToJson(limitFactor);
    return engine::dump(o);
}

std::optional<StockData> StockData::parse(std::string_view json, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<StockData> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (json.size() > kMaxStockText)
        return refuse("a stock record of " + std::to_string(json.size()) + " bytes");
    std::string parseError;
    const std::optional<engine::JsonValue> value = engine::parseJson(json, &parseError);
    if (!value) return refuse("not JSON: " + parseError);
    if (!value->is_object()) return refuse("a stock record that is not a JSON object");
    const engine::JsonValue& o = *value;

    const auto id = wholeNumber(o, "stockId");
    // The range is tested on the 64-bit value, before the cast and before the id indexes
    // INIT_SECTOR.
    if (!id || *id < 0 || *id >= STOCK_NUM) return refuse("no stock id from 0 to 11");
    const auto storedPrice = wholeNumber(o, "price");
    if (!storedPrice) return refuse("no price");

    constexpr std::int64_t kMaxInt = std::numeric_limits<int>::max();
    StockData s;
    s.stockId = static_cast<int>(*id);
    s.price = clampInt(*storedPrice, kMinPrice, kMaxPrice);
    // A missing or unreadable field takes its default, while a readable one outside the range
    // moves to the nearest bound.
    auto read = [&](const char* key, std::int64_t def, std::int64_t lo, std::int64_t hi) {
        return clampInt(wholeNumber(o, key).value_or(def), lo, hi);
    };
    s.initPrice = read("initPrice", s.price, kMinPrice, kMaxPrice);
    s.change = read("change", 0, -kMaxPrice, kMaxPrice);
    s.ownerId = read("ownerId", 0, std::numeric_limits<int>::min(), kMaxInt);
    s.total = read("total", 5000, 0, kMaxInt);
    s.amount = read("amount", 0, 0, kMaxInt);
    s.high = read("high", s.price, kMinPrice, kMaxPrice);
    s.low = read("low", s.price, kMinPrice, kMaxPrice);
    s.priceBase = read("priceBase", calculateBase(s.price), 0, kMaxPrice);
    if (s.priceBase <= 0) s.priceBase = calculateBase(s.price);
    s.weekPrice = read("weekPrice", 0, 0, kMaxPrice);
    s.strongHand = read("strongHand", 0, -kHandDays, kHandDays);
    // The sector selects a kind of movement, so a bad value falls back to the table instead of
    // being clamped to a neighbouring kind.
    const auto sector = wholeNumber(o, "sector");
    s.sector = sector && *sector >= 1 && *sector <= 3
                   ? static_cast<int>(*sector)
                   : INIT_SECTOR[static_cast<std::size_t>(s.stockId)];
    if (const auto it = o.find("prices"); it != o.end() && it->is_array()) {
        // The newest REC_HISTORY readable prices, each within the bounds.
        for (const engine::JsonValue& item : *it) {
            const std::int64_t a = engine::jsonInt64(item, 0), b = engine::jsonInt64(item, 1);
            if (a == b) s.prices.push_back(clampInt(a, kMinPrice, kMaxPrice));
        }
        if (s.prices.size() > static_cast<std::size_t>(REC_HISTORY))
            s.prices.erase(s.prices.begin(), s.prices.end() - REC_HISTORY);
    }
    // The saved limitFactor is not used: the activity and the bands are drawn anew.
    s.drawActivity();
    s.rate = 0.0f;
    s.SA = 0.0f;
    s.updateStockName();
    return s;
}

// ---------------------------------------------------------------- the daily move

float StockData::changeRate() {
    const auto limit = static_cast<float>(CHANGE_LIMIT);
    // strongHand counts forced limit days, upward when positive and downward when negative: 2
    // gives two limit-up days and then a normal draw. These days ignore the sector and the market.
    // Momentum left over from before a rise is cleared on its last day.
    if (strongHand > 0) {
        --strongHand;
        if (strongHand == 0 && SA > 0.0f) SA = 0.0f;
        return limit;
    }
    if (strongHand < 0) {
        ++strongHand;
        return -limit;
    }
    const double ac = static_cast<double>(AC);
    double a = 0.0;
    switch (sector) {
        case 1:
            a = ac * 2.8 * standardNormal();
            break;
        case 2: {
            const double g = standardNormal() * 3.0;
            // The draw is folded into two humps near plus and minus 8, so small draws give big
            // moves: g = 1 gives 7 and g = -1 gives -7, each times AC.
            a = ac * (g > 0.0 ? 8.0 - g : -8.0 - g);
            break;
        }
        case 3:
            a = ac * (static_cast<double>(drand48()) * 14.0 - 7.0);
            break;
        default:
            break;
    }
    const double bound = SA_LIMIT;
    // Four fifths of yesterday's momentum carries over: with a zero draw, 5 becomes 4 and then
    // 3.2. The market index is added only to the returned rate, so it never builds up in SA.
    SA = static_cast<float>(std::clamp(a + 0.8 * static_cast<double>(SA), -bound, bound));
    return std::clamp(SA + marketIndex, -limit, limit);
}

void StockData::moveOneDay() {
    const int old = price;
    // Call this once per day: it also advances SA and the strongHand countdown.
    rate = changeRate();
    // The rate is within +-7 % and the price within the bounds, so the new price is too;
    // the clamp only keeps the conversion to int defined whatever the inputs.
    const double raw = roundHalfEven(price + price * 0.01 * static_cast<double>(rate));
    int next = static_cast<int>(std::clamp(std::isfinite(raw) ? raw : price, 0.0, 2.0 * kMaxPrice));
    // The step comes from the new price, and rounding goes down: 12300 at +3 % gives 12669, which
    // has step 50 and becomes 12650.
    priceBase = calculateBase(next);
    next -= next % priceBase;

    const double b = initPrice;
    const double f = static_cast<double>(limitFactor);
    if (f > 0.0) {
        // With initPrice 10000 and limitFactor 0.25, a price under 2500 gets a fresh upward SA and
        // one over 40000 a downward one, each with a new band; under 5000 or over 20000 SA is only
        // nudged. The order matters, since the inner ranges contain the outer ones. The new SA
        // acts from the next day, as today's rate is already spent.
        if (next < f * b) {
            SA = drand48() * 7.0f;
            drawActivity();
        } else if (next > b / f) {
            SA = -(drand48() * 7.0f);
            drawActivity();
        } else if (next < 2.0 * f * b) {
            SA += drand48();
        } else if (next > b / f * 0.5) {
            SA -= drand48();
        }
    }
    if (next < kMinPrice) {
        next = kMinPrice;
        NSLog("low bound");
    } else if (next > kMaxPrice) {
        next = kMaxPrice;
        NSLog("high bound");
    }

    // Taken after the bounds, so change is the difference between the two stored prices.
    change = next - old;
    price = next;
    amount = std::min(total, amountDraw());
    if (price > high)
        high = price;
    else if (price < low)
        low = price;
    prices.push_back(price);
    // The five-day mean is first set at the sixth recorded price; until then weekPrice keeps its
    // value. The division drops any remainder.
    if (prices.size() >= 6)
        weekPrice =
            static_cast<int>(std::accumulate(prices.end() - 5, prices.end(), std::int64_t{0}) / 5);
    if (prices.size() > static_cast<std::size_t>(REC_HISTORY))
        prices.erase(prices.begin(), prices.end() - REC_HISTORY);
}

}  // namespace game
