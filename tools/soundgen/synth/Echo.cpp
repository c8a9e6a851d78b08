/*
 * Runs a circular delay line per channel, feeding each repeat back through a lowpass at a reduced
 * level. The output is sized beforehand from how long the repeats take to fade. apply renders into
 * a separate wet buffer and then mixes it in, so the echo reads only the dry sound.
 */
#include "synth/Echo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace soundgen {

namespace {

double tailSeconds(const EchoSettings& settings, double maxTail) {
    const double fb = std::clamp(settings.feedback, 0.0, 0.9);
    // Without feedback there is one repeat, and the logarithm below would have no finite value.
    if (fb <= 0.0) return std::min(maxTail, settings.time);
    // Feedback 0.5 needs about 10 repeats; with the first one added, a time of 0.25 s gives a tail
    // near 2.7 s.
    const double repeats = std::log(0.001) / std::log(fb);  // to -60 dB
    return std::min(maxTail, settings.time * (repeats + 1.0));
}

}  // namespace

void Echo::render(const AudioBuffer& send, AudioBuffer& out, const EchoSettings& settings,
                  double maxTail) {
    if (settings.time <= 0.0 || settings.mix <= 0.0) return;
    const int rate = send.sampleRate();
    const std::size_t delay =
        std::max<std::size_t>(1, static_cast<std::size_t>(settings.time * rate));
    const std::size_t total =
        send.frames() + static_cast<std::size_t>(tailSeconds(settings, maxTail) * rate);
    out.ensure(total);
    const double fb = std::clamp(settings.feedback, 0.0, 0.9);
    const int channels = std::min(out.channels(), 2);  // mono or stereo
    std::vector<std::vector<double>> line(static_cast<std::size_t>(channels),
                                          std::vector<double>(delay, 0.0));
    std::vector<double> damp(static_cast<std::size_t>(channels), 0.0);
    const double smooth = 0.35;  // one-pole lowpass on every pass
    const bool bounce = settings.pingPong && channels == 2;
    for (std::size_t i = 0; i < total; ++i) {
        const std::size_t pos = i % delay;
        // The slot holds what was stored one delay ago. Both sides are read before either is
        // overwritten, because bouncing feeds each from the other.
        std::array<double, 2> delayed{};
        for (int c = 0; c < channels; ++c)
            delayed[static_cast<std::size_t>(c)] = line[static_cast<std::size_t>(c)][pos];
        for (int c = 0; c < channels; ++c) {
            const auto cu = static_cast<std::size_t>(c);
            double in = 0.0;
            if (i < send.frames()) {
                if (send.channels() == 1) {
                    in = send.at(i, 0);
                    if (bounce) in = c == 0 ? in : 0.0;  // the first repeat starts on the left
                } else {
                    in = send.at(i, std::min(c, send.channels() - 1));
                }
            }
            // The repeat heard now feeds the line, from the other side when bouncing.
            const double back = bounce ? delayed[1 - cu] : delayed[cu];
            damp[cu] += smooth * (back - damp[cu]);
            line[cu][pos] = in + damp[cu] * fb;
            // Only delayed sound is written, so out carries no dry signal.
            out.at(i, c) += delayed[cu] * settings.mix;
        }
    }
}

void Echo::apply(AudioBuffer& buffer, const EchoSettings& settings, double maxTail) {
    if (settings.time <= 0.0 || settings.mix <= 0.0) return;
    AudioBuffer wet(buffer.channels(), buffer.sampleRate());
    render(buffer, wet, settings, maxTail);
    buffer.mix(wet, 0, 1.0);
}

}  // namespace soundgen
