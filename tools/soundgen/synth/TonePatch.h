#pragma once
// Reads the attributes of a tone from a recipe node's children, the same way in an
// effect's layer, a score's instrument and a drum kit's hit:
//   wave sine | triangle | saw | square | pulse DUTY | noise | metal | fm RATIO INDEX [DECAY]
//   freq HZ | note C5           detune SEMITONES [MIX]      glide SEMITONES SECONDS
//   slide SEMITONES SECONDS     vibrato RATE DEPTH [DELAY]  arp SECONDS OFFSET...
//   env ATTACK DECAY SUSTAIN RELEASE                        length SECONDS
//   lowpass | highpass | bandpass CUTOFF [Q] [to CUTOFF SECONDS]
//   tremolo RATE DEPTH   crush BITS   drive AMOUNT   gain LEVEL   pan -1..1   at SECONDS
//   repeat COUNT INTERVAL [spread S] [jitter SECONDS] [pitch SEMITONES] [level L] [decay D]

#include "synth/RecipeNode.h"
#include "synth/Tone.h"

namespace soundgen {

class TonePatch {
public:
    // Applies `node` to `settings` when it is a tone attribute; false when its key is not one.
    // Throws RecipeError for a tone attribute with bad values.
    static bool apply(const RecipeNode& node, ToneSettings& settings);
    // A tone from every child of `block`; any other attribute is an error.
    static ToneSettings read(const RecipeNode& block, ToneSettings settings = {});
};

}  // namespace soundgen
