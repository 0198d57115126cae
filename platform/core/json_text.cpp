#include "platform/core/json_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Builds the document like the library's own parser, but keeps the place of
// the first fault instead of throwing: a number too large for a double is
// reported by the library as an exception that carries no line or column.
class PlacedParser {
  public:
    explicit PlacedParser(Json& out) : dom_(out, false) {}
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(std::string& k) { return dom_.key(k); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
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
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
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
    if (!ok) return Status::Error(displayName + ": invalid JSON " + parser.Message(text));
    out = std::move(doc);
    return {};
}

}  // namespace platform
