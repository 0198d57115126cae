#pragma once
// Character tests on UTF-8 texts; a character is one code point.
#include <string>

class StringExtensions {
  public:
    /// True when every character of `b` occurs somewhere in `a` (order and
    /// repetitions ignored); an empty `b` gives true.
    static bool ContainsExt(const std::string& a, const std::string& b);
    /// True when the text holds at least one character other than the space
    /// (code 32); tabs and other blanks count as characters.
    static bool HasCharacter(const std::string& text);
};
