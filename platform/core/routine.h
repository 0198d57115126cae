#pragma once
// Timed routines: lazily started C++20 coroutines resumed once per frame after
// the frame update. Inside a routine:
//   co_await NextFrame{};          // wait one frame
//   co_await SomeOtherRoutine();    // run it now; continue when it has finished
// A routine started on a component dies with that component (destroyed, or its
// object deactivated); a stopped routine never runs the rest of its body.
#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform {

class Component;
struct RoutineRunner;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // No symmetric transfer (an await_suspend returning the next handle):
    // that needs tail calls, which WebAssembly builds may not have. The runner
    // resumes the next routine instead, in the same Step (see RoutineRunner).
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> parent;
        RoutineRunner* runner = nullptr;
        bool done = false;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::abort(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.promise().done; }

    // Awaiting a routine from inside another one.
    bool await_ready() const noexcept { return Done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> outer) noexcept {
        Enter(outer, outer.promise().runner);
    }
    void await_resume() const noexcept {}

    Handle handle() const { return h_; }

  private:
    void Enter(std::coroutine_handle<> outer, RoutineRunner* runner) noexcept;
    Handle h_;
};

/// `co_await NextFrame{}` suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

/// One started routine and the innermost routine it is waiting in.
struct RoutineRunner {
    Routine top;
    std::coroutine_handle<> leaf;
    std::coroutine_handle<> next;  // resumed next within the current Step
    Component* owner = nullptr;
    uint64_t id = 0;
    long long startFrame = -1;  // not resumed again in the frame it started
    bool finished = false;
    bool stopped = false;
    bool running = false;

    /// Resumes the innermost routine once; returns true when everything finished.
    bool Step();
};

}  // namespace platform
