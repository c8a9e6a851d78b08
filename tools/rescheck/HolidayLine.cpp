/*
 * Checks one holiday line and returns its name, flag and type, or nothing and a message for the
 * first fault. The checks go from the whole line to the single fields, and later ones lean on
 * earlier ones: the field count before any indexing, the type before its parameters. The
 * parameters are checked but not kept in the result.
 */
#include "HolidayLine.h"

#include <vector>

#include "engine/core/TextUtil.h"

namespace rescheck {

namespace {

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

}  // namespace

std::optional<HolidayLine> HolidayLine::parse(std::string_view line, std::string& error) {
    // Must look at the unsplit line, because the "/" of such a pair is also a field separator and
    // is gone after the split.
    if (line.find("/n") != std::string_view::npos) {
        error = "holds \"/n\", which the text filler turns into a line break";
        return std::nullopt;
    }
    const std::vector<std::string> fields = engine::splitAt(line, '/');
    if (fields.size() != 4) {
        error = "needs four fields, name/flag/type/parameters, and has " +
                std::to_string(fields.size());
        return std::nullopt;
    }
    HolidayLine h;
    h.name = fields[0];
    if (h.name.empty()) {
        error = "has an empty name";
        return std::nullopt;
    }
    if (h.name.find_first_of("[]") != std::string::npos) {
        error = "has \"[\" or \"]\" in its name, which the text filler takes for a slot";
        return std::nullopt;
    }
    if (fields[1].empty()) {
        error = "has an empty day-off flag (\"y\" for a day off, another letter otherwise)";
        return std::nullopt;
    }
    // The match is exact, so "Y" or "yes" is accepted but does not count as a day off.
    h.dayOff = fields[1] == "y";
    const std::optional<int> type = engine::parseWholeInt(fields[2]);
    if (!type || !inRange(*type, 0, 3)) {
        error = "has type \"" + fields[2] + "\"; the calendar knows 0 to 3";
        return std::nullopt;
    }
    h.type = *type;

    std::vector<int> p;
    for (const std::string& part : engine::splitAt(fields[3], ',')) {
        const std::optional<int> v = engine::parseWholeInt(part);
        if (!v) {
            error = "has the parameter \"" + part + "\", which is not a whole number";
            return std::nullopt;
        }
        p.push_back(*v);
    }
    // February has 29 days here because the line names no year to check a leap day against.
    static constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    switch (h.type) {
        case 0:
            // The order matters: the count guards p[0] and p[1], and the month range guards the
            // table index. "4,31" fails because April's entry is 30.
            if (p.size() != 2 || !inRange(p[0], 1, 12) ||
                !inRange(p[1], 1, kDaysInMonth[p[0] - 1])) {
                error = "type 0 takes month,day of a real date";
                return std::nullopt;
            }
            break;
        case 1:
            // Zero lies inside -12 to 12 and so needs its own test. "-4,15" is day 15 of leap
            // month 4.
            if (p.size() != 2 || p[0] == 0 || !inRange(p[0], -12, 12) || !inRange(p[1], 1, 30)) {
                error =
                    "type 1 takes a lunisolar month (1 to 12, negative for a leap month) and "
                    "day 1 to 30";
                return std::nullopt;
            }
            break;
        // Only types 2 and 3 get here, since the range check above stops the rest. Week 6 is real:
        // in a 31-day month that starts on a Saturday, days 30 and 31 fall in it.
        default:
            if (p.size() != 3 || !inRange(p[0], 1, 12) || !inRange(p[1], 1, 6) ||
                !inRange(p[2], 1, 7)) {
                error =
                    "types 2 and 3 take month 1 to 12, week of the month 1 to 6 and weekday "
                    "1 (Sunday) to 7 (Saturday)";
                return std::nullopt;
            }
            break;
    }
    return h;
}

}  // namespace rescheck
