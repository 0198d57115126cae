// The command line: number flags take finite values in their range and
// nothing else, paths are never empty, a replay must be a file.
#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using gloopa_app::Options;
using gloopa_app::ParseOptions;

namespace {

// Feeds flag lists to ParseOptions in the form main would receive and checks both the result and
// the error text. Parse puts a program name in front, because argument 0 is not a flag, and does
// so before it takes pointers, since inserting may move the strings. The pointers refer to its own
// copy of the arguments and are valid only during the call. Both tests walk a table in which a
// null expectation means the value is accepted.
std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "gloopa");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(GloopaOptions, NumberFlagsRefuseWhatIsNotAFiniteNumberInRange) {
    struct Case {
        std::vector<std::string> args;
        // For a refused value this is the flag name that the error has to mention.
        const char* refusedFor;  // nullptr: accepted
    };
    // Limits are tried from both sides: 9223372036854775807 is the largest signed 64-bit value and
    // passes as a seed, one more is refused. 1e7 is a finite number, so its refusal tests the
    // range of --max-seconds and not the parsing.
    const Case cases[] = {
        {{"--levels", "800"}, nullptr},
        {{"--levels", "0"}, nullptr},
        {{"--levels", "4294967297"}, "--levels"},  // would wrap to 1 in an int
        {{"--levels", "99999999999999999999"}, "--levels"},
        {{"--levels", "-1"}, "--levels"},
        {{"--levels", "3x"}, "--levels"},
        {{"--seed", "9223372036854775807"}, nullptr},
        {{"--seed", "9223372036854775808"}, "--seed"},  // past long long
        {{"--max-seconds", "90.5"}, nullptr},
        {{"--max-seconds", "nan"}, "--max-seconds"},
        {{"--max-seconds", "inf"}, "--max-seconds"},
        {{"--max-seconds", "1e39"}, "--max-seconds"},  // a float's infinity
        {{"--max-seconds", "1e7"}, "--max-seconds"},
        {{"--max-seconds", "-0.5"}, "--max-seconds"},
        {{"--crash-at", "NaN"}, "--crash-at"},
        {{"--at", "-inf"}, "--at"},
        {{"--time-from", "1e-50"}, nullptr},  // underflows to 0: still a time
        {{"--reaction-ms", "nan"}, "--reaction-ms"},
        {{"--aim-noise", "inf"}, "--aim-noise"},
        {{"--runs", "1e3"}, "--runs"},
        {{"--jobs", "18446744073709551617"}, "--jobs"},
        {{"--window", "99999999999999999999x640"}, "--window"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = Parse(c.args, error);
        const std::string shown = c.args[0] + " " + c.args[1];
        if (!c.refusedFor) {
            // An accepted value has no error text to examine, so the loop moves on after this
            // check.
            EXPECT_TRUE(o.has_value()) << shown << ": " << error;
            continue;
        }
        EXPECT_FALSE(o.has_value()) << shown;
        EXPECT_NE(error.find(c.refusedFor), std::string::npos) << shown << ": " << error;
        EXPECT_NE(error.find(c.args[1]), std::string::npos) << "the error quotes the value: " << error;
    }
    std::string error;
    // Two flags in one call show that parsing goes on after the first value. The assertion also
    // comes before the next line, which reads the result without testing it.
    ASSERT_TRUE(Parse({"--levels", "800", "--max-seconds", "3600"}, error)) << error;
    EXPECT_EQ(Parse({"--levels", "800"}, error)->levels, 800);
}

TEST(GloopaOptions, PathsAreNeverEmptyAndAReplayIsAFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gloopa_options_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream creates the file and closes it at once. It stays empty, so the accepted
    // case shows that the parser does not ask for content.
    std::ofstream(dir / "run.jsonl") << "";
    struct Case {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    };
    // A folder and a missing path get the same message for --replay, while --data-dir accepts that
    // same folder.
    const Case cases[] = {
        {{"--data-dir", ""}, "expected a non-empty value after --data-dir"},
        {{"--assets", ""}, "expected a non-empty value after --assets"},
        {{"--trace", ""}, "expected a non-empty value after --trace"},
        {{"--replay", ""}, "expected a non-empty value after --replay"},
        {{"--replay", dir.string()}, "is not a file"},
        {{"--replay", (dir / "missing.jsonl").string()}, "is not a file"},
        {{"--replay", (dir / "run.jsonl").string()}, nullptr},
        {{"--data-dir", dir.string()}, nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = Parse(c.args, error);
        if (!c.error) {
            EXPECT_TRUE(o.has_value()) << c.args[0] << " " << c.args[1] << ": " << error;
            continue;
        }
        // The quotes make an empty value visible in the failure text.
        EXPECT_FALSE(o.has_value()) << c.args[0] << " '" << c.args[1] << "'";
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}
