#pragma once
// The options of a page's URL (`?autoplay=1&levels=2&seed=7&trace=1`), read
// with the command line's own rules: each `name=value` is the flag `--name`,
// with its value when the flag takes one. A switch is on for any value but
// 0, false, no or off. `trace=1` sends the trace lines to standard output (the
// browser's console); any other trace value is a file name.
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace gloopa_app {

/// The command line a query string stands for (without the program name).
/// Names and values are percent-decoded; `+` is a space.
std::vector<std::string> QueryToArgs(const std::string& query);

/// QueryToArgs, then ParseOptions; on a bad name or value returns nullopt and
/// sets `error` as ParseOptions does.
std::optional<Options> ParseQueryOptions(const std::string& query, std::string& error);

}  // namespace gloopa_app
