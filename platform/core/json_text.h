#pragma once
// Parsing JSON text without exceptions, with the place of the first fault.
#include <string>

#include "platform/core/json_fwd.h"
#include "platform/core/result.h"

namespace platform {

/// Parses `text` into `out`. On a fault returns "<displayName>: invalid JSON at
/// line L, column C: ..." (a number too large for a double included) and leaves
/// `out` as it was. Never throws.
Status ParseJsonText(const std::string& text, const std::string& displayName, Json& out);

}  // namespace platform
