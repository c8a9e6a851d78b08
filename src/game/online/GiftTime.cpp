#include "game/online/GiftTime.h"

#include <charconv>

#include "engine/core/Runtime.h"

namespace game {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, engine::LocalDateTime& t) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
}

}  // namespace

std::int64_t GiftTime::getTime(const engine::LocalDateTime& t) {
    const std::int64_t days = daysFromCivil(t.year, t.month, t.day);
    return ((days * 24 + t.hour) * 60 + t.minute) * 60'000 + t.second * 1000LL + t.millisecond;
}

engine::LocalDateTime GiftTime::getDateTime(std::int64_t ms) {
    if (ms > kLargestStamp || ms < 0) ms = 0;
    engine::LocalDateTime t;
    const std::int64_t days = ms / 86'400'000;
    std::int64_t rest = ms % 86'400'000;
    civilFromDays(days, t);
    t.hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    t.minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    t.second = static_cast<int>(rest / 1000);
    t.millisecond = static_cast<int>(rest % 1000);
    t.weekday = static_cast<int>((days + 4) % 7);
    return t;
}

std::int64_t GiftTime::now() {
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return 0;
    return getTime(rt->wallClock().localNow());
}

std::int64_t GiftTime::parseStamp(std::string_view text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || p != end) return 0;
    return v;
}

bool GiftTime::isGiftAvailable(std::string_view giftDate) {
    engine::LocalDateTime today = getDateTime(now());
    today.hour = today.minute = today.second = today.millisecond = 0;
    std::int64_t stamp = parseStamp(giftDate);
    if (stamp > kLargestStamp || stamp < 0) stamp = 0;
    return getTime(today) > stamp;
}

}  // namespace game
