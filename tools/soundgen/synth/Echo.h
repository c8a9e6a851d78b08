#pragma once
// A feedback delay with soft repeats (each pass is lowpassed, as tape and rooms do).
// On a stereo buffer the repeats can bounce between left and right.

#include "synth/AudioBuffer.h"

namespace soundgen {

struct EchoSettings {
    double time = 0.0;      // seconds between repeats; 0 is off
    double feedback = 0.3;  // level of each repeat relative to the one before, 0 to 0.9
    double mix = 0.25;      // level of the repeats against the dry sound
    bool pingPong = true;   // stereo: alternate the repeats between the sides
};

class Echo {
public:
    // Adds the repeats of `buffer` to it, first growing it by the time the repeats need to
    // fall 60 dB (capped at `maxTail` seconds).
    static void apply(AudioBuffer& buffer, const EchoSettings& settings, double maxTail = 4.0);
    // The repeats alone: writes the echo of `send` into `out` (which grows as needed).
    static void render(const AudioBuffer& send, AudioBuffer& out, const EchoSettings& settings,
                       double maxTail = 4.0);
};

}  // namespace soundgen
