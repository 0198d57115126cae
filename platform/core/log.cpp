#include "platform/core/log.h"

#include <cstdio>

namespace platform {

namespace {
std::FILE* g_file = nullptr;
LogType g_stderrLevel = LogType::Log;
int g_errors = 0;
int g_warnings = 0;

int Rank(LogType t) {
    switch (t) {
        case LogType::Log:
            return 0;
        case LogType::Warning:
            return 1;
        default:
            return 2;
    }
}
}  // namespace

Event<const std::string&, const std::string&, LogType>& Log::messageReceived() {
    static Event<const std::string&, const std::string&, LogType> e{""};
    return e;
}

void Log::Info(const std::string& text) { Write(LogType::Log, text); }
void Log::Warning(const std::string& text) { Write(LogType::Warning, text); }
void Log::Error(const std::string& text) { Write(LogType::Error, text); }

void Log::Write(LogType type, const std::string& text) {
    const int r = Rank(type);
    if (r == 2) ++g_errors;
    if (r == 1) ++g_warnings;
    const char* prefix = r == 2 ? "[error] " : r == 1 ? "[warning] " : "[info] ";
    if (r >= Rank(g_stderrLevel)) std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s%s\n", prefix, text.c_str());
        std::fflush(g_file);
    }
    static int depth = 0;
    if (depth > 0) return;  // a listener that logs does not recurse
    ++depth;
    messageReceived().Raise(text, std::string(), type);
    --depth;
}

bool Log::OpenFile(const std::string& path) {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    if (path.empty()) return true;
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void Log::SetStderrLevel(LogType minimum) { g_stderrLevel = minimum; }
int Log::ErrorCount() { return g_errors; }
int Log::WarningCount() { return g_warnings; }
void Log::ResetCounts() { g_errors = g_warnings = 0; }

}  // namespace platform
