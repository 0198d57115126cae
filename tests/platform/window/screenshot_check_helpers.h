#pragma once
// Checks on a screenshot of the showcase scene: the picture is not blank and
// the colours the scene file gives the jelly and the sky show up in it.
#include <string>

namespace window_testing {

/// Runs `command` through the shell; returns its exit status (-1 if it did not run).
int RunCommand(const std::string& command);

/// Adds test failures for anything wrong with the PNG at `pngPath`, judged
/// against the colours authored in the scene file `scenePath`.
void ExpectShowcaseScreenshot(const std::string& pngPath, const std::string& scenePath);

/// A fresh empty folder under the system temp folder.
std::string MakeTempDir(const std::string& stem);

}  // namespace window_testing
