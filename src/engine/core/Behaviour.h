#pragma once
// A behaviour is a component on a scene object. Its hooks run in the frame order of
// docs/engine.md: wake and enable inside the add, start before the first per-frame call,
// per-frame, late per-frame and GUI hooks only while enabled on an active object, disable
// when switched off, destroy once, after the callback that asked for it has returned.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/OpTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Steps.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Runtime;
class Scene;
class Scheduler;

class Behaviour : public RefTarget {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual const char* className() const = 0;  // the class's own name (ENGINE_BEHAVIOUR)
    virtual const OpTable& ops() const;         // named operations (ENGINE_OPS)
    static const OpTable& opTable();            // the empty root table

    GameObject& gameObject() const { return *object_; }  // the object it sits on
    Runtime& runtime() const { return *runtime_; }
    std::uint64_t instanceId() const { return id_; }  // unique for the runtime's life

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);         // runs the enable or disable hook on a change
    bool isActiveAndEnabled() const;  // enabled on an object active in its hierarchy
    bool destroyRequested() const { return destroyRequested_; }
    void destroy();  // deferred to the end of the current callback

    // Timed calls by name (see Scheduler). An unknown name is a contract violation: false,
    // nothing scheduled.
    bool callLater(std::string_view op, double delaySeconds);
    bool callLater(std::string_view op, double delaySeconds, std::string arg);
    bool callRepeating(std::string_view op, double firstSeconds, double intervalSeconds);
    bool isPending(std::string_view op) const;
    bool isPending() const;
    void cancelPending(std::string_view op);
    void cancelPending();
    // Runs a named operation now; false (a contract violation) when unknown.
    bool callNow(std::string_view op, const std::string& arg = {});

    // The same calls naming the operation by its member (`&ViewPlay::readyToNextTurn`), so
    // the compiler checks the spelling; the member is looked up in the table ENGINE_OPS
    // built and acts exactly as its registered name. A member that was never registered is
    // a contract violation.
    template <class M>
    requires std::is_member_function_pointer_v<M>
    bool callLater(M op, double delaySeconds, std::string arg = {}) {
        const OpEntry* e = requireOp(OpKey::of(op));
        return e != nullptr && callLater(std::string_view(e->name), delaySeconds, std::move(arg));
    }
    template <class M>
    requires std::is_member_function_pointer_v<M>
    bool callRepeating(M op, double firstSeconds, double intervalSeconds) {
        const OpEntry* e = requireOp(OpKey::of(op));
        return e != nullptr &&
               callRepeating(std::string_view(e->name), firstSeconds, intervalSeconds);
    }
    template <class M>
    requires std::is_member_function_pointer_v<M>
    bool isPending(M op) const {
        const OpEntry* e = requireOp(OpKey::of(op));
        return e != nullptr && isPending(std::string_view(e->name));
    }
    template <class M>
    requires std::is_member_function_pointer_v<M>
    void cancelPending(M op) {
        if (const OpEntry* e = requireOp(OpKey::of(op))) cancelPending(std::string_view(e->name));
    }
    template <class M>
    requires std::is_member_function_pointer_v<M>
    bool callNow(M op, const std::string& arg = {}) {
        const OpEntry* e = requireOp(OpKey::of(op));
        return e != nullptr && callNow(std::string_view(e->name), arg);
    }

    // Step sequences owned by this behaviour.
    StepHandle startSteps(Task<> task);
    void stopSteps(StepHandle h);
    void stopAllSteps();
    void stopAllStepsExcept(StepHandle keep);

    // The GUI pass order: views with a larger depth draw first, the smallest takes input.
    virtual int guiDepth() const { return 0; }
    virtual bool hasGuiPass() const { return false; }  // true for classes that draw in onGui

protected:
    virtual void onAwake() {}       // inside the add, first
    virtual void onEnable() {}      // inside the add (a new behaviour is enabled) and on switch-on
    virtual void onStart() {}       // once, before the first per-frame call
    virtual void onUpdate() {}      // per frame
    virtual void onLateUpdate() {}  // per frame, after tweens and clips
    virtual void onGui() {}         // once per frame, in GUI depth order
    virtual void onDisable() {}     // on switch-off, and before destroy when enabled
    virtual void onDestroy() {}     // once, when destruction takes effect

private:
    friend class GameObject;
    friend class Scene;
    friend class Scheduler;
    friend class Runtime;

    // The named operation, or null with a contract violation logged (callNow, Scheduler).
    const OpEntry* requireOp(std::string_view op) const;
    const OpEntry* requireOp(const OpKey& op) const;  // the same for a typed call

    GameObject* object_ = nullptr;
    Runtime* runtime_ = nullptr;
    std::uint64_t id_ = 0;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    std::vector<std::uint32_t> pendingCalls_;  // scheduler slots, kept by the scheduler
};

}  // namespace engine
