#pragma once
// One line of a map's holiday table, as the calendar reads it: name "/" flag "/" type "/"
// parameters joined by ",". The flag "y" marks a day off; any other flag names a day that
// is not one. Types: 0 Gregorian month,day; 1 lunisolar month,day (a leap month negative);
// 2 and 3 month,week of the month,weekday (weeks start on Sunday and the partial first week
// counts as week 1; weekday 1 is Sunday, 7 Saturday).
//
// The calendar expects well-formed lines and the text filler sees them too, so a name may
// hold no "[" or "]" and no field may start a "/n" line break (a flag that starts with "n").

#include <optional>
#include <string>
#include <string_view>

namespace rescheck {

class HolidayLine {
public:
    std::string name;
    bool dayOff = false;
    int type = 0;

    // Parses `line`; nothing, with `error` set, when it is not a line the calendar reads.
    static std::optional<HolidayLine> parse(std::string_view line, std::string& error);
};

}  // namespace rescheck
