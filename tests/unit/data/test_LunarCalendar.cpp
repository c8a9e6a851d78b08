// The lunisolar calendar: its generated tables against every value known beforehand, the
// tables' own consistency over the whole range, the conversions, and the day-by-day walk.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Harness.h"
#include "game/data/LunarCalendar.h"

namespace {

using game::LunarCalendar;

// Each test starts from a runtime, as the game does; its teardown resets the calendar.
class LunarCalendarTest : public ::testing::Test {
protected:
    test::Harness h_;
    LunarCalendar& cal = LunarCalendar::delegates();

    std::string lunar(int y, int m, int d) {
        cal.getLunarYear(y, m, d);
        return cal.getChineseDateIntString(false);
    }
};

// The term day a year row and map row give, read the way the calendar reads them.
int lookup(const std::vector<int>& years, const std::vector<int>& map, int year) {
    const int r = year - 1900;
    std::size_t i = 0;
    while (i < years.size() && years[i] <= r) ++i;
    return map.at(4 * i + static_cast<std::size_t>(r % 4));
}

TEST_F(LunarCalendarTest, MonthTableHoldsTheKnownRows) {
    struct Row {
        int year;
        std::uint8_t low, high;
    };
    const Row rows[] = {{1900, 0x00, 0x04}, {1901, 0xAD, 0x08}, {1903, 0xD5, 0x54},
                        {2020, 0x61, 0x45}, {2023, 0x25, 0x25}, {2024, 0x2D, 0x09},
                        {2025, 0x9A, 0x68}, {2100, 0x54, 0x03}};
    for (const Row& r : rows) {
        const auto k = static_cast<std::size_t>(r.year - 1900);
        EXPECT_EQ(LunarCalendar::chineseMonths[2 * k], r.low) << r.year;
        EXPECT_EQ(LunarCalendar::chineseMonths[2 * k + 1], r.high) << r.year;
    }
    const std::vector<int> big(LunarCalendar::bigLeapMonthYears.begin(),
                               LunarCalendar::bigLeapMonthYears.end());
    EXPECT_EQ(big, (std::vector<int>{6,  14, 19,  25,  33,  36,  38,  41,  44,  52,
                                     55, 79, 117, 136, 147, 150, 155, 158, 185, 193}));
}

TEST_F(LunarCalendarTest, JanuaryTermRowsMatchTheKnownRows) {
    const std::vector<int> sectYears{13, 49, 85, 117, 149, 185, 201, 250, 250};
    const std::vector<int> sectMap{7, 6, 6, 6, 6, 6, 6, 6, 6, 5, 6, 6, 6, 5,
                                   5, 6, 6, 5, 5, 5, 5, 5, 5, 5, 5, 4, 5, 5};
    const std::vector<int> prinYears{13, 45, 81, 113, 149, 185, 201};
    const std::vector<int> prinMap{21, 21, 21, 21, 21, 20, 21, 21, 21, 20, 20, 21, 21, 20,
                                   20, 20, 20, 20, 20, 20, 20, 19, 20, 20, 20, 19, 19, 20};
    auto row = [](std::span<const int> s) { return std::vector<int>(s.begin(), s.end()); };
    EXPECT_EQ(row(LunarCalendar::sectionalTermYear[0]), sectYears);
    EXPECT_EQ(row(LunarCalendar::sectionalTermMap[0]), sectMap);
    EXPECT_EQ(row(LunarCalendar::principleTermMap[0]), prinMap);
    for (int y = 1901; y <= 2100; ++y) {
        EXPECT_EQ(LunarCalendar::sectionalTerm(y, 1), lookup(sectYears, sectMap, y)) << y;
        // Dahan 1979 falls about one second before midnight UTC+8 (23:59:59 on 20 January by
        // our computation and by the full planetary theory alike). The known row has the
        // 21st, from a computation that put it after midnight; ours keeps the 20th, so the
        // row's third change comes at 77 rather than 81. Every other year agrees.
        const int want = y == 1979 ? 20 : lookup(prinYears, prinMap, y);
        EXPECT_EQ(LunarCalendar::principleTerm(y, 1), want) << y;
    }
}

TEST_F(LunarCalendarTest, TermsOf2024) {
    const int sectional[] = {6, 4, 5, 4, 5, 5, 6, 7, 7, 8, 7, 6};
    const int principle[] = {20, 19, 20, 19, 20, 21, 22, 22, 22, 23, 22, 21};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(LunarCalendar::sectionalTerm(2024, m), sectional[m - 1]) << m;
        EXPECT_EQ(LunarCalendar::principleTerm(2024, m), principle[m - 1]) << m;
    }
    EXPECT_EQ(LunarCalendar::sectionalTerm(1900, 1), 0);
    EXPECT_EQ(LunarCalendar::principleTerm(2101, 1), 0);
    EXPECT_EQ(LunarCalendar::sectionalTerm(2024, 13), 0);
}

// Five dates are sometimes listed as corrections of a pattern table: Mangzhong 2094 on 6
// June, Qingming 2021 and 2032 on 5 April, Chunfen 2071 and Xiaoman 2081 on the 21st. The
// computed moments are hours away from any midnight (UTC+8: 2094-06-05 10:11, 2021-04-04
// 21:35, 2032-04-04 13:17, 2071-03-20 20:34, 2081-05-20 15:38), so those corrections would
// give the wrong day; the calendar gives the computed ones.
TEST_F(LunarCalendarTest, TermsNearTheListedCorrectionsAreTheComputedDays) {
    EXPECT_EQ(LunarCalendar::sectionalTerm(2094, 6), 5);
    EXPECT_EQ(LunarCalendar::sectionalTerm(2021, 4), 4);
    EXPECT_EQ(LunarCalendar::sectionalTerm(2032, 4), 4);
    EXPECT_EQ(LunarCalendar::principleTerm(2071, 3), 20);
    EXPECT_EQ(LunarCalendar::principleTerm(2081, 5), 20);
}

TEST_F(LunarCalendarTest, ConvertsTheKnownDates) {
    EXPECT_EQ(lunar(2024, 2, 10), "4721/1/1");
    EXPECT_EQ(lunar(2024, 6, 10), "4721/5/5");
    EXPECT_EQ(lunar(2024, 9, 17), "4721/8/15");
    EXPECT_EQ(lunar(2020, 5, 23), "4717/-4/1");
    EXPECT_EQ(lunar(2000, 1, 1), "4696/11/25");
    EXPECT_EQ(lunar(1901, 1, 1), "4597/11/11");
    EXPECT_EQ(lunar(1999, 12, 31), "4696/11/24");  // the last day counted from the first base
    EXPECT_EQ(lunar(2100, 12, 31), "4797/12/1");

    EXPECT_EQ(lunar(2024, 2, 9), "4720/12/30");
    cal.rollUpOneDay();
    EXPECT_EQ(cal.getChineseDateIntString(false), "4721/1/1");
    EXPECT_EQ(cal.gregorianMonth, 2);
    EXPECT_EQ(cal.gregorianDate, 10);
}

TEST_F(LunarCalendarTest, OutsideTheRangeTheFieldsStayZero) {
    cal.setGregorian(2024, 2, 10);
    EXPECT_EQ(cal.getChineseDateIntString(true), "0/0/0");  // set alone: no lunar date yet

    for (auto [y, m, d] :
         {std::array{2101, 1, 1}, std::array{2101, 6, 15}, std::array{1900, 12, 31},
          std::array{2024, 2, 30}, std::array{2024, 13, 1}}) {
        cal.setGregorian(y, m, d);
        EXPECT_EQ(cal.computeChineseFields(), 1) << y << "-" << m << "-" << d;
        EXPECT_EQ(cal.getChineseDateIntString(false), "0/0/0");
    }
    cal.setGregorian(2101, 1, 1);
    EXPECT_EQ(cal.computeSolarTerms(), 1);
    EXPECT_EQ(cal._sectionalTerm, 0);
    EXPECT_EQ(cal.getLunarYear(2101, 3, 1), "");
}

TEST_F(LunarCalendarTest, MonthLengthsAndLeapMonths) {
    // 2020 has the leap month 4 (29 days); 2024 has none; 1906 (k = 6) a long leap month 4.
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4717, -4), 29);
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4717, -5), 0);
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4721, -4), 0);
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4603, -4), 30);
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4721, 0), 0);  // 2024 has no leap nibble
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4721, 13), 0);
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4596, 1), 0);  // before the table
    EXPECT_EQ(LunarCalendar::daysInChineseMonth(4798, 1), 0);  // after it

    EXPECT_EQ(LunarCalendar::nextChineseMonth(4717, 4), -4);
    EXPECT_EQ(LunarCalendar::nextChineseMonth(4717, -4), 5);
    EXPECT_EQ(LunarCalendar::nextChineseMonth(4721, 4), 5);
    EXPECT_EQ(LunarCalendar::nextChineseMonth(4721, 12), 1);

    // Every month of every year in the table has 29 or 30 days, so no walk can stall.
    for (int y = 4598; y <= 4796; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int n = LunarCalendar::daysInChineseMonth(y, m);
            EXPECT_TRUE(n == 29 || n == 30) << y << "/" << m;
        }
        const int leap = LunarCalendar::leapMonthOf(y);
        EXPECT_LE(leap, 12) << y;
        if (leap != 0) {
            const int n = LunarCalendar::daysInChineseMonth(y, -leap);
            EXPECT_TRUE(n == 29 || n == 30) << y;
        }
    }
}

TEST_F(LunarCalendarTest, WeekdaysAndMonthEnds) {
    EXPECT_EQ(LunarCalendar::dayOfWeek(2024, 1, 1), 2);  // a Monday
    EXPECT_EQ(LunarCalendar::dayOfWeek(2000, 2, 29), 3);
    EXPECT_EQ(LunarCalendar::dayOfYear(2024, 12, 31), 366);
    EXPECT_EQ(LunarCalendar::dayOfYear(2100, 12, 31), 365);
    EXPECT_EQ(LunarCalendar::daysInGregorianMonth(1900, 2), 28);
    EXPECT_EQ(LunarCalendar::daysInGregorianMonth(2000, 2), 29);
    EXPECT_EQ(LunarCalendar::daysInGregorianMonth(2024, 0), 0);

    cal.setGregorian(2024, 9, 17);
    EXPECT_EQ(cal.getFirstdayofWeek(), 1);  // 1 September 2024 is a Sunday
    EXPECT_EQ(cal.gregorianDate, 1);
    EXPECT_EQ(cal.getDaysofMonth(), 30);
    EXPECT_EQ(cal.getDaysofLastMonth(), 31);
    cal.setGregorian(2024, 3, 5);
    EXPECT_EQ(cal.getDaysofLastMonth(), 29);
    cal.setGregorian(2025, 1, 5);
    EXPECT_EQ(cal.getDaysofLastMonth(), 31);

    // Across a year end: the day of the year restarts and the leap flag is recomputed.
    cal.getLunarYear(2024, 12, 31);
    EXPECT_TRUE(cal.isGregorianLeap);
    cal.rollUpOneDay();
    EXPECT_EQ(cal.gregorianYear, 2025);
    EXPECT_EQ(cal._dayOfYear, 1);
    EXPECT_FALSE(cal.isGregorianLeap);
    EXPECT_EQ(cal._sectionalTerm, 5);
    EXPECT_EQ(cal._principleTerm, 20);
}

TEST_F(LunarCalendarTest, DateNames) {
    EXPECT_EQ(cal.getLunarYear(2024, 2, 4), "立春");    // a sectional term
    EXPECT_EQ(cal.getLunarYear(2024, 12, 21), "冬至");  // a principle term
    EXPECT_EQ(cal.getLunarYear(2024, 2, 10), "正月");   // day 1 of month 1
    EXPECT_EQ(cal.getLunarYear(2020, 5, 23), "*四月");  // day 1 of a leap month
    EXPECT_EQ(cal.getLunarYear(2024, 6, 10), "初五");
    EXPECT_EQ(cal.getChineseDateString(true), "初五");
    cal.getLunarYear(2024, 2, 4);
    EXPECT_EQ(cal.getChineseDateString(true), "廿五");  // search gives the day's name
}

// From 1901-01-01 to 2100-12-31, one day at a time: the rolled date agrees with a fresh
// conversion of the same day, and the Gregorian side with the standard library's calendar.
TEST_F(LunarCalendarTest, DayByDayWalkAgreesWithTheConversion) {
    using namespace std::chrono;
    cal.getLunarYear(1901, 1, 1);
    LunarCalendar rolled = cal;
    sys_days day = sys_days{year{1901} / January / 1};
    const sys_days last = sys_days{year{2100} / December / 31};
    int checked = 0;
    while (true) {
        const year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        ASSERT_EQ(rolled.gregorianYear, y);
        ASSERT_EQ(rolled.gregorianMonth, m);
        ASSERT_EQ(rolled.gregorianDate, d);
        ASSERT_EQ(rolled._dayOfWeek, static_cast<int>(weekday{day}.c_encoding()) + 1)
            << y << m << d;

        cal.getLunarYear(y, m, d);
        ASSERT_EQ(rolled.chineseYear, cal.chineseYear) << y << "-" << m << "-" << d;
        ASSERT_EQ(rolled.chineseMonth, cal.chineseMonth) << y << "-" << m << "-" << d;
        ASSERT_EQ(rolled.chineseDate, cal.chineseDate) << y << "-" << m << "-" << d;
        ASSERT_EQ(rolled._dayOfYear, cal._dayOfYear);
        ASSERT_EQ(rolled.isGregorianLeap, cal.isGregorianLeap);
        ASSERT_EQ(rolled._sectionalTerm, cal._sectionalTerm);
        ASSERT_EQ(rolled._principleTerm, cal._principleTerm);
        ASSERT_GE(cal.chineseDate, 1);
        ASSERT_LE(cal.chineseDate, 30);
        ++checked;
        if (day == last) break;
        cal = rolled;
        cal.rollUpOneDay();
        rolled = cal;
        day += days{1};
    }
    EXPECT_EQ(checked, 73049);
}

// The month table and the term tables come from one computation, so they must agree: month
// 11 holds the winter solstice, no leap month holds a principle term, the new year falls
// between 21 January and 20 February, and every month begins with a lunar day 1.
TEST_F(LunarCalendarTest, MonthAndTermTablesAgree) {
    using namespace std::chrono;
    int leapMonths = 0;
    for (sys_days day = sys_days{year{1901} / January / 1};
         day <= sys_days{year{2100} / December / 31}; day += days{1}) {
        const year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        cal.getLunarYear(y, m, d);
        if (d == LunarCalendar::principleTerm(y, m)) {
            EXPECT_GT(cal.chineseMonth, 0) << "a principle term in a leap month " << y << "-" << m;
            if (m == 12) {
                EXPECT_EQ(cal.chineseMonth, 11) << y;
            }
        }
        if (cal.chineseMonth == 1 && cal.chineseDate == 1) {
            EXPECT_TRUE((m == 1 && d >= 21) || (m == 2 && d <= 20)) << y << "-" << m << "-" << d;
            EXPECT_EQ(cal.chineseYear, 4597 + y - 1900);
        }
        if (cal.chineseMonth < 0 && cal.chineseDate == 1) ++leapMonths;
    }
    EXPECT_EQ(leapMonths, 73);  // 200 years hold 73 or 74 leap months; this range 73
}

TEST(LunarCalendarSelf, RuntimeTeardownResetsTheSharedCalendar) {
    {
        test::Harness h;
        LunarCalendar::delegates().getLunarYear(2024, 2, 10);
        LunarCalendar other;
        // Every instance acts on the shared calendar.
        EXPECT_EQ(other.getChineseDateIntString(false), "4721/1/1");
        other.setGregorian(2020, 5, 23);
        EXPECT_EQ(LunarCalendar::delegates().gregorianYear, 2020);
        EXPECT_EQ(&LunarCalendar::delegates(), &LunarCalendar::_self);
    }
    EXPECT_EQ(LunarCalendar::_self.gregorianYear, 0);
    EXPECT_EQ(LunarCalendar::_self.chineseYear, 0);
}

}  // namespace
