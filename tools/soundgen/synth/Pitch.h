#pragma once
// Note names and frequencies: "C4" is middle C, "A4" 440 Hz, sharps "#" and flats "b"
// ("F#3", "Bb5"), octaves -1 to 9.

#include <optional>
#include <string_view>

namespace soundgen {

class Pitch {
public:
    // The MIDI note number of a name such as "C#5"; nothing when it is not a note name.
    static std::optional<int> parse(std::string_view name);
    static double hz(double midi);  // frequency of a (fractional) MIDI note number
};

}  // namespace soundgen
