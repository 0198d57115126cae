#include "maker/extensions/string_extensions.h"

#include <cstdint>
#include <vector>

namespace {

// Code points of a UTF-8 text. Comparing whole code points keeps "é" from
// being matched by the bytes of other characters. A malformed byte stands for
// itself, so every input gives some answer.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xDC00u + c);  // lone byte: a value no well-formed code point decodes to here
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xDC00u + c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace

bool StringExtensions::ContainsExt(const std::string& a, const std::string& b) {
    const std::vector<uint32_t> inA = CodePoints(a);
    for (uint32_t cp : CodePoints(b)) {
        bool found = false;
        for (uint32_t x : inA)
            if (x == cp) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

bool StringExtensions::HasCharacter(const std::string& text) {
    for (char c : text)
        if (c != ' ') return true;
    return false;
}
