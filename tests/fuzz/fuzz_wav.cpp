// Fuzz target of the WAV reader: any bytes either give a clip or an error text, read with
// and without samples alike. An accepted file has a format within the accepted ranges, no
// more whole frames than its bytes hold, and exactly frames x channels samples; the clip
// made from it has the same shape.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error, headerError;
    const auto wav = engine::decodeWav(bytes, true, &error);
    const auto header = engine::decodeWav(bytes, false, &headerError);
    check(wav.has_value() == header.has_value() && error == headerError);
    if (!wav) {
        check(!error.empty());
        check(engine::AudioClip::fromWav("fuzz", bytes) == nullptr);
        return 0;
    }

    const engine::WavFormat& f = wav->format;
    check(f.encoding == 1 || f.encoding == 3);
    check(f.channels >= 1 && f.channels <= 8 && f.sampleRate >= 1 && f.sampleRate <= 768000);
    check(f.blockAlign == f.channels * (f.bitsPerSample / 8) && f.blockAlign > 0);
    check(wav->frames * static_cast<std::uint64_t>(f.blockAlign) <= size);
    check(wav->samples.size() == wav->frames * static_cast<std::uint64_t>(f.channels));
    check(header->frames == wav->frames && header->truncated == wav->truncated &&
          header->samples.empty() && header->format.blockAlign == f.blockAlign);

    const auto clip = engine::AudioClip::fromWav("fuzz", bytes);
    check(clip != nullptr && clip->frames() == wav->frames && clip->channels() == f.channels &&
          clip->sampleRate() == f.sampleRate && clip->samples() == wav->samples &&
          clip->seconds() >= 0.0);
    const auto silent = engine::AudioClip::fromWav("fuzz", bytes, false);
    check(silent != nullptr && silent->frames() == wav->frames && silent->samples().empty());
    return 0;
}
