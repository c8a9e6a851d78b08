#pragma once
// Set-up of the mini-games' tests: a harness over the staged build tree (the real art and
// sounds), the GUI, the recording audio device, the root controller with its game record,
// a scripted advert service, and a recording play controller ("ViewPlay") that names the
// current seat and records the results handed to it. The mini-game classes are registered
// by name, as the app does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/platform/Platform.h"
#include "game/minigames/LittleGameBase.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ShellScreens.h"

namespace minigametest {

// An advert service that loads at once and counts its shows.
class FakeAds final : public engine::AdService {
public:
    bool avail = true;
    bool loaded = false;
    int shows = 0;
    int loads = 0;
    bool available() const override { return avail; }
    void load(engine::AdFormat f, const std::string&) override {
        if (f == engine::AdFormat::FullScreen) {
            ++loads;
            loaded = true;
        }
    }
    bool isLoaded(engine::AdFormat f) const override {
        return f == engine::AdFormat::FullScreen && loaded;
    }
    bool show(engine::AdFormat f) override {
        if (f != engine::AdFormat::FullScreen || !loaded) return false;
        ++shows;
        return true;
    }
    void destroy(engine::AdFormat f) override {
        if (f == engine::AdFormat::FullScreen) loaded = false;
    }
    bool showing() const override { return false; }
    void closed() { emit({engine::AdFormat::FullScreen, engine::AdEventKind::Closed, {}, 0, {}}); }
};

// The play controller as the mini-games see it: the current seat and the reward relay.
class ViewPlay : public engine::Behaviour, public game::CurrentSeat, public game::PendingEvents {
    ENGINE_BEHAVIOUR(ViewPlay, engine::Behaviour)

public:
    int seatChar = 5;
    std::vector<std::string> rewards;  // "id;result" texts
    int goOns = 0;
    int currentCharId() const override { return seatChar; }
    void checkGameReward(const std::string& text) { rewards.push_back(text); }
    void goOnBufferEvent() { ++goOns; }
    void removeTempBuffer1st() override {}
    void addTempBuffer(const std::string&) override {}
};

class MiniGameTest : public ::testing::Test {
public:
    MiniGameTest();
    ~MiniGameTest() override;

    void frames(int n) { h->frames(static_cast<std::uint64_t>(n)); }
    void seconds(double s) { h->advance(s); }
    void tap(float x, float y) {
        h->tap(x, y);
        frames(2);
    }
    // Opens a game as the menu does (practice) or as a seat's square does (in PLAY).
    template <class T>
    T& open(int gameid) {
        root->playGame(gameid);
        auto* g = dynamic_cast<T*>(game::LittleGameBase::staticView);
        EXPECT_NE(g, nullptr);
        frames(15);  // the enter transition
        return *g;
    }
    void enterPlayState() { root->nowState = game::PLAY; }
    // Taps the how-to page and runs the ready banner until the game plays.
    void startPlay(game::LittleGameBase& g);
    std::size_t sounds(const std::string& name) const {
        return audio->count(engine::AudioEvent::Kind::EffectStart, name);
    }
    bool drawn(const std::string& image) const;  // drawn on the last GUI pass

    std::unique_ptr<test::Harness> h;
    engine::RecordingAudioDevice* audio = nullptr;
    engine::GameObject* play = nullptr;
    game::RootViewController* root = nullptr;
    ViewPlay* viewPlay = nullptr;
    FakeAds* ads = nullptr;
};

}  // namespace minigametest
