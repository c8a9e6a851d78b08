/*
 * Adds a decaying room echo to a sound. For each output channel the input is averaged to mono, run
 * through six combs side by side whose outputs are summed, then through three allpasses in a row,
 * and added on top of what the output already holds. The filters are built afresh for each channel
 * and call, so nothing carries over between sounds. A mix of zero or less returns before the
 * buffer is grown.
 */
#include "synth/Reverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace soundgen {

namespace {

// Delay lengths in samples at 44.1 kHz (the classic tunings), scaled to the buffer's rate.
constexpr std::array<int, 6> kCombs = {1116, 1277, 1356, 1422, 1557, 1617};
constexpr std::array<int, 3> kAllpasses = {556, 441, 341};
constexpr int kStereoSpread = 23;

// A delay line that feeds itself through a one-pole low-pass: `store` blends the delayed sample
// with its own last value, so a higher damp dulls each further trip round the loop.
struct Comb {
    std::vector<double> line;
    std::size_t pos = 0;
    double store = 0.0;
    double process(double in, double feedback, double damp) {
        const double out = line[pos];
        store = out * (1.0 - damp) + store * damp;
        line[pos] = in + store * feedback;
        pos = (pos + 1) % line.size();
        return out;
    }
};

struct Allpass {
    std::vector<double> line;
    std::size_t pos = 0;
    double process(double in) {
        const double delayed = line[pos];
        const double out = delayed - in;
        line[pos] = in + delayed * 0.5;
        pos = (pos + 1) % line.size();
        return out;
    }
};

// At least one sample, because `process` takes `pos` modulo the line's length. At 22050 Hz the
// 1116 comb becomes 558 samples, and 569 with the stereo spread (1139 / 2, cut down).
std::size_t scaled(int samples, int rate, int extra) {
    return std::max<std::size_t>(
        1, static_cast<std::size_t>((samples + extra) * static_cast<double>(rate) / 44100.0));
}

}  // namespace

double Reverb::tailSeconds(const ReverbSettings& settings) {
    return 0.6 + 2.4 * std::clamp(settings.size, 0.0, 1.0);
}

void Reverb::render(const AudioBuffer& send, AudioBuffer& out, const ReverbSettings& settings) {
    if (settings.mix <= 0.0) return;
    const int rate = send.sampleRate();
    // Clamping the size keeps this between 0.7 and 0.98; below 1 each pass round a comb loses
    // level, so the tail dies away.
    const double feedback = 0.7 + 0.28 * std::clamp(settings.size, 0.0, 1.0);
    const double damp = 0.05 + 0.6 * std::clamp(settings.damp, 0.0, 1.0);
    const std::size_t total =
        send.frames() + static_cast<std::size_t>(tailSeconds(settings) * rate);
    out.ensure(total);
    for (int c = 0; c < out.channels(); ++c) {
        const int extra = c == 0 ? 0 : kStereoSpread;
        std::vector<Comb> combs;
        for (int len : kCombs)
            combs.push_back(Comb{std::vector<double>(scaled(len, rate, extra), 0.0)});
        std::vector<Allpass> allpasses;
        for (int len : kAllpasses)
            allpasses.push_back(Allpass{std::vector<double>(scaled(len, rate, extra), 0.0)});
        for (std::size_t i = 0; i < total; ++i) {
            double in = 0.0;
            if (i < send.frames()) {
                for (int k = 0; k < send.channels(); ++k) in += send.at(i, k);
                in /= send.channels();
            }
            in *= 0.05;  // the combs add up; keep the sum near the input's level
            double acc = 0.0;
            for (auto& comb : combs) acc += comb.process(in, feedback, damp);
            for (auto& ap : allpasses) acc = ap.process(acc);
            out.at(i, c) += acc * settings.mix;
        }
    }
}

void Reverb::apply(AudioBuffer& buffer, const ReverbSettings& settings) {
    if (settings.mix <= 0.0) return;
    // Rendered apart, since `render` reads the whole send again for each channel: writing into the
    // same buffer would feed the first channel's reverb into the second's.
    AudioBuffer wet(buffer.channels(), buffer.sampleRate());
    render(buffer, wet, settings);
    buffer.mix(wet, 0, 1.0);
}

}  // namespace soundgen
