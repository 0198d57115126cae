/*
 * Renames the main file first, then its SQLite side files, whose failures leave the result
 * unchanged.
 */
#include "platform/core/file_aside.h"

#include <filesystem>

namespace platform {

std::string MoveFileAside(const std::string& path) {
    namespace fs = std::filesystem;
    for (int n = 1;; ++n) {
        const std::string dest = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // With ".corrupt-1" and ".corrupt-2" taken, n reaches 3.
        if (fs::exists(dest, ec)) continue;
        fs::rename(path, dest, ec);
        if (ec) return "";
        // SQLite finds these by the database's name, so they must follow it.
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            std::error_code ignore;
            if (fs::exists(path + side, ignore)) fs::rename(path + side, dest + side, ignore);
        }
        return dest;
    }
}

}  // namespace platform
