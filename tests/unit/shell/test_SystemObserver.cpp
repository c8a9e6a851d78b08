// The system plug-in's calls reach the platform's bridge, and do nothing without one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/platform/Platform.h"
#include "game/shell/SystemObserver.h"

namespace {

// Stands in for the platform's bridge and writes each call it logs as one line of text, so order
// and arguments can be checked together. The log belongs to the test, not to this object, and
// calls must be set before the first call because the methods use the pointer without a check.
class RecordingBridge final : public engine::SystemBridge {
public:
    std::vector<std::string>* calls = nullptr;
    void getLocale(const std::string& r) override { calls->push_back("getLocale " + r); }
    void getNetworkTime(const std::string& r) override { calls->push_back("getNetworkTime " + r); }
    void addShortcut(const std::string& r) override { calls->push_back("addShortcut " + r); }
    void callAlertDialog(const std::vector<std::string>& t) override {
        calls->push_back("alert " + std::to_string(t.size()));
    }
    // Logs nothing and drops the callback without running it, so a caller waiting for the answer
    // gets none.
    void requestPermission(const std::string&, std::function<void(bool)>) override {}
};

TEST(SystemObserver, CallsGoToTheBridgeWithTheReceiverName) {
    test::Harness h;
    game::SystemObserver::getLocale("RootViewController");  // no platform: nothing happens
    std::vector<std::string> calls;
    auto platform = std::make_unique<engine::Platform>();
    auto bridge = std::make_unique<RecordingBridge>();
    // Must come before the move on the next line, after which bridge is empty.
    bridge->calls = &calls;
    platform->bridge = std::move(bridge);
    h.rt().services().set(std::move(platform));

    game::SystemObserver::getLocale("RootViewController");
    game::SystemObserver::getNetworkTime("RootViewController");
    game::SystemObserver::addShortcut("RootViewController");
    // The alert is logged by the number of its strings, so two strings give "alert 2".
    game::SystemObserver::CallAlertDialog({"title", "text"});
    EXPECT_EQ(calls, (std::vector<std::string>{"getLocale RootViewController",
                                               "getNetworkTime RootViewController",
                                               "addShortcut RootViewController", "alert 2"}));
}

}  // namespace
