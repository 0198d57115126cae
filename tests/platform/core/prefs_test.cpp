/*
 * Runs Prefs against real files in a fresh temporary folder per test and checks what a second
 * opening finds there. Values must survive closing and a kill, a damaged file is moved aside with
 * one error, and a store that is locked or unwritable is played from memory with one warning. The
 * two parameterised suites share the PrefsFile fixture: each case first damages or blocks the
 * file, then opens it. Log counters are shared by the whole process, so tests sample them just
 * before the step under test and compare differences.
 */
#include "platform/core/prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/log.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct PrefsFile : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name has a slash before the case name. Left in, it would point to
        // a nested folder, so "Test/garbage" becomes "Test_garbage".
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dir = fs::temp_directory_path() / ("gloopa_prefs_" + std::to_string(::getpid()) + "_" + name);
        // A folder left by a run that crashed under the same process id would bring an old store
        // into this test, so it is emptied first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(PrefsFile, ValuesSurviveReopening) {
    {
        auto p = Prefs::Open(file.string());
        p->SetInt("CurrentLevel", 4);
        p->SetFloat("Volume", 0.5f);
        p->SetString("LastLevel", "Level3");
        p->SetInt("Currency", 10);
        // Set and deleted in the same session, so the deletion itself has to reach the file, not
        // just the last value.
        p->DeleteKey("Currency");
    }
    auto p = Prefs::Open(file.string());
    EXPECT_EQ(p->GetInt("CurrentLevel"), 4);
    EXPECT_FLOAT_EQ(p->GetFloat("Volume"), 0.5f);
    EXPECT_EQ(p->GetString("LastLevel"), "Level3");
    EXPECT_FALSE(p->HasKey("Currency"));
    EXPECT_EQ(p->GetInt("Missing", 7), 7);
    p->DeleteAll();
    // Opened while p is still alive: the zero comes from the file, not from p's own memory.
    EXPECT_EQ(Prefs::Open(file.string())->KeyCount(), 0u);
}

TEST_F(PrefsFile, WriteSurvivesSigkillRightAfterIt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process. The parent opens the file only once the child is gone.
        auto p = Prefs::Open(file.string());
        p->SetInt("Currency", 42);
        ::kill(::getpid(), SIGKILL);  // no destructor, no clean-up
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Proves the child died by the signal. A normal exit would not show that the write was already
    // on file when SetInt returned.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Prefs::Open(file.string())->GetInt("Currency"), 42);
}

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the file.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

/// A store as the game leaves it: CurrentLevel 3, Volume 0.5, LastLevel "Level3".
std::string GoodStoreBytes(const fs::path& file) {
    {
        auto p = Prefs::Open(file.string());
        p->SetInt("CurrentLevel", 3);
        p->SetFloat("Volume", 0.5f);
        p->SetString("LastLevel", "Level3");
    }
    // The store is closed by the scope above, which lets SQLite fold its write-ahead log into the
    // main file. Only that file is read here, so values still in the log would be missing from the
    // bytes.
    std::string bytes = ReadBytes(file);
    // Leaves the path free for the damaged copy that the test writes there next.
    fs::remove(file);
    return bytes;
}

struct DamagedCase {
    const char* label;
    // A function rather than ready bytes: the table is built when the tests are registered, before
    // a fixture has a folder to make a store in.
    std::function<std::string(const fs::path& file)> bytes;
    size_t keptValues;  // values still readable from the damaged file
};

// GoogleTest finds this overload by argument lookup and prints the label in place of the raw bytes
// of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }

std::vector<DamagedCase> DamagedCases() {
    return {
        {"garbage",
         [](const fs::path&) {
             std::string b = "this is not a database at all, just some garbage bytes \x01\x02\x03";
             // 37 is odd, so the values run through all 256 byte values before they repeat, zeros
             // included.
             for (int i = 0; i < 2000; ++i) b += static_cast<char>(i * 37);
             return b;
         },
         0},
        {"truncated", [](const fs::path& f) { return GoodStoreBytes(f).substr(0, 5000); }, 0},
        {"header only", [](const fs::path& f) { return GoodStoreBytes(f).substr(0, 100); }, 0},
        // Found by fuzzing: a key changed in the table but not in its index
        // passes a quick check, and the next write of "CurrentLevel" went to
        // the renamed row, so the level was never read back.
        {"table and key index disagree",
         [](const fs::path& f) {
             std::string b = GoodStoreBytes(f);
             // Page 2 holds the table, page 3 the key index (4096-byte pages).
             const size_t at = b.find("CurrentLevel", 4096);
             // When nothing is found, find returns npos, which is far above 8192: the check fails
             // and the guard below skips the replacement.
             EXPECT_LT(at, 8192u) << "the table's row is on page 2";
             // Both names are 12 characters long, so record sizes and offsets stay valid and the
             // page still parses. Only the key differs from the index entry, and all three rows
             // remain readable.
             if (at < 8192) b.replace(at, 12, "VolumetLevel");
             return b;
         },
         3},
    };
}

struct DamagedStore : PrefsFile, ::testing::WithParamInterface<DamagedCase> {};

}  // namespace

TEST_P(DamagedStore, IsMovedAsideWithOneErrorAndTheNewStoreKeepsWrites) {
    // The argument is evaluated first: it may build a good store at this same path and remove it
    // again. The damaged bytes are written only afterwards.
    WriteBytes(file, GetParam().bytes(file));
    const int before = Log::ErrorCount();
    auto p = Prefs::Open(file.string());
    EXPECT_EQ(Log::ErrorCount() - before, 1);
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1")) << "the broken file is kept aside, not deleted";
    EXPECT_EQ(p->KeyCount(), GetParam().keptValues) << "what the damaged file still held is carried over";
    EXPECT_TRUE(p->KeepsProgress());
    p->SetInt("CurrentLevel", 42);
    // Closes the store, so the next opening has to read 42 from the file.
    p.reset();
    auto again = Prefs::Open(file.string());
    EXPECT_EQ(again->GetInt("CurrentLevel"), 42) << "the fresh store keeps what is written";
    // The second opening adds no error, so the replacement is sound and is not moved aside in
    // turn.
    EXPECT_EQ(Log::ErrorCount() - before, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(DamagedCases()), [](const auto& tp) {
    std::string n;
    // GoogleTest takes only letters, digits and underscores here: "header only" becomes
    // "header_only". The cast matters because isalnum is undefined for negative char values.
    for (char ch : std::string(tp.param.label)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// --- A store that is busy or cannot be written ------------------------------

namespace {

// LockedForReading shuts out readers too, LockedForWriting still lets them in, and HeldByReader is
// another process with an open read transaction. The last two values refuse writes through the
// file system, without a lock.
enum class Blocker { LockedForReading, LockedForWriting, HeldByReader, ReadOnlyFile, ReadOnlyFolder };

struct BlockedCase {
    const char* name;
    Blocker blocker;
    bool withSave;
    bool saveIsRead;  // the saved level is played from in this run
};

// Root ignores permission bits, so as root the file or folder is made
// immutable instead (the same refusal to write, from the file system).
bool SetImmutable(const fs::path& p, bool on) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Starts from the flags just read, so the other attributes of the file are kept when this
        // one is switched.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool MakeUnwritable(const fs::path& p, bool on) {
    if (::geteuid() == 0) return SetImmutable(p, on);
    std::error_code ec;
    // A folder keeps its execute bit, without which the files inside could not be reached at all.
    // Without the write bit no file can be created there, which includes SQLite's side files.
    const auto perms = fs::is_directory(p)
                           ? (on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all)
                           : (on ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(p, perms, ec);
    return !ec;
}

/// A second process that opens the store and holds a lock on it until stopped.
struct LockHolder {
    // -1 means no child. Stop signals only a positive pid, because kill with -1 would reach every
    // process the user may signal.
    pid_t pid = -1;
    /// `onlyReads`: a plain reader (a shared lock inside an open transaction).
    bool Start(const fs::path& file, bool blockReaders, bool onlyReads = false) {
        // The child reports through this pipe once it has tried to take the lock, so Start does
        // not return before the lock is in place.
        int ready[2];
        if (::pipe(ready) != 0) return false;
        pid = ::fork();
        if (pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            // In WAL mode an exclusive transaction still lets readers in; the
            // exclusive locking mode shuts them out as well.
            if (blockReaders) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
            // A plain BEGIN takes no lock until the first read, so the SELECT is what makes a
            // reader hold one. It needs the prefs table, so the store must have been created
            // before Start. The transaction is left open on purpose.
            const int rc = sqlite3_exec(db,
                                        onlyReads ? "BEGIN; SELECT count(*) FROM prefs"
                                                  : "BEGIN EXCLUSIVE; SELECT count(*) FROM prefs",
                                        nullptr, nullptr, nullptr);
            const char ok = rc == SQLITE_OK ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            // Keeps the connection and its lock until Stop kills the process.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        // Blocks until the child reports. The parent's write end is closed by now, so a child that
        // died early gives end of file and a false result instead of a hang.
        const bool got = ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
        return got;
    }
    // Waiting for the child matters as much as killing it: its file locks are gone once it has
    // ended, so the caller can open the store right after this.
    void Stop() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        // Makes a second call, such as the one from the destructor, do nothing.
        pid = -1;
    }
    ~LockHolder() { Stop(); }
};

struct BlockedStore : PrefsFile, ::testing::WithParamInterface<BlockedCase> {};

}  // namespace

TEST_P(BlockedStore, IsPlayedFromWithOneWarningAndNeverMovedAside) {
    const BlockedCase& c = GetParam();
    const bool folderCase = c.blocker == Blocker::ReadOnlyFolder;
    // Creates the file even without a save, since the lock holder needs its table. Only a
    // read-only folder without a save starts with no file at all.
    if (c.withSave || !folderCase) {
        auto p = Prefs::Open(file.string());
        if (c.withSave) {
            p->SetInt("CurrentLevel", 7);
            p->SetInt("Currency", 120);
        }
    }
    LockHolder holder;
    fs::path unwritable;
    switch (c.blocker) {
        case Blocker::LockedForReading:
        case Blocker::LockedForWriting:
            ASSERT_TRUE(holder.Start(file, c.blocker == Blocker::LockedForReading));
            break;
        case Blocker::HeldByReader: {
            // A store in SQLite's rollback mode (another tool's copy, or the
            // browser's store), read by another process: switching it to WAL
            // needs it to itself, but reading it is allowed.
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            ASSERT_TRUE(holder.Start(file, false, true));
            break;
        }
        case Blocker::ReadOnlyFile:
            unwritable = file;
            break;
        case Blocker::ReadOnlyFolder:
            unwritable = dir;
            break;
    }
    if (!unwritable.empty() && !MakeUnwritable(unwritable, true))
        GTEST_SKIP() << "cannot make " << unwritable << " unwritable here (running as root on a file system "
                     << "without the immutable attribute)";

    // Sampled after the set-up, so the openings above do not count.
    const int errors = Log::ErrorCount(), warnings = Log::WarningCount();
    {
        auto p = Prefs::Open(file.string());
        EXPECT_EQ(Log::WarningCount() - warnings, 1);
        EXPECT_FALSE(p->KeepsProgress());
        // With a save of 7 that can be read, the run starts from 7. When readers are shut out as
        // well, it falls back to the default 1.
        EXPECT_EQ(p->GetInt("CurrentLevel", 1), c.saveIsRead ? 7 : 1);
        for (int level = 8; level < 12; ++level) p->SetInt("CurrentLevel", level);
        p->DeleteKey("Currency");
        EXPECT_EQ(p->GetInt("CurrentLevel"), 11) << "the run plays on from memory";
        EXPECT_EQ(Log::WarningCount() - warnings, 1) << "no line per write";
    }
    EXPECT_EQ(Log::ErrorCount(), errors);
    if (!unwritable.empty()) {
        // Needed before the next opening, and also for TearDown, which could not empty a folder
        // that refuses writes.
        ASSERT_TRUE(MakeUnwritable(unwritable, false));
    }
    holder.Stop();
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
    auto later = Prefs::Open(file.string());
    EXPECT_TRUE(later->KeepsProgress());
    // The run reached level 11 and deleted Currency, but only in memory: the file still gives 7
    // and 120. Without a save both calls return their defaults.
    EXPECT_EQ(later->GetInt("CurrentLevel", 1), c.withSave ? 7 : 1) << "the save is untouched";
    EXPECT_EQ(later->GetInt("Currency", 0), c.withSave ? 120 : 0);
}

// Each blocker runs with and without a save. LockedForReading is the one case where a save exists
// but cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedStore,
    ::testing::Values(BlockedCase{"LockedForReadingWithSave", Blocker::LockedForReading, true, false},
                      BlockedCase{"LockedForReadingNoSave", Blocker::LockedForReading, false, false},
                      BlockedCase{"LockedForWritingWithSave", Blocker::LockedForWriting, true, true},
                      BlockedCase{"LockedForWritingNoSave", Blocker::LockedForWriting, false, false},
                      BlockedCase{"HeldByReaderWithSave", Blocker::HeldByReader, true, true},
                      BlockedCase{"HeldByReaderNoSave", Blocker::HeldByReader, false, false},
                      BlockedCase{"ReadOnlyFileWithSave", Blocker::ReadOnlyFile, true, true},
                      BlockedCase{"ReadOnlyFileNoSave", Blocker::ReadOnlyFile, false, false},
                      BlockedCase{"ReadOnlyFolderWithSave", Blocker::ReadOnlyFolder, true, true},
                      BlockedCase{"ReadOnlyFolderNoSave", Blocker::ReadOnlyFolder, false, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PrefsFile, StoreTakenByAnotherProcessMidRunWarnsOnceAndPlaysOn) {
    auto p = Prefs::Open(file.string());
    p->SetInt("CurrentLevel", 3);
    LockHolder holder;
    // Readers are still let in; only writes from p are refused from here on.
    ASSERT_TRUE(holder.Start(file, false));
    const int errors = Log::ErrorCount(), warnings = Log::WarningCount();
    for (int level = 4; level < 8; ++level) p->SetInt("CurrentLevel", level);
    EXPECT_EQ(Log::WarningCount() - warnings, 1) << "one line for the fault, none per write";
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_FALSE(p->KeepsProgress());
    EXPECT_EQ(p->GetInt("CurrentLevel"), 7);
    holder.Stop();
    // p is still alive with 7 in memory, yet the file holds 3: the refused writes of 4 to 7 were
    // not written later, when the lock went.
    EXPECT_EQ(Prefs::Open(file.string())->GetInt("CurrentLevel"), 3) << "what was saved before stays saved";
}

TEST_F(PrefsFile, OpenedForReadingPlaysFromTheSaveAndNeverWritesIt) {
    {
        auto owner = Prefs::Open(file.string());
        owner->SetInt("CurrentLevel", 7);
        owner->SetString("LastLevel", "ChapterLevel2");
    }
    // Taken after the owner has closed, so its last copying into the file is already included.
    const auto written = fs::last_write_time(file);
    const int warnings = Log::WarningCount(), errors = Log::ErrorCount();
    {
        auto reader = Prefs::OpenForReading(file.string());
        EXPECT_FALSE(reader->KeepsProgress());
        EXPECT_EQ(reader->GetInt("CurrentLevel"), 7);
        EXPECT_EQ(reader->GetString("LastLevel"), "ChapterLevel2");
        reader->SetInt("CurrentLevel", 8);
        reader->DeleteKey("LastLevel");
        EXPECT_EQ(reader->GetInt("CurrentLevel"), 8) << "the run plays on from memory";
        EXPECT_EQ(reader->CommitCount(), 0);
    }
    EXPECT_EQ(Log::WarningCount(), warnings) << "the caller says why, once";
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_EQ(fs::last_write_time(file), written);
    auto later = Prefs::Open(file.string());
    EXPECT_EQ(later->GetInt("CurrentLevel"), 7);
    EXPECT_EQ(later->GetString("LastLevel"), "ChapterLevel2");
    // A folder with no store yet: nothing is created.
    auto none = Prefs::OpenForReading((dir / "absent.db").string());
    EXPECT_EQ(none->KeyCount(), 0u);
    EXPECT_FALSE(fs::exists(dir / "absent.db"));
}

TEST_F(PrefsFile, OpenedForReadingSeesWhatTheOwnerCommittedAndIsStillWriting) {
    auto owner = Prefs::Open(file.string());
    owner->SetInt("Currency", 12);  // in the owner's log, not yet copied into the file
    // Each reader is a new store opened beside the live owner. One that read only the main file
    // could miss 12, and later 13.
    EXPECT_EQ(Prefs::OpenForReading(file.string())->GetInt("Currency"), 12);
    owner->SetInt("Currency", 13);
    EXPECT_EQ(Prefs::OpenForReading(file.string())->GetInt("Currency"), 13);
}
