/*
 * Turns a mood's name into its enum value and the value into its name or melody shape, all from
 * one constant table. Lookup by name scans the rows and can fail; lookup by value indexes straight
 * into the table and has no failure path. Row order must therefore follow the order of the enum.
 */
#include "synth/Mood.h"

#include <array>

namespace soundgen {

namespace {

// The shape's values are given by position, so a field added to or moved within MoodShape has to
// be matched in each row below.
struct Entry {
    Mood mood;
    std::string_view name;
    MoodShape shape;
};

// offset, from, to, arch, bounce, finalJump, speed, extra, finalLength, breath, vibrato, buzz,
// snore
const std::array<Entry, 15> kMoods = {{
    {Mood::Neutral, "neutral", {0.0, 0.5, -1.5, 0.5, 0.0, 0.0, 1.0, 0, 1.4, 0.0, 1.0, 0.0, false}},
    {Mood::Happy, "happy", {3.0, -1.0, 3.0, 1.0, 1.0, 3.0, 1.15, 1, 1.5, 0.0, 1.0, 0.0, false}},
    {Mood::Pleased, "pleased", {1.5, 0.0, 2.0, 1.0, 0.5, 1.0, 1.05, 0, 1.4, 0.0, 1.0, 0.0, false}},
    {Mood::Cheeky, "cheeky", {2.0, 0.0, 1.0, 0.0, 2.5, 4.0, 1.1, 0, 1.3, 0.0, 1.0, 0.0, false}},
    {Mood::Surprised,
     "surprised",
     {4.0, 0.0, 2.0, 0.0, 0.5, 7.0, 1.1, -1, 1.6, 0.05, 1.0, 0.0, false}},
    {Mood::Annoyed,
     "annoyed",
     {-2.0, 1.0, -3.0, 0.0, 1.0, -2.0, 1.15, 0, 1.3, 0.0, 0.5, 0.35, false}},
    {Mood::Dismay, "dismay", {2.0, 3.0, -6.0, 0.0, 0.0, -3.0, 0.95, 0, 1.8, 0.08, 1.5, 0.0, false}},
    {Mood::Sad, "sad", {-3.0, 0.0, -4.0, 0.0, 0.0, -2.0, 0.75, 0, 1.7, 0.15, 1.6, 0.0, false}},
    {Mood::Sleepy, "sleepy", {-5.0, 0.0, -3.0, 0.0, 0.0, -1.0, 0.5, -1, 1.8, 0.3, 0.3, 0.0, true}},
    {Mood::Proud, "proud", {1.0, 0.0, 0.0, 3.0, 0.0, 1.0, 0.95, 1, 1.6, 0.0, 1.2, 0.0, false}},
    {Mood::Relieved,
     "relieved",
     {2.0, 2.0, -4.0, 0.0, 0.0, -2.0, 0.8, 0, 2.0, 0.2, 1.0, 0.0, false}},
    {Mood::Cheer, "cheer", {4.0, 0.0, 5.0, 1.0, 1.5, 5.0, 1.1, 2, 2.2, 0.0, 1.5, 0.0, false}},
    {Mood::Wail, "wail", {2.0, 1.0, -9.0, 0.0, 0.0, -4.0, 0.6, 1, 2.4, 0.12, 2.5, 0.0, false}},
    {Mood::Announce,
     "announce",
     {1.0, 0.0, -2.0, 2.0, 0.5, 0.0, 1.0, 1, 1.5, 0.0, 1.0, 0.0, false}},
    {Mood::Mystery,
     "mystery",
     {-4.0, 0.0, -2.0, 1.0, 0.0, 2.0, 0.7, 0, 1.8, 0.35, 1.0, 0.0, false}},
}};

}  // namespace

// The match is exact and case-sensitive: "Happy" or an empty name gives nothing.
std::optional<Mood> moodFromName(std::string_view name) {
    for (const auto& e : kMoods) {
        if (e.name == name) return e.mood;
    }
    return std::nullopt;
}

std::string_view moodName(Mood mood) {
    return kMoods[static_cast<std::size_t>(mood)].name;
}

// The enum value is the row number: Sad is 7 and so reads the eighth row. A value outside the enum
// would read past the table. The reference points into the constant table, so it may be kept.
const MoodShape& moodShape(Mood mood) {
    return kMoods[static_cast<std::size_t>(mood)].shape;
}

}  // namespace soundgen
