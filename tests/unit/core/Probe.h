/*
 * Turns engine hooks and operations into text lines of the form tag, colon, event, so that a test
 * can compare the exact order of events. Everything goes through note, and several probes can
 * share one vector under different tags. The vector is not owned and must outlive the probes,
 * because the disable and destroy hooks still write to it during teardown.
 */
#pragma once
// A behaviour that records its hooks and named operations into a shared journal.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace test {

class Probe : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Probe, engine::Behaviour)

    explicit Probe(std::vector<std::string>* journal = nullptr, std::string tag = "p")
        : journal_(journal), tag_(std::move(tag)) {}

    // A null journal is allowed and records nothing, for tests that need only the behaviour.
    void note(const std::string& what) {
        if (journal_) journal_->push_back(tag_ + ":" + what);
    }
    void tick() { note("tick@" + std::to_string(runtime().clock().frame())); }
    void tock() { note("tock@" + std::to_string(runtime().clock().frame())); }
    void echo(const std::string& arg) { note("echo " + arg); }
    void selfDestruct() {
        note("selfDestruct");
        destroy();
        note("after destroy");  // the rest of the callback still runs
    }
    void stopRepeat() {
        note("stopRepeat@" + std::to_string(runtime().clock().frame()));
        // Cancels its own repeat from inside the third call, so three lines are journalled.
        if (++repeats_ == 3) cancelPending("stopRepeat");
    }

    int repeats_ = 0;
    int guiDepthValue = 0;
    bool drawsGui = false;
    int guiDepth() const override { return guiDepthValue; }
    bool hasGuiPass() const override { return drawsGui; }

protected:
    void onAwake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onGui() override { note("gui"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

// A subclass that inherits its base's operations and adds one.
class ProbeChild : public Probe {
    ENGINE_BEHAVIOUR(ProbeChild, Probe)
    using Probe::Probe;
    void childOnly() { note("childOnly"); }
};

}  // namespace test
