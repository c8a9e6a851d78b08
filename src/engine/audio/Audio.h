#pragma once
// The audio services of a runtime: one device, one clip cache, one music player and one
// effect player, kept in the runtime's services and destroyed with it (players first).
//
//   // the app, with the window backend's mixer and the packaged resources:
//   engine::installAudio(rt, std::move(mixerDevice),  // the window backend's device
//                        [&tree](std::string_view p) { return tree.readBytes(p); });
//   engine::musicPlayer(rt).play("Sound/music/dalb01", false);
//
// Asked for before installAudio(), the players come with a RecordingAudioDevice and no
// reader (every clip is missing).

#include <memory>

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/EffectPlayer.h"
#include "engine/audio/MusicPlayer.h"

namespace engine {

class Runtime;

// Replaces the runtime's audio services (players, cache and device) with new ones on
// `device` (null: a RecordingAudioDevice on the game clock). Returns the device.
AudioDevice& installAudio(Runtime& rt, std::unique_ptr<AudioDevice> device = nullptr,
                          AudioClipCache::ByteReader reader = {});

AudioDevice& audioDevice(Runtime& rt);
AudioClipCache& audioClips(Runtime& rt);
MusicPlayer& musicPlayer(Runtime& rt);
EffectPlayer& effectPlayer(Runtime& rt);

}  // namespace engine
