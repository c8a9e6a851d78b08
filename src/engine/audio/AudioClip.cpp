/*
 * Turns sound file bytes into immutable PCM clips with a length and a process-wide id. fromBytes
 * picks the decoder by the leading four bytes, and both decoders' results end in the one
 * constructor. A decoder's failure comes back as null, with its reason passed through `error`.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"

namespace engine {
namespace {

// fetch_add returns the value before the increment, so ids start at 1; being atomic, it gives
// clips made on different threads different ids.
std::uint64_t nextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

// A frame is one sample for each channel, so the channel count does not enter the length: 44100
// frames at 22050 Hz last 2.0 seconds. A rate of zero or less gives length 0 instead of a division
// by zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::uint64_t frames,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      seconds_(sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0),
      samples_(std::move(samples)),
      id_(nextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::string name,
                                                std::span<const std::uint8_t> bytes,
                                                bool withSamples, std::string* error) {
    // The size test comes first, so memcmp does not read past shorter input.
    const auto startsWith = [&bytes](const char* magic) {
        return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
    };
    if (startsWith("OggS")) {
        auto ogg = decodeOgg(bytes, withSamples, error);
        if (!ogg) return nullptr;
        return std::make_shared<AudioClip>(std::move(name), ogg->sampleRate, ogg->channels,
                                           ogg->frames, std::move(ogg->samples));
    }
    if (startsWith("RIFF")) return fromWav(std::move(name), bytes, withSamples, error);
    if (error) *error = "neither an Ogg Vorbis nor a RIFF WAVE file";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes,
                                              bool withSamples, std::string* error) {
    auto wav = decodeWav(bytes, withSamples, error);
    if (!wav) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), wav->format.sampleRate,
                                       wav->format.channels, wav->frames, std::move(wav->samples));
}

}  // namespace engine
