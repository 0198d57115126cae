/*
 * Turns a URL query string into the argument list that ParseOptions reads. QueryToArgs splits the
 * text at each '&', then at the item's first '=', and decodes the halves only afterwards, so an
 * escaped '&' or '=' stays inside its name or value. Whether a flag takes a value is found by a
 * trial parse of the flag alone. ParseQueryOptions then lays the list out as argv.
 */
#include "app/query_options.h"

namespace gloopa_app {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. A malformed or cut-off escape fails the
            // test above and is kept as written.
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// True when `--name` alone parses: a switch. The command line's parser is the
// one place that knows which flags take a value.
bool IsSwitch(const std::string& flag) {
    std::string name = flag, ignored;
    char prog[] = "gloopa";
    char* argv[] = {prog, name.data(), nullptr};
    return ParseOptions(2, argv, ignored).has_value();
}

bool SwitchOff(const std::string& v) { return v == "0" || v == "false" || v == "no" || v == "off"; }

}  // namespace

std::vector<std::string> QueryToArgs(const std::string& query) {
    std::vector<std::string> args;
    size_t pos = !query.empty() && query[0] == '?' ? 1 : 0;
    // After the last item pos becomes size + 1, which ends the loop. At pos == size substr is
    // still valid and gives an empty item.
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        const std::string item = query.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        const std::string name = Decode(item.substr(0, eq));
        const std::string value = eq == std::string::npos ? "1" : Decode(item.substr(eq + 1));
        if (name.empty()) continue;
        const std::string flag = "--" + name;
        if (name == "trace") {
            if (SwitchOff(value)) continue;
            args.push_back(flag);
            args.push_back(value == "1" ? "/dev/stdout" : value);
        } else if (IsSwitch(flag)) {
            if (!SwitchOff(value)) args.push_back(flag);
        } else {
            // An unknown name fails the trial parse too and lands here, so the real parse gets to
            // reject it.
            args.push_back(flag);
            args.push_back(value);
        }
    }
    return args;
}

std::optional<Options> ParseQueryOptions(const std::string& query, std::string& error) {
    std::vector<std::string> args = QueryToArgs(query);
    std::vector<char*> argv;
    std::string prog = "gloopa";
    argv.push_back(prog.data());
    // argv points into the strings of args, so args must not change until ParseOptions returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return ParseOptions(static_cast<int>(args.size()) + 1, argv.data(), error);
}

}  // namespace gloopa_app
