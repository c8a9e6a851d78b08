#pragma once
// What the game's text filler sees in one entry: the value slots ("[" text "]", each "]"
// taking the next value) and the line breaks ("/n"). The filler joins an entry and its
// values with "//" and splits the values at "/", so an entry that holds "//" or ends with
// "/" would be cut short; and an unclosed "[" drops the rest of the text. Those are errors.

#include <optional>
#include <string>
#include <string_view>

namespace rescheck {

class Placeholders {
public:
    int slots = 0;   // "[...]" slots
    int breaks = 0;  // "/n" line breaks

    // Counts the placeholders of `entry`; `error` gets a description of a malformed entry.
    static Placeholders of(std::string_view entry, std::optional<std::string>* error = nullptr);

    bool operator==(const Placeholders&) const = default;
    // "2 slots and 1 line break", for messages.
    std::string describe() const;
};

}  // namespace rescheck
