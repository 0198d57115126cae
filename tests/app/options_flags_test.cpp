// Flags added for players and developers: accepted values run, bad ones are
// refused with one line and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gloopa_process.h"

// Starts the built game as a separate process and judges it from outside. The first test goes
// through the shell, throws the output away and looks only at the exit status. The second captures
// the error output too, and checks that a refusal leaves no data folder behind. Folder names carry
// the process id, so test processes running at the same time do not share them.
TEST(GloopaFlags, WindowAndDevFlags) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("gloopa_flags_" + std::to_string(::getpid()))).string();
    struct Case {
        const char* args;
        int exitCode;
    };
    for (const Case& c : {Case{"--window 360x640", 0}, Case{"--dev", 0}, Case{"--window 360", 2},
                          Case{"--window 10x10", 2}, Case{"--window ax640", 2}, Case{"--window", 2}}) {
        // The flags under test come last, so a bare "--window" has no value after it. The 0.1
        // second limit ends the runs whose flags are accepted.
        const std::string cmd = std::string(GLOOPA_BINARY_DIR) + "/app/gloopa --headless --max-seconds 0.1 " +
                                "--data-dir " + dir + " " + c.args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code. An abnormal end becomes -1, which
        // equals none of the expected codes.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << c.args;
    }
    std::filesystem::remove_all(dir);
}

TEST(GloopaFlags, RefusedValuesGiveOneLineAndStatusTwo) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gloopa_flags_one_line_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const std::string& args :
         std::vector<std::string>{"--max-seconds nan", "--max-seconds 1e39", "--levels 4294967297",
                                  "--data-dir ''", "--replay " + dir.string()}) {
        // The folder "d" is named but not created here, so if it exists afterwards the game made
        // it.
        const gloopa_test::GloopaRun r =
            gloopa_test::RunGloopaProcess("--headless --data-dir " + (dir / "d").string() + " " + args, dir);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ":\n" << r.err;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(r.err.rfind("gloopa: ", 0), 0u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "d")) << args << ": refused before anything is written";
    }
    std::filesystem::remove_all(dir);
}
