#pragma once
// The Chinese lunisolar calendar for the Gregorian years 1901 to 2100: the lunar year, month
// (a leap month negative: -4 is the leap month after month 4) and day of a Gregorian date,
// and the days of the two solar terms of a Gregorian month.
//
// One shared calendar: every operation reads and writes the fields of the static `_self`,
// whichever instance it is called on. `_self` is a static object that exists before any
// caller and lives for the whole process; each runtime teardown puts its fields back to
// their first values, so a test starts clean. Main thread only: a conversion (set,
// compute, read) runs to its end before another starts.
//
// The month and solar-term tables are computed at build time by tools/lunargen from its
// own astronomy (docs/calendar.md) and compiled in from the generated LunarTables.cpp.
//
//   LunarCalendar& cal = LunarCalendar::delegates();
//   cal.getLunarYear(2024, 2, 10);
//   cal.getChineseDateIntString(false);  // "4721/1/1"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

class LunarCalendar {
public:
    constexpr LunarCalendar() = default;

    // ---- the shared calendar ----
    static LunarCalendar _self;  // the one calendar every operation acts on
    static LunarCalendar& delegates() { return _self; }

    // ---- constants ----
    static constexpr int baseYear = 1901;  // the first base date, 1 January 1901 ...
    static constexpr int baseMonth = 1;
    static constexpr int baseDate = 1;
    static constexpr int baseIndex = 0;           // ... is row 0 of chineseMonths
    static constexpr int baseChineseYear = 4597;  // ... and lunar 4597/11/11
    static constexpr int baseChineseMonth = 11;
    static constexpr int baseChineseDate = 11;
    static constexpr int secondBaseYear = 2000;         // the second base date, 1 January 2000,
    static constexpr int secondBaseChineseYear = 4696;  // is lunar 4696/11/25
    static constexpr int secondBaseChineseMonth = 11;
    static constexpr int secondBaseChineseDate = 25;
    static constexpr int lastYear = 2100;  // the last Gregorian year converted

    // ---- fields (of _self) ----
    int gregorianYear = 0;  // the Gregorian date set last
    int gregorianMonth = 0;
    int gregorianDate = 0;
    bool isGregorianLeap = false;  // that year is a leap year
    int _dayOfYear = 0;            // 1-based day of that year
    int _dayOfWeek = 0;            // 1 Sunday .. 7 Saturday
    int chineseYear = 0;           // 4597 + k begins in Gregorian 1900 + k
    int chineseMonth = 0;          // 1..12, a leap month negative
    int chineseDate = 0;           // 1..30
    int _sectionalTerm = 0;        // day of the Gregorian month of its sectional term
    int _principleTerm = 0;        // day of the Gregorian month of its principle term

    // ---- public operations (on _self) ----
    // Sets the Gregorian date with its leap flag, day of the year and weekday; the lunar
    // fields and both terms become 0.
    void setGregorian(int year, int month, int day);
    // setGregorian, computeChineseFields, computeSolarTerms, then getChineseDateString(false).
    std::string getLunarYear(int year, int month, int day);
    // "chineseYear/chineseMonth/chineseDate" in decimal, a leap month with its minus sign;
    // "0/0/0" before a conversion. The argument is not used.
    std::string getChineseDateIntString(bool search) const;
    // The name of the date: with search the lunar day's name; otherwise the sectional or
    // principle term's name on its day, else the month's name on day 1 ("*" before a leap
    // month), else the lunar day's name ("" when there is no lunar date).
    std::string getChineseDateString(bool search) const;

    // ---- internal operations (on _self) ----
    // Fills the lunar fields from the Gregorian date: 0 on success; 1 (fields left at 0) when
    // the year is not within 1901..2100 or the date is not a real date.
    int computeChineseFields();
    // Fills both terms for the Gregorian year and month: 0 on success, 1 outside 1901..2100.
    int computeSolarTerms();
    // setGregorian to the first of the current month and its weekday.
    int getFirstdayofWeek();
    int getDaysofMonth() const;      // days of the current Gregorian month
    int getDaysofLastMonth() const;  // days of the month before it
    // Advances the Gregorian date, weekday, terms and lunar date by one day; returns 0.
    int rollUpOneDay();

    // ---- on given values ----
    static bool isGregorianLeapYear(int year);
    static int dayOfYear(int year, int month, int day);
    static int dayOfWeek(int year, int month, int day);    // 1 Sunday .. 7 Saturday
    static int daysInGregorianMonth(int year, int month);  // 0 for a month outside 1..12
    // Days of a lunar month: 29 or 30; 0 for a leap month the year does not have, a month
    // number outside -12..12 or 0, or a year outside the table.
    static int daysInChineseMonth(int year, int month);
    // The month after it: |month| + 1, a month that the year's leap month follows gives its
    // leap month (negative), and 13 becomes 1.
    static int nextChineseMonth(int year, int month);
    static int leapMonthOf(int chineseYear);        // the year's leap month, 0 for none or unknown
    static int sectionalTerm(int year, int month);  // day of the month; 0 outside 1901..2100
    static int principleTerm(int year, int month);  // day of the month; 0 outside 1901..2100

    // ---- tables (generated, see docs/calendar.md) ----
    // Two bytes per lunar year k = 0..200 (year 4597 + k): byte 2k bit m-1 set means month
    // m (1..8) has 29 days, else 30; byte 2k+1 bits 0..3 the same for months 9..12, its
    // high four bits the leap month (0 for none).
    static const std::array<std::uint8_t, 402> chineseMonths;
    static const std::span<const int> bigLeapMonthYears;  // k whose leap month has 30 days
    // Per Gregorian month: year rows of the offsets (year - 1900) at which the four-year
    // pattern of term days changes, ended by 201 (and 250); map rows of four days per
    // pattern, entry 4i + offset mod 4 with i the number of year-row entries <= offset.
    static const std::array<std::span<const int>, 12> sectionalTermYear;
    static const std::array<std::span<const int>, 12> sectionalTermMap;
    static const std::array<std::span<const int>, 12> principleTermYear;
    static const std::array<std::span<const int>, 12> principleTermMap;
    // Term days that fall outside their pattern, which the lookups take first.
    struct TermDay {
        int year, month, day;
    };
    static const std::span<const TermDay> sectionalTermIrregular;
    static const std::span<const TermDay> principleTermIrregular;

    static constexpr std::array<int, 12> _daysInGregorianMonth{31, 28, 31, 30, 31, 30,
                                                               31, 31, 30, 31, 30, 31};

    // Names (UTF-8). Only getChineseDateString reads the month, term and day names; the
    // stems, branches, animals and the sixty-year cycle are kept with them and read by none.
    static const std::array<std::string_view, 12> chineseMonthNames;
    static const std::array<std::string_view, 12> sectionalTermNames;  // by Gregorian month
    static const std::array<std::string_view, 12> principleTermNames;  // by Gregorian month
    static const std::array<std::string_view, 30> chineseDateNames;
    static const std::array<std::string_view, 10> stemNames;
    static const std::array<std::string_view, 12> branchNames;
    static const std::array<std::string_view, 12> animalNames;
    static const std::array<std::string_view, 60> chineseCycleNames;

private:
    static int termLookup(const std::array<std::span<const int>, 12>& years,
                          const std::array<std::span<const int>, 12>& maps,
                          std::span<const TermDay> irregular, int year, int month);
};

}  // namespace game
