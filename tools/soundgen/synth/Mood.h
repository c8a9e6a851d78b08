#pragma once
// The feeling a babbled line carries. The words are nonsense syllables, so the melody of
// the line does the talking: how high it sits, which way it moves, how fast and how
// breathy it is, and how the last syllable ends.

#include <optional>
#include <string_view>

namespace soundgen {

enum class Mood {
    Neutral,
    Happy,
    Pleased,
    Cheeky,
    Surprised,
    Annoyed,
    Dismay,
    Sad,
    Sleepy,
    Proud,
    Relieved,
    Cheer,
    Wail,
    Announce,
    Mystery,
};

struct MoodShape {
    double offset = 0.0;     // semitones above the voice's own pitch
    double from = 0.0;       // contour at the first syllable, semitones
    double to = 0.0;         // contour at the last syllable
    double arch = 0.0;       // extra rise in the middle of the line
    double bounce = 0.0;     // alternate syllables up and down by this
    double finalJump = 0.0;  // the last syllable glides up (or down) by this
    double speed = 1.0;      // times the voice's syllable rate
    int extraSyllables = 0;
    double finalLength = 1.4;  // the last syllable is this much longer
    double breath = 0.0;       // added breathiness, 0 to 1
    double vibrato = 1.0;      // times the voice's vibrato depth
    double buzz = 0.0;         // added edge (annoyance)
    bool snore = false;        // ends in a soft "zzz"
};

std::optional<Mood> moodFromName(std::string_view name);
std::string_view moodName(Mood mood);
const MoodShape& moodShape(Mood mood);

}  // namespace soundgen
