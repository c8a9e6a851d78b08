#pragma once
// Babbled speech: a line of nonsense syllables in a speaker's voice. Each syllable is an
// optional consonant (a burst, hiss, hum or glide) and a vowel, made by passing the
// speaker's throat tone through three resonances that move from vowel to vowel. The mood
// shapes the melody over the line; the clip's name seeds the syllables, so every clip of
// a speaker differs but renders the same every time.

#include "synth/AudioBuffer.h"
#include "synth/VoiceProfile.h"

namespace soundgen {

class Babble {
public:
    static constexpr double kMaxSeconds = 4.0;  // longest line

    static AudioBuffer render(const VoiceProfile& voice, const VoiceClip& clip);
};

}  // namespace soundgen
