#pragma once
// A small room: parallel damped combs into series allpasses per channel (the Schroeder
// and Moorer design), with the right channel's delays a little longer than the left's so
// a stereo reverb sounds wide. Used lightly, it puts effects and tunes in one place.

#include "synth/AudioBuffer.h"

namespace soundgen {

struct ReverbSettings {
    double size = 0.5;  // 0 small room .. 1 hall (longer decay)
    double damp = 0.5;  // 0 bright .. 1 dull tail
    double mix = 0.0;   // level of the reverb against the dry sound; 0 is off
};

class Reverb {
public:
    // Adds the reverb of `buffer` to it, first growing it by the reverb's tail.
    static void apply(AudioBuffer& buffer, const ReverbSettings& settings);
    // The reverb alone: writes the reverb of `send` into `out` (which grows as needed).
    static void render(const AudioBuffer& send, AudioBuffer& out, const ReverbSettings& settings);
    // Seconds the tail of a reverb of this size rings on.
    static double tailSeconds(const ReverbSettings& settings);
};

}  // namespace soundgen
