/*
 * Turns a clip into a chunk at the device's own rate and channel count the first time it is
 * played, then keeps that chunk on the clip for later plays. Starting music or an effect goes
 * through chunkFor and then Mix_PlayChannel. While no device is open, open_ stays false and the
 * playing calls return without doing anything.
 */
#include "backend/sdl/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

constexpr int kMusicChannel = 0;  // channel 0 is the music's; effects take the others
constexpr int kChannels = 24;

// Clamps before scaling, so 0.5 gives 64 of MIX_MAX_VOLUME's 128 and 1.7 gives 128.
int toMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A chunk that owns its converted samples.
struct OwnedChunk {
    std::vector<Uint8> bytes;
    Mix_Chunk chunk{};
};

}  // namespace

SdlMixerDevice::SdlMixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::logWarning(std::string("no audio: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::logWarning(std::string("no audio device: ") + Mix_GetError());
        // Undoes the init above here, since the destructor does nothing while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    // The device may have opened with other values than those asked for; chunkFor converts to what
    // is read here.
    Mix_QuerySpec(&rate_, &format, &channels_);
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the search that Mix_PlayChannel(-1) makes for effects.
    Mix_ReserveChannels(1);
    open_ = true;
}

SdlMixerDevice::~SdlMixerDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* SdlMixerDevice::chunkFor(const engine::AudioClip& clip) {
    if (clip.backendHandle) return &static_cast<OwnedChunk*>(clip.backendHandle.get())->chunk;
    if (clip.samples().empty() || clip.sampleRate() <= 0 || clip.channels() <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()),
                          clip.sampleRate(), AUDIO_S16SYS, static_cast<Uint8>(channels_),
                          rate_) < 0)
        return nullptr;
    auto owned = std::make_shared<OwnedChunk>();
    const std::size_t inBytes = clip.samples().size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the grown result: 88200 bytes of mono
    // become 176400 in stereo at the same rate.
    owned->bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(owned->bytes.data(), clip.samples().data(), inBytes);
    cvt.buf = owned->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // len_cvt holds a result only after a conversion. The resize comes before abuf is taken,
    // because the chunk points into bytes.
    owned->bytes.resize(static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len));
    owned->chunk.allocated = 0;
    owned->chunk.abuf = owned->bytes.data();
    owned->chunk.alen = static_cast<Uint32>(owned->bytes.size());
    owned->chunk.volume = MIX_MAX_VOLUME;
    clip.backendHandle = owned;
    return &owned->chunk;
}

void SdlMixerDevice::startMusic(const engine::AudioClipPtr& clip, bool loop, float volume) {
    if (!open_ || !clip) return;
    auto* chunk = static_cast<Mix_Chunk*>(chunkFor(*clip));
    if (chunk == nullptr) return;
    // The old chunk must stop before music_ changes, as that may release the last reference to the
    // clip owning its samples.
    Mix_HaltChannel(kMusicChannel);
    music_ = clip;
    Mix_Volume(kMusicChannel, toMixVolume(volume));
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlMixerDevice::stopMusic() {
    if (!open_) return;
    Mix_HaltChannel(kMusicChannel);
    music_.reset();
}

void SdlMixerDevice::setMusicVolume(float volume) {
    if (open_) Mix_Volume(kMusicChannel, toMixVolume(volume));
}

void SdlMixerDevice::startEffect(const engine::AudioClipPtr& clip, float volume) {
    if (!open_ || !clip) return;
    auto* chunk = static_cast<Mix_Chunk*>(chunkFor(*clip));
    if (chunk == nullptr) return;
    // The result is -1 when the 23 unreserved channels are all busy, and the effect is dropped.
    const int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch >= 0) Mix_Volume(ch, toMixVolume(volume * effectVolume_ > 0 ? volume : 0));
}

void SdlMixerDevice::setEffectVolume(float volume) {
    effectVolume_ = volume;
    if (!open_) return;
    for (int ch = 1; ch < kChannels; ++ch) Mix_Volume(ch, toMixVolume(volume));
}

void SdlMixerDevice::stopEffects() {
    if (!open_) return;
    for (int ch = 1; ch < kChannels; ++ch) Mix_HaltChannel(ch);
}

}  // namespace backend
