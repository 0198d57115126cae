#pragma once
// The JSON value type by name only, for headers that pass JSON around without
// reading it (nlohmann/json.hpp itself is for the .cpp files that do).
#include <nlohmann/json_fwd.hpp>

namespace platform {
using Json = nlohmann::json;
}  // namespace platform
