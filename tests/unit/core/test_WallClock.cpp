/*
 * Pins the calendar arithmetic and the settable clock built on it. The first test turns dates into
 * day counts from 1970-01-01 and back; the second moves one clock through time and reads its local
 * fields after each step, so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"

TEST(WallClock, CivilDaysRoundTrip) {
    struct Case {
        int y, m, d;
        std::int64_t days;
    };
    // Covers the leap day of 2000, a day before the epoch, and 2100, which has no 29 February.
    for (auto c : {Case{1970, 1, 1, 0}, Case{2000, 2, 29, 11016}, Case{1969, 12, 31, -1},
                   Case{2026, 12, 26, 20813}, Case{2100, 3, 1, 47541}}) {
        EXPECT_EQ(engine::daysFromCivil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
        int y = 0, m = 0, d = 0;
        engine::civilFromDays(c.days, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
}

TEST(WallClock, ManualClockInItsTimeZone) {
    // 2026-01-01 00:00 UTC is 08:00 in UTC+8, a Thursday.
    engine::ManualWallClock c(1'767'225'600'000, 480);
    const auto t = c.localNow();
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 8);
    EXPECT_EQ(t.weekday, 4);
    EXPECT_EQ(c.localDateNumber(), 20260101);
    // Local midnight is eight hours before this instant, 16:00 UTC on the previous day.
    EXPECT_EQ(c.localMidnightMillis(), 1'767'225'600'000 - 8 * 3'600'000LL);
    c.advanceMillis(16 * 3'600'000LL);  // midnight passes locally
    EXPECT_EQ(c.localDateNumber(), 20260102);
    engine::LocalDateTime lt{2024, 2, 29, 23, 59, 59, 999, 0};
    c.setLocal(lt);
    const auto back = c.localNow();
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.millisecond, 999);
    EXPECT_EQ(back.weekday, 4);
}
