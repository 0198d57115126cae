// Two copies of the game on one data folder: the one that owns the folder
// keeps its progress; the other plays from the save with one warning that its
// progress will not be kept, and writes nothing, not even when it closes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <thread>

#include "gloopa_process.h"
#include "platform/core/data_folder_lock.h"
#include "platform/core/prefs.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

/// Every row of the store, as text, read without writing anything.
std::string Rows(const fs::path& db) {
    sqlite3* h = nullptr;
    std::string out;
    // A store that can't be opened gives an empty string rather than a failure; the handle is
    // still closed below, since SQLite may hand one back even when opening fails.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                // SQL NULL comes back as a null pointer and is written as "-", so a NULL column
                // and an empty string give different text.
                out += t ? reinterpret_cast<const char*>(t) : "-";
                out += i < 4 ? "|" : "\n";
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// Counts a match only at the start of the text or just after a newline. With "[warning] " as the
// start, "[warning] a\nx [warning] b" gives 1: the match at 0 counts, the one at 14 follows a
// space. The start must not be empty, as the search moves on by its length.
int CountLines(const std::string& text, const std::string& start) {
    int n = 0;
    for (size_t at = 0; (at = text.find(start, at)) != std::string::npos; at += start.size())
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
}

// Stops at the opening quote because the folder's path, which differs from run to run, comes next.
const char* kSecondCopyWarning = "[warning] Data folder '";

struct TwoCopies : ScratchDir {
    fs::path data;
    void SetUp() override {
        // The base goes first: the data path is built from its scratch directory.
        ScratchDir::SetUp();
        data = dir / "data";
        fs::create_directories(data);
    }
};

}  // namespace

TEST_F(TwoCopies, CopyOnAFolderAnotherOwnsPlaysFromTheSaveAndWritesNothing) {
    struct Flow {
        const char* sceneFlag;
        const char* levelKey;
        int savedLevel;
    };
    for (const Flow& f : {Flow{"", "CurrentLevel", 5}, Flow{"--scene Game", "FakeLevel", 3},
                          Flow{"--scene GameMono", "FakeLevel", 3}}) {
        SCOPED_TRACE(f.sceneFlag);
        // Each flow begins from a fresh folder, so what an earlier round left can't reach the next
        // one's comparison.
        fs::remove_all(data);
        fs::create_directories(data);
        {
            // One save holds the keys of all three flows. The block closes this handle before the
            // rows are read and the game is started.
            auto p = platform::Prefs::Open((data / "prefs.db").string());
            p->SetInt("CurrentLevel", 5);
            p->SetInt("ActualCurrentLevel", 5);
            p->SetInt("CurrentChapter", 0);
            p->SetInt("CurrentChapterLevel", 2);
            p->SetString("LastLevel", "ChapterLevel3");
            p->SetInt("FakeLevel", 3);
            p->SetInt("Currency", 40);
            p->SetInt("TutorialShown", 1);
        }
        const std::string before = Rows(data / "prefs.db");
        // This process stands for the copy that owns the folder.
        std::string why;
        // Held in a local until the end of the round, so the folder stays owned during the whole
        // run below.
        auto owner = platform::DataFolderLock::Take(data.string(), why);
        ASSERT_TRUE(owner->Held()) << why;

        const GloopaRun r = Run(std::string("--headless --autoplay --levels 2 ") + f.sceneFlag +
                                " --data-dir " + data.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const nlohmann::json j = r.Summary();
        EXPECT_EQ(j["won"], 2) << "the second copy plays";
        EXPECT_GT(j["coins"].get<int>(), 40) << "from the saved balance on";
        EXPECT_EQ(CountLines(r.err, kSecondCopyWarning), 1) << r.err;
        EXPECT_NE(r.err.find("progress will not be kept"), std::string::npos) << r.err;
        // Counts warnings of every kind; with the check above, the second copy's warning must be
        // the only one.
        EXPECT_EQ(CountLines(r.err, "[warning] "), 1) << "one warning, none per save\n" << r.err;
        EXPECT_EQ(Rows(data / "prefs.db"), before) << "nothing written, not even at exit";
    }
}

TEST_F(TwoCopies, CopyThatClosesAfterTheOwnerPlayedNeverPutsItsStaleSaveBack) {
    const std::string args = "--headless --autoplay --seed 3 --data-dir " + data.string();
    // The owner plays ten levels; the second copy starts once the owner has
    // won its first and plays on until after the owner has closed.
    auto owner =
        std::async(std::launch::async, [&] { return RunGloopaTo(args + " --levels 10", "/dev/null"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int seen = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // Opened anew on each poll to read what the owner has saved by then; a key not stored yet
        // reads as 0 and the wait goes on.
        seen = platform::Prefs::OpenForReading((data / "prefs.db").string())->GetInt("CurrentLevel", 0);
        if (seen >= 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // If this fails, the test still waits for the owner to exit, because the future from
    // std::async blocks when destroyed.
    ASSERT_GE(seen, 2) << "the owner won a level";
    // Blocks until the second copy exits. Its 25 levels against the owner's 10 are meant to make
    // it close last.
    const GloopaRun second = Run(args + " --levels 25");
    // Asked with a zero wait before get(), which would itself wait for the owner and hide which
    // copy ended first.
    const bool ownerDoneFirst = owner.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    const GloopaRun first = owner.get();
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(CountLines(second.err, kSecondCopyWarning), 1) << second.err;
    EXPECT_EQ(second.Summary()["won"], 25);
    EXPECT_TRUE(ownerDoneFirst) << "the second copy closed after the owner";

    // Read once both copies have exited, so a write made by the second one on closing would show
    // here as a level or balance other than the owner's.
    auto p = platform::Prefs::OpenForReading((data / "prefs.db").string());
    const nlohmann::json j = first.Summary();
    EXPECT_EQ(p->GetInt("CurrentLevel", -1), j["level"].get<int>()) << "the owner's progress is the save";
    EXPECT_EQ(p->GetInt("Currency", -1), j["coins"].get<int>());
    EXPECT_EQ(j["won"], 10);
}
