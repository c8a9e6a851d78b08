#pragma once
// The wall clock gives dates and millisecond stamps. It is injectable: tests set the date
// and the local time zone so that midnight rules and sale windows are deterministic.

#include <cstdint>

namespace engine {

struct LocalDateTime {
    int year = 1970;      // full year
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..59
    int millisecond = 0;  // 0..999
    int weekday = 4;      // 0 Sunday .. 6 Saturday
};

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t nowMillis() const = 0;                        // ms since 1970-01-01 UTC
    virtual LocalDateTime toLocal(std::int64_t ms) const = 0;          // ms -> local calendar time
    virtual std::int64_t fromLocal(const LocalDateTime& t) const = 0;  // local time -> ms
    LocalDateTime localNow() const { return toLocal(nowMillis()); }    // today, here
    std::int64_t localMidnightMillis() const;  // today's local midnight, in ms
    int localDateNumber() const;               // today as yyyymmdd
};

// The system's clock and time zone.
class SystemWallClock final : public WallClock {
public:
    std::int64_t nowMillis() const override;
    LocalDateTime toLocal(std::int64_t ms) const override;
    std::int64_t fromLocal(const LocalDateTime& t) const override;
};

// A clock that stands still until told, in a fixed offset from UTC.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(std::int64_t ms = 0, int utcOffsetMinutes = 0)
        : ms_(ms), offsetMinutes_(utcOffsetMinutes) {}
    std::int64_t nowMillis() const override { return ms_; }
    LocalDateTime toLocal(std::int64_t ms) const override;
    std::int64_t fromLocal(const LocalDateTime& t) const override;

    void set(std::int64_t ms) { ms_ = ms; }                        // jump to a stamp
    void setLocal(const LocalDateTime& t) { ms_ = fromLocal(t); }  // jump to a local time
    void advanceMillis(std::int64_t ms) { ms_ += ms; }
    void setUtcOffsetMinutes(int m) { offsetMinutes_ = m; }

private:
    std::int64_t ms_;
    int offsetMinutes_;
};

// Days since 1970-01-01 for a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int64_t days, int& year, int& month, int& day);
// The calendar fields of a count of milliseconds since 1970-01-01 read with no time zone
// (a local clock's count gives local fields), and back.
LocalDateTime fieldsFromMillis(std::int64_t ms);
std::int64_t millisFromFields(const LocalDateTime& t);

}  // namespace engine
