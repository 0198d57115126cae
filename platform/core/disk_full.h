#pragma once
// A full disk is one fault, however many files meet it: the preference store,
// the analytics store and the log all live in the data folder. Whichever meets
// it first reports it, with one warning line for the whole run.
#include <string>

namespace platform {

/// True when `sqliteCode` (primary or extended) is SQLite's "disk is full".
bool IsDiskFullCode(int sqliteCode);
/// True when the file system holding `path` (a file or a folder) has no
/// space left for this process.
bool IsDiskFullAt(const std::string& path);
/// Logs, once per run, that the disk holding `file` is full (naming its
/// folder) and that progress, analytics and log lines are not kept from now
/// on. Later calls stay quiet. Returns true.
bool ReportDiskFull(const std::string& file);
/// Whether the full disk was reported in this run (tests).
bool DiskFullReported();
void ResetDiskFullReport();

}  // namespace platform
