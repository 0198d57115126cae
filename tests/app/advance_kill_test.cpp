// Every flow saves a win's coins and its whole advance in one commit. The
// executable is killed right after each commit of a run of two wins that
// crosses a chapter boundary: after every kill the saved progress is wholly
// one of the three states of the run (before, after one win, after two), never
// a mixture, and a relaunch from it plays the next level once and pays it once.
#include <gtest/gtest.h>

#include <map>

#include "gloopa_process.h"
#include "platform/core/prefs.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

using Save = std::map<std::string, std::string>;

struct FlowCase {
    const char* name;
    const char* sceneFlag;
    /// The progress keys of the flow; the saved state is these and nothing else.
    std::vector<const char*> keys;
    /// One win before a chapter boundary.
    Save seed;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

std::string Show(const Save& s) {
    std::string out;
    for (const auto& [k, v] : s) out += k + "=" + v + " ";
    return out;
}

Save ReadSave(const fs::path& folder, const FlowCase& c) {
    auto p = platform::Prefs::OpenForReading((folder / "prefs.db").string());
    Save s;
    for (const char* k : c.keys) {
        if (!p->HasKey(k)) continue;
        const std::string text = p->GetString(k, "\x01");
        s[k] = text != "\x01" ? "\"" + text + "\"" : std::to_string(p->GetInt(k));
    }
    return s;
}

void WriteSeed(const fs::path& folder, const FlowCase& c) {
    fs::create_directories(folder);
    auto p = platform::Prefs::Open((folder / "prefs.db").string());
    for (const auto& [k, v] : c.seed) {
        if (v.front() == '"')
            p->SetString(k, v.substr(1, v.size() - 2));
        else
            p->SetInt(k, std::stoi(v));
    }
    p->SetInt("TutorialShown", 1);
}

struct AdvanceKills : ScratchDir, ::testing::WithParamInterface<FlowCase> {
    fs::path Fresh(const std::string& name) {
        const fs::path d = dir / name;
        WriteSeed(d, GetParam());
        return d;
    }
    std::string Args(const fs::path& data, int levels) const {
        return std::string("--headless --autoplay --seed 7 ") + GetParam().sceneFlag + " --levels " +
               std::to_string(levels) + " --data-dir " + data.string();
    }
};

}  // namespace

TEST_P(AdvanceKills, KillAfterAnyCommitLeavesTheSaveWhollyBeforeOrAfterAWin) {
    const FlowCase& c = GetParam();
    // The states of an unkilled run: before, after one win, two, three.
    std::vector<Save> states;
    for (int levels = 0; levels <= 3; ++levels) {
        const fs::path d = Fresh("reference" + std::to_string(levels));
        if (levels > 0) {
            const GloopaRun r = Run(Args(d, levels));
            ASSERT_EQ(r.exitCode, 0) << r.err;
            ASSERT_EQ(r.Summary()["won"], levels);
        }
        states.push_back(ReadSave(d, c));
        if (levels > 0) {
            ASSERT_NE(states[levels], states[levels - 1]) << "a win moves the save on";
        }
    }

    int killPoints = 0, moves = 0, lastIndex = 0;
    for (int k = 1; k <= 200; ++k) {
        const fs::path d = Fresh("kill" + std::to_string(k));
        const GloopaRun r = Run(Args(d, 2) + " --crash-after-commit " + std::to_string(k));
        if (r.signal != SIGKILL) {
            // Fewer than k commits: the run went to its end.
            ASSERT_EQ(r.exitCode, 0) << r.err;
            break;
        }
        ++killPoints;
        const Save after = ReadSave(d, c);
        int index = -1;
        for (int i = 0; i < 3; ++i)
            if (after == states[static_cast<size_t>(i)]) index = i;
        ASSERT_GE(index, 0) << "killed after commit " << k << ": a torn save " << Show(after) << "\nbefore "
                            << Show(states[0]) << "\none win " << Show(states[1]) << "\ntwo wins "
                            << Show(states[2]);
        EXPECT_GE(index, lastIndex) << "the save never goes back";
        if (index != lastIndex) ++moves;
        lastIndex = index;
        // The next start plays the level after the saved one, and pays it once.
        const GloopaRun again = Run(Args(d, 1));
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(ReadSave(d, c), states[static_cast<size_t>(index) + 1])
            << "relaunched after the kill at commit " << k;
    }
    std::cout << c.name << ": " << killPoints << " kill points, the save moved at " << moves << " of them\n";
    RecordProperty("kill_points", killPoints);
    EXPECT_EQ(moves, 2) << "each win is one commit of the whole advance";
    EXPECT_GE(killPoints, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, AdvanceKills,
    ::testing::Values(
        FlowCase{"Game",
                 "--scene Game",
                 {"CurrentChapter", "CurrentChapterLevel", "LastLevel", "FakeLevel", "Currency"},
                 {{"CurrentChapter", "0"},
                  {"CurrentChapterLevel", "1"},
                  {"LastLevel", "\"ChapterLevel2\""},
                  {"FakeLevel", "2"},
                  {"Currency", "30"}}},
        FlowCase{
            "GameMono",
            "--scene GameMono",
            {"CurrentChapter", "CurrentChapterLevel", "LastLevel", "FakeLevel", "Currency"},
            {{"CurrentChapter", "0"}, {"CurrentChapterLevel", "1"}, {"FakeLevel", "2"}, {"Currency", "30"}}},
        // The main flow's first chapter has six levels (indices 0 to 5).
        FlowCase{"Main",
                 "",
                 {"CurrentLevel", "ActualCurrentLevel", "Currency"},
                 {{"CurrentLevel", "4"}, {"ActualCurrentLevel", "4"}, {"Currency", "30"}}}),
    [](const auto& tp) { return std::string(tp.param.name); });
