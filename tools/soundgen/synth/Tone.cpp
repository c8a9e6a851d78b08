#include "synth/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double quantise(double x, int bits) {
    const double steps = std::pow(2.0, bits - 1);
    return std::round(x * steps) / steps;
}

}  // namespace

void Tone::renderNote(const ToneSpec& spec, double freq, double gate, double velocity, double pan,
                      AudioBuffer& out, double startSeconds, std::uint64_t seed) {
    const double rate = out.sampleRate();
    const Envelope env(spec.env);
    const double seconds = std::min(env.end(gate), kMaxSeconds);
    if (seconds <= 0.0 || startSeconds < 0.0) return;
    const auto start = static_cast<std::size_t>(startSeconds * rate);
    const auto count = static_cast<std::size_t>(seconds * rate);
    out.ensure(start + count);

    Oscillator osc(spec.wave, rate, seed);
    Oscillator twin(spec.wave, rate, mixSeed(seed, 7));
    Filter filter(spec.filter, rate);
    // A band is two stages deep: one stage leaves noise hissing far above its band.
    Filter band2(spec.filter == FilterMode::Bandpass ? FilterMode::Bandpass : FilterMode::None, rate);
    const double driveNorm = spec.drive > 0.0 ? std::tanh(1.0 + spec.drive) : 1.0;
    const double level = spec.gain * velocity;

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double semis = 0.0;
        if (spec.glideTime > 0.0 && t < spec.glideTime)
            semis += spec.startSemis * (1.0 - t / spec.glideTime);
        else if (spec.glideTime <= 0.0)
            semis += spec.startSemis;
        if (spec.slideTime > 0.0) {
            const double s = std::clamp((t - spec.glideTime) / spec.slideTime, 0.0, 1.0);
            semis += spec.slideSemis * s;
        } else {
            semis += spec.slideSemis;
        }
        if (spec.vibratoRate > 0.0 && spec.vibratoDepth > 0.0 && t > spec.vibratoDelay) {
            const double fadeIn = std::min(1.0, (t - spec.vibratoDelay) / 0.1);
            semis += spec.vibratoDepth * fadeIn *
                     std::sin(kTwoPi * spec.vibratoRate * (t - spec.vibratoDelay));
        }
        if (spec.arpStep > 0.0 && !spec.arp.empty()) {
            const auto step = static_cast<std::size_t>(t / spec.arpStep);
            semis += spec.arp[step % spec.arp.size()];
        }
        const double f = freq * std::pow(2.0, semis / 12.0);

        double x = osc.next(f, t);
        if (spec.detune != 0.0) {
            x = (x + spec.detuneMix * twin.next(f * std::pow(2.0, spec.detune / 12.0), t)) /
                (1.0 + spec.detuneMix);
        }
        if (spec.crush > 0) x = quantise(x, spec.crush);
        if (spec.filter != FilterMode::None) {
            double cutoff = spec.cutoff;
            if (spec.cutoffEnd > 0.0 && spec.cutoffTime > 0.0) {
                const double s = std::min(1.0, t / spec.cutoffTime);
                cutoff = spec.cutoff * std::pow(spec.cutoffEnd / spec.cutoff, s);  // even in pitch
            }
            filter.set(cutoff, spec.q);
            x = filter.process(x);
            if (band2.mode() != FilterMode::None) {
                band2.set(cutoff, spec.q);
                x = band2.process(x);
            }
        }
        if (spec.drive > 0.0) x = std::tanh(x * (1.0 + spec.drive)) / driveNorm;
        double amp = env.level(t, gate) * level;
        if (spec.tremoloRate > 0.0)
            amp *= 1.0 - spec.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * spec.tremoloRate * t));
        out.addPanned(start + i, x * amp, pan);
    }
}

void Tone::renderEffect(const ToneSpec& spec, AudioBuffer& out, std::uint64_t seed) {
    Rng rng(seed);
    double when = spec.at;
    double interval = spec.interval;
    double gain = 1.0;
    for (int r = 0; r < std::max(1, spec.repeat); ++r) {
        const double shift = spec.jitter > 0.0 ? rng.range(-spec.jitter, spec.jitter) : 0.0;
        const double semis =
            spec.pitchJitter > 0.0 ? rng.range(-spec.pitchJitter, spec.pitchJitter) : 0.0;
        const double level =
            gain * (spec.gainJitter > 0.0 ? 1.0 - spec.gainJitter * rng.unit() : 1.0);
        const double freq = sourceFreq(spec) * std::pow(2.0, semis / 12.0);
        renderNote(spec, freq, spec.length, level, spec.pan, out, std::max(0.0, when + shift),
                   mixSeed(seed, static_cast<std::uint64_t>(r) + 1));
        when += interval;
        interval *= spec.spread;
        gain *= spec.decay;
    }
}

}  // namespace soundgen
