#include "platform/core/routine.h"

namespace platform {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    if (p.parent) {
        if (p.runner) p.runner->leaf = p.parent;
        return p.parent;  // the awaiting routine continues in the same resumption
    }
    if (p.runner) p.runner->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Enter(std::coroutine_handle<> outer, RoutineRunner* runner) noexcept {
    h_.promise().parent = outer;
    h_.promise().runner = runner;
    if (runner) runner->leaf = h_;
    return h_;
}

bool RoutineRunner::Step() {
    if (finished || stopped || !leaf) return true;
    running = true;
    leaf.resume();
    running = false;
    return finished;
}

}  // namespace platform
