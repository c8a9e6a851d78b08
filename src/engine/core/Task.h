#pragma once
// Step sequences are C++20 coroutines returning Task<T>. A Task is lazy: it runs when it is
// started on a behaviour (its first step then runs inside the start call) or when another
// Task awaits it ("run X and wait": `auto x = load(); co_await x;`, never `co_await load()`).
// Waits are the awaitables of Steps.h.
//
//   engine::Task<> LoadingView::fadeOut() {
//       for (int i = 0; i < 10; ++i) {
//           alpha -= 0.1f;
//           co_await engine::waitSeconds(0.05);
//       }
//       callLater("endLoading", 0);
//   }
//   ...
//   startSteps(fadeOut());

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace engine {

template <class T = void>
class Task;

namespace detail {

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a Task runs it at once and resumes the awaiter when it ends.
    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            h.promise().continuation = parent;
            return h;
        }
        T await_resume() {
            if (h.promise().error) std::rethrow_exception(h.promise().error);
            if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
        }
    };
    // A child Task is awaited by name (`auto child = load(); co_await child;`): a Task
    // temporary in a co_await operand is destroyed twice by GCC 12, so it does not compile.
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }
    void operator co_await() && = delete;

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace engine
