/*
 * Decodes a staged Ogg file and turns each broken rule into one line of text, so a caller sees all
 * level and format problems of a sound at once. A file that is missing, unreadable or undecodable
 * ends its check early with a single line, since nothing can be measured. Otherwise the samples
 * are copied into an AudioBuffer, which supplies the peak and loudness compared with the limits in
 * SoundCheck. The tree check runs this for every listed path, then walks the Sound folder for
 * files that are not on the list.
 */
#include "synth/SoundCheck.h"

#include <cctype>
#include <cstdio>
#include <set>

#include "engine/audio/OggDecoder.h"
#include "engine/core/FileRead.h"
#include "synth/AudioBuffer.h"

namespace soundgen {

namespace fs = std::filesystem;

namespace {

std::string formatDb(double db) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f dB", db);
    return buf;
}

// The six extra characters are two digits and a four-character extension, so
// "Sound/music/dalb07.ogg" (16 + 6 = 22) matches, while a name with one or three digits fails on
// length. The size test comes first, which keeps both digit lookups inside the string.
bool isBackgroundTrack(const std::string& resourcePath) {
    const std::string prefix = "Sound/music/dalb";
    return resourcePath.size() == prefix.size() + 6 &&
           resourcePath.compare(0, prefix.size(), prefix) == 0 &&
           std::isdigit(static_cast<unsigned char>(resourcePath[prefix.size()])) &&
           std::isdigit(static_cast<unsigned char>(resourcePath[prefix.size() + 1]));
}

}  // namespace

std::vector<std::string> SoundCheck::check(const fs::path& path, const std::string& resourcePath,
                                           SoundLevels* levels) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {resourcePath + ": missing"};
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!engine::readFileBounded(path, engine::kMaxOggBytes, bytes, why))
        return {resourcePath + ": " + why};
    // Measured on what the game will play: the decoded stream, Vorbis overshoot included.
    std::string error;
    const auto info = engine::decodeOgg(bytes, true, &error);
    if (!info) return {resourcePath + ": " + error};
    if (info->damaged) problems.push_back(resourcePath + ": the stream is damaged");

    // Samples are interleaved: in stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7. Dividing
    // by 32768 maps 16-bit full scale to 1.0, so 16384 becomes 0.5, about -6 dB.
    AudioBuffer sound(info->channels, info->sampleRate, info->frames);
    for (std::size_t f = 0; f < info->frames; ++f) {
        for (int c = 0; c < info->channels; ++c) {
            sound.at(f, c) = info->samples[f * static_cast<std::size_t>(info->channels) +
                                           static_cast<std::size_t>(c)] /
                             32768.0;
        }
    }
    SoundLevels l{info->seconds(), sound.peakDb(), sound.activeRmsDb(), info->channels,
                  info->sampleRate};
    // Stored before the limits are tested, so the caller also gets the measurements of a sound
    // that fails them.
    if (levels) *levels = l;
    const bool music = resourcePath.rfind("Sound/music/", 0) == 0;
    if (info->sampleRate != 22050 && info->sampleRate != 44100)
        problems.push_back(resourcePath + ": sample rate " + std::to_string(info->sampleRate));
    if (info->channels != 1 && !(music && info->channels == 2))
        problems.push_back(resourcePath + ": " + std::to_string(info->channels) + " channels");
    if (info->frames == 0) problems.push_back(resourcePath + ": no samples");
    // The upper limit is exclusive and the lower one inclusive: exactly -1.0 dB fails, exactly
    // -30.0 dB passes.
    if (l.peakDb >= kMaxPeakDb)
        problems.push_back(resourcePath + ": peak " + formatDb(l.peakDb) + " clips (limit " +
                           formatDb(kMaxPeakDb) + ")");
    if (l.peakDb < kMinPeakDb)
        problems.push_back(resourcePath + ": peak " + formatDb(l.peakDb) + " is too quiet to hear");
    if (l.loudnessDb < kMinLoudnessDb || l.loudnessDb > kMaxLoudnessDb) {
        problems.push_back(resourcePath + ": loudness " + formatDb(l.loudnessDb) + " outside " +
                           formatDb(kMinLoudnessDb) + " to " + formatDb(kMaxLoudnessDb));
    }
    if (isBackgroundTrack(resourcePath) && (l.seconds < 20.0 || l.seconds > 40.0)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, ": a background track of %.1f s (want 20 to 40)", l.seconds);
        problems.push_back(resourcePath + buf);
    }
    return problems;
}

std::vector<std::string> SoundCheck::checkTree(const fs::path& root,
                                               const std::vector<std::string>& paths) {
    std::vector<std::string> problems;
    std::set<fs::path> listed;
    for (const std::string& p : paths) {
        // Normalised here and again in the walk below, because the set compares paths by their
        // spelling and a differently written path would look unlisted.
        listed.insert((root / p).lexically_normal());
        for (std::string& problem : check(root / p, p)) problems.push_back(std::move(problem));
    }
    std::error_code ec;
    const fs::path soundDir = root / "Sound";
    if (fs::is_directory(soundDir, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(soundDir)) {
            if (entry.is_regular_file() && !listed.count(entry.path().lexically_normal())) {
                problems.push_back(fs::relative(entry.path(), root).generic_string() +
                                   ": staged but not in the sound list");
            }
        }
    }
    return problems;
}

}  // namespace soundgen
