#pragma once
// The rules of the Chinese lunisolar calendar on top of the astronomy, for UTC+8:
//   - a month begins on the civil day of its new moon;
//   - the month that holds the winter solstice (the Sun at 270 degrees) is month 11;
//   - when 13 months begin between two such months 11 (a "sui" of 13 months), the first of
//     them that holds no principal term (the Sun at a multiple of 30 degrees) is a leap
//     month and takes the number of the month before it;
//   - the year begins with month 1.
// A term or a new moon belongs to the civil day in UTC+8 on which its moment falls.

#include <cstdint>
#include <string>
#include <vector>

namespace lunargen {

struct LunarMonth {
    std::int64_t firstDay = 0;  // civil day number of day 1
    int length = 0;             // 29 or 30
    int number = 0;             // 1 to 12
    bool leap = false;          // a leap month, numbered as the month before it
};

// One lunar year: the months from month 1 up to the next month 1.
struct LunarYear {
    int gregorianYear = 0;           // the Gregorian year in which its month 1 begins
    std::vector<LunarMonth> months;  // in order, leap month included
    int leapMonth = 0;               // the number of its leap month, 0 for none
    int leapLength = 0;              // 29 or 30 when there is one
};

class Lunisolar {
public:
    // Computes every month from the one holding the winter solstice of firstYear - 1 to the
    // one holding the winter solstice of lastYear + 1. Throws std::runtime_error when the
    // rules cannot be applied (a sui of neither 12 nor 13 months, a 13-month sui without a
    // month free of principal terms), which would mean a fault in the astronomy.
    Lunisolar(int firstYear, int lastYear);

    const std::vector<LunarMonth>& months() const { return months_; }
    // The lunar year whose month 1 begins in the Gregorian year y; throws when none is known.
    LunarYear yearBeginningIn(int y) const;
    // The month holding a civil day; throws outside the computed range.
    const LunarMonth& monthHolding(std::int64_t day) const;

    // The civil day (UTC+8) of the solar term of Gregorian year y at the given longitude.
    static std::int64_t termDay(int y, double degrees);

    // Moments (UTC+8, as text) of new moons and principal terms that fall within `minutes`
    // of a civil midnight: the places where the tables depend on the last minute of accuracy.
    std::vector<std::string> closeCalls(double minutes) const;

private:
    std::vector<LunarMonth> months_;
    std::vector<double> newMoons_;        // moments (TT) of the month starts, same order
    std::vector<double> principalTerms_;  // moments (TT) of the principal terms in range
};

}  // namespace lunargen
