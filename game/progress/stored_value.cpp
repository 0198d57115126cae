/*
 * Repairs out-of-range stored numbers and words the warnings about them; nothing is written back
 * here.
 */
#include "game/progress/stored_value.h"

#include <algorithm>

#include "platform/core/log.h"

namespace Gloopa::StoredValue {

void Warn(const std::string& key, const std::string& value, const std::string& why,
          const std::string& instead) {
    platform::Log::Warning("Stored \"" + key + "\" " + value + " " + why + "; using " + instead +
                           " instead.");
}

int Clamp(const std::string& key, int value, int lo, int hi, const std::string& why) {
    // With bounds 0 to 9, a stored 12 becomes 9 and warns, while 9 itself passes silently.
    const int valid = std::clamp(value, lo, hi);
    if (valid != value) Warn(key, std::to_string(value), why, std::to_string(valid));
    return valid;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace Gloopa::StoredValue
