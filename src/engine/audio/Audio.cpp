/*
 * Builds a runtime's audio services and hands them out. The accessors go through ensureInstalled,
 * so the first one called on a bare runtime builds a default set. A later installAudio replaces
 * that whole set, so references taken earlier must not be kept across it.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The music player stands for the whole set, since installAudio puts all four services in
// together.
void ensureInstalled(Runtime& rt) {
    if (rt.services().find<MusicPlayer>() == nullptr) installAudio(rt);
}

}  // namespace

AudioDevice& installAudio(Runtime& rt, std::unique_ptr<AudioDevice> device,
                          AudioClipCache::ByteReader reader) {
    Services& s = rt.services();
    // The players hold the device and the cache: they go first.
    s.remove<EffectPlayer>();
    s.remove<MusicPlayer>();
    s.remove<AudioClipCache>();
    s.remove<AudioDevice>();
    if (!device) device = std::make_unique<RecordingAudioDevice>(rt.clock());
    // Asked before the move below, which leaves `device` null.
    const bool samples = device->wantsSamples();
    AudioDevice& dev = s.set<AudioDevice>(std::move(device));
    AudioClipCache& cache = s.set(std::make_unique<AudioClipCache>(std::move(reader), samples));
    s.set(std::make_unique<MusicPlayer>(rt.clock(), dev, &cache));
    s.set(std::make_unique<EffectPlayer>(rt.clock(), dev, &cache));
    return dev;
}

AudioDevice& audioDevice(Runtime& rt) {
    ensureInstalled(rt);
    return rt.services().get<AudioDevice>();
}

AudioClipCache& audioClips(Runtime& rt) {
    ensureInstalled(rt);
    return rt.services().get<AudioClipCache>();
}

MusicPlayer& musicPlayer(Runtime& rt) {
    ensureInstalled(rt);
    return rt.services().get<MusicPlayer>();
}

EffectPlayer& effectPlayer(Runtime& rt) {
    ensureInstalled(rt);
    return rt.services().get<EffectPlayer>();
}

}  // namespace engine
