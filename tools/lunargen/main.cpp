// lunargen: computes the tables of the lunisolar calendar (docs/calendar.md) and writes them
// as a C++ source that the game compiles.
//
//   lunargen OUT.cpp        check the astronomy, compute, write OUT.cpp
//   lunargen --report       check, then print the moments that fall near a midnight and
//                           the irregular term days kept apart from the patterns
//
// Exit status 0 on success, 1 when a self-check fails or the rules cannot be applied, 2 on
// a usage error. A failed check writes nothing, so the build stops instead of compiling
// doubtful tables.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Astronomy.h"
#include "Lunisolar.h"
#include "engine/core/FileWrite.h"

namespace {

using namespace lunargen;

constexpr int kFirstYear = 1900;      // lunar year 4597 begins in it
constexpr int kLastYear = 2100;       // lunar year 4797
constexpr int kFirstUsedYear = 1901;  // the calendar converts 1901-01-01 .. 2100-12-31
constexpr int kLunarYearOfFirst = 4597;

// ---------------------------------------------------------------- self-checks

struct Check {
    std::string what;
    double got;
    double want;
    double tolerance;
};

// Published values the astronomy must reproduce: the textbook worked examples of the solar
// position (1992-10-13.0 TT) and of a new moon (February 1977), and the moments of the
// equinoxes and solstices of 2000 and 2024 as published to the minute (UT).
std::vector<Check> selfChecks() {
    std::vector<Check> checks;
    double lon = 0, lat = 0, radius = 0;
    earthHeliocentric(2448908.5, lon, lat, radius);
    checks.push_back(
        {"Earth's heliocentric longitude 1992-10-13 (deg)", lon * 180.0 / M_PI, 19.907372, 2e-6});
    checks.push_back({"Earth's radius vector 1992-10-13 (au)", radius, 0.99760775, 2e-8});
    checks.push_back({"apparent solar longitude 1992-10-13 (arcsec from 199d54m)",
                      (sunApparentLongitude(2448908.5) - (199.0 + 54.0 / 60.0)) * 3600.0, 21.818,
                      0.5});
    checks.push_back({"new moon of lunation -283 (JDE)", newMoon(-283), 2443192.65118, 2e-5});
    auto utMinutes = [](double jde, int y, int m, int d) {
        const double ut = jde - deltaTSeconds(y + (m - 0.5) / 12.0) / 86400.0;
        return (ut - julianDay(y, m, d)) * 1440.0;
    };
    checks.push_back({"March equinox 2000 (UT minutes of 03-20)",
                      utMinutes(solarTermInYear(2000, 0), 2000, 3, 20), 7 * 60 + 35, 1.5});
    checks.push_back({"March equinox 2024 (UT minutes of 03-20)",
                      utMinutes(solarTermInYear(2024, 0), 2024, 3, 20), 3 * 60 + 6, 1.5});
    checks.push_back({"June solstice 2024 (UT minutes of 06-20)",
                      utMinutes(solarTermInYear(2024, 90), 2024, 6, 20), 20 * 60 + 51, 1.5});
    checks.push_back({"September equinox 2024 (UT minutes of 09-22)",
                      utMinutes(solarTermInYear(2024, 180), 2024, 9, 22), 12 * 60 + 44, 1.5});
    checks.push_back({"December solstice 2024 (UT minutes of 12-21)",
                      utMinutes(solarTermInYear(2024, 270), 2024, 12, 21), 9 * 60 + 20, 1.5});
    checks.push_back({"new moon of February 2024 (UT minutes of 02-09)",
                      utMinutes(newMoon(lunationAtOrAfter(julianDay(2024, 2, 1))), 2024, 2, 9),
                      22 * 60 + 59, 1.5});
    return checks;
}

bool runSelfChecks() {
    bool ok = true;
    for (const Check& c : selfChecks()) {
        if (std::fabs(c.got - c.want) > c.tolerance) {
            std::cerr << "lunargen: self-check failed: " << c.what << ": " << c.got << ", want "
                      << c.want << " +- " << c.tolerance << "\n";
            ok = false;
        }
    }
    return ok;
}

// ---------------------------------------------------------------- month table

struct MonthTable {
    std::vector<std::uint8_t> bytes;  // two per lunar year
    std::vector<int> bigLeapYears;    // k whose leap month has 30 days
};

MonthTable monthTable(const Lunisolar& cal) {
    MonthTable t;
    const std::int64_t rangeFirst = dayNumber(kFirstUsedYear, 1, 1);
    const std::int64_t rangeLast = dayNumber(kLastYear, 12, 31);
    for (int k = 0; k <= kLastYear - kFirstYear; ++k) {
        const LunarYear year = cal.yearBeginningIn(kFirstYear + k);
        unsigned low = 0, high = 0, leap = 0;
        for (const LunarMonth& m : year.months) {
            // The calendar walks only within its range: a month that ends before it or runs
            // past it is never left by a walk, so its length is not stored (it reads 30).
            const std::int64_t last = m.firstDay + m.length - 1;
            if (last < rangeFirst || last > rangeLast) continue;
            if (m.leap) {
                leap = static_cast<unsigned>(m.number);
                if (m.length == 30) t.bigLeapYears.push_back(k);
            } else if (m.length == 29) {
                if (m.number <= 8)
                    low |= 1u << (m.number - 1);
                else
                    high |= 1u << (m.number - 9);
            }
        }
        t.bytes.push_back(static_cast<std::uint8_t>(low));
        t.bytes.push_back(static_cast<std::uint8_t>(high | (leap << 4)));
    }
    return t;
}

// The lunar date (year, month with a leap month negative, day) of a civil day, straight from
// the computed months, to check the bases the game counts from.
void lunarDate(const Lunisolar& cal, std::int64_t day, int& y, int& m, int& d) {
    const LunarMonth& month = cal.monthHolding(day);
    int gy = 0, gm = 0, gd = 0;
    fromDayNumber(month.firstDay, gy, gm, gd);
    // A month numbered 11 or 12 that begins in January or February belongs to the year
    // that began in the Gregorian year before.
    y = kLunarYearOfFirst + (gy - kFirstYear) - ((month.number >= 11 && gm <= 2) ? 1 : 0);
    m = month.leap ? -month.number : month.number;
    d = static_cast<int>(day - month.firstDay) + 1;
}

bool checkBases(const Lunisolar& cal) {
    struct Base {
        int y, m, d, ly, lm, ld;
    };
    const Base bases[] = {{1901, 1, 1, 4597, 11, 11}, {2000, 1, 1, 4696, 11, 25}};
    bool ok = true;
    for (const Base& b : bases) {
        int y = 0, m = 0, d = 0;
        lunarDate(cal, dayNumber(b.y, b.m, b.d), y, m, d);
        if (y != b.ly || m != b.lm || d != b.ld) {
            std::cerr << "lunargen: " << b.y << "-" << b.m << "-" << b.d << " computes as " << y
                      << "/" << m << "/" << d << ", the calendar counts from " << b.ly << "/"
                      << b.lm << "/" << b.ld << "\n";
            ok = false;
        }
    }
    return ok;
}

// ---------------------------------------------------------------- solar-term tables

// One month's term days for the years 1901..2100, packed as the calendar reads them: a
// year row of the offsets (year - 1900) at which the four-year pattern changes, ended by
// 201, and a map row of four days per pattern, entry 4i + offset mod 4.
struct TermRows {
    std::vector<int> yearRow;
    std::vector<int> mapRow;
    std::vector<int> irregularOffsets;  // offsets whose day is kept apart from the pattern
    std::vector<int> irregularDays;
};

// Patterns cover whole four-year cycles from a year after a leap year (offset 4c + 1 to
// 4c + 4), because the day of a term drifts with the leap-year cycle. A cycle that differs
// from the running pattern in a single year, with the next cycle back on the pattern, is
// a one-off wobble: that year is kept apart instead of starting two new patterns.
TermRows packTerms(const std::vector<int>& dayByOffset) {
    TermRows rows;
    constexpr int kCycles = (kLastYear - kFirstYear) / 4;  // 50 cycles: offsets 1..200
    auto cycle = [&](int c) {
        std::vector<int> p(4);
        for (int j = 1; j <= 4; ++j)
            p[static_cast<std::size_t>((4 * c + j) % 4)] =
                dayByOffset[static_cast<std::size_t>(4 * c + j)];
        return p;
    };
    std::vector<int> pattern = cycle(0);
    rows.mapRow.insert(rows.mapRow.end(), pattern.begin(), pattern.end());
    for (int c = 1; c < kCycles; ++c) {
        const std::vector<int> p = cycle(c);
        if (p == pattern) continue;
        int differing = 0, where = 0;
        for (int j = 0; j < 4; ++j)
            if (p[static_cast<std::size_t>(j)] != pattern[static_cast<std::size_t>(j)]) {
                ++differing;
                where = j;
            }
        if (differing == 1 && c + 1 < kCycles && cycle(c + 1) == pattern) {
            const int offset = 4 * c + (where == 0 ? 4 : where);
            rows.irregularOffsets.push_back(offset);
            rows.irregularDays.push_back(p[static_cast<std::size_t>(where)]);
            continue;
        }
        pattern = p;
        rows.yearRow.push_back(4 * c + 1);
        rows.mapRow.insert(rows.mapRow.end(), pattern.begin(), pattern.end());
    }
    rows.yearRow.push_back(kLastYear - kFirstYear + 1);  // 201 ends the search
    return rows;
}

// Reads back a packed row as the calendar does, to prove the packing loses nothing.
int unpackTerm(const TermRows& rows, int offset) {
    for (std::size_t i = 0; i < rows.irregularOffsets.size(); ++i)
        if (rows.irregularOffsets[i] == offset) return rows.irregularDays[i];
    std::size_t i = 0;
    while (i < rows.yearRow.size() && rows.yearRow[i] <= offset) ++i;
    return rows.mapRow[4 * i + static_cast<std::size_t>(offset % 4)];
}

struct TermTables {
    std::vector<TermRows> sectional;  // 12 months
    std::vector<TermRows> principal;
};

bool termTables(TermTables& out) {
    bool ok = true;
    for (int kind = 0; kind < 2; ++kind) {
        for (int month = 1; month <= 12; ++month) {
            // Sectional terms: 285 degrees in January, then 30 more each month; principal
            // terms 15 degrees further.
            const double degrees = std::fmod(285.0 + 30.0 * (month - 1) + 15.0 * kind, 360.0);
            std::vector<int> days(kLastYear - kFirstYear + 1, 0);
            for (int r = 1; r <= kLastYear - kFirstYear; ++r) {
                int y = 0, m = 0, d = 0;
                fromDayNumber(Lunisolar::termDay(kFirstYear + r, degrees), y, m, d);
                if (y != kFirstYear + r || m != month) {
                    std::cerr << "lunargen: the term at " << degrees << " degrees of "
                              << kFirstYear + r << " falls outside month " << month << "\n";
                    ok = false;
                }
                days[static_cast<std::size_t>(r)] = d;
            }
            TermRows rows = packTerms(days);
            for (int r = 1; r <= kLastYear - kFirstYear; ++r)
                if (unpackTerm(rows, r) != days[static_cast<std::size_t>(r)]) {
                    std::cerr << "lunargen: term packing lost " << kFirstYear + r << "-" << month
                              << "\n";
                    ok = false;
                }
            (kind == 0 ? out.sectional : out.principal).push_back(std::move(rows));
        }
    }
    return ok;
}

// ---------------------------------------------------------------- writer

std::string intList(const std::vector<int>& v) {
    std::ostringstream s;
    for (std::size_t i = 0; i < v.size(); ++i) s << (i ? ", " : "") << v[i];
    return s.str();
}

void writeRows(std::ostream& o, const char* name, const std::vector<TermRows>& rows, bool years,
               std::size_t minWidth) {
    for (std::size_t m = 0; m < rows.size(); ++m) {
        std::vector<int> v = years ? rows[m].yearRow : rows[m].mapRow;
        while (years && v.size() < minWidth) v.push_back(250);  // past every offset
        o << "constexpr int " << name << m + 1 << "[] = {" << intList(v) << "};\n";
    }
    o << "}  // namespace\n\nconstinit const std::array<std::span<const int>, 12> LunarCalendar::"
      << name << " = {";
    for (std::size_t m = 0; m < rows.size(); ++m) o << (m ? ", " : "") << name << m + 1;
    o << "};\n\nnamespace {\n";
}

void writeIrregular(std::ostream& o, const char* name, const std::vector<TermRows>& rows) {
    o << "constexpr LunarCalendar::TermDay " << name << "Days[] = {\n";
    std::size_t n = 0;
    for (std::size_t m = 0; m < rows.size(); ++m)
        for (std::size_t i = 0; i < rows[m].irregularOffsets.size(); ++i, ++n)
            o << "    {" << kFirstYear + rows[m].irregularOffsets[i] << ", " << m + 1 << ", "
              << rows[m].irregularDays[i] << "},\n";
    if (n == 0) o << "    {0, 0, 0},  // none: an empty array is not allowed\n";
    o << "};\n}  // namespace\n\nconstinit const std::span<const LunarCalendar::TermDay> "
         "LunarCalendar::"
      << name << "{" << name << "Days, " << n << "};\n\nnamespace {\n";
}

std::string source(const MonthTable& months, const TermTables& terms) {
    std::ostringstream o;
    o << "// Generated by tools/lunargen from its own astronomical computation "
         "(docs/calendar.md).\n"
         "// Do not edit: the build writes this file again.\n\n"
         "#include <array>\n#include <cstdint>\n#include <span>\n\n"
         "#include \"game/data/LunarCalendar.h\"\n\nnamespace game {\n\n";
    o << "constinit const std::array<std::uint8_t, " << months.bytes.size()
      << "> LunarCalendar::chineseMonths = {\n";
    for (std::size_t k = 0; k < months.bytes.size() / 2; ++k) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "    0x%02X, 0x%02X,  // %d\n", months.bytes[2 * k],
                      months.bytes[2 * k + 1], kFirstYear + static_cast<int>(k));
        o << buf;
    }
    o << "};\n\nnamespace {\n";
    o << "constexpr int bigLeapMonthYearsData[] = {" << intList(months.bigLeapYears) << "};\n";
    o << "}  // namespace\n\nconstinit const std::span<const int> LunarCalendar::bigLeapMonthYears"
         "{bigLeapMonthYearsData};\n\nnamespace {\n";
    // The sectional year rows keep the table's width of nine entries (filled with 250).
    writeRows(o, "sectionalTermYear", terms.sectional, true, 9);
    writeRows(o, "sectionalTermMap", terms.sectional, false, 0);
    writeRows(o, "principleTermYear", terms.principal, true, 0);
    writeRows(o, "principleTermMap", terms.principal, false, 0);
    writeIrregular(o, "sectionalTermIrregular", terms.sectional);
    writeIrregular(o, "principleTermIrregular", terms.principal);
    o << "}  // namespace\n\n}  // namespace game\n";
    return o.str();
}

struct Tables {
    MonthTable months;
    TermTables terms;
};

// Everything the calendar needs, or nothing when a rule or a check fails.
std::optional<Tables> computeTables(std::unique_ptr<Lunisolar>* keep = nullptr) {
    auto cal = std::make_unique<Lunisolar>(kFirstYear, kLastYear);
    if (!checkBases(*cal)) return std::nullopt;
    Tables t;
    t.months = monthTable(*cal);
    if (!termTables(t.terms)) return std::nullopt;
    if (keep) *keep = std::move(cal);
    return t;
}

// Which entries change when every moment moves by `seconds`: the entries that rest on the
// last minute of accuracy (the astronomy's own error is a few seconds, that of the clock
// correction TT - UT a second in the last century and minutes by 2100).
void reportSensitivity(const Tables& nominal, double seconds) {
    setMomentBiasSeconds(seconds);
    const std::optional<Tables> shifted = computeTables();
    setMomentBiasSeconds(0.0);
    std::cout << "With every moment moved by " << seconds << " s:\n";
    if (!shifted) {
        std::cout << "  the rules fail\n";
        return;
    }
    for (std::size_t k = 0; k < nominal.months.bytes.size() / 2; ++k) {
        const auto a0 = nominal.months.bytes[2 * k], a1 = nominal.months.bytes[2 * k + 1];
        const auto b0 = shifted->months.bytes[2 * k], b1 = shifted->months.bytes[2 * k + 1];
        if (a0 != b0 || a1 != b1) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "  months of %d: %02X %02X becomes %02X %02X\n",
                          kFirstYear + static_cast<int>(k), a0, a1, b0, b1);
            std::cout << buf;
        }
    }
    if (nominal.months.bigLeapYears != shifted->months.bigLeapYears)
        std::cout << "  the long leap months change\n";
    for (int kind = 0; kind < 2; ++kind) {
        const auto& a = kind == 0 ? nominal.terms.sectional : nominal.terms.principal;
        const auto& b = kind == 0 ? shifted->terms.sectional : shifted->terms.principal;
        for (std::size_t m = 0; m < a.size(); ++m)
            for (int r = 1; r <= kLastYear - kFirstYear; ++r) {
                const int da = unpackTerm(a[m], r), db = unpackTerm(b[m], r);
                if (da != db)
                    std::cout << "  " << (kind == 0 ? "sectional" : "principal") << " term of "
                              << kFirstYear + r << "-" << m + 1 << ": day " << da << " becomes "
                              << db << "\n";
            }
    }
}

int report(const Lunisolar& cal, const Tables& tables) {
    std::cout << "Moments within 5 minutes of a civil midnight (UTC+8):\n";
    for (const std::string& s : cal.closeCalls(5.0)) std::cout << "  " << s << "\n";
    std::cout << "Term days kept apart from their four-year pattern:\n";
    for (int kind = 0; kind < 2; ++kind) {
        const auto& rows = kind == 0 ? tables.terms.sectional : tables.terms.principal;
        for (std::size_t m = 0; m < rows.size(); ++m)
            for (std::size_t i = 0; i < rows[m].irregularOffsets.size(); ++i)
                std::cout << "  " << (kind == 0 ? "sectional " : "principal ")
                          << kFirstYear + rows[m].irregularOffsets[i] << "-" << m + 1 << ": day "
                          << rows[m].irregularDays[i] << "\n";
    }
    for (double s : {-60.0, -10.0, 10.0, 60.0}) reportSensitivity(tables, s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lunargen OUT.cpp | lunargen --report\n";
        return 2;
    }
    try {
        if (!runSelfChecks()) return 1;
        std::unique_ptr<Lunisolar> cal;
        const std::optional<Tables> tables = computeTables(&cal);
        if (!tables) return 1;
        const std::string arg = argv[1];
        if (arg == "--report") return report(*cal, *tables);

        // An interrupted run never leaves half a file.
        std::string error;
        if (!engine::writeFileAtomically(arg, source(tables->months, tables->terms), error,
                                         {.durable = false})) {
            std::cerr << "lunargen: " << error << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lunargen: " << e.what() << "\n";
        return 1;
    }
}
