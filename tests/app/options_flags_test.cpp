// Flags added for players and developers: accepted values run, bad ones are
// refused with the usage text and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(GloopaFlags, WindowAndDevFlags) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("gloopa_flags_" + std::to_string(::getpid()))).string();
    struct Case {
        const char* args;
        int exitCode;
    };
    for (const Case& c : {Case{"--window 360x640", 0}, Case{"--dev", 0}, Case{"--window 360", 2},
                          Case{"--window 10x10", 2}, Case{"--window ax640", 2}, Case{"--window", 2}}) {
        const std::string cmd = std::string(GLOOPA_BINARY_DIR) + "/app/gloopa --headless --max-seconds 0.1 " +
                                "--data-dir " + dir + " " + c.args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << c.args;
    }
    std::filesystem::remove_all(dir);
}
