/*
 * Loads JSON text from disk for the asset loaders, decides which names may become paths, and
 * rewrites value-reading errors into JSON pointer places. The functions keep no state between
 * calls and report failure through a Status or false. ReadJsonFile opens whatever path it is
 * given, so names taken from data have to pass the name checks before a path is built from them.
 */
#include "platform/assets/json_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_text.h"

namespace platform {

Status ReadJsonFile(const std::string& fullPath, const std::string& displayName, Json& out) {
    std::ifstream in(fullPath, std::ios::binary);
    // Any failure to open ends here, so a file that exists but cannot be opened is reported the
    // same way.
    if (!in) return Status::Error(displayName + ": file not found");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), displayName, out);
}

std::string PointerToken(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

namespace {

// Walks the string one segment at a time, so "a//b" fails on its empty middle segment. With
// allowDots false a '.' fails the character test, so such a name cannot carry a file extension.
bool SegmentsOk(const std::string& s, bool allowDots) {
    if (s.empty() || s.front() == '/' || s.back() == '/') return false;
    size_t start = 0;
    while (start <= s.size()) {
        size_t slash = s.find('/', start);
        if (slash == std::string::npos) slash = s.size();
        const std::string seg = s.substr(start, slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (unsigned char c : seg) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-' || (allowDots && c == '.');
            if (!ok) return false;
        }
        start = slash + 1;
    }
    return true;
}

}  // namespace

bool IsSafeAssetName(const std::string& name) { return SegmentsOk(name, false); }
bool IsSafeRelativePath(const std::string& path) { return SegmentsOk(path, true); }

Status ReadWithPlace(const FieldCodec& codec, const Json& j, void* value, LoadContext& ctx,
                     const std::string& where) {
    Status read = codec.Read(j, value, ctx, where);
    if (read.ok()) return read;
    std::string msg = read.message();
    // Peel the codecs' "field 'k': " and "[i]: " prefixes into pointer tokens.
    std::string place = where;
    // Each pass moves one outer prefix from the message to the place. With where "S", "field
    // 'a/b': [2]: bad" gives S/a~1b, then S/a~1b/2, and the loop stops at "bad".
    for (;;) {
        if (msg.rfind("field '", 0) == 0) {
            const size_t end = msg.find("': ", 7);
            if (end == std::string::npos) break;
            place += "/" + PointerToken(msg.substr(7, end - 7));
            msg = msg.substr(end + 3);
        } else if (msg.size() > 3 && msg[0] == '[') {
            const size_t end = msg.find("]: ");
            if (end == std::string::npos || end == 1) break;
            const std::string idx = msg.substr(1, end - 1);
            // Bracketed text that is not an index belongs to the message and stays there.
            if (idx.find_first_not_of("0123456789") != std::string::npos) break;
            place += "/" + idx;
            msg = msg.substr(end + 3);
        } else {
            break;
        }
    }
    return Status::Error(place + ": " + msg);
}

}  // namespace platform
