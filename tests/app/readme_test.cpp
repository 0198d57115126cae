// The README keeps up with the game: every flag of the usage text is in its
// flag table, and every cheat key of the developer tools is explained.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Compares the README with two sources: the flags printed by the built game's --help and the keys
// in the cheat key asset. A file that can't be opened reads as an empty string, which the test
// catches before it relies on the content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// If the process can't be started the result is empty, and the minimum flag count in the test then
// fails.
std::string Usage() {
    const std::string cmd = std::string(GLOOPA_BINARY_DIR) + "/app/gloopa --help";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

}  // namespace

TEST(Readme, ListsEveryFlagAndEveryCheatKey) {
    const std::string readme = ReadFile(std::string(GLOOPA_SOURCE_DIR) + "/README.md");
    ASSERT_FALSE(readme.empty());
    const std::string usage = Usage();
    // Takes the first flag of an indented line: "  --seed N" gives "--seed".
    const std::regex flag(R"(^\s+(--[a-z-]+))");
    int flags = 0;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, flag)) continue;
        ++flags;
        // The character after the name must not continue it, so "--max-seconds" does not count as
        // a mention of a flag "--max".
        const std::regex mention(m[1].str() + "[^a-z-]");
        EXPECT_TRUE(std::regex_search(readme, mention)) << m[1] << " is not in the README";
    }
    // Without a minimum, empty usage text would pass with nothing compared.
    EXPECT_GT(flags, 10) << usage;

    // With exceptions off, bad or empty JSON gives a discarded value, which the object check
    // refuses.
    const auto keys = nlohmann::json::parse(
        ReadFile(std::string(GLOOPA_SOURCE_DIR) + "/assets/templates/dev/cheat_keys.json"), nullptr, false);
    ASSERT_TRUE(keys.is_object());
    for (const auto& mapping : keys["components"][0]["hackKeyMappings"]) {
        const std::string key = mapping["InputKeyCode"];
        // The trailing space keeps a key such as "F1" from being found inside "F10".
        EXPECT_NE(readme.find(key + " "), std::string::npos) << key << " (" << mapping["Hack"] << ")";
    }
    for (const char* words : {"Escape", "Space or Enter", "0-based", "Level 2"})
        EXPECT_NE(readme.find(words), std::string::npos) << words;
}
