#pragma once
// Values read back from the preference store are checked where they are read:
// a value outside what the data allows (a hand-edited file, a save from a
// build with other chapters) becomes the nearest valid one, with one warning
// that names the key, the value and what is used instead.
#include <string>

namespace Gloopa::StoredValue {

/// One warning line: Stored "<key>" <value> <why>; using <instead>.
void Warn(const std::string& key, const std::string& value, const std::string& why,
          const std::string& instead);
/// `value` clamped to [lo, hi] (lo <= hi), with one warning when it was outside.
int Clamp(const std::string& key, int value, int lo, int hi, const std::string& why);
/// A string value as the warnings show it: in double quotes.
std::string Quoted(const std::string& s);

}  // namespace Gloopa::StoredValue
