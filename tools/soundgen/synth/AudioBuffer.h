#pragma once
// Rendered sound in double precision, interleaved by channel, plus the measurements and
// level steps every sound goes through before it is written: peak, gated loudness,
// normalising to a target loudness under a peak ceiling, trimming the silent tail and
// folding the tail of a loop back onto its start so the loop joins without a seam.

#include <cstddef>
#include <vector>

namespace soundgen {

class AudioBuffer {
public:
    AudioBuffer(int channels, int sampleRate, std::size_t frames = 0);

    int channels() const { return channels_; }
    int sampleRate() const { return rate_; }
    std::size_t frames() const {
        return channels_ > 0 ? data_.size() / static_cast<std::size_t>(channels_) : 0;
    }
    double seconds() const { return static_cast<double>(frames()) / rate_; }

    // Grows (with silence) or cuts the buffer to `frames`.
    void resize(std::size_t frames);
    // Grows the buffer when it is shorter than `frames`.
    void ensure(std::size_t frames) {
        if (frames > this->frames()) resize(frames);
    }

    double& at(std::size_t frame, int channel) {
        return data_[frame * static_cast<std::size_t>(channels_) +
                     static_cast<std::size_t>(channel)];
    }
    double at(std::size_t frame, int channel) const {
        return data_[frame * static_cast<std::size_t>(channels_) +
                     static_cast<std::size_t>(channel)];
    }
    const std::vector<double>& samples() const { return data_; }

    // Adds a mono sample at `frame`, spread over the channels by `pan` (-1 left .. 1 right,
    // constant power). The buffer grows as needed.
    void addPanned(std::size_t frame, double value, double pan);
    // Adds `other` (same rate) starting at `frame`, times `gain`; mono spreads to stereo.
    void mix(const AudioBuffer& other, std::size_t frame, double gain);

    double peak() const;    // largest absolute sample
    double peakDb() const;  // the same in dB full scale (-inf for silence)
    // Loudness of the sounding part: RMS over 20 ms blocks, leaving out blocks more than
    // 40 dB below the loudest, in dB full scale. Silence gives -200.
    double activeRmsDb() const;

    void applyGain(double gain);
    // Scales to `targetRmsDb` of active loudness, or less when the peak would pass
    // `ceilingDb`. Returns the gain applied.
    double normalize(double targetRmsDb, double ceilingDb);
    // Cuts trailing samples below `thresholdDb` (keeping `keepSeconds` of them) and fades
    // the last `fadeSeconds` out, so no sound ends in a click.
    void trimTail(double thresholdDb, double keepSeconds, double fadeSeconds);
    // Fades the first `seconds` in from silence.
    void fadeIn(double seconds);
    // Adds every frame from `loopFrames` on to the start (wrapping) and cuts the buffer to
    // `loopFrames`: echoes and releases that ring past the end of a loop sound again at
    // its beginning, as they would when the loop repeats.
    void foldTail(std::size_t loopFrames);

private:
    int channels_;
    int rate_;
    std::vector<double> data_;
};

double dbToGain(double db);
double gainToDb(double gain);  // -200 for 0

}  // namespace soundgen
