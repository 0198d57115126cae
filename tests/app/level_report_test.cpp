// The level report on a copy of the shipped assets with one level broken on
// purpose: it must pass the good level and name each fault of the bad one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "gloopa_process.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

ordered_json Read(const fs::path& p) {
    std::ifstream in(p);
    return ordered_json::parse(in);
}
void Write(const fs::path& p, const ordered_json& j) { std::ofstream(p) << j.dump(1); }

gloopa_test::GloopaRun RunReport(const std::string& args) {
    return gloopa_test::RunGloopaTo("--level-report " + args, "/dev/null");
}

struct LevelReport : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_report_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(GLOOPA_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
        // Two levels only, so the report stays quick.
        ordered_json settings = Read(dir / "assets/settings.json");
        settings["buildList"] = {"Splash", "Boot", "Level1", "Level2"};
        Write(dir / "assets/settings.json", settings);
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(LevelReport, FailsALevelWithAnUnreachableCoinAndNoWayDown) {
    // Level2: its first stage's coin pushed off the ball's orbit, and its
    // third stage's holes closed, so nothing gets past it.
    const fs::path tpl = dir / "assets/templates/levels/level1.json";  // what Level2 places
    ordered_json level = Read(tpl);
    bool movedCoin = false, closedHoles = false;
    for (auto& stage : level["children"]) {
        if (stage.value("name", "") == "Stage1")
            for (auto& child : stage["children"])
                if (child.value("name", "") == "Coin" && !movedCoin) {
                    child["scale"] = {0.5, 1, 0.5};  // halfway to the axis
                    movedCoin = true;
                }
        if (stage.value("name", "") == "Stage3")
            for (auto& child : stage["children"])
                if (child.contains("ring")) {
                    child["ring"]["skip"] = ordered_json::array();
                    closedHoles = true;
                }
    }
    ASSERT_TRUE(movedCoin && closedHoles) << "the level's layout changed; update this test";
    Write(tpl, level);

    const gloopa_test::GloopaRun r = RunReport("--exact --jobs 2 --assets " + (dir / "assets").string() +
                                               " --table " + (dir / "table.md").string());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("| 1 | Level1 | 1 | wins in"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("FAIL Level1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FAIL Level2: the exact bot cannot win it (longest on Stage3"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL Level2: coin Level/Stage1/Coin"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("off the ball's orbit"), std::string::npos) << r.out;
    std::ifstream table(dir / "table.md");
    std::string first;
    std::getline(table, first);
    EXPECT_EQ(first.rfind("| level | scene |", 0), 0u) << first;
}

TEST_F(LevelReport, HumanLikeRunsGiveARateTimeDeathsAndAChart) {
    const gloopa_test::GloopaRun r =
        RunReport("--only Level1 --runs 3 --jobs 3 --assets " + (dir / "assets").string() + " --chart " +
                  (dir / "chart.svg").string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // | level | scene | chapter | win rate | attempts | mean win time | deaths | coins | exact | result |
    const size_t row = r.out.find("| 1 | Level1 | 1 | ");
    ASSERT_NE(row, std::string::npos) << r.out;
    int rate = -1, attempts = -1;
    ASSERT_EQ(std::sscanf(r.out.c_str() + row, "| 1 | Level1 | 1 | %d%% | %d |", &rate, &attempts), 2)
        << r.out;
    EXPECT_GE(attempts, 3);
    EXPECT_GT(rate, 0);
    EXPECT_LE(rate, 100);
    std::ifstream svg(dir / "chart.svg");
    const std::string chart((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    EXPECT_NE(chart.find("<circle"), std::string::npos);
}

// A stage that holds a human-like run for over 20 s is a failure, though the
// exact bot wins: here a player three seconds slow to react whose finger runs
// on for up to five seconds after each swerve (over 20 s on one stage of the
// teaching level with the report's first seed).
TEST_F(LevelReport, FlagsAStageThatHoldsAHumanLikeRunOverTwentySeconds) {
    const gloopa_test::GloopaRun slow =
        RunReport("--only Level2 --runs 1 --jobs 2 --reaction-ms 3000 --overshoot-ms 5000 --assets " +
                  (dir / "assets").string());
    EXPECT_EQ(slow.exitCode, 1) << slow.out;
    EXPECT_NE(slow.out.find("| 1 | Level2 | 1 | "), std::string::npos) << slow.out;
    EXPECT_NE(slow.out.find("holds a human-like run for"), std::string::npos) << slow.out;
    const gloopa_test::GloopaRun usual =
        RunReport("--only Level2 --runs 1 --jobs 2 --assets " + (dir / "assets").string());
    EXPECT_EQ(usual.exitCode, 0) << usual.out;
    EXPECT_EQ(usual.out.find("holds a human-like run"), std::string::npos) << usual.out;
}
