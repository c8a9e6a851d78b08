/*
 * Forwards a behaviour's requests to the services of its runtime: timed calls to the scheduler,
 * step sequences to the step runner, destruction to the scene, and hooks and named operations
 * through dispatch. The behaviour itself keeps little more than its enabled and destroy flags.
 * These calls use runtime_, which starts out null, so they need a behaviour that has been
 * attached.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

const OpTable& Behaviour::opTable() {
    // Built on first use, so code that runs during static initialization can already refer to it.
    static const OpTable table("Behaviour", nullptr);
    return table;
}

const OpTable& Behaviour::ops() const {
    return opTable();
}

void Behaviour::setEnabled(bool on) {
    if (on == enabled_ || destroyed_) return;
    // Once destruction is requested a behaviour can still be switched off, but not on again.
    if (on && destroyRequested_) return;
    // Set before the hook runs, so the hook sees the new state and a nested call with the same
    // value returns early.
    enabled_ = on;
    runtime_->dispatch([this, on] {
        if (on)
            onEnable();
        else
            onDisable();
    });
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && object_ != nullptr && object_->activeInHierarchy();
}

void Behaviour::destroy() {
    if (destroyRequested_) return;
    runtime_->scene().requestDestroy(*this);
    // With no callback running there is none to wait for, so the destruction is carried out here.
    if (runtime_->callbackDepth() == 0) runtime_->scene().flushDestroyed();
}

bool Behaviour::callLater(std::string_view op, double delaySeconds) {
    return runtime_->scheduler().callLater(*this, op, delaySeconds);
}

bool Behaviour::callLater(std::string_view op, double delaySeconds, std::string arg) {
    return runtime_->scheduler().callLater(*this, op, delaySeconds, std::move(arg));
}

bool Behaviour::callRepeating(std::string_view op, double firstSeconds, double intervalSeconds) {
    return runtime_->scheduler().callRepeating(*this, op, firstSeconds, intervalSeconds);
}

bool Behaviour::isPending(std::string_view op) const {
    return runtime_->scheduler().isPending(*this, op);
}
bool Behaviour::isPending() const {
    return runtime_->scheduler().isPending(*this);
}
void Behaviour::cancelPending(std::string_view op) {
    runtime_->scheduler().cancel(*this, op);
}
void Behaviour::cancelPending() {
    runtime_->scheduler().cancelAll(*this);
}

const OpEntry* Behaviour::requireOp(std::string_view op) const {
    // ops() is virtual, so the search starts in the table of the actual class. Callers must check
    // for null.
    const OpEntry* e = ops().find(op);
    if (e == nullptr) {
        contractViolation(std::string(className()) + " has no operation \"" + std::string(op) +
                          "\"");
    }
    return e;
}

const OpEntry* Behaviour::requireOp(const OpKey& op) const {
    const OpEntry* e = ops().find(op);
    if (e == nullptr)
        contractViolation(std::string(className()) +
                          " has no registered operation for that member");
    return e;
}

bool Behaviour::callNow(std::string_view op, const std::string& arg) {
    const OpEntry* e = requireOp(op);
    if (e == nullptr) return false;
    runtime_->dispatch([&] { e->call(*this, arg); });
    // True means that the operation was found, not that it achieved anything.
    return true;
}

StepHandle Behaviour::startSteps(Task<> task) {
    // The task is dropped unstarted, and the caller gets an empty handle.
    if (destroyRequested_) return {};
    return runtime_->steps().start(this, std::move(task));
}

void Behaviour::stopSteps(StepHandle h) {
    runtime_->steps().stop(h);
}
void Behaviour::stopAllSteps() {
    runtime_->steps().stopAll(this);
}
void Behaviour::stopAllStepsExcept(StepHandle keep) {
    runtime_->steps().stopAllExcept(this, keep);
}

}  // namespace engine
