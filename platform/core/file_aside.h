#pragma once
// Moving a damaged file out of the way, so that a fresh one can take its place
// and the old one is still there to look at.
#include <string>

namespace platform {

/// Renames `path` (and its SQLite "-wal", "-shm" and "-journal" files) to the
/// first free "<path>.corrupt-<n>". Returns the new name, or "" when the file
/// could not be moved.
std::string MoveFileAside(const std::string& path);

}  // namespace platform
