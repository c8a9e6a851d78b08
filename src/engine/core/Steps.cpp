/*
 * Advances coroutine step sequences one step at a time. Both start and resumeDue go through
 * resume, which publishes the runner and the sequence in g_active and current_ and then continues
 * the innermost suspended coroutine. An awaitable reached there calls suspendActive, which stores
 * the handle and the wait condition that resumeDue tests on later frames. Ending takes two stages:
 * finish destroys the coroutine frames and marks the entry, and compact erases marked entries from
 * seqs_ afterwards.
 */
#include "engine/core/Steps.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
StepRunner* g_active = nullptr;
}  // namespace

StepRunner* StepRunner::activeRunner() {
    return g_active;
}

StepRunner::~StepRunner() {
    // Destroying the roots destroys every frame of every chain.
    for (auto& s : seqs_) s->root = Task<>();
    seqs_.clear();
}

StepHandle StepRunner::start(Behaviour* owner, Task<> task) {
    if (!task.valid()) return {};
    auto seq = std::make_unique<Sequence>();
    seq->id = nextId_++;
    seq->owner = owner;
    seq->leaf = task.handle();
    seq->root = std::move(task);
    Sequence& s = *seq;
    seqs_.push_back(std::move(seq));
    // The handle is taken before the first step, because a task that ends within that step can
    // have its Sequence erased by compact before resume returns.
    const StepHandle h{s.id};
    resume(s);
    return h;
}

// Static because an awaitable knows only its coroutine handle; the runner and sequence are found
// through the state that resume published around the step.
void StepRunner::suspendActive(std::coroutine_handle<> leaf, WaitCondition wait) {
    StepRunner* r = g_active;
    if (r == nullptr || r->current_ == nullptr) {
        contractViolation("a step sequence waited outside the step runner");
        return;
    }
    Sequence& s = *r->current_;
    s.leaf = leaf;
    s.wait = std::move(wait);
    s.suspendFrame = r->clock_.frame();
}

void StepRunner::resume(Sequence& s) {
    // `running` pins the sequence: a stop during the step (or during the deferred
    // destruction that follows it) only marks it, and it ends here afterwards.
    s.running = true;
    auto body = [this, &s] {
        // Saved and restored rather than cleared, since a step may start another sequence, whose
        // first step then runs nested inside this one.
        StepRunner* prevRunner = g_active;
        Sequence* prev = current_;
        g_active = this;
        current_ = &s;
        // The leaf may be a child several awaits deep. When it ends, its final awaiter transfers
        // control to the parent, so one resume can pass through several coroutines before the next
        // wait.
        s.leaf.resume();
        current_ = prev;
        g_active = prevRunner;
    };
    if (dispatch_)
        dispatch_(body);
    else
        body();
    // Must be cleared before finish, since compact keeps an entry that is still marked running.
    s.running = false;
    if (s.root.done()) {
        // A child's exception is rethrown in the parent awaiting it, so only one that nobody
        // caught reaches the root's promise. It is reported before finish destroys that promise.
        auto& p = s.root.handle().promise();
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                contractViolation(std::string("step sequence ended by an exception: ") + e.what());
            } catch (...) {
                contractViolation("step sequence ended by an unknown exception");
            }
        }
        finish(s);
    } else if (s.stopped) {
        finish(s);
    }
}

void StepRunner::finish(Sequence& s) {
    if (s.finished) return;
    // Set before the frames are destroyed, so a stop made from the destructor of a coroutine local
    // no longer finds this sequence.
    s.finished = true;
    s.root = Task<>();
    s.leaf = {};
    if (iterating_ == 0) compact();
}

StepRunner::Sequence* StepRunner::findSeq(std::uint64_t id) const {
    for (const auto& s : seqs_)
        if (s->id == id && !s->finished) return s.get();
    return nullptr;
}

void StepRunner::stop(StepHandle h) {
    Sequence* s = findSeq(h.id);
    if (s == nullptr) return;
    s->stopped = true;
    if (!s->running) finish(*s);
}

void StepRunner::stopAll(const Behaviour* owner) {
    stopAllExcept(owner, StepHandle{});  // no sequence has id 0
}

void StepRunner::stopAllExcept(const Behaviour* owner, StepHandle keep) {
    // Holds back the compact inside finish, which would shift seqs_ under the index.
    ++iterating_;
    for (std::size_t i = 0; i < seqs_.size(); ++i) {
        Sequence& s = *seqs_[i];
        if (s.finished || s.owner != owner || s.id == keep.id) continue;
        s.stopped = true;
        if (!s.running) finish(s);
    }
    --iterating_;
    if (iterating_ == 0) compact();
}

bool StepRunner::isRunning(StepHandle h) const {
    const Sequence* s = findSeq(h.id);
    return s != nullptr && !s->stopped;
}

std::size_t StepRunner::count() const {
    return static_cast<std::size_t>(std::count_if(
        seqs_.begin(), seqs_.end(), [](const auto& s) { return !s->finished && !s->stopped; }));
}

std::size_t StepRunner::count(const Behaviour* owner) const {
    return static_cast<std::size_t>(std::count_if(
        seqs_.begin(), seqs_.end(),
        [owner](const auto& s) { return !s->finished && !s->stopped && s->owner == owner; }));
}

StepHandle StepRunner::current() const {
    return current_ ? StepHandle{current_->id} : StepHandle{};
}

void StepRunner::resumeDue() {
    ++iterating_;
    // The size is fixed up front, so sequences started during this pass, whose first step already
    // ran in start, are not visited. Growth of the vector leaves `s` valid because each Sequence
    // is its own heap object.
    const std::size_t n = seqs_.size();
    const std::uint64_t frame = clock_.frame();
    const Ticks now = clock_.now();
    for (std::size_t i = 0; i < n; ++i) {
        Sequence& s = *seqs_[i];
        if (s.finished || s.stopped || s.running) continue;
        // A wait recorded in frame 7 is passed over while the frame is still 7 and first
        // considered in frame 8, even with a due time of 0.
        if (s.suspendFrame >= frame) continue;  // at most one step per frame
        if (s.wait.due > now) continue;
        if (s.wait.ready && !s.wait.ready()) continue;
        resume(s);
    }
    --iterating_;
    compact();
}

void StepRunner::compact() {
    seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(),
                               [](const auto& s) { return s->finished && !s->running; }),
                seqs_.end());
}

namespace {
Ticks dueAfter(Ticks delay) {
    StepRunner* r = StepRunner::activeRunner();
    const Ticks now = r ? r->clock().now() : 0;
    return now + delay;
}
}  // namespace

// The due time is absolute: 0.05 s becomes now + 50,000 ticks, which three steps of 16,667
// (50,001) reach and two do not.
void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    StepRunner::suspendActive(h, {dueAfter(secondsToTicks(seconds)), {}});
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    StepRunner::suspendActive(h, {0, {}});
}

void WaitUntil::Awaiter::await_suspend(std::coroutine_handle<> h) const {
    // The predicate is copied into the sequence's wait condition, and resumeDue calls that copy.
    StepRunner::suspendActive(h, {0, wait->pred});
}

}  // namespace engine
