/*
 * Checks where a runtime's audio device and players come from: without an install there is a
 * recording device and no reader, and an install brings in the given device together with new
 * players. SampleDevice ignores everything but the start of an effect, where it notes how many
 * samples the clip carried.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "WavBuilder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace {

// A device that keeps the samples it is given, as a mixer would.
class SampleDevice : public engine::AudioDevice {
public:
    std::size_t lastSamples = 0;
    void startMusic(const engine::AudioClipPtr&, bool, float) override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void startEffect(const engine::AudioClipPtr& clip, float) override {
        lastSamples = clip->samples().size();
    }
    void setEffectVolume(float) override {}
    void stopEffects() override {}
};

}  // namespace

TEST(Audio, PlayersComeWithARecordingDeviceUntilInstalled) {
    test::Harness h;
    auto& music = engine::musicPlayer(h.rt());
    EXPECT_NE(dynamic_cast<engine::RecordingAudioDevice*>(&engine::audioDevice(h.rt())), nullptr);
    EXPECT_FALSE(music.play("Sound/music/dalb01", false));  // no reader: every clip is missing
    EXPECT_EQ(&engine::musicPlayer(h.rt()), &music);
}

TEST(Audio, InstallingADeviceReplacesThePlayers) {
    test::Harness h;
    // Differs from the default of 1, so the volume read after the install tells a new player from
    // the old one.
    engine::musicPlayer(h.rt()).setVolume(0.2f);
    auto dev = std::make_unique<SampleDevice>();
    // Taken before the move, which leaves `dev` empty; the checks below need it to recognise the
    // device and read its count.
    SampleDevice* raw = dev.get();
    EXPECT_EQ(&engine::installAudio(h.rt(), std::move(dev),
                                    [](std::string_view p) {
                                        return p == "e.wav" ? std::optional(test::pcm16(8, 1000))
                                                            : std::nullopt;
                                    }),
              raw);
    EXPECT_FLOAT_EQ(engine::musicPlayer(h.rt()).volume(), 1.0f);  // new players
    ASSERT_TRUE(engine::effectPlayer(h.rt()).play("e"));
    EXPECT_EQ(raw->lastSamples, 8u);  // a device that wants samples gets them
}
