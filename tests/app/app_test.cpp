// Runs the built gloopa executable headless and checks what a user sees of it:
// the closing JSON line, the prefs file, the trace.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "gloopa_process.h"
#include "platform/core/prefs.h"

namespace fs = std::filesystem;

namespace {

using gloopa_test::GloopaRun;

// Starts the built program with the given arguments and hands back what gloopa_process recorded.
// The killed pointer is optional and is written only when it is given; it becomes true for SIGKILL
// alone, so a run that ends by itself or by another signal leaves it false.
GloopaRun RunGloopa(const std::string& args, bool* killed = nullptr) {
    const GloopaRun r = gloopa_test::RunGloopaTo(args, "/dev/null");
    if (killed) *killed = r.signal == SIGKILL;
    return r;
}

// Gives a test a data folder of its own, named by process id and test name, so test processes
// running side by side do not share a profile. The folder is cleared before use as well, because
// an earlier process with the same id may have left one behind, and a stored balance or level
// would change the figures.
struct AppRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_app_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(AppRun, HeadlessRunPrintsItsFiguresAndKeepsAPrefsFile) {
    const GloopaRun r = RunGloopa("--headless --max-seconds 2 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto j = r.Summary();
    ASSERT_TRUE(j.is_object()) << r.out;
    // Only the presence of these keys is checked here. The wall time depends on the machine, so it
    // gets no expected value below.
    for (const char* key : {"won", "lost", "coins", "level", "frames", "game_seconds", "wall_ms", "errors"})
        EXPECT_TRUE(j.contains(key)) << key;
    // 120 frames for 2 seconds means a fixed step of 1/60 s. The frame count is exact, while the
    // time is a floating-point figure and gets a tolerance of a millisecond.
    EXPECT_EQ(j["frames"], 120);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 2.0, 1e-3);
    EXPECT_EQ(j["errors"], 0);
    ASSERT_TRUE(fs::exists(dir / "prefs.db"));
    // The store is a plain SQLite file.
    const GloopaRun q = [&] {
        // Reads the store through the sqlite3 command-line tool, which must be on the PATH. Its
        // error output is merged into the line that is read, so a failing check prints the tool's
        // own message.
        GloopaRun rr;
        const std::string cmd =
            "sqlite3 " + (dir / "prefs.db").string() + " 'SELECT count(*) FROM prefs' 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        char line[256] = {0};
        if (p && std::fgets(line, sizeof line, p)) rr.out = line;
        // pclose waits for the command and returns a wait status, from which the exit code has to
        // be extracted. A pipe that could not be opened gives -1, which also fails the check for
        // 0.
        rr.exitCode = p ? WEXITSTATUS(::pclose(p)) : -1;
        return rr;
    }();
    EXPECT_EQ(q.exitCode, 0) << q.out;
}

TEST_F(AppRun, TraceHasOneJsonLinePerEvent) {
    const fs::path trace = dir / "trace.jsonl";
    const GloopaRun r =
        RunGloopa("--headless --max-seconds 3 --data-dir " + dir.string() + " --trace " + trace.string());
    ASSERT_EQ(r.exitCode, 0);
    std::ifstream in(trace);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        // With exceptions turned off, a malformed line parses to a discarded value. That is not an
        // object, so the next check fails and prints the line.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        EXPECT_TRUE(j["event"].is_string());
        EXPECT_NE(j["event"].get<std::string>().find('.'), std::string::npos) << "owner-qualified name";
        EXPECT_TRUE(j["args"].is_array());
        EXPECT_TRUE(j["frame"].is_number_integer());
        ++lines;
    }
    // A missing or empty trace would skip the loop and its checks altogether, so at least one line
    // is required.
    EXPECT_GT(lines, 0) << "a run of the first scenes raises events";
}

TEST_F(AppRun, TraceThatCannotBeWrittenIsOneError) {
    // /dev/full opens: only the writes fail.
    const GloopaRun r = gloopa_test::RunGloopaProcess(
        "--headless --max-seconds 2 --data-dir " + (dir / "d").string() + " --trace /dev/full", dir);
    EXPECT_EQ(r.exitCode, 1);
    size_t errors = 0;
    // Counts the error marks, searching on from one character past the last hit. A count of
    // exactly 1 shows that the failed writes of a two-second run are not reported one by one.
    for (size_t at = r.err.find("[error]"); at != std::string::npos; at = r.err.find("[error]", at + 1))
        ++errors;
    EXPECT_EQ(errors, 1u) << r.err;
    EXPECT_NE(r.err.find("[error] cannot write trace file '/dev/full': No space left on device"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.Summary()["errors"], 1);
}

TEST_F(AppRun, BadFlagIsRefusedWithUsage) {
    // The value is not a number. The refusal has its own exit code, 2, apart from the 1 of a run
    // that ended with an error.
    const GloopaRun r = RunGloopa("--headless --levels many");
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(AppRun, CoinsCreditedAtALevelEndSurviveAKillBeforeTheNextLevelLoads) {
    // A first run shows when the first level's coins are credited and when the
    // next level loads (headless runs are reproducible).
    const fs::path trace = dir / "trace.jsonl";
    const fs::path first = dir / "first";
    ASSERT_EQ(RunGloopa("--headless --autoplay --levels 2 --data-dir " + first.string() + " --trace " +
                        trace.string())
                  .exitCode,
              0);
    // Negative values mean "not seen yet" and turn the loop into a small state machine: first a
    // level end, then the first currency update after it, then the first scene load after that.
    // Currency updates and scene loads that come earlier are passed over.
    double winAt = -1, creditAt = -1, loadAt = -1;
    int credited = -1;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        const std::string ev = j["event"];
        const double t = j["t"];
        if (winAt < 0 && ev == "GameplayManager.OnLevelEnded")
            winAt = t;
        else if (winAt >= 0 && creditAt < 0 && ev == "CurrencyManager.OnCurrencyUpdate") {
            creditAt = t;
            // The second argument of the event is the figure that the killed run's stored balance
            // must match.
            credited = j["args"][1];
        } else if (creditAt >= 0 && loadAt < 0 && ev == "SceneManager.sceneLoaded")
            loadAt = t;
    }
    ASSERT_GT(credited, 0) << "the bot picks up coins in the first level";
    // The gap keeps the midpoint used below at least 0.05 s away from both events. If no load was
    // found, loadAt is still -1 and the check fails as well.
    ASSERT_GT(loadAt, creditAt + 0.1);

    // The same run killed between the credit and the next level's load.
    const fs::path second = dir / "second";
    bool killed = false;
    // Takes the midpoint: a credit at 20.0 and a load at 21.0 give "20.500000".
    const std::string crashAt = std::to_string((creditAt + loadAt) / 2);
    RunGloopa("--headless --autoplay --levels 2 --data-dir " + second.string() + " --crash-at " + crashAt,
              &killed);
    // SIGKILL cannot be caught, so no shutdown code gets to save anything. What the store holds
    // afterwards was written before the kill. A run that ended normally would prove nothing about
    // this.
    ASSERT_TRUE(killed) << "--crash-at " << crashAt << " ends the run with SIGKILL";
    EXPECT_EQ(platform::Prefs::Open((second / "prefs.db").string())->GetInt("Currency"), credited);
    EXPECT_EQ(platform::Prefs::Open((second / "prefs.db").string())->GetInt("CurrentLevel"), 2)
        << "the advance is saved with the coins";
    // The next launch goes on with the next level and pays nothing again.
    const GloopaRun again =
        RunGloopa("--headless --scene Boot --max-seconds 1 --data-dir " + second.string());
    const auto j = again.Summary();
    ASSERT_TRUE(j.is_object()) << again.out;
    EXPECT_EQ(j["level"], 2);
    EXPECT_EQ(j["coins"], credited);
}

TEST_F(AppRun, AutoplayWinsLevelsAndBanksEveryCoinItPicksUp) {
    const GloopaRun r = RunGloopa("--headless --autoplay --levels 3 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0);
    const auto j = r.Summary();
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["won"], 3);
    EXPECT_EQ(j["errors"], 0);
    EXPECT_GT(j["collected"].get<int>(), 0);
    // Holds because the folder is new and the balance starts at zero. The check after it compares
    // the same figure with the stored one, so the summary and the store must agree.
    EXPECT_EQ(j["coins"], j["collected"]) << "a fresh player's balance is what the run picked up";
    EXPECT_EQ(platform::Prefs::Open((dir / "prefs.db").string())->GetInt("Currency"), j["coins"].get<int>());

    // A second run on the same data continues from the saved progress.
    const GloopaRun again = RunGloopa("--headless --autoplay --levels 2 --data-dir " + dir.string());
    const auto k = again.Summary();
    ASSERT_TRUE(k.is_object()) << again.out;
    // The level has to rise, but the balance need only not fall, so this check does not depend on
    // how many coins the second run finds.
    EXPECT_GT(k["level"].get<int>(), j["level"].get<int>());
    EXPECT_GE(k["coins"].get<int>(), j["coins"].get<int>());
}

TEST_F(AppRun, AutoplayWinsEveryShippedLevelThroughItsElements) {
    // Every level scene of the build list, played in order from the first.
    nlohmann::json settings;
    std::ifstream(std::string(GLOOPA_SOURCE_DIR) + "/assets/settings.json") >> settings;
    int levels = 0;
    for (const auto& name : settings["buildList"]) {
        const std::string n = name.get<std::string>();
        // Accepts names that start with "Level" and a digit: "Level12" counts, "Level" and
        // "LevelSelect" do not. The length is tested before the sixth character is read, and the
        // cast is needed because isdigit is undefined for negative char values.
        if (n.rfind("Level", 0) == 0 && n.size() > 5 && std::isdigit(static_cast<unsigned char>(n[5])))
            ++levels;
    }
    ASSERT_GT(levels, 0);
    const fs::path trace = dir / "trace.jsonl";
    const GloopaRun r = RunGloopa("--headless --autoplay --scene Level1 --levels " + std::to_string(levels) +
                                  " --data-dir " + dir.string() + " --trace " + trace.string());
    ASSERT_EQ(r.exitCode, 0);
    const auto j = r.Summary();
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["won"], levels);
    EXPECT_EQ(j["lost"], 0);
    EXPECT_EQ(j["errors"], 0);

    // Per level scene: every stage that started, but the end stage, ended.
    std::map<std::string, std::set<std::string>> started, ended;
    std::set<std::string> shapes;
    std::string scene;
    int collected = 0, incorrect = 0;
    const std::pair<std::string, std::string> kTransportPassages[] = {
        {"Pipe.OnPipeActivation", "Pipe.OnPipeDeactivation"},
        {"JellyMachineTube.OnStartMovement", "JellyMachineTube.OnEndMovement"},
        {"HatchTransition.OnStartHatchTransition", "HatchTransition.OnEndHatchTransition"},
        {"WallHoleTransition.OnStartHoleTransition", "WallHoleTransition.OnEndHoleTransition"}};
    std::map<std::string, int> passages;
    std::string openPassage;
    // Opens a window of three bounces after a passage. With no passage yet it stays at -1 and no
    // interval is recorded.
    int sinceEnd = -1;  // bounces since the last passage ended, -1 before any
    float lastBounceT = -10.f, lastBounceY = 1e9f;
    std::vector<float> afterPassage;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        const std::string ev = e["event"].get<std::string>();
        // The trace is read in order, so the stage events that follow are filed under the scene
        // loaded last.
        if (ev == "SceneManager.sceneLoaded") scene = e["args"][0].get<std::string>();
        if (ev == "Stage.OnStageStarted" && e["args"][0] != "EndStage") started[scene].insert(e["args"][0]);
        if (ev == "Stage.OnStageEnded") ended[scene].insert(e["args"][0]);
        if (ev == "JellyShaper.OnSlimeShapeUpdate") shapes.insert(e["args"][0]);
        collected += ev == "Debris.OnCollected";
        incorrect += ev == "JellyBalloon.OnIncorrectShape";
        // Transports: every start is followed by its own end before anything starts again.
        for (const auto& [start, end] : kTransportPassages) {
            if (ev == start) {
                EXPECT_TRUE(openPassage.empty()) << ev << " while " << openPassage << " runs";
                openPassage = start;
            } else if (ev == end) {
                // Fails for an end without a start and for the end of another kind of transport,
                // since only the latest start is remembered.
                EXPECT_EQ(openPassage, start) << ev;
                openPassage.clear();
                ++passages[start];
                sinceEnd = 0;
                lastBounceY = 1e9f;  // measure from the first bounce after the passage
            }
        }
        if (ev == "BallMovement.OnBallBounce") {
            // The next bounces after a passage, on one floor, come at the normal period.
            const float t = e["t"].get<float>(), y = e["args"][0][1].get<float>();
            // Bounce 1 after a passage has no earlier height to match, bounces 2 and 3 can each
            // add one interval, and bounce 4 is past the window. A height change of 0.2 or more
            // means another floor, where the fall takes a different time.
            if (sinceEnd >= 0 && sinceEnd < 3 && std::fabs(y - lastBounceY) < 0.2f)
                afterPassage.push_back(t - lastBounceT);
            // Counts bounces rather than recorded intervals, so a bounce on another floor uses up
            // the window too.
            if (sinceEnd >= 0) ++sinceEnd;
            lastBounceT = t;
            lastBounceY = y;
        }
    }
    for (const auto& [start, end] : kTransportPassages) EXPECT_GT(passages[start], 0) << start;
    EXPECT_TRUE(openPassage.empty()) << openPassage;
    ASSERT_FALSE(afterPassage.empty());
    for (float dt : afterPassage) EXPECT_NEAR(dt, 2.12f, 0.05f) << "bounce period after a passage";
    for (int k = 1; k <= levels; ++k) {
        const std::string name = "Level" + std::to_string(k);
        // Must come before the lookup below: operator[] creates empty sets for a level that was
        // never played, and two empty sets would compare equal.
        ASSERT_TRUE(started.count(name)) << name << " was played";
        EXPECT_EQ(started[name], ended[name]) << name;
    }
    EXPECT_GT(collected, 0);
    EXPECT_GT(incorrect, 0);
    // Exact equality demands all three shapes and also rejects an unknown one.
    EXPECT_EQ(shapes, (std::set<std::string>{"Sphere", "Box", "Pyramid"}));
    std::ifstream log(dir / "gloopa.log");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Pressed button "), std::string::npos);
    EXPECT_NE(text.find("Deactivating button "), std::string::npos);
}
