#include "platform/core/routine.h"

#include <utility>

namespace platform {

namespace {

// Runs `h` next in the runner's Step (or at once for a routine no runner drives).
void Continue(RoutineRunner* runner, std::coroutine_handle<> h) {
    if (runner)
        runner->next = h;
    else
        h.resume();
}

}  // namespace

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    if (p.parent) {
        if (p.runner) p.runner->leaf = p.parent;
        Continue(p.runner, p.parent);  // the awaiting routine continues in the same resumption
        return;
    }
    if (p.runner) p.runner->finished = true;
}

void Routine::Enter(std::coroutine_handle<> outer, RoutineRunner* runner) noexcept {
    h_.promise().parent = outer;
    h_.promise().runner = runner;
    if (runner) runner->leaf = h_;
    Continue(runner, h_);
}

bool RoutineRunner::Step() {
    if (finished || stopped || !leaf) return true;
    running = true;
    next = leaf;
    while (next) std::exchange(next, {}).resume();
    running = false;
    return finished;
}

}  // namespace platform
