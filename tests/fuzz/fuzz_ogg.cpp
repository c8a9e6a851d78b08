// Fuzz target of the Ogg Vorbis reader: any bytes either give a clip or an error text, read
// with and without samples. An accepted stream has a format within the accepted ranges,
// stays under the sample limit and holds exactly frames x channels samples; reading the
// headers alone succeeds whenever the full read does, with the same format; the clip made
// from the bytes has the same shape. The seeds in corpus/fuzz_ogg are streams made with
// libvorbisenc by the audio tests' builder (mono, stereo, chained, cut off, with a page
// lost), and a few that are not streams at all.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggDecoder.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error, headerError;
    const auto ogg = engine::decodeOgg(bytes, true, &error);
    const auto header = engine::decodeOgg(bytes, false, &headerError);
    if (header) {
        check(header->channels >= 1 && header->channels <= 8);
        check(header->sampleRate >= 1 && header->sampleRate <= 768000);
        check(header->samples.empty() && !header->damaged);
        check(header->frames * static_cast<std::uint64_t>(header->channels) <=
              engine::kMaxOggSamples);
    } else {
        check(headerError.rfind("OGG: ", 0) == 0);
    }
    const bool isOgg =
        size >= 4 && data[0] == 'O' && data[1] == 'g' && data[2] == 'g' && data[3] == 'S';
    if (!ogg) {
        check(error.rfind("OGG: ", 0) == 0);
        if (isOgg) check(engine::AudioClip::fromBytes("fuzz", bytes) == nullptr);
        return 0;
    }

    check(header.has_value());
    check(header->channels == ogg->channels && header->sampleRate == ogg->sampleRate);
    check(ogg->samples.size() == ogg->frames * static_cast<std::uint64_t>(ogg->channels));
    check(ogg->samples.size() <= engine::kMaxOggSamples);
    check(!ogg->damaged || ogg->frames > 0);

    const auto clip = engine::AudioClip::fromBytes("fuzz", bytes);
    check(clip != nullptr && clip->frames() == ogg->frames && clip->channels() == ogg->channels &&
          clip->sampleRate() == ogg->sampleRate && clip->samples() == ogg->samples &&
          clip->seconds() >= 0.0);
    const auto silent = engine::AudioClip::fromBytes("fuzz", bytes, false);
    check(silent != nullptr && silent->frames() == header->frames && silent->samples().empty());
    return 0;
}
