#pragma once
// One sound source. The edges of saw and pulse waves are smoothed (polyBLEP) so high
// notes do not alias into harsh whistles; noise can be clocked at a pitch for the
// crunchy, tuned noise of 8-bit consoles, and "metal" is their short-loop noise, which
// rings like a cymbal. "fm" is a sine modulated by a sine at a ratio of the pitch, with a
// modulation index that can fade: bells, chimes and coins.

#include <cstdint>
#include <string_view>

#include "synth/Rng.h"

namespace soundgen {

enum class Wave { Sine, Triangle, Saw, Pulse, Noise, Metal, Fm };

struct WaveSettings {
    Wave wave = Wave::Sine;
    double duty = 0.5;     // pulse: fraction of the cycle that is high
    double fmRatio = 2.0;  // fm: modulator frequency over carrier frequency
    double fmIndex = 0.0;  // fm: modulation depth at the note start
    double fmDecay = 0.0;  // fm: seconds for the depth to fall by e; 0 keeps it
};

// The wave named by `name` ("sine", "square", "pulse" ...), false for an unknown name.
bool waveFromName(std::string_view name, Wave& wave);

class Oscillator {
public:
    Oscillator(const WaveSettings& settings, double sampleRate, std::uint64_t seed);

    // The next sample, -1 to 1, at `freq` Hz; `t` is seconds since the note began. Noise
    // with a frequency of 0 or less is fresh white noise every sample.
    double next(double freq, double t);

private:
    double noiseStep(double freq, bool metal);

    WaveSettings settings_;
    double rate_;
    double phase_ = 0.0;
    double modPhase_ = 0.0;
    double held_ = 0.0;       // noise: value held until the next clock
    std::uint16_t lfsr_ = 1;  // metal: the console noise register
    Rng rng_;
};

}  // namespace soundgen
