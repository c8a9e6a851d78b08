#pragma once
// The window's sound: SDL_mixer plays the engine's decoded clips (16-bit PCM) as chunks,
// music on a channel of its own so it loops and stops apart from the effects.

#include "engine/audio/AudioDevice.h"

namespace backend {

class SdlMixerDevice final : public engine::AudioDevice {
public:
    SdlMixerDevice();
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    bool ok() const { return open_; }  // an audio device opened (none under some CI hosts)

    void startMusic(const engine::AudioClipPtr& clip, bool loop, float volume) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void startEffect(const engine::AudioClipPtr& clip, float volume) override;
    void setEffectVolume(float volume) override;
    void stopEffects() override;
    bool wantsSamples() const override { return open_; }

private:
    void* chunkFor(const engine::AudioClip& clip);

    bool open_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    float effectVolume_ = 1;
    engine::AudioClipPtr music_;  // keeps the playing chunk alive
};

}  // namespace backend
