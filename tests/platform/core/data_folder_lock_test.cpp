// One writer per data folder: the lock is held while its holder lives and is
// let go when the holder ends, however it ends (a SIGKILL included).
#include "platform/core/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder. The process id in its name keeps test runs going on at the same
// time apart, and SetUp clears what an aborted run may have left.
struct LockFolder : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_lock_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A child process that takes the lock and waits to be killed.
    pid_t Holder() {
        // The child reports through this pipe once it has tried to take the lock, so the parent
        // does not race it.
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::string why;
            auto lock = DataFolderLock::Take(dir.string(), why);
            const char held = lock->Held() ? 1 : 0;
            (void)!::write(ready[1], &held, 1);
            // The child stays here with the lock object alive and never returns into the test
            // runner.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 0;
        // Blocks until the child writes. If fork failed there is no writer left, read returns 0
        // and the result is -1.
        const bool got = ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
        return got ? pid : -1;
    }
};

}  // namespace

TEST_F(LockFolder, SecondTakerFindsItTakenUntilTheHolderIsKilled) {
    const pid_t holder = Holder();
    ASSERT_GT(holder, 0);
    std::string why;
    auto second = DataFolderLock::Take(dir.string(), why);
    EXPECT_EQ(second->state(), DataFolderLock::State::TakenByAnother);
    EXPECT_NE(why.find((dir / "gloopa.lock").string()), std::string::npos) << why;

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned, so the holder is gone and its open files are closed before the lock is
    // tried again.
    auto third = DataFolderLock::Take(dir.string(), why);
    EXPECT_TRUE(third->Held()) << "the OS let the lock go with its killed holder";
    // Dropping a taker that never got the lock must not release the one third now holds.
    second.reset();
    EXPECT_TRUE(third->Held());
}

TEST_F(LockFolder, LockIsLetGoWhenItsObjectGoes) {
    std::string why;
    auto first = DataFolderLock::Take(dir.string(), why);
    ASSERT_TRUE(first->Held()) << why;
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(dir.string(), why)->Held());
}

TEST_F(LockFolder, FolderWhereNoLockCanBeMadeIsOwnedByNobody) {
    std::string why;
    // The parent folder is missing as well. Take still returns an object, with a state distinct
    // from TakenByAnother and the reason in why.
    auto lock = DataFolderLock::Take((dir / "missing" / "deeper").string(), why);
    EXPECT_EQ(lock->state(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(why.empty());
}
