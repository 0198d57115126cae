// Headless autoplay runs killed with SIGKILL at many moments, each continuing
// the same data folder: after every kill the store passes SQLite's integrity
// check, the level counter never goes back and the balance never drops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include "gloopa_process.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

struct Saved {
    bool intact = false;
    std::string check;
    int level = 0;
    int coins = 0;
};

/// Reads the store as another program would, without opening it for writing.
Saved ReadStore(const fs::path& file) {
    Saved s;
    if (!fs::exists(file)) {
        // Killed before the store was made (a slow start): nothing saved yet.
        s.intact = true;
        s.check = "no store yet";
        return s;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        s.check = sqlite3_errmsg(db);
        sqlite3_close(db);
        return s;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        s.check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
        s.check = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    s.intact = s.check == "ok";
    if (sqlite3_prepare_v2(db, "SELECT key, ival FROM prefs WHERE key IN ('CurrentLevel', 'Currency')", -1,
                           &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            (key == "Currency" ? s.coins : s.level) = sqlite3_column_int(st, 1);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

/// Starts gloopa and kills it with SIGKILL after `ms` of wall time.
bool KillFromOutside(const std::string& args, int ms) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string cmd = "exec " + std::string(GLOOPA_BINARY_DIR) + "/app/gloopa " + args;
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct KilledRuns : ScratchDir {
    Saved last;
    int kills = 0, corruptions = 0, regressions = 0;

    void CheckAfterKill(const std::string& when) {
        const Saved now = ReadStore(dir / "data" / "prefs.db");
        if (!now.intact) ++corruptions;
        if (now.level < last.level || now.coins < last.coins) ++regressions;
        EXPECT_TRUE(now.intact) << when << ": " << now.check;
        EXPECT_GE(now.level, last.level) << when;
        EXPECT_GE(now.coins, last.coins) << when;
        last = now;
    }
    void Report(const char* what) {
        std::cout << what << ": " << kills << " kills, " << corruptions << " corruptions, " << regressions
                  << " regressions; reached level " << last.level << " with " << last.coins << " coins\n";
        RecordProperty("kills", kills);
        RecordProperty("corruptions", corruptions);
        RecordProperty("regressions", regressions);
    }
    std::string Args(int seed) const {
        return "--headless --autoplay --seed " + std::to_string(seed) + " --data-dir " +
               (dir / "data").string();
    }
};

}  // namespace

TEST_F(KilledRuns, CrashAtManyGameTimesLosesNothing) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(0.5f, 45.f);  // a level takes about 20 s of game time
    for (int i = 0; i < 24; ++i) {
        const float t = at(rng);
        const GloopaRun r = Run(Args(i) + " --crash-at " + std::to_string(t));
        ASSERT_EQ(r.signal, SIGKILL) << "--crash-at " << t << " ends the run with SIGKILL\n" << r.err;
        ++kills;
        CheckAfterKill("after --crash-at " + std::to_string(t));
    }
    Report("crash-at");
    EXPECT_GT(last.level, 1) << "the runs made progress between the kills";
}

TEST_F(KilledRuns, KillsFromOutsideLoseNothing) {
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> ms(20, 900);
    int finished = 0;
    for (int i = 0; i < 24; ++i) {
        if (i % 6 == 5) {
            // Now and then a run is let finish its level, so that the kills
            // land on a store that keeps growing (however fast this build is).
            const GloopaRun r = Run(Args(100 + i) + " --levels 1");
            ASSERT_EQ(r.exitCode, 0) << r.err;
            ++finished;
            const int before = last.level;
            CheckAfterKill("after a finished run");
            EXPECT_GT(last.level, before) << "a won level is saved";
            continue;
        }
        const int after = ms(rng);
        if (!KillFromOutside(Args(100 + i) + " --max-seconds 600", after)) continue;  // it ended first
        ++kills;
        CheckAfterKill("after a kill at " + std::to_string(after) + " ms");
    }
    Report("outside");
    EXPECT_GT(kills, 15);
    EXPECT_GE(last.level, 1 + finished);
}
