#pragma once
// A speaker's voice: what makes one character's babble recognisable from another's.
//   voice char01
//     character 0            # the character id; sets the folder speaking/char01
//     pitch 220              # Hz at rest
//     range 3                # semitones the syllables wander
//     wave pulse 0.3         # the throat's tone: saw, pulse DUTY, triangle, sine
//     formant 1.2            # vowel resonances times this (above 1: smaller, cuter)
//     speed 10               # syllables a second
//     syllables 2 5          # how many in a line
//     vowels a i o           # which vowels it favours
//     consonants p t m n     # which consonants
//     breath 0.05  vibrato 5.5 0.3  bright 4000  rough 0  chirp 1.5  gap 0.15
// A system speaker has no character and lists its clips instead:
//     folder speaking/system
//     clip Y-4101 announce
//     clips Y-41 7 84 announce 2     # Y-4107 .. Y-4184, at least 2 digits

#include <cstdint>
#include <string>
#include <vector>

#include "synth/Mood.h"
#include "synth/Oscillator.h"
#include "synth/OutputFormat.h"
#include "synth/RecipeNode.h"

namespace soundgen {

struct VoiceClip {
    std::string name;
    Mood mood = Mood::Neutral;
};

struct VoiceProfile {
    std::string name;
    int character = -1;  // 0..41, or -1 for a system speaker
    OutputFormat output;
    double pitch = 220.0;
    double range = 3.0;
    WaveSettings wave{Wave::Saw};
    double formant = 1.0;
    double speed = 10.0;
    int minSyllables = 2;
    int maxSyllables = 5;
    std::string vowels = "aeiou";  // one letter a vowel
    std::vector<std::string> consonants{"p", "t", "k", "m", "n", "s", "l"};
    double breath = 0.05;
    double vibratoRate = 5.5;
    double vibratoDepth = 0.25;
    double bright = 4500.0;        // Hz of the final softening lowpass
    double rough = 0.0;            // 0..1 growl (a subharmonic)
    double chirp = 0.0;            // semitones each syllable glides
    double gap = 0.15;             // part of each syllable left silent
    std::vector<VoiceClip> clips;  // a system speaker's own clips

    // Reads a "voice" node; throws RecipeError with the place of the problem.
    static VoiceProfile read(const RecipeNode& node);
};

// The letters a character's clip names carry: "a" for id 0 .. "z" for 25, then two
// letters, "aa" for 26 .. "ap" for 41.
std::string characterLetters(int id);
// The folder of a character's clips under Sound/: "speaking/char01" for id 0.
std::string characterFolder(int id);

}  // namespace soundgen
