/*
 * Passes each message through Write, which counts it by rank, prints it to stderr if its level
 * allows, appends it to the file if one is open and then raises the event. The state is
 * process-wide, and stderr and the event need no setup. Write calls OpenFile again once the byte
 * count reaches the limit, so rotation also happens in the middle of a run.
 */
#include "platform/core/log.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/disk_full.h"

namespace platform {

namespace {
std::FILE* g_file = nullptr;
std::string g_path;
long g_fileBytes = 0;  // size of the open file
LogType g_stderrLevel = LogType::Log;
int g_errors = 0;
int g_warnings = 0;

// Error, Assert and Exception share rank 2, so all three count as errors and any of them as the
// stderr minimum prints the same lines.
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
        // Cleared so that the ENOSPC test below cannot see a value left by an earlier call.
        errno = 0;
        const int n = std::fprintf(g_file, "%s%s\n", prefix, text.c_str());
        if (std::fflush(g_file) != 0 || n < 0) {
            // The line still went to stderr; a full disk is said once for all files.
            if (errno == ENOSPC) ReportDiskFull(g_path);
        } else {
            g_fileBytes += n;
            if (g_fileBytes >= kMaxFileBytes) OpenFile(g_path);  // rotates it
        }
    }
    // A message logged by a listener is still counted and written above; only its event is
    // skipped.
    static int depth = 0;
    if (depth > 0) return;  // a listener that logs does not recurse
    ++depth;
    messageReceived().Raise(text, std::string(), type);
    --depth;
}

bool Log::OpenFile(const std::string& path) {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_path = path;
    g_fileBytes = 0;
    if (path.empty()) return true;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing file sets ec, so the count stays 0 and fopen creates it.
    if (!ec && size >= static_cast<std::uintmax_t>(kMaxFileBytes)) {
        std::filesystem::rename(path, path + ".1", ec);  // one old file is kept
        if (ec) std::filesystem::remove(path, ec);       // never let it grow on
    } else if (!ec) {
        g_fileBytes = static_cast<long>(size);
    }
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void Log::SetStderrLevel(LogType minimum) { g_stderrLevel = minimum; }
int Log::ErrorCount() { return g_errors; }
int Log::WarningCount() { return g_warnings; }
void Log::ResetCounts() { g_errors = g_warnings = 0; }

}  // namespace platform
