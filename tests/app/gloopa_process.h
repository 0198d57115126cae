#pragma once
// Runs the built gloopa executable and hands back what a user sees of it:
// exit status, standard output, standard error, the closing JSON line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace gloopa_test {

struct GloopaRun {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;     // the signal that ended it, if any
    std::string out;
    std::string err;

    /// The last line of standard output, parsed (a discarded value if it is not JSON).
    nlohmann::json Summary() const {
        std::string t = out;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        const size_t nl = t.rfind('\n');
        return nlohmann::json::parse(nl == std::string::npos ? t : t.substr(nl + 1), nullptr, false);
    }
    /// The summary without the wall-clock time, which differs between runs.
    nlohmann::json SummaryWithoutWallTime() const {
        nlohmann::json j = Summary();
        if (j.is_object()) j.erase("wall_ms");
        return j;
    }
};

inline std::string ReadWhole(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Runs `gloopa <args>` (no shell quoting needed for plain paths) and waits for it;
/// its standard error goes to `errTarget` (a file name, or /dev/null).
inline GloopaRun RunGloopaTo(const std::string& args, const std::string& errTarget) {
    const std::string cmd =
        "exec " + std::string(GLOOPA_BINARY_DIR) + "/app/gloopa " + args + " 2>" + errTarget;
    GloopaRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

/// Runs `gloopa <args>` and keeps its standard error in `r.err`.
inline GloopaRun RunGloopaProcess(const std::string& args, const std::filesystem::path& scratch) {
    const std::filesystem::path errFile = scratch / "stderr.txt";
    GloopaRun r = RunGloopaTo(args, errFile.string());
    r.err = ReadWhole(errFile);
    return r;
}

/// A fresh scratch folder per test, removed afterwards.
struct ScratchDir : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        dir = std::filesystem::temp_directory_path() /
              ("gloopa_run_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    GloopaRun Run(const std::string& args) { return RunGloopaProcess(args, dir); }
};

}  // namespace gloopa_test
