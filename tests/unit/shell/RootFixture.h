#pragma once
// Set-up of the root controller's tests: the view framework's fixture plus a recording
// advert service, a switchable reachability, the root on "Main Camera", and small stand-ins
// for the screens, the board and the play controller, registered by class name.

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/ClassRegistry.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ShellScreens.h"

namespace roottest {

// An advert service whose events the test fires itself.
class FakeAds final : public engine::AdService {
public:
    bool avail = true;
    bool loaded[3] = {false, false, false};
    std::vector<std::string> calls;  // "load 0", "show 2", "destroy 1"

    bool available() const override { return avail; }
    void load(engine::AdFormat f, const std::string&) override {
        calls.push_back("load " + idx(f));
    }
    bool isLoaded(engine::AdFormat f) const override { return loaded[static_cast<int>(f)]; }
    bool show(engine::AdFormat f) override {
        calls.push_back("show " + idx(f));
        return true;
    }
    void destroy(engine::AdFormat f) override {
        loaded[static_cast<int>(f)] = false;
        calls.push_back("destroy " + idx(f));
    }
    bool showing() const override { return false; }
    void fire(engine::AdFormat f, engine::AdEventKind k, std::string msg = {}, double amount = 0,
              std::string currency = {}) {
        if (k == engine::AdEventKind::Loaded) loaded[static_cast<int>(f)] = true;
        emit(engine::AdEvent{f, k, std::move(msg), amount, std::move(currency)});
    }
    bool has(const std::string& call) const;

private:
    static std::string idx(engine::AdFormat f) { return std::to_string(static_cast<int>(f)); }
};

// A screen or target: records its openings and the named operations it receives.
class FakeView : public game::BasicView, public game::ScreenView {
    ENGINE_BEHAVIOUR(FakeView, game::BasicView)

public:
    std::vector<int> modes;        // openScreen arguments
    std::vector<std::string> ran;  // named operations run
    void openScreen(int mode) override {
        modes.push_back(mode);
        setEnabled(true);
    }
    void resume() { ran.push_back("resume"); }
    void startThisRound() { ran.push_back("startThisRound"); }
    void startMonth1day() { ran.push_back("startMonth1day"); }
    void goOnBufferEvent() { ran.push_back("goOnBufferEvent"); }

protected:
    void onAwake() override { defaultTransition = Transition::None; }
};

#define ROOTTEST_VIEW(Name)              \
    class Name : public FakeView {       \
        ENGINE_BEHAVIOUR(Name, FakeView) \
    };
ROOTTEST_VIEW(SplashView)
ROOTTEST_VIEW(MenuView)
ROOTTEST_VIEW(SettingView)
ROOTTEST_VIEW(MenuSelectView)
ROOTTEST_VIEW(LoadView)
ROOTTEST_VIEW(HelpView)
ROOTTEST_VIEW(LittleGameView)
ROOTTEST_VIEW(SelectView)
ROOTTEST_VIEW(BackGroundView)
ROOTTEST_VIEW(LoadingView)
ROOTTEST_VIEW(Globals)
ROOTTEST_VIEW(StoreView)
ROOTTEST_VIEW(MainInfoView)
#undef ROOTTEST_VIEW

// The play controller: a target with a pending-event queue.
class ViewPlay : public FakeView, public game::PendingEvents {
    ENGINE_BEHAVIOUR(ViewPlay, FakeView)

public:
    std::vector<std::string> tempBufferArr;
    void removeTempBuffer1st() override {
        if (!tempBufferArr.empty()) tempBufferArr.erase(tempBufferArr.begin());
    }
    void addTempBuffer(const std::string& json) override { tempBufferArr.push_back(json); }
};

class RootTest : public shelltest::ShellTest {
public:
    RootTest();
    void registerAll();  // every fake class by name
    template <class T>
    T& addLive() {
        T& v = play->addComponent<T>();
        return v;
    }
    void setOnline(bool on) {
        reach->setMode(on ? engine::ReachabilityMode::ForceOnline
                          : engine::ReachabilityMode::ForceOffline);
    }

    FakeAds* ads = nullptr;
    engine::Reachability* reach = nullptr;
    game::RootViewController* root = nullptr;
};

}  // namespace roottest
