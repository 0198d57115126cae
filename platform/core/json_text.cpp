#include "platform/core/json_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

namespace {

// Builds the document like the library's own parser, but keeps the place of
// the first fault instead of throwing: a number too large for a double is
// reported by the library as an exception that carries no line or column.
class PlacedParser {
  public:
    explicit PlacedParser(Json& out) : dom_(out, false) {}
    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) {
        return Value() && dom_.number_float(v, s);
    }
    bool string(std::string& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool key(std::string& k) {
        path_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        path_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() {
        path_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        if (failed_) return false;
        failed_ = true;
        position_ = position;
        token_ = token;
        id_ = e.id;
        what_ = e.what();
        return false;
    }

    bool failed() const { return failed_; }
    /// The pointer of the container that was nested too deep, or "" when
    /// that was not the fault.
    const std::string& tooDeep() const { return tooDeep_; }
    /// "at line L, column C: <what went wrong>"
    std::string Message(const std::string& text) const {
        // The library's syntax errors already name their line and column.
        const size_t at = what_.find("parse error at ");
        if (at != std::string::npos) return what_.substr(at + 12);
        size_t line = 1, column = 0;
        const size_t end = std::min(position_, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        // The position is just past the token; point at its first character.
        column = column >= token_.size() ? column - token_.size() + 1 : 1;
        const std::string where = "at line " + std::to_string(line) + ", column " + std::to_string(column);
        if (id_ == 406) return where + ": number out of range: '" + token_ + "'";
        const size_t bracket = what_.find("] ");
        return where + ": " + (bracket == std::string::npos ? what_ : what_.substr(bracket + 2));
    }

  private:
    // Where the parser is: one entry per open array or object, with the key
    // or the element count read so far, for the pointer of a fault.
    struct Level {
        bool array = false;
        std::size_t count = 0;
        std::string key;
    };
    /// A value starts: it is the next element of an enclosing array.
    bool Value() {
        if (!path_.empty() && path_.back().array) ++path_.back().count;
        return true;
    }
    bool Open(bool array) {
        Value();
        if (path_.size() >= static_cast<std::size_t>(kMaxJsonNesting)) {
            failed_ = true;
            tooDeep_ = Pointer();
            return false;
        }
        path_.push_back({array, 0, {}});
        return true;
    }
    std::string Pointer() const {
        std::string out;
        for (const Level& l : path_) {
            out += '/';
            if (l.array) {
                out += std::to_string(l.count - 1);
                continue;
            }
            for (char c : l.key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return out;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Level> path_;
    std::string tooDeep_;
    bool failed_ = false;
    std::size_t position_ = 0;
    std::string token_;
    int id_ = 0;
    std::string what_;
};

}  // namespace

Status ParseJsonText(const std::string& text, const std::string& displayName, Json& out) {
    Json doc;
    PlacedParser parser(doc);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &parser) && !parser.failed();
    } catch (const std::exception& e) {
        // The parser reports through parse_error; this is only a safety net.
        return Status::Error(displayName + ": invalid JSON: " + e.what());
    }
    if (!ok && !parser.tooDeep().empty())
        return Status::Error(displayName + "#" + parser.tooDeep() + ": nested deeper than " +
                             std::to_string(kMaxJsonNesting) + " levels");
    if (!ok) return Status::Error(displayName + ": invalid JSON " + parser.Message(text));
    out = std::move(doc);
    return {};
}

}  // namespace platform
