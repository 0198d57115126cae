#pragma once
// Parsing JSON text without exceptions, with the place of the first fault.
#include <string>

#include "platform/core/json_fwd.h"
#include "platform/core/result.h"

namespace platform {

/// Deepest nesting of arrays and objects a document may have. Every reader of
/// our files walks documents by recursion; this keeps that recursion short.
constexpr int kMaxJsonNesting = 256;

/// Parses `text` into `out`. On a fault returns "<displayName>: invalid JSON at
/// line L, column C: ..." (a number too large for a double included), or for a
/// document nested deeper than kMaxJsonNesting "<displayName>#<pointer>:
/// nested deeper than 256 levels", naming the first array or object too deep.
/// Leaves `out` as it was. Never throws.
Status ParseJsonText(const std::string& text, const std::string& displayName, Json& out);

}  // namespace platform
