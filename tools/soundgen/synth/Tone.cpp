/*
 * Renders tones sample by sample and mixes them into a caller's buffer. For each sample the pitch
 * offsets are summed in semitones and turned into a frequency, then the source passes through the
 * detuned copy, crush, filter and drive, and last the envelope, level and tremolo. An effect is a
 * loop over its repeats, each one a note with its own start, pitch, level and seed. All randomness
 * derives from the seed passed in, so equal settings and seed repeat the same random choices.
 */
#include "synth/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// With 4 bits there are 8 steps per unit: 0.3 becomes round(2.4) / 8 = 0.25.
double quantise(double x, int bits) {
    const double steps = std::pow(2.0, bits - 1);
    return std::round(x * steps) / steps;
}

}  // namespace

void Tone::renderNote(const ToneSettings& settings, double freq, double gate, double velocity,
                      double pan, AudioBuffer& out, double startSeconds, std::uint64_t seed) {
    const double rate = out.sampleRate();
    const Envelope env(settings.env);
    const double seconds = std::min(env.end(gate), kMaxSeconds);
    if (seconds <= 0.0 || startSeconds < 0.0) return;
    const auto start = static_cast<std::size_t>(startSeconds * rate);
    const auto count = static_cast<std::size_t>(seconds * rate);
    out.ensure(start + count);

    Oscillator osc(settings.wave, rate, seed);
    // A seed of its own, so that a noise source and its copy do not run on the same seed.
    Oscillator twin(settings.wave, rate, mixSeed(seed, 7));
    Filter filter(settings.filter, rate);
    // A band is two stages deep: one stage leaves noise hissing far above its band.
    Filter band2(settings.filter == FilterMode::Bandpass ? FilterMode::Bandpass : FilterMode::None,
                 rate);
    // Scales the saturated signal so that an input of 1.0 still comes out as 1.0: with drive 1,
    // both sides are tanh(2), about 0.96.
    const double driveNorm = settings.drive > 0.0 ? std::tanh(1.0 + settings.drive) : 1.0;
    const double level = settings.gain * velocity;

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double semis = 0.0;
        // From -12 semitones over 0.2 s, the offset is -6 at 0.1 s. A glide time of zero makes it
        // a constant transposition instead, which also avoids the division.
        if (settings.glideTime > 0.0 && t < settings.glideTime)
            semis += settings.startSemis * (1.0 - t / settings.glideTime);
        else if (settings.glideTime <= 0.0)
            semis += settings.startSemis;
        if (settings.slideTime > 0.0) {
            const double s = std::clamp((t - settings.glideTime) / settings.slideTime, 0.0, 1.0);
            semis += settings.slideSemis * s;
        } else {
            semis += settings.slideSemis;
        }
        if (settings.vibratoRate > 0.0 && settings.vibratoDepth > 0.0 &&
            t > settings.vibratoDelay) {
            const double fadeIn = std::min(1.0, (t - settings.vibratoDelay) / 0.1);
            semis += settings.vibratoDepth * fadeIn *
                     std::sin(kTwoPi * settings.vibratoRate * (t - settings.vibratoDelay));
        }
        if (settings.arpStep > 0.0 && !settings.arp.empty()) {
            // Steps wrap around: with 0.05 s steps and three offsets, 0.17 s is step 3, which is
            // the first offset again.
            const auto step = static_cast<std::size_t>(t / settings.arpStep);
            semis += settings.arp[step % settings.arp.size()];
        }
        const double f = freq * std::pow(2.0, semis / 12.0);

        double x = osc.next(f, t);
        if (settings.detune != 0.0) {
            // Dividing by the summed weights keeps the mix within the range of a single source.
            x = (x + settings.detuneMix * twin.next(f * std::pow(2.0, settings.detune / 12.0), t)) /
                (1.0 + settings.detuneMix);
        }
        if (settings.crush > 0) x = quantise(x, settings.crush);
        if (settings.filter != FilterMode::None) {
            double cutoff = settings.cutoff;
            if (settings.cutoffEnd > 0.0 && settings.cutoffTime > 0.0) {
                const double s = std::min(1.0, t / settings.cutoffTime);
                // Interpolates by ratio: from 400 to 1600 Hz the halfway point is 800 Hz, an
                // octave from either end.
                cutoff = settings.cutoff *
                         std::pow(settings.cutoffEnd / settings.cutoff, s);  // even in pitch
            }
            filter.set(cutoff, settings.q);
            x = filter.process(x);
            if (band2.mode() != FilterMode::None) {
                band2.set(cutoff, settings.q);
                x = band2.process(x);
            }
        }
        if (settings.drive > 0.0) x = std::tanh(x * (1.0 + settings.drive)) / driveNorm;
        double amp = env.level(t, gate) * level;
        // Swings between 1 and 1 - depth, starting at full level because the cosine is 1 at time
        // zero.
        if (settings.tremoloRate > 0.0)
            amp *= 1.0 - settings.tremoloDepth * 0.5 *
                             (1.0 - std::cos(kTwoPi * settings.tremoloRate * t));
        out.addPanned(start + i, x * amp, pan);
    }
}

void Tone::renderEffect(const ToneSettings& settings, AudioBuffer& out, std::uint64_t seed) {
    Rng rng(seed);
    double when = settings.at;
    double interval = settings.interval;
    double gain = 1.0;
    for (int r = 0; r < std::max(1, settings.repeat); ++r) {
        // Jitter moves this repeat only. It is not added to the running start time, so shifts do
        // not build up over a long rattle.
        const double shift =
            settings.jitter > 0.0 ? rng.range(-settings.jitter, settings.jitter) : 0.0;
        const double semis = settings.pitchJitter > 0.0
                                 ? rng.range(-settings.pitchJitter, settings.pitchJitter)
                                 : 0.0;
        const double level =
            gain * (settings.gainJitter > 0.0 ? 1.0 - settings.gainJitter * rng.unit() : 1.0);
        // For unclocked noise the frequency is 0 and stays 0 whatever the pitch jitter.
        const double freq = sourceFreq(settings) * std::pow(2.0, semis / 12.0);
        // An early jitter can push the first repeat below zero, and renderNote drops a negative
        // start silently, so it is clamped.
        renderNote(settings, freq, settings.length, level, settings.pan, out,
                   std::max(0.0, when + shift), mixSeed(seed, static_cast<std::uint64_t>(r) + 1));
        // With interval 0.1 and spread 2, repeats start at 0, 0.1 and 0.3 s after the first.
        when += interval;
        interval *= settings.spread;
        gain *= settings.decay;
    }
}

}  // namespace soundgen
