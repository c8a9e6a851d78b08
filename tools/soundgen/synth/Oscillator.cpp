/*
 * Produces one wave sample per call from a phase that runs from 0 to 1 over each cycle. The tonal
 * waves read the phase first and advance it afterwards, so the pitch can change on every sample
 * without a jump. Noise and metal use the same phase as a clock that decides when to draw a new
 * value. The random source is seeded by the caller, so equal seeds and equal calls give equal
 * output.
 */
#include "synth/Oscillator.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-limited step correction around a discontinuity at phase 0.
double polyBlep(double t, double dt) {
    // `dt` is the phase step per sample. The correction climbs from 0 to 1 in the last step before
    // the edge, jumps to -1 and returns to 0 in the first step after it. Added to a rise from -1
    // to 1, it makes both sides meet at 0.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Rounding down also brings negative phases into range: -0.25 becomes 0.75.
double wrap(double p) {
    return p - std::floor(p);
}

}  // namespace

bool waveFromName(std::string_view name, Wave& wave) {
    struct Entry {
        std::string_view name;
        Wave wave;
    };
    // "square" selects the pulse wave but leaves the duty alone, so it is square only at a duty of
    // 0.5.
    static constexpr Entry kWaves[] = {
        {"sine", Wave::Sine},    {"triangle", Wave::Triangle},
        {"saw", Wave::Saw},      {"pulse", Wave::Pulse},
        {"square", Wave::Pulse}, {"noise", Wave::Noise},
        {"metal", Wave::Metal},  {"fm", Wave::Fm},
    };
    for (const auto& e : kWaves) {
        if (e.name == name) {
            wave = e.wave;
            return true;
        }
    }
    return false;
}

Oscillator::Oscillator(const WaveSettings& settings, double sampleRate, std::uint64_t seed)
    : settings_(settings), rate_(sampleRate), rng_(seed) {
    // Gives clocked noise a value to hold until its first clock.
    held_ = rng_.bipolar();
}

double Oscillator::noiseStep(double freq, bool metal) {
    if (!metal && freq <= 0.0) return rng_.bipolar();
    // At 11025 Hz and a rate of 44100 the phase gains 0.25 per sample, so a value lasts four
    // samples. Metal without a frequency steps once per sample.
    const double clock = freq > 0.0 ? freq : rate_;
    phase_ += clock / rate_;
    // A clock above the sample rate can pass several steps in one sample, hence a loop.
    while (phase_ >= 1.0) {
        phase_ -= 1.0;
        if (metal) {
            // The short mode of the console register: a 93-step loop that rings.
            const std::uint16_t bit = static_cast<std::uint16_t>((lfsr_ ^ (lfsr_ >> 6)) & 1u);
            // The register starts at 1 and this step never turns a nonzero state into zero, where
            // it would stick.
            lfsr_ = static_cast<std::uint16_t>((lfsr_ >> 1) | (bit << 14));
            held_ = (lfsr_ & 1u) ? 1.0 : -1.0;
        } else {
            held_ = rng_.bipolar();
        }
    }
    return held_;
}

double Oscillator::next(double freq, double t) {
    const double dt = freq / rate_;
    double out = 0.0;
    switch (settings_.wave) {
        case Wave::Sine:
            out = std::sin(kTwoPi * phase_);
            break;
        case Wave::Triangle:
            // Starts at -1 and peaks at 1 at mid-cycle; with no jump in value it needs no step
            // correction.
            out = 1.0 - 4.0 * std::abs(phase_ - 0.5);
            break;
        case Wave::Saw:
            // The saw drops at the wrap, so the correction is subtracted.
            out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
            break;
        case Wave::Pulse: {
            const double duty = settings_.duty;
            // The pulse rises at phase 0 and falls at `duty`; the shifted phase puts the fall at 0
            // too: with duty 0.25, phase 0.25 + 0.75 wraps to 0.
            out = (phase_ < duty ? 1.0 : -1.0) + polyBlep(phase_, dt) -
                  polyBlep(wrap(phase_ + 1.0 - duty), dt);
            // Keep a narrow pulse centred so its loudness matches a square.
            out -= 2.0 * duty - 1.0;
            break;
        }
        case Wave::Noise:
            // noiseStep moves the phase itself, so both noise cases return before the shared
            // advance below.
            return noiseStep(freq, false);
        case Wave::Metal:
            return noiseStep(freq, true);
        case Wave::Fm: {
            double index = settings_.fmIndex;
            if (settings_.fmDecay > 0.0) index *= std::exp(-t / settings_.fmDecay);
            out = std::sin(kTwoPi * phase_ + index * std::sin(kTwoPi * modPhase_));
            // The modulator keeps its own phase: one derived from the wrapped carrier phase would
            // jump each cycle at ratios such as 2.5.
            modPhase_ = wrap(modPhase_ + dt * settings_.fmRatio);
            break;
        }
    }
    phase_ = wrap(phase_ + dt);
    return out;
}

}  // namespace soundgen
