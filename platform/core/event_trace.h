#pragma once
// Optional trace of every static event raised: one JSON line per raise with the
// frame, the game time, the event's owner-qualified name and its arguments.
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/core/trace_arg.h"

namespace platform {

class EventTrace {
  public:
    /// Starts writing to `path`; returns false when the file cannot be opened.
    static bool Open(const std::string& path);
    /// Stops writing. A trace that could not be written in full (a full disk,
    /// /dev/full) has been reported by then with one error line.
    static void Close();
    static bool Active() { return file_ != nullptr; }
    static void Write(const char* name, const TraceArg* args, size_t count);
    /// Set by the world each frame.
    static void SetClock(long long frame, double time) {
        frame_ = frame;
        time_ = time;
    }

  private:
    /// Reports a failed write once and stops the trace.
    static void WriteFailed(int err);
    static inline std::FILE* file_ = nullptr;
    static inline std::string path_;
    static inline long long frame_ = 0;
    static inline double time_ = 0;
};

}  // namespace platform
