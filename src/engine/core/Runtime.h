#pragma once
// The runtime holds everything a running app has: the scene, the clocks, the timed calls,
// the step sequences, the random streams, the input of the frame and the services. It runs
// one frame at a time, always in this order:
//   1 input  2 per-frame hooks  3 due timed calls  4 due step sequences  5 tweens and clips
//   6 late per-frame hooks  7 one GUI pass  8 render
// Destroying the runtime destroys every object and resets every registered static, so a
// test that makes its own runtime starts clean.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameClock.h"
#include "engine/core/Input.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Services.h"
#include "engine/core/Steps.h"
#include "engine/core/WallClock.h"

namespace engine {

enum class Phase {
    Input,     // the backend samples input into input()
    Animate,   // tweens and sprite clips
    BeginGui,  // before the GUI hooks (the GUI opens its pass)
    EndGui,    // after the GUI hooks (the GUI closes its pass)
    Render,    // scene sprites by depth, then the GUI draw list
    EndFrame,  // bookkeeping after render
};

struct RuntimeOptions {
    std::uint64_t seed = 1;                // the game seed of the random streams
    std::filesystem::path dataDir;         // writable data folder (stores)
    std::filesystem::path resourceDir;     // the packaged resource tree
    std::unique_ptr<WallClock> wallClock;  // null: the system clock
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();  // the live runtime, or null

    Scene& scene() { return scene_; }
    Scheduler& scheduler() { return scheduler_; }
    StepRunner& steps() { return steps_; }
    const GameClock& clock() const { return clock_; }
    WallClock& wallClock() { return *wallClock_; }
    void setWallClock(std::unique_ptr<WallClock> c) { wallClock_ = std::move(c); }
    RandomStreams& random() { return random_; }
    Input& input() { return input_; }
    ClassRegistry& classes() { return classes_; }
    Services& services() { return services_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& resourceDir() const { return resourceDir_; }

    // Runs one frame in the fixed order.
    void step();

    // Hooks for the layers above the core; each phase runs its hooks in the order added.
    using HookId = std::uint64_t;
    HookId addPhaseHook(Phase phase, std::function<void()> fn);
    void removePhaseHook(HookId id);
    // Called around each behaviour's GUI hook, inside its callback (the GUI gives every view
    // a fresh transform and tint there); one pair, empty functions turn it off.
    using GuiViewHook = std::function<void(Behaviour&)>;
    void setGuiViewHooks(GuiViewHook before, GuiViewHook after);

    // Runs fn as one callback: destruction requested inside it takes effect when the
    // outermost callback returns.
    void dispatch(const std::function<void()>& fn);
    int callbackDepth() const { return depth_; }
    // The same as dispatch, for hot paths that cannot afford a std::function.
    void enterCallback() { ++depth_; }
    void leaveCallback() {
        if (--depth_ == 0 && scene_.hasDeferred()) scene_.flushDestroyed();
    }

    // True while anything can still happen without input: timed calls, step sequences, or
    // a pending source (tweens, clips, awaited input, HTTP exchanges) that says so.
    bool hasPending() const;
    HookId addPendingSource(std::function<bool()> source);
    void removePendingSource(HookId id);

    // Statics of the game register a reset here once (by key); every runtime teardown runs
    // them, after the scene is gone.
    static void registerStaticReset(const std::string& key, std::function<void()> reset);

private:
    void runHooks(Phase phase);
    void runBehaviourHook(void (*call)(Behaviour&));

    std::filesystem::path dataDir_;
    std::filesystem::path resourceDir_;
    GameClock clock_;
    std::unique_ptr<WallClock> wallClock_;
    RandomStreams random_;
    Input input_;
    ClassRegistry classes_;
    Services services_;  // destroyed after the scene (declared before it)
    Scheduler scheduler_;
    StepRunner steps_;
    Scene scene_;
    struct Hook {
        HookId id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    GuiViewHook guiBefore_;
    GuiViewHook guiAfter_;
    std::vector<std::pair<HookId, std::function<bool()>>> pendingSources_;
    HookId nextHook_ = 1;
    int depth_ = 0;
};

}  // namespace engine
