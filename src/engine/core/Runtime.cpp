/*
 * Drives the app one frame at a time: step() advances the clock once, then runs phase hooks,
 * behaviours, timed calls and step sequences in a fixed order. Callbacks count their nesting
 * depth, and queued destructions run when it returns to 0. A behaviour can therefore vanish
 * between two callbacks of one pass, so the loops here keep ids or indices and look again before
 * each call.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

Runtime* g_current = nullptr;

// A function-local static is built on first use, so static initialisers in other source files can
// register a reset in whatever order they run.
std::map<std::string, std::function<void()>>& staticResets() {
    static std::map<std::string, std::function<void()>> resets;
    return resets;
}

}  // namespace

Runtime* Runtime::current() {
    return g_current;
}

// The first reset given for a key stays and try_emplace ignores later ones, so one teardown runs a
// key's reset once.
void Runtime::registerStaticReset(const std::string& key, std::function<void()> reset) {
    staticResets().try_emplace(key, std::move(reset));
}

Runtime::Runtime(RuntimeOptions options)
    : dataDir_(std::move(options.dataDir)),
      resourceDir_(std::move(options.resourceDir)),
      wallClock_(options.wallClock ? std::move(options.wallClock)
                                   : std::make_unique<SystemWallClock>()),
      random_(options.seed),
      scheduler_(clock_),
      steps_(clock_),
      scene_(*this) {
    if (g_current != nullptr) logWarning("a second runtime was made while one is live");
    g_current = this;
    steps_.setDispatch([this](const std::function<void()>& fn) { dispatch(fn); });
}

// The order matters: destroy hooks run first, while services, phase hooks and current() still
// work, and the static resets come after the services are cleared.
Runtime::~Runtime() {
    scene_.destroyAll();
    hooks_.clear();
    guiBefore_ = nullptr;
    guiAfter_ = nullptr;
    pendingSources_.clear();
    services_.clear();
    for (auto& [key, reset] : staticResets()) reset();
    if (g_current == this) g_current = nullptr;
}

void Runtime::dispatch(const std::function<void()>& fn) {
    enterCallback();
    fn();
    leaveCallback();
}

// Phase hooks and pending sources draw from one counter, so an id never names both.
Runtime::HookId Runtime::addPhaseHook(Phase phase, std::function<void()> fn) {
    const HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Runtime::removePhaseHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::setGuiViewHooks(GuiViewHook before, GuiViewHook after) {
    guiBefore_ = std::move(before);
    guiAfter_ = std::move(after);
}

Runtime::HookId Runtime::addPendingSource(std::function<bool()> source) {
    const HookId id = nextHook_++;
    pendingSources_.emplace_back(id, std::move(source));
    return id;
}

void Runtime::removePendingSource(HookId id) {
    std::erase_if(pendingSources_, [id](const auto& p) { return p.first == id; });
}

bool Runtime::hasPending() const {
    if (scheduler_.pendingCount() > 0 || steps_.count() > 0) return true;
    return std::any_of(pendingSources_.begin(), pendingSources_.end(),
                       [](const auto& p) { return p.second(); });
}

void Runtime::runHooks(Phase phase) {
    // Hooks may add or remove hooks; run those present when the phase began.
    std::vector<HookId> ids;
    for (const auto& h : hooks_)
        if (h.phase == phase) ids.push_back(h.id);
    for (HookId id : ids) {
        auto it =
            std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
        if (it == hooks_.end()) continue;
        auto fn = it->fn;  // the hook may remove itself
        dispatch(fn);
    }
}

void Runtime::runBehaviourHook(void (*call)(Behaviour&)) {
    const auto& list = scene_.behaviours();
    // The count is taken once, so behaviours added during the pass wait for a later one. Access is
    // by index because such an addition can reallocate the list.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b == nullptr || !b->isActiveAndEnabled()) continue;
        enterCallback();
        call(*b);
        leaveCallback();
    }
}

void Runtime::step() {
    clock_.advanceFrame();

    // 1. input
    runHooks(Phase::Input);

    // 2. per-frame hooks (start first, once)
    runBehaviourHook([](Behaviour& b) {
        if (!b.started_) {
            // Set before the call, so onStart runs once even if the behaviour switches itself off
            // in it and comes back later.
            b.started_ = true;
            b.onStart();
            if (!b.isActiveAndEnabled()) return;
        }
        b.onUpdate();
    });

    // 3. timed calls, 4. step sequences
    scheduler_.runDue(*this);
    steps_.resumeDue();

    // 5. tweens and clips
    runHooks(Phase::Animate);

    // 6. late per-frame hooks
    runBehaviourHook([](Behaviour& b) {
        if (b.started_) b.onLateUpdate();
    });

    // 7. one GUI pass: larger depth first, so the smallest draws on top
    runHooks(Phase::BeginGui);
    {
        // Slots of live_ stay put within a frame (a destroyed one turns null), so indices
        // survive behaviours being destroyed by an earlier view's pass.
        const auto& list = scene_.behaviours();
        std::vector<std::pair<int, std::size_t>> views;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (b != nullptr && b->hasGuiPass() && b->isActiveAndEnabled())
                views.emplace_back(b->guiDepth(), i);
        }
        // Equal depths keep creation order: depths 0, 5, 0 at indices 0, 1, 2 run as 1, 0, 2.
        std::stable_sort(views.begin(), views.end(),
                         [](const auto& a, const auto& c) { return a.first > c.first; });
        for (const auto& v : views) {
            Behaviour* b = list[v.second];
            if (b == nullptr || !b->isActiveAndEnabled()) continue;
            // One callback spans all three calls, so a destruction requested in onGui waits until
            // guiAfter_ has used b.
            dispatch([this, b] {
                if (guiBefore_) guiBefore_(*b);
                b->onGui();
                if (guiAfter_) guiAfter_(*b);
            });
        }
    }
    runHooks(Phase::EndGui);

    // 8. render
    runHooks(Phase::Render);
    runHooks(Phase::EndFrame);

    // Dropping null slots shifts the indices, so it waits until the passes over the list are done.
    scene_.compact();
    input_.clearEdges();
}

}  // namespace engine
