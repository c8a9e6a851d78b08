/*
 * Keeps each timed call in a pool slot and orders the slots with a heap of small items. schedule
 * fills a slot, lists it with its owner and pushes it; runDue pops what is due, runs it, then
 * frees the slot or pushes it again. Cancelling only marks the slot and takes it off the owner's
 * list, because a heap item still names it; runDue frees it on popping that item. So live_ can be
 * smaller than the heap.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/OpTable.h"
#include "engine/core/Runtime.h"

namespace engine {

bool Scheduler::callLater(Behaviour& owner, std::string_view op, double delaySeconds,
                          std::string arg) {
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
    // The name is resolved once and the entry kept. Both refusals come before allocate, so a
    // failure leaves nothing to undo.
    const OpEntry* entry = owner.requireOp(op);
    if (entry == nullptr) return false;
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
    attachToOwner(idx);
    push(idx);
    ++live_;
    return true;
}

bool Scheduler::isPending(const Behaviour& owner, std::string_view op) const {
    for (std::uint32_t idx : owner.pendingCalls_)
        if (pool_[idx].op->name == op) return true;
    return false;
}

bool Scheduler::isPending(const Behaviour& owner) const {
    return !owner.pendingCalls_.empty();
}

void Scheduler::cancel(Behaviour& owner, std::string_view op) {
    auto& list = owner.pendingCalls_;
    for (std::size_t i = 0; i < list.size();) {
        const std::uint32_t idx = list[i];
        if (pool_[idx].op->name == op) {
            detachFromOwner(idx);  // moves the last entry into slot i
            pool_[idx].cancelled = true;
            pool_[idx].owner = nullptr;
            --live_;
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

void Scheduler::attachToOwner(std::uint32_t idx) {
    auto& list = pool_[idx].owner->pendingCalls_;
    pool_[idx].ownerSlot = static_cast<std::uint32_t>(list.size());
    list.push_back(idx);
}

// Fills the gap with the last entry instead of shifting the rest: taking 4 out of [4, 7, 9] gives
// [9, 7], and 9 now has ownerSlot 0.
void Scheduler::detachFromOwner(std::uint32_t idx) {
    auto& list = pool_[idx].owner->pendingCalls_;
    const std::uint32_t slot = pool_[idx].ownerSlot;
    if (slot >= list.size() || list[slot] != idx) return;
    const std::uint32_t last = list.back();
    list[slot] = last;
    pool_[last].ownerSlot = slot;
    list.pop_back();
}

// A repeat that fell behind runs several times: with now 20, due 10 and interval 4 it runs for 10,
// 14 and 18, then waits for 22. Calls scheduled meanwhile are due after now, so this pass leaves
// them alone.
void Scheduler::runDue(Runtime& rt) {
    const Ticks now = clock_.now();
    while (!heap_.empty() && heap_.front().due <= now) {
        const std::uint32_t idx = popTop();
        if (pool_[idx].cancelled) {
            release(idx);
            continue;
        }
        Behaviour* owner = pool_[idx].owner;
        const OpEntry* op = pool_[idx].op;
        // Moved out of the pool, because the operation may schedule calls and a growing pool would
        // move the string under it.
        std::string arg = std::move(pool_[idx].arg);
        const bool repeating = pool_[idx].interval > 0;
        if (!repeating) {
            // Off the list before it runs, so the operation can cancel or schedule its own name
            // without touching this call.
            detachFromOwner(idx);
            pool_[idx].cancelled = true;  // spent; the slot is freed below
            --live_;
        }
        rt.enterCallback();
        op->call(*owner, arg);
        rt.leaveCallback();
        if (repeating) {
            Call& c = pool_[idx];  // the pool may have grown during the call
            if (c.cancelled) {
                release(idx);
            } else {
                c.arg = std::move(arg);
                c.due += c.interval;
                // A fresh number puts the repeat behind calls already waiting for the same tick.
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

// Only for a slot whose heap item has been popped; otherwise the old item would name whatever call
// takes the slot next.
void Scheduler::release(std::uint32_t idx) {
    pool_[idx].arg.clear();
    pool_[idx].owner = nullptr;
    free_.push_back(idx);
}

namespace {
// std heap functions build a max-heap: "less" here means "runs later".
inline bool runsLater(const auto& a, const auto& b) {
    // Of (due 10, seq 3) and (due 10, seq 5) the second runs later, so the first comes out of the
    // heap before it.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void Scheduler::push(std::uint32_t idx) {
    heap_.push_back({pool_[idx].due, pool_[idx].seq, idx});
    std::push_heap(heap_.begin(), heap_.end(),
                   [](const HeapItem& a, const HeapItem& b) { return runsLater(a, b); });
}

std::uint32_t Scheduler::popTop() {
    std::pop_heap(heap_.begin(), heap_.end(),
                  [](const HeapItem& a, const HeapItem& b) { return runsLater(a, b); });
    const std::uint32_t idx = heap_.back().idx;
    heap_.pop_back();
    return idx;
}

}  // namespace engine
