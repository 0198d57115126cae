#pragma once
// Programmer-error checks. GLOOPA_ASSERT(cond, msg) is on in debug and
// sanitize builds: when `cond` is false it prints "file:line: assertion
// failed: cond: msg" to stderr and aborts. Release builds (NDEBUG) compile it
// away without evaluating `cond`. Use it for what can only go wrong through a
// bug in the code (a dead reference dereferenced, an index out of range);
// faults in data or files are reported by log lines and Status results.

namespace platform::detail {
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);
}  // namespace platform::detail

#ifdef NDEBUG
#define GLOOPA_ASSERT(cond, msg) ((void)sizeof(!(cond)))
#else
#define GLOOPA_ASSERT(cond, msg) \
    ((cond) ? (void)0 : ::platform::detail::AssertFailed(__FILE__, __LINE__, #cond, (msg)))
#endif
