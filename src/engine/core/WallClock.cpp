/*
 * Converts between epoch milliseconds and calendar fields, and supplies two clocks on top of that.
 * SystemWallClock asks the C library for the local time zone rules, while ManualWallClock shifts
 * by a fixed offset and uses only the arithmetic here. That arithmetic rounds toward minus
 * infinity throughout, so moments before 1970 yield ordinary field values too.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t daysFromCivil(int y, int m, int d) {
    // Howard Hinnant's days_from_civil.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. The -399 makes the division round down, so year -1
    // falls in era -1 with yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(m > 2 ? m - 3 : m + 9);
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era is 4,
    // yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. On the era's last day, doe
    // 146096, they give (146096 - 100 + 4 - 1) / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division truncates toward zero, so an inexact quotient of mixed signs is one too high:
    // -1 / 1000 gives 0 and becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

LocalDateTime fieldsFromMillis(std::int64_t ms) {
    LocalDateTime t;
    // With ms = -1 the day is -1 and the rest 86,399,999, which reads as 23:59:59.999 on
    // 1969-12-31.
    const std::int64_t days = floorDiv(ms, 86'400'000);
    std::int64_t rest = ms - days * 86'400'000;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    t.minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    t.second = static_cast<int>(rest / 1000);
    t.millisecond = static_cast<int>(rest % 1000);
    // Sunday is 0. The remainder can be as low as -6, and adding 11 (4 for Thursday plus 7) keeps
    // the sum positive: day -1 gives 10 % 7 = 3, a Wednesday.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

std::int64_t millisFromFields(const LocalDateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86'400'000 + t.hour * 3'600'000LL +
           t.minute * 60'000LL + t.second * 1000LL + t.millisecond;
}

// Clears the time in local fields and converts back, since rounding the epoch value itself would
// find midnight UTC.
std::int64_t WallClock::localMidnightMillis() const {
    LocalDateTime t = localNow();
    t.hour = t.minute = t.second = t.millisecond = 0;
    return fromLocal(t);
}

int WallClock::localDateNumber() const {
    const LocalDateTime t = localNow();
    // Packs the date as decimal digits: 5 March 2024 becomes 20240305.
    return t.year * 10000 + t.month * 100 + t.day;
}

std::int64_t SystemWallClock::nowMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemWallClock::toLocal(std::int64_t ms) const {
    const std::time_t secs = static_cast<std::time_t>(floorDiv(ms, 1000));
    std::tm tm{};
    localtime_r(&secs, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    // Uses the same floored second as above, so the remainder stays within 0 to 999 before 1970 as
    // well.
    t.millisecond = static_cast<int>(ms - floorDiv(ms, 1000) * 1000);
    t.weekday = tm.tm_wday;
    return t;
}

std::int64_t SystemWallClock::fromLocal(const LocalDateTime& t) const {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative value leaves it to mktime to work out whether daylight saving time applies on
    // that date.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000 + t.millisecond;
}

// The offset is added here and subtracted in fromLocal, so the two undo each other. At an offset
// of 90, ms 0 reads as 01:30.
LocalDateTime ManualWallClock::toLocal(std::int64_t ms) const {
    return fieldsFromMillis(ms + offsetMinutes_ * 60'000LL);
}

std::int64_t ManualWallClock::fromLocal(const LocalDateTime& t) const {
    return millisFromFields(t) - offsetMinutes_ * 60'000LL;
}

}  // namespace engine
