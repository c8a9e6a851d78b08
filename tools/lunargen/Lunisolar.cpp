/*
 * Turns moments in TT into an unbroken run of numbered lunar months, then answers lookups from it.
 * The constructor does all the astronomy: it places new moons and principal terms on UTC+8 civil
 * days, then numbers the months one sui at a time. The lookups rely on that run being in date
 * order without gaps. The raw moments are kept as well, because whole days no longer show how
 * close a moment came to midnight.
 */
#include "Lunisolar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "Astronomy.h"

namespace lunargen {
namespace {

std::string dateText(std::int64_t day) {
    int y = 0, m = 0, d = 0;
    fromDayNumber(day, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// The moment as UTC+8 clock text, with the minutes to the nearest civil midnight.
std::string momentText(double jde, double& minutesToMidnight) {
    const double decimalYear = 2000.0 + (jde - kJ2000) / 365.25;
    // Julian days change at noon, so half a day is added to make the floor change at midnight and
    // match dayNumber(). Leaving TT - UT aside, 2451544.5 becomes 2451545.333: day 2451545
    // (2000-01-01) at 08:00.
    const double local = jde - deltaTSeconds(decimalYear) / 86400.0 + 0.5 + 8.0 / 24.0;
    const double day = std::floor(local);
    const double minutes = (local - day) * 1440.0;
    minutesToMidnight = std::min(minutes, 1440.0 - minutes);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d UTC+8",
                  dateText(static_cast<std::int64_t>(day)).c_str(),
                  static_cast<int>(minutes / 60.0), static_cast<int>(minutes) % 60,
                  static_cast<int>(minutes * 60.0) % 60);
    return buf;
}

}  // namespace

std::int64_t Lunisolar::termDay(int y, double degrees) {
    return beijingDay(solarTermInYear(y, degrees));
}

Lunisolar::Lunisolar(int firstYear, int lastYear) {
    // Every new moon from before the first solstice to after the last one.
    const double from = julianDay(firstYear - 1, 11, 1);
    // The starts must run past the last solstice month: a length is the distance to the next
    // start, and monthIndexOf() refuses a day in the final, open-ended month.
    const double to = julianDay(lastYear + 2, 3, 1);
    std::vector<std::int64_t> starts;
    for (std::int64_t k = lunationAtOrAfter(from);; ++k) {
        const double jde = newMoon(k);
        if (jde > to) break;
        newMoons_.push_back(jde);
        starts.push_back(beijingDay(jde));
    }
    // The principal terms over the same span, as civil days.
    std::vector<std::int64_t> terms;
    for (int y = firstYear - 1; y <= lastYear + 2; ++y) {
        for (int i = 0; i < 12; ++i) {
            const double jde = solarTermInYear(y, 30.0 * i);
            principalTerms_.push_back(jde);
            terms.push_back(beijingDay(jde));
        }
    }
    // Longitudes 300 and 330 fall in January and February, before 0 in March, so each year's days
    // arrive out of order and the binary search below would fail without this.
    std::sort(terms.begin(), terms.end());

    auto monthIndexOf = [&](std::int64_t day) {
        auto it = std::upper_bound(starts.begin(), starts.end(), day);
        if (it == starts.begin() || it == starts.end())
            throw std::runtime_error("day outside the new moons computed: " + dateText(day));
        return static_cast<std::size_t>(it - starts.begin()) - 1;
    };
    auto holdsPrincipalTerm = [&](std::size_t i) {
        // Only whole days are compared, so a term on the day of the next new moon counts for the
        // next month, even when its moment comes first.
        auto it = std::lower_bound(terms.begin(), terms.end(), starts[i]);
        return it != terms.end() && *it < starts[i + 1];
    };

    for (int y = firstYear; y <= lastYear + 1; ++y) {
        const std::size_t a = monthIndexOf(termDay(y - 1, 270.0));
        const std::size_t b = monthIndexOf(termDay(y, 270.0));
        // Month b is left out of this sui and becomes month a of the next pass, so no month is
        // stored twice. The b of the last pass is only a boundary.
        const std::size_t count = b - a;
        if (count != 12 && count != 13)
            throw std::runtime_error("a sui of " + std::to_string(count) + " months before " +
                                     std::to_string(y));
        std::size_t leap = 0;  // 0: none (month a itself holds the solstice, never leap)
        if (count == 13) {
            // Only the first month without a term becomes leap; a later one in the same sui is
            // numbered normally.
            for (std::size_t i = a + 1; i < b && leap == 0; ++i)
                if (!holdsPrincipalTerm(i)) leap = i;
            if (leap == 0)
                throw std::runtime_error(
                    "a 13-month sui with no month free of principal "
                    "terms before " +
                    std::to_string(y));
        }
        int number = 11;
        for (std::size_t i = a; i < b; ++i) {
            LunarMonth m;
            m.firstDay = starts[i];
            m.length = static_cast<int>(starts[i + 1] - starts[i]);
            if (i == a) {
                m.number = 11;
            } else if (i == leap) {
                m.number = number;
                m.leap = true;
            } else {
                // 11 gives 12, and 12 gives 1. A leap month leaves the counter alone, so 4 is
                // followed by leap 4, then 5.
                number = number % 12 + 1;
                m.number = number;
            }
            if (m.length != 29 && m.length != 30)
                throw std::runtime_error("a month of " + std::to_string(m.length) + " days from " +
                                         dateText(m.firstDay));
            months_.push_back(m);
        }
    }
}

LunarYear Lunisolar::yearBeginningIn(int y) const {
    LunarYear year;
    year.gregorianYear = y;
    const std::int64_t jan1 = dayNumber(y, 1, 1);
    const std::int64_t dec31 = dayNumber(y, 12, 31);
    std::size_t first = months_.size();
    for (std::size_t i = 0; i < months_.size(); ++i) {
        const LunarMonth& m = months_[i];
        if (m.number == 1 && !m.leap && m.firstDay >= jan1 && m.firstDay <= dec31) {
            first = i;
            break;
        }
    }
    if (first == months_.size()) throw std::runtime_error("no month 1 in " + std::to_string(y));
    for (std::size_t i = first; i < months_.size(); ++i) {
        // Only the next month 1 proves the year complete, so this test must precede the
        // end-of-range one.
        if (i > first && months_[i].number == 1 && !months_[i].leap) break;
        if (i + 1 == months_.size())
            throw std::runtime_error("the year from " + std::to_string(y) + " runs past the range");
        year.months.push_back(months_[i]);
        if (months_[i].leap) {
            // A lunar year takes its months from two sui, so one leap month per sui does not by
            // itself rule out two here.
            if (year.leapMonth != 0) throw std::runtime_error("two leap months in one year");
            year.leapMonth = months_[i].number;
            year.leapLength = months_[i].length;
        }
    }
    return year;
}

const LunarMonth& Lunisolar::monthHolding(std::int64_t day) const {
    auto it = std::upper_bound(months_.begin(), months_.end(), day,
                               [](std::int64_t d, const LunarMonth& m) { return d < m.firstDay; });
    if (it == months_.begin()) throw std::runtime_error("day before the range: " + dateText(day));
    const LunarMonth& m = *(it - 1);
    if (day >= m.firstDay + m.length)
        throw std::runtime_error("day after the range: " + dateText(day));
    return m;
}

std::vector<std::string> Lunisolar::closeCalls(double minutes) const {
    std::vector<std::string> out;
    const std::int64_t first = months_.front().firstDay;
    const std::int64_t last = months_.back().firstDay + months_.back().length;
    auto consider = [&](double jde, const char* what) {
        const std::int64_t day = beijingDay(jde);
        // Both lists reach beyond the stored months; moments outside them affect no month and are
        // dropped.
        if (day < first || day >= last) return;
        double toMidnight = 0.0;
        const std::string text = momentText(jde, toMidnight);
        if (toMidnight < minutes) out.push_back(std::string(what) + " " + text);
    };
    for (double jde : newMoons_) consider(jde, "new moon");
    for (double jde : principalTerms_) consider(jde, "principal term");
    return out;
}

}  // namespace lunargen
