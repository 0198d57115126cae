#pragma once
// The engine log: info, warning and error lines to stderr and to a file in the
// data folder, plus an event for the on-screen console.
#include <string>

#include "platform/core/event.h"

namespace platform {

enum class LogType { Log, Warning, Error, Assert, Exception };

inline const char* TraceName(LogType t) {
    switch (t) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

class Log {
  public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogType type, const std::string& text);

    /// Also write lines to this file (appended); "" stops writing to a file.
    /// The file is kept under kMaxFileBytes: once it has grown past that
    /// (at open, or while lines are written) it becomes "<path>.1", replacing
    /// the older one, and a new file is started.
    static bool OpenFile(const std::string& path);
    static constexpr long kMaxFileBytes = 1024 * 1024;
    /// Lines below this level are not printed to stderr (they still reach the
    /// file and the event). Default: everything is printed.
    static void SetStderrLevel(LogType minimum);
    /// Number of error (and assert/exception) lines written since start.
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();

    /// text, stack trace, kind. Not traced (it would trace itself).
    static Event<const std::string&, const std::string&, LogType>& messageReceived();
};

}  // namespace platform
