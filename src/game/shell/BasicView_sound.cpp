// Sound and music: the two shared players (the runtime's music and effect players), where
// clips are found (the pack "sound", then "Sound/" + folder, then its language folder), the
// music end timer and the rotation of the background tracks.

#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/core/Steps.h"
#include "game/data/GameData.h"
#include "game/data/MySettings.h"
#include "game/shell/BasicView.h"

namespace game {

namespace {

constexpr int kBgMusicTries = 10;  // missing tracks passed over before giving up
constexpr const char* kSoundPack = "sound";
constexpr const char* kMusicFolder = "Sound/music/";

engine::AudioClipCache* clips() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? &engine::audioClips(*rt) : nullptr;
}

// The clip of the pack "sound", when packs are in use and that pack is loaded.
engine::AudioClipPtr packClip(const std::string& name) {
    // A null result sends the caller on to its cache lookup; an entry in packs may itself be
    // empty, hence the second test.
    if (!MySettings::IS_PACK_MODE()) return nullptr;
    const auto it = BasicView::packs.find(std::string_view(kSoundPack));
    if (it == BasicView::packs.end() || !it->second) return nullptr;
    return it->second->audioClip(name);
}

}  // namespace

engine::MusicPlayer* BasicView::musicPlayer() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? &engine::musicPlayer(*rt) : nullptr;
}

engine::EffectPlayer* BasicView::soundPlayer() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? &engine::effectPlayer(*rt) : nullptr;
}

void BasicView::soundSetting() {
    engine::EffectPlayer* effects = soundPlayer();
    engine::MusicPlayer* music = musicPlayer();
    if (effects == nullptr || music == nullptr) return;
    effects->setVolume(soundVol);
    music->setVolume(musicVol);
}

std::string BasicView::getText_forder(int lang) {
    return lang == LANGUAGE_EN ? "en.lproj/" : "zh-Hant-TW.lproj/";
}

std::string BasicView::bgMusicName(int id) {
    // The number has at least two digits: id 7 gives dalb07, 12 gives dalb12 and 123 gives
    // dalb123.
    char buf[24];
    std::snprintf(buf, sizeof buf, "dalb%02d", id);
    return buf;
}

// ---- Effects ------------------------------------------------------------------------------

void BasicView::playSound(const std::string& name) {
    playSound(name, "effect/");
}

void BasicView::playSound(const std::string& name, const std::string& file) {
    if (!isSound) return;
    engine::AudioClipCache* cache = clips();
    engine::EffectPlayer* effects = soundPlayer();
    if (cache == nullptr || effects == nullptr) return;
    engine::AudioClipPtr clip = packClip(name);
    // The first hit wins. With file "effect/" and LANGUAGE_EN, the name "tap" is tried as
    // Sound/effect/tap and then as Sound/effect/en.lproj/tap, so a clip in the plain folder hides
    // a language's own.
    if (!clip) clip = cache->find("Sound/" + file + name);
    if (!clip) clip = cache->find("Sound/" + file + getText_forder(language) + name);
    if (clip)
        effects->play(clip);
    else
        NSLog("playSound: " + name + " is null");
}

// ---- Music --------------------------------------------------------------------------------

void BasicView::playMusic(const std::string& name, bool loop) {
    playMusic(name, loop, true);
}

void BasicView::playMusic(const std::string& name, bool loop, bool callback) {
    // Returning here also schedules no musicEnd, so the rotation does not carry itself on while
    // the music is off.
    if (!isSound || musicVol == 0.0f) return;  // a track that plays goes on
    engine::MusicPlayer* music = musicPlayer();
    engine::AudioClipCache* cache = clips();
    if (music == nullptr || cache == nullptr) return;
    if (!music->hasClip() || music->clipName() != name) {
        engine::AudioClipPtr clip = packClip(name);
        if (!clip) clip = cache->find(kMusicFolder + name);
        if (!clip) {
            NSLog("playMusic: " + name + " is null");
            return;
        }
        music->setVolume(musicVol);
        music->play(clip, loop);
        // The timer of the track before must go, or it would fire in the middle of this one. A
        // looping track gets no new timer, since it has no end to wait for.
        cancelPending(&BasicView::musicEnd);
        if (!loop && callback) callLater(&BasicView::musicEnd, clip->seconds());
    } else if (!music->isPlaying()) {
        music->play();  // the same track again from its start; loop and timer stay
    }
}

// The setting is read afresh at the end of a track, so a musicId chosen meanwhile takes effect
// here.
void BasicView::musicEnd() {
    playSettingBgSound();
}

// musicId moves on with each try and stays at the track found, so the next call goes on from
// there. After ten misses the last name still goes to playMusic, which also asks the pack.
void BasicView::playBgSound() {
    engine::AudioClipCache* cache = clips();
    std::string name;
    for (int i = 0; i < kBgMusicTries; ++i) {
        musicId = MySettings::nextBgMusicId(musicId);
        name = bgMusicName(musicId);
        if (cache != nullptr && cache->exists(kMusicFolder + name)) break;
    }
    playMusic(name, false, true);
}

void BasicView::checkBgSound() {
    engine::MusicPlayer* music = musicPlayer();
    if (music != nullptr && !music->isPlaying()) playSettingBgSound();
}

// A musicId of 5 loops dalb05; 0 or no game data hands over to the rotation. As the fixed track
// loops, the callback flag has no effect on it.
void BasicView::playSettingBgSound() {
    const GameData* data = GameData::current();
    if (data != nullptr && data->musicId != 0) {
        playMusic(bgMusicName(data->musicId), true, true);
        return;
    }
    playBgSound();
}

void BasicView::stopSound() {
    if (engine::MusicPlayer* music = musicPlayer()) music->stop();
}

// isSound holds back new effects and music, but playSoundThread does not look at it: there the
// zero volume keeps queued effects silent. The volumes must be zeroed before soundSetting, which
// passes them to the players.
void BasicView::mute() {
    if (engine::MusicPlayer* music = musicPlayer()) music->stop();
    if (engine::EffectPlayer* effects = soundPlayer()) effects->stopAll();
    isSound = false;
    musicVol = 0;
    soundVol = 0;
    soundSetting();
}

// ---- The effect queue ---------------------------------------------------------------------

bool BasicView::isSoundEnd() {
    engine::Runtime* rt = engine::Runtime::current();
    const float now = rt != nullptr ? static_cast<float>(rt->clock().seconds()) : 0.0f;
    return now >= soundEndTime;
}

void BasicView::playSoundQueue(const std::string& name) {
    startSteps(playSoundThread(name));
}

// The name is taken by value because the sequence may outlive the caller's string. It is looked up
// right under Sound/, with no pack or language folder, so it must carry its own subfolder.
engine::Task<> BasicView::playSoundThread(std::string name) {
    engine::AudioClipCache* cache = clips();
    const engine::AudioClipPtr clip = cache != nullptr ? cache->find("Sound/" + name) : nullptr;
    if (!clip) {
        NSLog("playSound: " + name + " NOT found.");
        co_return;
    }
    const float now = static_cast<float>(runtime().clock().seconds());
    const float rest = soundEndTime - now;
    if (rest > 0) {
        // The end time grows before the wait, so that effects queued meanwhile line up behind this
        // one. At time 10 with soundEndTime 12, a clip of 1.5 s waits 2 s and moves the end to
        // 13.5; a call at time 11 then waits 2.5 s.
        soundEndTime += clip->length();
        co_await engine::waitSeconds(static_cast<double>(rest));
        // The view has no audio source of its own here: the effect player stands for it.
        if (engine::EffectPlayer* effects = soundPlayer()) effects->play(clip);
    } else {
        if (engine::EffectPlayer* effects = soundPlayer()) effects->play(clip);
        soundEndTime = now + clip->length();
    }
}

}  // namespace game
