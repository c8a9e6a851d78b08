#pragma once
// The file writer: a rendered sound as Ogg Vorbis (libvorbisenc, quality-based VBR), the
// form every sound is staged in. The bytes depend only on the samples, the quality and the
// stream's name: the Ogg serial number is a hash of the name and no time or other varying
// field is written, so a rebuild gives byte-identical files.

#include <cstdint>
#include <string_view>
#include <vector>

#include "synth/AudioBuffer.h"

namespace soundgen {

class OggFile {
public:
    // Vorbis quality levels (-0.1 .. 1; 0.4 is about 64 kbit/s for 22 kHz stereo). See
    // docs/sounds.md for why these.
    static constexpr float kMusicQuality = 0.5f;   // tunes and jingles
    static constexpr float kEffectQuality = 0.5f;  // effects: short, bright transients
    static constexpr float kVoiceQuality = 0.4f;   // babble: narrow-band, many short clips

    // The quality for a sound of kind "music", "effect" or "voice".
    static float qualityFor(std::string_view kind);
    // The Ogg stream serial number of a sound: a hash of its resource path.
    static std::uint32_t serialFor(std::string_view name);
    // The file's bytes. Samples are clamped to -1..1. Throws std::runtime_error when the
    // encoder refuses the format (a channel count or rate Vorbis has no mode for).
    static std::vector<std::uint8_t> encode(const AudioBuffer& buffer, std::string_view name,
                                            float quality);
};

}  // namespace soundgen
