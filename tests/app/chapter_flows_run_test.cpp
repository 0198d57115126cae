// Headless autoplay runs of the built executable through the shipped scenes of
// each chapter flow, one level past every chapter, and of the main flow: the
// wins, what is stored, and the level-complete and "Tapped Next" records in the
// analytics store (one per win, one per next press, none twice).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/prefs.h"

namespace fs = std::filesystem;

namespace {

// Runs the program and returns the last line of its standard output that is not empty, which is
// where the callers expect the JSON summary. Error output is dropped and the exit status is not
// passed on. If the pipe cannot be opened the result is empty, which the callers' non-throwing
// parse turns into a failed object check.
std::string RunHeadless(const std::string& args) {
    const std::string cmd =
        std::string(GLOOPA_BINARY_DIR) + "/app/gloopa --headless " + args + " 2>/dev/null";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    // Trailing newlines are already gone, so the last one left separates the final line from the
    // text before it. Without that step the result would be an empty line.
    const size_t nl = out.rfind('\n');
    return nl == std::string::npos ? out : out.substr(nl + 1);
}

/// (name, params or value as text) of every analytics record of one kind.
std::vector<std::pair<std::string, std::string>> Records(const fs::path& db, const std::string& kind) {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3* h = nullptr;
    // Read-only mode keeps the test from creating the database itself. A missing file gives an
    // empty list, and the callers' counts then fail.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        // Closing a null handle does nothing.
        sqlite3_close(h);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    // Takes the value column where it is set and the params otherwise, so one query serves both
    // kinds of record. If the statement cannot be prepared it stays null, the calls below do no
    // work and the list stays empty.
    sqlite3_prepare_v2(
        h, "SELECT name, coalesce(value, params) FROM sdk_events WHERE sdk = 'analytics' AND kind = ?", -1,
        &st, nullptr);
    sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    // The column pointers are valid only until the next step, so the text is copied into the list
    // within the loop body.
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

struct ChapterDbShape {
    int chapters = 0;
    int levels = 0;
};
// Adds up the slots over all chapters of a table: chapters of 3 and 2 slots give 2 chapters and 5
// levels. A file that cannot be read or parsed makes the parse throw, which fails the test.
ChapterDbShape ShapeOf(const std::string& file) {
    std::ifstream in(std::string(GLOOPA_SOURCE_DIR) + "/assets/data/" + file);
    const nlohmann::json j = nlohmann::json::parse(in);
    ChapterDbShape s;
    for (const auto& c : j["Chapters"]) {
        ++s.chapters;
        s.levels += static_cast<int>(c["ChapterSlots"].size());
    }
    return s;
}

// The scene name is also used for the data folder and the test name, so it must be unique among
// the cases and hold only characters that GoogleTest allows in a name.
struct FlowCase {
    const char* scene;
    const char* chapterDb;
};

class ChapterFlowRun : public ::testing::TestWithParam<FlowCase> {
  public:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gloopa_flow_" + std::to_string(::getpid()) + "_" + GetParam().scene);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(ChapterFlowRun, AutoplayWinsIntoTheLoopingChapterAndReportsEachWinOnce) {
    const ChapterDbShape shape = ShapeOf(GetParam().chapterDb);
    ASSERT_GE(shape.chapters, 2);
    // One level more than the table holds: with 5 slots the run plays 6, so the last win lies past
    // the final chapter.
    const int n = shape.levels + 1;
    const std::string line = RunHeadless("--autoplay --scene " + std::string(GetParam().scene) +
                                         " --levels " + std::to_string(n) + " --data-dir " + dir.string());
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    EXPECT_EQ(j["won"], n);
    EXPECT_EQ(j["errors"], 0);
    {
        auto prefs = platform::Prefs::Open((dir / "prefs.db").string());
        EXPECT_GE(prefs->GetInt("FakeLevel", -1), n);
        // Chapters are counted from 0, so a value equal to their number, such as 2 for two
        // chapters, is one past the last. The default of -1 makes a missing key fail.
        EXPECT_EQ(prefs->GetInt("CurrentChapter", -1), shape.chapters);
    }
    const auto completes = Records(dir / "analytics.db", "progression");
    std::set<std::string> levels;
    for (const auto& [name, params] : completes) {
        EXPECT_EQ(name, "Complete");
        levels.insert(nlohmann::json::parse(params)["progression01"].get<std::string>());
    }
    EXPECT_EQ(completes.size(), static_cast<size_t>(n));
    EXPECT_EQ(levels.size(), static_cast<size_t>(n));  // "Level 1" .. "Level n", none twice
    EXPECT_TRUE(levels.count("Level 1") && levels.count("Level " + std::to_string(n)));
    std::vector<std::string> nexts;
    for (const auto& [name, value] : Records(dir / "analytics.db", "design"))
        if (name == "Tapped Next") nexts.push_back(value);
    // Stops the test here on a wrong count, because reading the first or last element of an empty
    // list is undefined. For 6 wins there are 5 presses, with values from 1 to 5.
    ASSERT_EQ(nexts.size(), static_cast<size_t>(n - 1));  // no press after the last win
    EXPECT_EQ(std::stod(nexts.front()), 1.0);
    EXPECT_EQ(std::stod(nexts.back()), n - 1.0);
}

TEST_P(ChapterFlowRun, RepeatedOneLevelRunsPayEachLevelOnceAndAdvanceEachTime) {
    int balance = 0;
    // The runs share one data folder, so each new process has to continue from what the one before
    // it saved.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string line = RunHeadless("--autoplay --scene " + std::string(GetParam().scene) +
                                             " --levels 1 --data-dir " + dir.string());
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        ASSERT_EQ(j["won"], 1);
        const int collected = j["collected"].get<int>();
        EXPECT_GT(collected, 0);
        auto prefs = platform::Prefs::OpenForReading((dir / "prefs.db").string());
        // The collected figure covers one run, while the stored balance covers them all. Coins of
        // 10 and then 7 must leave 10 and 17; a level paid twice would show up as a larger sum.
        EXPECT_EQ(prefs->GetInt("Currency", -1), balance + collected) << "the level is paid once";
        EXPECT_EQ(j["coins"], balance + collected);
        balance += collected;
        EXPECT_EQ(prefs->GetInt("FakeLevel", -1), run + 1) << "each run plays the next level";
        // Chapters of 3 and 2 slots: slots 1, 2, then the next chapter's first.
        EXPECT_EQ(prefs->GetInt("CurrentChapter", -1), run < 3 ? 0 : 1);
        // The stored chapter and slot go from 0 and 1 to 0 and 2, then to 1 and 0.
        EXPECT_EQ(prefs->GetInt("CurrentChapterLevel", -1), run < 3 ? run : 0);
    }
    std::set<std::string> levels;
    for (const auto& [name, params] : Records(dir / "analytics.db", "progression"))
        levels.insert(nlohmann::json::parse(params)["progression01"].get<std::string>());
    EXPECT_EQ(levels, (std::set<std::string>{"Level 1", "Level 2", "Level 3"})) << "no level played twice";
}

// Both tables must keep chapters of 3 and 2 slots at their start, since the repeated runs above
// expect those positions for either flow.
INSTANTIATE_TEST_SUITE_P(Flows, ChapterFlowRun,
                         ::testing::Values(FlowCase{"Game", "chapter_db.json"},
                                           FlowCase{"GameMono", "chapter_db_mono.json"}),
                         [](const auto& tp) { return std::string(tp.param.scene); });

TEST(MainFlowRun, EveryWinOfTheMainFlowIsOneLevelCompleteRecord) {
    const fs::path dir = fs::temp_directory_path() / ("gloopa_flow_main_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string line = RunHeadless("--autoplay --levels 3 --data-dir " + dir.string());
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    EXPECT_EQ(j["won"], 3);
    int completes = 0;
    // Other progression records are allowed here and left out of the count, unlike in the chapter
    // runs, where any other name fails.
    for (const auto& [name, params] : Records(dir / "analytics.db", "progression"))
        completes += name == "Complete";
    EXPECT_EQ(completes, 3);
    fs::remove_all(dir);
}

}  // namespace
