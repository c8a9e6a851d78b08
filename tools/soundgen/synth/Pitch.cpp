/*
 * Converts note names to MIDI numbers and MIDI numbers to frequencies.
 */
#include "synth/Pitch.h"

#include <cmath>

namespace soundgen {

std::optional<int> Pitch::parse(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int pc = kSteps[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "C10" is refused.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    int octave = name[i] - '0';
    if (negative) octave = -octave;
    if (octave < -1) return std::nullopt;
    // "Bb5" gives 12 * 6 + 10 = 82; "Cb4" gives 59, the same as B3.
    return 12 * (octave + 1) + pc;
}

double Pitch::hz(double midi) {
    // Twelve semitones double the frequency: 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace soundgen
