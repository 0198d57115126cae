// Writes grouped in one commit reach the file together or not at all, also
// when the process is killed in the middle of the group.
#include "platform/core/prefs_transaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/core/prefs.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Starts each test from Currency 5 and CurrentLevel 1, while the group writes 9 and 2. A half-kept
// group would therefore show up as a mixed pair such as 9 and 1.
struct PrefsGroup : ::testing::Test {
    fs::path dir;
    std::string file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_prefs_group_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.db").string();
        // Closed when SetUp returns, so no open SQLite connection is carried across the fork in
        // KilledChild.
        auto p = Prefs::Open(file);
        p->SetInt("Currency", 5);
        p->SetInt("CurrentLevel", 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A child process writes two keys in a group (nested when asked) and is
    /// killed after `writes` of them, before or after the group ends.
    void KilledChild(int writes, bool killAfterGroup, bool nested) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto p = Prefs::Open(file);
            {
                PrefsTransaction outer(*p);
                p->SetInt("Currency", 9);
                EXPECT_EQ(p->GetInt("Currency"), 9) << "reads inside see the group's writes";
                if (writes == 1) ::kill(::getpid(), SIGKILL);
                {
                    // Opened in every case. When not nested it stays empty, and its end must not
                    // commit the outer group's first write.
                    PrefsTransaction inner(*p);
                    if (nested) p->SetInt("CurrentLevel", 2);
                }
                if (!nested) p->SetInt("CurrentLevel", 2);
                // The outer group is still open here, so even with both writes done and the inner
                // group ended, nothing may be on file.
                if (!killAfterGroup) ::kill(::getpid(), SIGKILL);
            }
            ::kill(::getpid(), SIGKILL);  // no destructor, no clean-up
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
};

}  // namespace

TEST_F(PrefsGroup, KillInsideTheGroupKeepsNeitherWriteAndAfterItKeepsBoth) {
    struct Case {
        const char* name;
        int writes;
        bool killAfterGroup, nested;
        int currency, level;
    };
    for (const Case& c : {Case{"after the first write", 1, false, false, 5, 1},
                          Case{"after both writes", 2, false, false, 5, 1},
                          Case{"after an inner group ended", 2, false, true, 5, 1},
                          Case{"after the group ended", 2, true, false, 9, 2},
                          Case{"after a nested group ended", 2, true, true, 9, 2}}) {
        // The fixture has already run this once. It is repeated because an earlier case may have
        // left 9 and 2 on file, and it empties the folder before it writes 5 and 1 again.
        SetUp();
        KilledChild(c.writes, c.killAfterGroup, c.nested);
        auto p = Prefs::Open(file);
        EXPECT_EQ(p->GetInt("Currency"), c.currency) << c.name;
        EXPECT_EQ(p->GetInt("CurrentLevel"), c.level) << c.name;
    }
}

TEST(PrefsGroupInMemory, GroupOnAStoreWithoutFileJustWrites) {
    auto p = Prefs::InMemory();
    {
        PrefsTransaction batch(*p);
        p->SetInt("Currency", 3);
    }
    EXPECT_EQ(p->GetInt("Currency"), 3);
}

TEST_F(PrefsGroup, EveryCommitEndsInTheAfterCommitHooksOncePerWriteOrOutermostGroup) {
    auto p = Prefs::Open(file);
    std::vector<int> seen;  // the balance on file when each hook ran
    // The hook opens a second store on the same file, so it sees only what is committed, not what
    // p holds in an open group.
    p->AddAfterCommit([&] { seen.push_back(Prefs::Open(file)->GetInt("Currency")); });
    p->SetInt("Currency", 6);
    {
        PrefsTransaction outer(*p);
        p->SetInt("Currency", 7);
        {
            PrefsTransaction inner(*p);
            p->SetInt("CurrentLevel", 3);
            p->DeleteKey("Missing");
        }
        // The one entry comes from the single write of 6 before the group. The end of the inner
        // group added none.
        EXPECT_EQ(seen.size(), 1u) << "nothing is committed while a group is open";
        p->SetInt("Currency", 8);
    }
    p->DeleteKey("CurrentLevel");
    p->DeleteAll();
    // 6 from the single write, 8 from the outer group (its 7 was never on file alone), 8 again
    // when CurrentLevel is deleted, and 0 once DeleteAll has removed the key.
    EXPECT_EQ(seen, (std::vector<int>{6, 8, 8, 0}));
    // The two writes in SetUp went through another Prefs object and are not counted here.
    EXPECT_EQ(p->CommitCount(), 4);

    auto memory = Prefs::InMemory();
    // -1 is no balance used above, so a hook that ran by mistake would stand out in the list.
    memory->AddAfterCommit([&] { seen.push_back(-1); });
    memory->SetInt("Currency", 1);
    EXPECT_EQ(memory->CommitCount(), 0) << "a store without a file commits nothing";
    EXPECT_EQ(seen.size(), 4u);
}
