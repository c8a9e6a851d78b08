#pragma once
// Shared set-up of the view framework's tests: a harness over a resource tree of its own
// (PNG and WAV files written by the test), the GUI attached with the fixed font metrics,
// the recording audio device over that tree, and a play object that views are added to.
// ProbeView and its named subclasses record what reaches their hooks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Drawn.h"
#include "Harness.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/Gui.h"
#include "game/shell/BasicView.h"

namespace shelltest {

using game::BasicView;
using game::Color;
using game::Rect;
using game::TextAnchor;
using game::Vector2;
using Transition = game::BasicView::Transition;

// A view that records its hooks; the test sets what it draws and how it wakes.
class ProbeView : public BasicView {
    ENGINE_BEHAVIOUR(ProbeView, BasicView)

public:
    // Runs in the wake step of every probe added after it is set (before its entry).
    static std::function<void(ProbeView&)> wake;

    std::function<void(ProbeView&)> draw;  // the drawView body
    std::vector<std::string> events;       // "press x,y", "move", "release", "back", "disable"
    int saved = 0;                         // calls of the named operation "saveGame"

    void saveGame() { ++saved; }
    bool has(const std::string& e) const;
    std::size_t count(const std::string& e) const;

protected:
    void onAwake() override;
    void drawView() override;
    void OnPress(Vector2 pos) override;
    void OnMove(Vector2 pos) override;
    void OnRelease(Vector2 pos) override;
    void OnPressKeyBack() override { events.push_back("back"); }
    void OnDisable() override { events.push_back("disable"); }
};

// Distinct classes, so that each has its own key in the depth table.
class ViewA : public ProbeView {
    ENGINE_BEHAVIOUR(ViewA, ProbeView)
};
class ViewB : public ProbeView {
    ENGINE_BEHAVIOUR(ViewB, ProbeView)
};
class ViewC : public ProbeView {
    ENGINE_BEHAVIOUR(ViewC, ProbeView)
};
// Stands for the message box: the depth rule finds it by this class name.
class SystemMsgView : public ProbeView {
    ENGINE_BEHAVIOUR(SystemMsgView, ProbeView)
};

class ShellTest : public ::testing::Test {
public:
    ShellTest();
    ~ShellTest() override;

    // Resources, written into the test's own tree (paths without the extension).
    void png(const std::string& path, int width, int height);  // path + ".png"
    void wav(const std::string& path, double seconds);         // path + ".wav"

    // Adds a view of class T to the play object with every probe's transition None
    // unless `transition` says otherwise; returns it after its entry.
    template <class T>
    T& add(Transition transition = Transition::None) {
        ProbeView::wake = [transition](ProbeView& v) { v.defaultTransition = transition; };
        T& v = play->addComponent<T>();
        ProbeView::wake = nullptr;
        return v;
    }

    void frames(int n) { h->frames(static_cast<std::uint64_t>(n)); }
    const engine::GuiRecord& record() { return test::drawn(h->rt()); }
    engine::Gui& gui() { return *engine::Gui::find(h->rt()); }
    // Quads of the last pass whose texture answers to `name` (as test::findImage matches).
    std::vector<const engine::DrawCommand*> quads(const std::string& name);
    const engine::DrawCommand* quad(const std::string& name);  // the first, or null
    std::size_t logCount(const std::string& exactLine) { return h->log().count(exactLine); }

    test::TempDir res;
    std::unique_ptr<test::Harness> h;
    engine::GameObject* play = nullptr;
    engine::RecordingAudioDevice* audio = nullptr;
};

}  // namespace shelltest
