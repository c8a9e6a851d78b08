/*
 * Holds the measuring and level arithmetic behind AudioBuffer, working in place on one interleaved
 * vector. The loudness and peak readings feed normalize, which picks a single gain for the whole
 * buffer, while trimming, fading and folding reshape its ends. Writers call ensure before at,
 * because at does no bounds check.
 */
#include "synth/AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double gainToDb(double gain) {
    // Zero has no logarithm, so zero and below map to a finite floor that callers can compare
    // against.
    return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0;
}

AudioBuffer::AudioBuffer(int channels, int sampleRate, std::size_t frames)
    : channels_(channels),
      rate_(sampleRate),
      data_(frames * static_cast<std::size_t>(channels), 0.0) {}

void AudioBuffer::resize(std::size_t frames) {
    data_.resize(frames * static_cast<std::size_t>(channels_), 0.0);
}

void AudioBuffer::addPanned(std::size_t frame, double value, double pan) {
    ensure(frame + 1);
    if (channels_ == 1) {
        at(frame, 0) += value;
        return;
    }
    // Pan -1 to 1 becomes an angle from 0 to pi/2. Pan 0 gives pi/4, where cosine times sqrt2 is 1
    // on both sides; hard left gives about 1.41 and 0.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // Constant power, scaled so a centred sound keeps the level it has in mono.
    at(frame, 0) += value * std::cos(angle) * std::numbers::sqrt2;
    at(frame, 1) += value * std::sin(angle) * std::numbers::sqrt2;
}

void AudioBuffer::mix(const AudioBuffer& other, std::size_t frame, double gain) {
    ensure(frame + other.frames());
    for (std::size_t i = 0; i < other.frames(); ++i) {
        for (int c = 0; c < channels_; ++c) {
            const int from = other.channels() == 1 ? 0 : std::min(c, other.channels() - 1);
            at(frame + i, c) += other.at(i, from) * gain;
        }
    }
}

double AudioBuffer::peak() const {
    double p = 0.0;
    for (double s : data_) p = std::max(p, std::abs(s));
    return p;
}

double AudioBuffer::peakDb() const {
    return gainToDb(peak());
}

double AudioBuffer::activeRmsDb() const {
    // At 44100 Hz a block is 882 frames. The floor of 1 keeps the loop advancing at rates below
    // 50.
    const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(rate_ / 50));
    std::vector<double> energies;
    const std::size_t n = frames();
    for (std::size_t start = 0; start < n; start += block) {
        const std::size_t end = std::min(n, start + block);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) {
            for (int c = 0; c < channels_; ++c) sum += at(i, c) * at(i, c);
        }
        // The last block may be short, so each sum is divided by its own length.
        energies.push_back(
            sum / static_cast<double>((end - start) * static_cast<std::size_t>(channels_)));
    }
    if (energies.empty()) return -200.0;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    if (loudest <= 0.0) return -200.0;
    // Energies are squared amplitudes, so 40 dB is a factor of 10000 here. The loudest block
    // passes its own gate, so count ends at 1 or more.
    const double gate = loudest * 1e-4;  // 40 dB below the loudest block
    double sum = 0.0;
    std::size_t count = 0;
    for (double e : energies) {
        if (e >= gate) {
            sum += e;
            ++count;
        }
    }
    return 10.0 * std::log10(sum / static_cast<double>(count));
}

void AudioBuffer::applyGain(double gain) {
    for (double& s : data_) s *= gain;
}

double AudioBuffer::normalize(double targetRmsDb, double ceilingDb) {
    const double rms = activeRmsDb();
    const double p = peak();
    if (rms <= -199.0 || p <= 0.0) return 1.0;
    // The smaller gain wins. At -30 dB RMS with a -20 dB target the first term is 3.16, but a peak
    // of 0.5 under a -1 dB ceiling allows only 1.78.
    const double gain = std::min(dbToGain(targetRmsDb - rms), dbToGain(ceilingDb) / p);
    applyGain(gain);
    return gain;
}

void AudioBuffer::trimTail(double thresholdDb, double keepSeconds, double fadeSeconds) {
    const double threshold = dbToGain(thresholdDb);
    std::size_t last = 0;
    // Scans backwards for the last loud frame; last is one past it, or 0 if none is loud.
    for (std::size_t i = frames(); i-- > 0;) {
        bool loud = false;
        for (int c = 0; c < channels_; ++c) loud = loud || std::abs(at(i, c)) > threshold;
        if (loud) {
            last = i + 1;
            break;
        }
    }
    const std::size_t keep = static_cast<std::size_t>(keepSeconds * rate_);
    resize(std::min(frames(), last + keep));
    const std::size_t fade = std::min(frames(), static_cast<std::size_t>(fadeSeconds * rate_));
    for (std::size_t i = 0; i < fade; ++i) {
        const std::size_t f = frames() - fade + i;
        // Using i + 1 brings the final frame to exactly zero: a fade of 4 gives 0.75, 0.5, 0.25,
        // 0.
        const double g = 1.0 - static_cast<double>(i + 1) / static_cast<double>(fade);
        for (int c = 0; c < channels_; ++c) at(f, c) *= g;
    }
}

void AudioBuffer::fadeIn(double seconds) {
    const std::size_t fade = std::min(frames(), static_cast<std::size_t>(seconds * rate_));
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        for (int c = 0; c < channels_; ++c) at(i, c) *= g;
    }
}

void AudioBuffer::foldTail(std::size_t loopFrames) {
    // Must come before the modulo below, which cannot take zero.
    if (loopFrames == 0) {
        resize(0);
        return;
    }
    // Reads stay at or above loopFrames and writes below it, so no folded sample is folded twice.
    // With a loop of 100, frame 250 lands on 50.
    for (std::size_t i = loopFrames; i < frames(); ++i) {
        for (int c = 0; c < channels_; ++c) at(i % loopFrames, c) += at(i, c);
    }
    resize(loopFrames);
}

}  // namespace soundgen
