// The log file in the data folder stays under its size limit: past it, the file
// becomes "<name>.1" (one old file is kept) and a new one is started.
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct LogFileTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_log_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "gloopa.log";
        Log::SetStderrLevel(LogType::Error);  // the lines below are for the file
    }
    void TearDown() override {
        Log::OpenFile("");
        Log::SetStderrLevel(LogType::Log);
        fs::remove_all(dir);
    }
    static std::string Head(const fs::path& p) {
        std::ifstream in(p);
        std::string line;
        std::getline(in, line);
        return line;
    }
};

}  // namespace

TEST_F(LogFileTest, AFileAlreadyPastTheLimitIsSetAsideAtOpen) {
    std::ofstream(file.string() + ".1") << "oldest\n";
    std::ofstream(file) << "previous run\n" << std::string(Log::kMaxFileBytes, 'x') << "\n";
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::Info("first line of this run");
    EXPECT_EQ(Head(file), "[info] first line of this run");
    EXPECT_EQ(Head(file.string() + ".1"), "previous run") << "the older file gives way";
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
}

TEST_F(LogFileTest, WritingPastTheLimitRotatesKeepingOneOldFile) {
    std::ofstream(file) << "small\n";
    ASSERT_TRUE(Log::OpenFile(file.string()));
    const std::string line(1000, 'y');
    const long lines = 3 * Log::kMaxFileBytes / 1000;  // three files' worth
    for (long i = 0; i < lines; ++i) Log::Info(std::to_string(i) + " " + line);
    EXPECT_LT(fs::file_size(file), static_cast<uintmax_t>(Log::kMaxFileBytes));
    EXPECT_GE(fs::file_size(file.string() + ".1"), static_cast<uintmax_t>(Log::kMaxFileBytes));
    EXPECT_LT(fs::file_size(file.string() + ".1"), static_cast<uintmax_t>(Log::kMaxFileBytes + 1100));
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2u);
    // Nothing is lost between the two: the new file goes on where the old one stopped.
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    const long n = std::stol(first.substr(std::string("[info] ").size()));
    std::ifstream old(file.string() + ".1");
    std::string l, last;
    while (std::getline(old, l)) last = l;
    EXPECT_EQ(std::stol(last.substr(std::string("[info] ").size())), n - 1);
}
