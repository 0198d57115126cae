#include "platform/core/disk_full.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <atomic>
#include <filesystem>

#include "platform/core/log.h"

namespace platform {

namespace {
std::atomic<bool> g_reported{false};
}  // namespace

bool IsDiskFullCode(int sqliteCode) { return (sqliteCode & 0xff) == SQLITE_FULL; }

bool IsDiskFullAt(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path at = fs::absolute(path, ec);
    // The nearest part of the path that exists tells the file system.
    while (!at.empty() && !fs::exists(at, ec) && at != at.parent_path()) at = at.parent_path();
    struct statvfs st {};
    if (at.empty() || ::statvfs(at.c_str(), &st) != 0) return false;
    // A file system with no block this process may take, or no inode left.
    return st.f_bavail == 0 || (st.f_files > 0 && st.f_favail == 0);
}

bool ReportDiskFull(const std::string& file) {
    if (g_reported.exchange(true)) return true;
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty()) folder = ".";
    Log::Warning("The disk is full: nothing more can be saved in '" + folder +
                 "', so progress, analytics and log lines are not kept from now on.");
    return true;
}

bool DiskFullReported() { return g_reported; }
void ResetDiskFullReport() { g_reported = false; }

}  // namespace platform
