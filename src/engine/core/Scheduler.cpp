#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/OpTable.h"

namespace engine {

bool Scheduler::callLater(Behaviour& owner, std::string_view op, double delaySeconds, std::string arg) {
    return schedule(owner, op, secondsToTicks(delaySeconds), 0, std::move(arg));
}

bool Scheduler::callRepeating(Behaviour& owner, std::string_view op, double firstSeconds,
                              double intervalSeconds) {
    Ticks interval = secondsToTicks(intervalSeconds);
    if (interval <= 0) interval = kFrameTicks;  // an interval of 0 would never let the frame end
    return schedule(owner, op, secondsToTicks(firstSeconds), interval, {});
}

bool Scheduler::schedule(Behaviour& owner, std::string_view op, Ticks delay, Ticks interval,
                         std::string arg) {
    const OpEntry* entry = owner.ops().find(op);
    if (entry == nullptr) {
        contractViolation(std::string(owner.className()) + " has no operation \"" + std::string(op) + "\"");
        return false;
    }
    if (owner.destroyRequested()) return false;
    const std::uint32_t idx = allocate();
    Call& c = pool_[idx];
    // Never the current frame: a delay of 0 means the next frame, and a repeat counts its
    // interval from there.
    c.due = delay > 0 ? clock_.now() + delay : clock_.now() + kFrameTicks;
    c.seq = nextSeq_++;
    c.interval = interval;
    c.owner = &owner;
    c.op = entry;
    c.arg = std::move(arg);
    c.cancelled = false;
    owner.pendingCalls_.push_back(idx);
    push(idx);
    ++live_;
    return true;
}

bool Scheduler::isPending(const Behaviour& owner, std::string_view op) const {
    for (std::uint32_t idx : owner.pendingCalls_)
        if (pool_[idx].op->name == op) return true;
    return false;
}

bool Scheduler::isPending(const Behaviour& owner) const { return !owner.pendingCalls_.empty(); }

void Scheduler::cancel(Behaviour& owner, std::string_view op) {
    auto& list = owner.pendingCalls_;
    for (std::size_t i = 0; i < list.size();) {
        Call& c = pool_[list[i]];
        if (c.op->name == op) {
            c.cancelled = true;
            c.owner = nullptr;
            --live_;
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}

void Scheduler::cancelAll(Behaviour& owner) {
    for (std::uint32_t idx : owner.pendingCalls_) {
        pool_[idx].cancelled = true;
        pool_[idx].owner = nullptr;
        --live_;
    }
    owner.pendingCalls_.clear();
}

void Scheduler::detachFromOwner(std::uint32_t idx) {
    auto& list = pool_[idx].owner->pendingCalls_;
    auto it = std::find(list.begin(), list.end(), idx);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

void Scheduler::runDue(const std::function<void(const std::function<void()>&)>& dispatch) {
    const Ticks now = clock_.now();
    while (!heap_.empty() && pool_[heap_.front()].due <= now) {
        const std::uint32_t idx = popTop();
        if (pool_[idx].cancelled) {
            release(idx);
            continue;
        }
        Behaviour* owner = pool_[idx].owner;
        const OpEntry* op = pool_[idx].op;
        std::string arg = pool_[idx].arg;
        const bool repeating = pool_[idx].interval > 0;
        if (!repeating) {
            detachFromOwner(idx);
            pool_[idx].cancelled = true;  // spent; the slot is freed below
            --live_;
        }
        dispatch([&] { op->call(*owner, arg); });
        if (repeating) {
            Call& c = pool_[idx];  // the pool may have grown during the call
            if (c.cancelled) {
                release(idx);
            } else {
                c.due += c.interval;
                c.seq = nextSeq_++;
                push(idx);
            }
        } else {
            release(idx);
        }
    }
}

std::uint32_t Scheduler::allocate() {
    if (!free_.empty()) {
        const std::uint32_t idx = free_.back();
        free_.pop_back();
        return idx;
    }
    pool_.emplace_back();
    return static_cast<std::uint32_t>(pool_.size() - 1);
}

void Scheduler::release(std::uint32_t idx) {
    pool_[idx].arg.clear();
    pool_[idx].owner = nullptr;
    free_.push_back(idx);
}

bool Scheduler::earlier(std::uint32_t a, std::uint32_t b) const {
    const Call& x = pool_[a];
    const Call& y = pool_[b];
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
}

void Scheduler::push(std::uint32_t idx) {
    pool_[idx].inHeap = true;
    heap_.push_back(idx);
    std::push_heap(heap_.begin(), heap_.end(), [this](auto a, auto b) { return earlier(b, a); });
}

std::uint32_t Scheduler::popTop() {
    std::pop_heap(heap_.begin(), heap_.end(), [this](auto a, auto b) { return earlier(b, a); });
    const std::uint32_t idx = heap_.back();
    heap_.pop_back();
    pool_[idx].inHeap = false;
    return idx;
}

}  // namespace engine
