// The game calendar: dates, weekdays, month ends, week of the year, the time limit across
// year ends and leap years, holidays of each type, and the authored holiday tables for 2026.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "DataFixture.h"
#include "Harness.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"

using game::GameData;
using namespace std::chrono;

namespace {

GameData::Date ymd(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

// Makes the game day the given date of a game started on 1 January of startYear.
void setDay(GameData& gd, int startYear, GameData::Date date) {
    gd.initGameDate(std::to_string(startYear) + "/1/1");
    gd.roundCount = static_cast<int>((sys_days{date} - sys_days{ymd(startYear, 1, 1)}).count()) + 1;
}

class CalendarTest : public datatest::DataTest {
protected:
    void holidays(const std::string& lines) {
        writeResource("text/Holiday_Mini", lines);
        game::MAPS_INFO::loadFromMapID("Mini");
    }
};

TEST_F(CalendarTest, DaysDatesAndWeekdays) {
    GameData gd;
    gd.initGameDate("2024/7/3");
    EXPECT_EQ(gd.getGameDateStartInfo(), "2024/1/1");
    gd.roundCount = 1;
    EXPECT_EQ(gd.getGameDateInfo(), "2024/1/1/1/2");  // a Monday in week 1
    gd.roundCount = 7;
    EXPECT_EQ(gd.getGameDateInfo(), "2024/1/7/2/1");
    EXPECT_TRUE(gd.isHoliday());  // Sunday, by weekday alone
    gd.roundCount = 60;
    EXPECT_EQ(gd.getGameDateInfo().substr(0, 9), "2024/2/29");
    gd.roundCount = 367;  // past the year end
    EXPECT_EQ(gd.getGameDateInfo(), "2025/1/1/1/4");
    // The device year when no text is given (the harness clock is in 2026).
    gd.initGameDate();
    EXPECT_EQ(gd.getGameDateStartInfo(), "2026/1/1");
    gd.initGameDate("garbage");
    EXPECT_EQ(gd.gameDate.year, 2026);
}

TEST_F(CalendarTest, WeekOfYear) {
    struct Case {
        GameData::Date date;
        int week;
    };
    for (const Case& c :
         {Case{ymd(2026, 1, 1), 1}, Case{ymd(2026, 1, 3), 1}, Case{ymd(2026, 1, 4), 2},
          Case{ymd(2023, 1, 1), 1}, Case{ymd(2023, 1, 7), 1}, Case{ymd(2023, 1, 8), 2},
          Case{ymd(2024, 12, 31), 53}, Case{ymd(2022, 12, 31), 53}, Case{ymd(2023, 12, 31), 53},
          Case{ymd(2000, 12, 31), 54}})
        EXPECT_EQ(GameData::getWeekOfYear(c.date), c.week) << static_cast<int>(c.date.year());
}

TEST_F(CalendarTest, MonthArithmeticAndTheTimeLimit) {
    GameData gd;
    setDay(gd, 2024, ymd(2024, 1, 31));
    EXPECT_EQ(gd.getAddMonthsDateRound(1), 29);  // to 29 February
    setDay(gd, 2023, ymd(2023, 1, 31));
    EXPECT_EQ(gd.getAddMonthsDateRound(1), 28);
    setDay(gd, 2024, ymd(2024, 12, 15));
    EXPECT_EQ(gd.getAddMonthsDateRound(1), 31);  // across the year end
    EXPECT_EQ(GameData::addMonths(ymd(2024, 2, 29), 12), ymd(2025, 2, 28));
    EXPECT_EQ(GameData::addMonths(ymd(2025, 3, 31), -1), ymd(2025, 2, 28));

    h().wall().setLocal({2024, 6, 1, 12, 0, 0, 0, 6});
    gd.roundCount = 50;
    gd.initGameTimeDeadlineRounds(1);
    EXPECT_EQ(gd.roundCount, 1);
    EXPECT_EQ(gd.gameTime, 32);
    gd.initGameTimeDeadlineRounds(12);
    EXPECT_EQ(gd.gameTime, 367);  // 2024 is a leap year
    h().wall().setLocal({2025, 6, 1, 12, 0, 0, 0, 0});
    gd.initGameTimeDeadlineRounds(12);
    EXPECT_EQ(gd.gameTime, 366);
    gd.initGameTimeDeadlineRounds(-1);
    EXPECT_EQ(gd.gameTime, -1);
}

TEST_F(CalendarTest, MonthQuestions) {
    GameData gd;
    setDay(gd, 2024, ymd(2024, 2, 14));
    EXPECT_TRUE(gd.isToday2ndWednesdayOfMonth());
    setDay(gd, 2024, ymd(2024, 2, 7));
    EXPECT_FALSE(gd.isToday2ndWednesdayOfMonth());
    setDay(gd, 2024, ymd(2024, 5, 8));  // 1 May is a Wednesday: the second is the 8th
    EXPECT_TRUE(gd.isToday2ndWednesdayOfMonth());
    setDay(gd, 2026, ymd(2026, 4, 8));  // 1 April 2026 is a Wednesday too
    EXPECT_TRUE(gd.isToday2ndWednesdayOfMonth());
    setDay(gd, 2024, ymd(2024, 3, 1));
    EXPECT_TRUE(gd.isToday1stDayOfMonth());
    setDay(gd, 2024, ymd(2024, 3, 2));
    EXPECT_FALSE(gd.isToday1stDayOfMonth());

    gd.initGameDate("2025/1/1");
    gd.roundCount = 31;
    EXPECT_EQ(gd.getPlayedMonths(), 0);
    gd.roundCount = 32;
    EXPECT_EQ(gd.getPlayedMonths(), 1);
    gd.roundCount = 366;
    EXPECT_EQ(gd.getPlayedMonths(), 12);

    EXPECT_EQ(GameData::monthsFromDateByDays(ymd(2025, 3, 31), -31), -1);
    EXPECT_EQ(GameData::monthsFromDateByDays(ymd(2025, 3, 31), -10), 0);
    EXPECT_EQ(GameData::monthsFromDateByDays(ymd(2025, 3, 31), 31), 1);
    EXPECT_EQ(GameData::monthsFromDateByDays(ymd(2025, 3, 31), 0), 0);
    EXPECT_EQ(GameData::monthsFromDateByDays(ymd(2024, 1, 31), 366), 12);
}

// The month counts against the definition, walked month by month, around month ends and
// leap days.
TEST_F(CalendarTest, MonthCountsAgreeWithTheDefinition) {
    for (const GameData::Date start : {ymd(2024, 1, 31), ymd(2024, 2, 29), ymd(2023, 12, 31),
                                       ymd(2025, 3, 30), ymd(2024, 6, 15)}) {
        for (int n = -800; n <= 800; n += 3) {
            const sys_days from{start};
            const sys_days t = from + days{n};
            int expect = 0;
            if (t > from)
                while (sys_days{GameData::addMonths(start, expect + 1)} <= t) ++expect;
            if (t < from) {
                int m = 0;
                while (sys_days{GameData::addMonths(start, -(m + 1))} >= t) ++m;
                expect = -m;
            }
            EXPECT_EQ(GameData::monthsFromDateByDays(start, n), expect) << n;
        }
    }
    GameData gd;
    gd.initGameDate("2024/1/1");
    for (int day = 1; day <= 1200; day += 7) {
        gd.roundCount = day;
        int expect = 0;
        while (sys_days{GameData::addMonths(ymd(2024, 1, 1), expect + 1)} <=
               sys_days{gd.getNowDate()})
            ++expect;
        EXPECT_EQ(gd.getPlayedMonths(), expect) << day;
    }
}

TEST_F(CalendarTest, HolidaysOfEachType) {
    holidays(
        "Short/y/0\n"
        "Bad/y/x/1,1\n"
        "Few/y/2/5,2\n"
        "National/y/0/10,10\n"
        "NewYear/y/1/1,1\n"
        "Mothers/w/2/5,2,1\n"
        "Third/w/3/5,3,1\n"
        "Other/y/9/1,1");
    GameData gd;
    auto at = [&](int y, unsigned m, unsigned d) {
        setDay(gd, y, ymd(y, m, d));
        return gd.getHolidayName();
    };
    EXPECT_EQ(at(2024, 10, 10), "National");
    EXPECT_EQ(at(2024, 10, 11), "");
    EXPECT_EQ(at(2024, 2, 10), "NewYear");  // lunisolar 1/1 in 2024
    EXPECT_EQ(gd.getChineseCalendar(), "1/1");
    EXPECT_EQ(at(2026, 5, 3), "Mothers");  // the partial first week counts
    EXPECT_EQ(at(2026, 5, 10), "Third");
    EXPECT_EQ(at(2026, 5, 17), "");
    // Unreadable lines are skipped and reported once each.
    EXPECT_TRUE(h().log().contains("holiday line without parameters skipped: Short/y/0"));
    EXPECT_TRUE(h().log().contains("holiday line with a bad type skipped: Bad/y/x/1,1"));
    EXPECT_TRUE(h().log().contains("holiday line with too few parameters skipped: Few/y/2/5,2"));
    // Flag "y" makes a weekday a day off; "w" does not.
    setDay(gd, 2024, ymd(2024, 10, 10));  // a Thursday
    EXPECT_TRUE(gd.isHoliday());
    ASSERT_TRUE(gd.getHolidayInfo());
    EXPECT_EQ(*gd.getHolidayInfo(), (std::vector<std::string>{"y", "National"}));
    setDay(gd, 2024, ymd(2024, 10, 9));
    EXPECT_FALSE(gd.isHoliday());
    // Outside the lunisolar range nothing of type 1 matches.
    setDay(gd, 2101, ymd(2101, 1, 29));
    EXPECT_EQ(gd.getChineseCalendar(), "0/0");
}

TEST_F(CalendarTest, NoHolidayTableMeansWeekendsOnly) {
    game::MAPS_INFO::deleteSelf();
    GameData gd;
    setDay(gd, 2024, ymd(2024, 12, 25));
    EXPECT_FALSE(gd.getHolidayInfo());
    EXPECT_FALSE(gd.isHoliday());
    EXPECT_EQ(gd.getHolidayName(), "");
    setDay(gd, 2024, ymd(2024, 12, 28));
    EXPECT_TRUE(gd.isHoliday());
}

// The authored tables of the staged build tree, for 2026.
TEST(AuthoredHolidays, FallOnTheIntendedDaysIn2026) {
    test::Harness h;
    GameData gd;
    auto flag = [&](unsigned m, unsigned d) -> std::string {
        setDay(gd, 2026, ymd(2026, m, d));
        const auto info = gd.getHolidayInfo();
        return info ? (*info)[0] : "-";
    };
    game::MAPS_INFO::loadFromMapID("America");
    ASSERT_NE(game::MAPS_INFO::HOLIDAY_NAME(), nullptr);
    EXPECT_EQ(flag(1, 19), "y");   // Martin Luther King Jr. Day, third Monday
    EXPECT_EQ(flag(5, 25), "y");   // Memorial Day, last Monday
    EXPECT_EQ(flag(9, 7), "y");    // Labor Day, first Monday
    EXPECT_EQ(flag(11, 26), "y");  // Thanksgiving, fourth Thursday
    EXPECT_EQ(flag(5, 10), "w");   // Mother's Day, second Sunday
    EXPECT_EQ(flag(6, 21), "w");   // Father's Day, third Sunday
    // Presidents' Day is written 2,4,2: in 2026 (1 February a Sunday) the third Monday,
    // 16 February, is in week 3, so the line names 23 February instead.
    EXPECT_EQ(flag(2, 16), "-");
    EXPECT_EQ(flag(2, 23), "y");

    game::MAPS_INFO::loadFromMapID("Taiwan");
    ASSERT_NE(game::MAPS_INFO::HOLIDAY_NAME(), nullptr);
    EXPECT_EQ(flag(2, 17), "y");  // Lunar New Year
    EXPECT_EQ(flag(2, 19), "y");  // its third day
    EXPECT_EQ(flag(3, 3), "w");   // Lantern Festival
    EXPECT_EQ(flag(6, 19), "y");  // Dragon Boat Festival
    EXPECT_EQ(flag(9, 25), "y");  // Mid-Autumn Festival
    EXPECT_EQ(flag(5, 10), "w");  // Mother's Day
    EXPECT_EQ(flag(10, 10), "y");
}

}  // namespace
