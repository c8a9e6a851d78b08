#pragma once
// The checks every staged sound must pass, measured on its samples as the engine's Ogg
// Vorbis reader decodes them: it decodes whole, at 22050 or 44100 Hz, mono (stereo only
// for tunes in Sound/music/), makes sound (peak above -30 dBFS), does not clip (peak
// below -1 dBFS, encoder overshoot included) and sits in the common loudness band, so no
// sound jumps out at the player or vanishes. Background tracks "dalbNN" must also be
// loops of 20 to 40 seconds.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

struct SoundLevels {
    double seconds = 0.0;
    double peakDb = -200.0;
    double loudnessDb = -200.0;  // active RMS, dB full scale
    int channels = 0;
    int sampleRate = 0;
};

class SoundCheck {
public:
    static constexpr double kMaxPeakDb = -1.0;
    static constexpr double kMinPeakDb = -30.0;
    static constexpr double kMinLoudnessDb = -30.0;
    static constexpr double kMaxLoudnessDb = -10.0;

    // The problems of the file at `path` (staged as resource path `resourcePath`); empty
    // when it passes. `levels` receives what was measured.
    static std::vector<std::string> check(const std::filesystem::path& path,
                                          const std::string& resourcePath,
                                          SoundLevels* levels = nullptr);
    // Checks every listed path under `root`, and that root/Sound holds no other file.
    // Returns one line per problem.
    static std::vector<std::string> checkTree(const std::filesystem::path& root,
                                              const std::vector<std::string>& paths);
};

}  // namespace soundgen
