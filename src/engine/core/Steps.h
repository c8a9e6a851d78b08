#pragma once
// The step-sequence runner and its waits. A sequence belongs to a behaviour: it keeps
// running while the behaviour is disabled and dies when it is destroyed. Every wait but a
// finished job or a child Task resumes on a later frame, so a sequence never advances more
// than one step per frame.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameClock.h"
#include "engine/core/Task.h"
#include "engine/core/Ticks.h"

namespace engine {

class Behaviour;

struct StepHandle {
    std::uint64_t id = 0;  // 0 is no sequence
    explicit operator bool() const { return id != 0; }
    friend bool operator==(StepHandle a, StepHandle b) { return a.id == b.id; }
};

class StepRunner {
public:
    explicit StepRunner(const GameClock& clock) : clock_(clock) {}
    ~StepRunner();
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    // Starts a sequence owned by `owner`; its first step runs before this returns.
    StepHandle start(Behaviour* owner, Task<> task);
    // Ends a sequence. Called from inside it, the current step runs to its next wait.
    void stop(StepHandle h);
    void stopAll(const Behaviour* owner);                         // every sequence of owner
    void stopAllExcept(const Behaviour* owner, StepHandle keep);  // all of owner but one
    bool isRunning(StepHandle h) const;                           // started and not ended
    std::size_t count() const;                                    // live sequences
    std::size_t count(const Behaviour* owner) const;              // live sequences of owner
    StepHandle current() const;                                   // the sequence now stepping

    // Resumes the sequences whose waits are over, in the order they were started.
    void resumeDue();

    // Set by the runtime: wraps each resume so deferred destruction runs after it.
    void setDispatch(std::function<void(const std::function<void()>&)> d) {
        dispatch_ = std::move(d);
    }

    // Used by the awaitables.
    struct WaitCondition {
        Ticks due = 0;                // resume at or after this time
        std::function<bool()> ready;  // and once this holds (empty: always)
    };
    static void suspendActive(std::coroutine_handle<> leaf, WaitCondition wait);
    const GameClock& clock() const { return clock_; }
    static StepRunner* activeRunner();

private:
    struct Sequence {
        std::uint64_t id = 0;
        const Behaviour* owner = nullptr;
        Task<> root;
        std::coroutine_handle<> leaf;
        WaitCondition wait;
        std::uint64_t suspendFrame = 0;
        bool running = false;
        bool stopped = false;
        bool finished = false;
    };
    void resume(Sequence& s);
    void finish(Sequence& s);
    Sequence* findSeq(std::uint64_t id) const;
    void compact();

    const GameClock& clock_;
    std::vector<std::unique_ptr<Sequence>> seqs_;
    Sequence* current_ = nullptr;
    std::uint64_t nextId_ = 1;
    int iterating_ = 0;
    std::function<void(const std::function<void()>&)> dispatch_;
};

// Waits that far in game seconds (0 or less: the next frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double s) {
    return WaitSeconds{s};
}

// Waits exactly one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() {
    return {};
}

// Waits until the predicate holds, checked once a frame from the next frame on. It holds a
// std::function, so it is awaited by name, never as a temporary (GCC 12 destroys a
// temporary with a destructor in a co_await operand twice); awaiting a temporary does not
// compile:
//   auto loaded = engine::waitUntil([job] { return job->done; });
//   co_await loaded;
struct WaitUntil {
    std::function<bool()> pred;

    struct Awaiter {
        const WaitUntil* wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{this}; }
    void operator co_await() const&& = delete;  // name it first (see above)
};
inline WaitUntil waitUntil(std::function<bool()> pred) {
    return WaitUntil{std::move(pred)};
}

// An asynchronous result completed on the main loop (an HTTP exchange, a cached load).
// Awaiting an unfinished job resumes the sequence on the first frame after completion.
template <class T = void>
class Job {
    struct State {
        bool done = false;
        std::optional<T> value;
    };

public:
    Job() : s_(std::make_shared<State>()) {}
    void complete(T v) {
        if (s_->done) return;
        s_->value.emplace(std::move(v));
        s_->done = true;
    }
    bool done() const { return s_->done; }
    const T& value() const { return *s_->value; }

    struct Awaiter {
        std::shared_ptr<State> s;
        bool await_ready() const noexcept { return s->done; }
        void await_suspend(std::coroutine_handle<> h) const {
            auto st = s;
            StepRunner::suspendActive(h, {0, [st] { return st->done; }});
        }
        T await_resume() const { return *s->value; }
    };
    Awaiter operator co_await() const { return Awaiter{s_}; }

private:
    std::shared_ptr<State> s_;
};

template <>
class Job<void> {
    struct State {
        bool done = false;
    };

public:
    Job() : s_(std::make_shared<State>()) {}
    void complete() { s_->done = true; }
    bool done() const { return s_->done; }

    struct Awaiter {
        std::shared_ptr<State> s;
        bool await_ready() const noexcept { return s->done; }
        void await_suspend(std::coroutine_handle<> h) const {
            auto st = s;
            StepRunner::suspendActive(h, {0, [st] { return st->done; }});
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{s_}; }

private:
    std::shared_ptr<State> s_;
};

}  // namespace engine
