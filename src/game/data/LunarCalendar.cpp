/*
 * Converts Gregorian dates to Chinese lunar dates and finds the two solar terms of a month, using
 * packed tables. The first group of functions works purely on its arguments; the second reads and
 * writes the one shared _self, even from instance methods, so every instance shows the same date.
 * Setting a Gregorian date clears the lunar fields and the terms, and the two compute steps fill
 * them again. After that the date can be read as text or moved on a day at a time. Zero in a lunar
 * or term field means unknown.
 */
#include "game/data/LunarCalendar.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

// constinit has the calendar ready before any dynamic initialization runs, so static initializers
// in other files can use it in any order.
constinit LunarCalendar LunarCalendar::_self{};

namespace {

// Each runtime teardown gives the shared calendar its first values again.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.LunarCalendar",
                                         [] { LunarCalendar::_self = LunarCalendar{}; });
    return true;
}();

constexpr int kTableYears = 201;  // lunar years 4597 .. 4797
// More months than the whole range holds (about 2,500); a walk past it means a bad table.
constexpr int kMaxMonthSteps = 3000;

// The table row of a lunar year, or -1 outside the table.
int rowOf(int chineseYear) {
    const int k = chineseYear - LunarCalendar::baseChineseYear + LunarCalendar::baseIndex;
    return k >= 0 && k < kTableYears ? k : -1;
}

bool inRange(int year) {
    return year >= LunarCalendar::baseYear && year <= LunarCalendar::lastYear;
}

}  // namespace

const std::array<std::string_view, 12> LunarCalendar::chineseMonthNames{
    "正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "臘月"};
// Indexed by Gregorian month less one, like principleTermNames: each month has one term from
// either table, the sectional one first.
const std::array<std::string_view, 12> LunarCalendar::sectionalTermNames{
    "小寒", "立春", "驚蟄", "清明", "立夏", "芒種", "小暑", "立秋", "白露", "寒露", "立冬", "大雪"};
const std::array<std::string_view, 12> LunarCalendar::principleTermNames{
    "大寒", "雨水", "春分", "穀雨", "小滿", "夏至", "大暑", "處暑", "秋分", "霜降", "小雪", "冬至"};
const std::array<std::string_view, 30> LunarCalendar::chineseDateNames{
    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
const std::array<std::string_view, 10> LunarCalendar::stemNames{"甲", "乙", "丙", "丁", "戊",
                                                                "己", "庚", "辛", "壬", "癸"};
const std::array<std::string_view, 12> LunarCalendar::branchNames{
    "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
const std::array<std::string_view, 12> LunarCalendar::animalNames{
    "鼠", "牛", "虎", "兔", "龍", "蛇", "馬", "羊", "猴", "雞", "狗", "豬"};
// Entry i joins stemNames[i % 10] and branchNames[i % 12]; entry 10, for example, pairs stem 0
// with branch 10.
const std::array<std::string_view, 60> LunarCalendar::chineseCycleNames{
    "甲子", "乙丑", "丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉", "甲戌", "乙亥",
    "丙子", "丁丑", "戊寅", "己卯", "庚辰", "辛巳", "壬午", "癸未", "甲申", "乙酉", "丙戌", "丁亥",
    "戊子", "己丑", "庚寅", "辛卯", "壬辰", "癸巳", "甲午", "乙未", "丙申", "丁酉", "戊戌", "己亥",
    "庚子", "辛丑", "壬寅", "癸卯", "甲辰", "乙巳", "丙午", "丁未", "戊申", "己酉", "庚戌", "辛亥",
    "壬子", "癸丑", "甲寅", "乙卯", "丙辰", "丁巳", "戊午", "己未", "庚申", "辛酉", "壬戌", "癸亥"};

// ---------------------------------------------------------------- on given values

bool LunarCalendar::isGregorianLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int LunarCalendar::daysInGregorianMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isGregorianLeapYear(year)) return 29;
    return _daysInGregorianMonth[static_cast<std::size_t>(month - 1)];
}

// The day itself is not checked. For 1 March 2024 the sum is 1 + 31 + 29 = 61.
int LunarCalendar::dayOfYear(int year, int month, int day) {
    int days = day;
    for (int m = 1; m < month && m <= 12; ++m) days += daysInGregorianMonth(year, m);
    return days;
}

int LunarCalendar::dayOfWeek(int year, int month, int day) {
    // Days from 1 January of year 1 (a Monday), reduced by whole 400-year cycles, which are
    // whole weeks; kept non-negative for years before 1.
    const int y = ((year - 1) % 400 + 400) % 400;
    // The result runs from 1 for Sunday to 7 for Saturday. For 1 January 2024, y is 23 and days is
    // 1 + 23 + 5 - 0 = 29; 29 % 7 + 1 gives 2, a Monday.
    const int days = dayOfYear(year, month, day) + y + y / 4 - y / 100;
    return (days % 7 + 7) % 7 + 1;
}

int LunarCalendar::leapMonthOf(int year) {
    const int k = rowOf(year);
    return k < 0 ? 0 : chineseMonths[static_cast<std::size_t>(2 * k + 1)] >> 4;
}

// Each year has two table entries. A set bit means 29 days and a clear one 30: the first entry
// covers months 1 to 8, the low four bits of the second cover months 9 to 12, and the bits above
// them hold the leap month's number. A leap month is passed as a negative number, so -4 is the one
// that follows month 4.
int LunarCalendar::daysInChineseMonth(int year, int month) {
    const int k = rowOf(year);
    if (k < 0) return 0;
    const auto low = chineseMonths[static_cast<std::size_t>(2 * k)];
    const auto high = chineseMonths[static_cast<std::size_t>(2 * k + 1)];
    if (month >= 1 && month <= 8) return (low >> (month - 1)) & 1 ? 29 : 30;
    if (month >= 9 && month <= 12) return (high >> (month - 9)) & 1 ? 29 : 30;
    // A leap month. Month 0 would match a year without one (its leap nibble is 0): no month.
    if (month > -1 || month < -12 || -month != (high >> 4)) return 0;
    // The list holds table rows, not calendar years, hence the comparison with k.
    for (int big : bigLeapMonthYears)
        if (big == k) return 30;
    return 29;
}

// A leap month comes right after the ordinary month of the same number. With leap month 4 the
// order is 4, -4, 5; without one, 4 goes straight to 5. Both 12 and -12 lead to 1, and moving the
// year on is left to the caller.
int LunarCalendar::nextChineseMonth(int year, int month) {
    int next = std::abs(month) + 1;
    if (month > 0 && month == leapMonthOf(year)) next = -month;
    if (next == 13) next = 1;
    return next;
}

int LunarCalendar::termLookup(const std::array<std::span<const int>, 12>& years,
                              const std::array<std::span<const int>, 12>& maps,
                              std::span<const TermDay> irregular, int year, int month) {
    if (!inRange(year) || month < 1 || month > 12) return 0;
    // Exceptions come first, because the regular pattern below would give another day for them.
    for (const TermDay& t : irregular)
        if (t.year == year && t.month == month) return t.day;
    const int r = year - 1900;
    const auto& row = years[static_cast<std::size_t>(month - 1)];
    // The row holds ascending year offsets from 1900 that split the range into spans, and i
    // becomes the number of the span holding r. The map has four days per span, chosen by the
    // year's place in the four-year leap cycle. For 2024, r is 124 and r % 4 is 0, so span 2 would
    // read entry 8.
    std::size_t i = 0;
    while (i < row.size() && row[i] <= r) ++i;
    const std::size_t index = 4 * i + static_cast<std::size_t>(r % 4);
    const auto& map = maps[static_cast<std::size_t>(month - 1)];
    return index < map.size() ? map[index] : 0;
}

int LunarCalendar::sectionalTerm(int year, int month) {
    return termLookup(sectionalTermYear, sectionalTermMap, sectionalTermIrregular, year, month);
}

int LunarCalendar::principleTerm(int year, int month) {
    return termLookup(principleTermYear, principleTermMap, principleTermIrregular, year, month);
}

// ---------------------------------------------------------------- operations on _self

void LunarCalendar::setGregorian(int year, int month, int day) {
    LunarCalendar& s = _self;
    s.gregorianYear = year;
    s.gregorianMonth = month;
    s.gregorianDate = day;
    s.isGregorianLeap = isGregorianLeapYear(year);
    s._dayOfYear = dayOfYear(year, month, day);
    s._dayOfWeek = dayOfWeek(year, month, day);
    // These belong to the previous date, so they are zeroed; computeChineseFields() and
    // computeSolarTerms() must run after this call to fill them.
    s.chineseYear = 0;
    s.chineseMonth = 0;
    s.chineseDate = 0;
    s._sectionalTerm = 0;
    s._principleTerm = 0;
}

// Returns 0 on success and 1 on failure. The lunar fields are written only at the very end, so
// after setGregorian() a failure leaves them at 0.
int LunarCalendar::computeChineseFields() {
    LunarCalendar& s = _self;
    if (!inRange(s.gregorianYear)) return 1;
    if (s.gregorianMonth < 1 || s.gregorianMonth > 12 || s.gregorianDate < 1 ||
        s.gregorianDate > daysInGregorianMonth(s.gregorianYear, s.gregorianMonth))
        return 1;

    int startYear = baseYear, year = baseChineseYear, month = baseChineseMonth,
        day = baseChineseDate;
    // A later starting point with a known lunar date keeps the month-by-month walk short for later
    // years.
    if (s.gregorianYear >= secondBaseYear) {
        startYear = secondBaseYear;
        year = secondBaseChineseYear;
        month = secondBaseChineseMonth;
        day = secondBaseChineseDate;
    }
    // Days from the base's 1 January to the date.
    int days = 0;
    for (int y = startYear; y < s.gregorianYear; ++y) days += isGregorianLeapYear(y) ? 366 : 365;
    for (int m = baseMonth; m < s.gregorianMonth; ++m)
        days += daysInGregorianMonth(s.gregorianYear, m);
    days += s.gregorianDate - baseDate;
    // The day number now counts from the start of the base lunar month and may far exceed its
    // length. The loop takes off whole months until it fits: day 45 of a 30-day month becomes day
    // 15 of the next.
    day += days;

    int length = daysInChineseMonth(year, month);
    int next = nextChineseMonth(year, month);
    for (int steps = 0; day > length; ++steps) {
        // A month of no days would never let the walk end; nor would a table gone wrong.
        if (length <= 0 || steps > kMaxMonthSteps) {
            engine::logError("LunarCalendar: no month length for " + std::to_string(year) + "/" +
                             std::to_string(month) + "; the lunar date is unknown");
            return 1;
        }
        // The number drops only on the step to month 1. Absolute values are compared so that going
        // from 4 to its leap month -4 does not count as a new year.
        if (std::abs(next) < std::abs(month)) ++year;
        month = next;
        day -= length;
        length = daysInChineseMonth(year, month);
        next = nextChineseMonth(year, month);
    }
    s.chineseYear = year;
    s.chineseMonth = month;
    s.chineseDate = day;
    return 0;
}

// Needs only the Gregorian year and month, so it can run even when the lunar date could not be
// found.
int LunarCalendar::computeSolarTerms() {
    LunarCalendar& s = _self;
    if (!inRange(s.gregorianYear) || s.gregorianMonth < 1 || s.gregorianMonth > 12) return 1;
    s._sectionalTerm = sectionalTerm(s.gregorianYear, s.gregorianMonth);
    s._principleTerm = principleTerm(s.gregorianYear, s.gregorianMonth);
    return 0;
}

// setGregorian() has to come first, as it clears what the other two fill. Their results can be
// ignored because a failed step leaves zeros, which the text function treats as unknown.
std::string LunarCalendar::getLunarYear(int year, int month, int day) {
    setGregorian(year, month, day);
    computeChineseFields();
    computeSolarTerms();
    return getChineseDateString(false);
}

std::string LunarCalendar::getChineseDateIntString(bool /*search*/) const {
    const LunarCalendar& s = _self;
    return std::to_string(s.chineseYear) + "/" + std::to_string(s.chineseMonth) + "/" +
           std::to_string(s.chineseDate);
}

// A day has one label, picked in this order: a solar term falling on it, the month's name on the
// first lunar day, then the day's name. With search set, only the day's name is given. An unknown
// lunar day gives an empty string.
std::string LunarCalendar::getChineseDateString(bool search) const {
    const LunarCalendar& s = _self;
    auto dayName = [&]() -> std::string {
        if (s.chineseDate < 1 || s.chineseDate > 30) return {};
        return std::string(chineseDateNames[static_cast<std::size_t>(s.chineseDate - 1)]);
    };
    if (search) return dayName();
    const bool monthKnown = s.gregorianMonth >= 1 && s.gregorianMonth <= 12;
    const auto gm = static_cast<std::size_t>(s.gregorianMonth - 1);
    if (monthKnown && s._sectionalTerm > 0 && s.gregorianDate == s._sectionalTerm)
        return std::string(sectionalTermNames[gm]);
    if (monthKnown && s._principleTerm > 0 && s.gregorianDate == s._principleTerm)
        return std::string(principleTermNames[gm]);
    const int m = std::abs(s.chineseMonth);
    if (s.chineseDate == 1 && m >= 1 && m <= 12) {
        const std::string name(chineseMonthNames[static_cast<std::size_t>(m - 1)]);
        // The star marks a leap month, so the first day of month -4 reads "*四月".
        return s.chineseMonth < 0 ? "*" + name : name;
    }
    return dayName();
}

// Moves the shared calendar itself to day 1 of its month. The lunar date and terms are cleared on
// the way and must be computed again before they are read.
int LunarCalendar::getFirstdayofWeek() {
    setGregorian(_self.gregorianYear, _self.gregorianMonth, 1);
    return _self._dayOfWeek;
}

int LunarCalendar::getDaysofMonth() const {
    return daysInGregorianMonth(_self.gregorianYear, _self.gregorianMonth);
}

int LunarCalendar::getDaysofLastMonth() const {
    // The month before January is December of the previous year.
    if (_self.gregorianMonth == 1) return daysInGregorianMonth(_self.gregorianYear - 1, 12);
    return daysInGregorianMonth(_self.gregorianYear, _self.gregorianMonth - 1);
}

int LunarCalendar::rollUpOneDay() {
    LunarCalendar& s = _self;
    // Wraps from 7 back to 1: 7 % 7 + 1 = 1.
    s._dayOfWeek = s._dayOfWeek % 7 + 1;
    ++s._dayOfYear;
    ++s.gregorianDate;
    if (s.gregorianDate > daysInGregorianMonth(s.gregorianYear, s.gregorianMonth)) {
        s.gregorianDate = 1;
        ++s.gregorianMonth;
        if (s.gregorianMonth > 12) {
            s.gregorianMonth = 1;
            ++s.gregorianYear;
            s._dayOfYear = 1;
            s.isGregorianLeap = isGregorianLeapYear(s.gregorianYear);
        }
        // Terms depend on year and month alone, so they are looked up again only when the month
        // changes, and after any change of year above.
        s._sectionalTerm = sectionalTerm(s.gregorianYear, s.gregorianMonth);
        s._principleTerm = principleTerm(s.gregorianYear, s.gregorianMonth);
    }
    // Without a lunar date (never computed, or walked past the table) there is none to move.
    if (s.chineseMonth == 0) return 0;
    ++s.chineseDate;
    const int length = daysInChineseMonth(s.chineseYear, s.chineseMonth);
    if (length <= 0) {
        // All three go to 0 together, so later calls stop at the check on chineseMonth and the
        // text functions see no lunar date.
        s.chineseYear = s.chineseMonth = s.chineseDate = 0;
        return 0;
    }
    if (s.chineseDate > length) {
        s.chineseDate = 1;
        s.chineseMonth = nextChineseMonth(s.chineseYear, s.chineseMonth);
        // Month 1 can only follow month 12 or its leap month, so reaching it is what starts a new
        // lunar year.
        if (s.chineseMonth == 1) ++s.chineseYear;
    }
    return 0;
}

}  // namespace game
