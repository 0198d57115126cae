#include "platform/core/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct PrefsFile : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_prefs_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
        p->DeleteKey("Currency");
    }
    auto p = Prefs::Open(file.string());
    EXPECT_EQ(p->GetInt("CurrentLevel"), 4);
    EXPECT_FLOAT_EQ(p->GetFloat("Volume"), 0.5f);
    EXPECT_EQ(p->GetString("LastLevel"), "Level3");
    EXPECT_FALSE(p->HasKey("Currency"));
    EXPECT_EQ(p->GetInt("Missing", 7), 7);
    p->DeleteAll();
    EXPECT_EQ(Prefs::Open(file.string())->KeyCount(), 0u);
}

TEST_F(PrefsFile, WriteSurvivesSigkillRightAfterIt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto p = Prefs::Open(file.string());
        p->SetInt("Currency", 42);
        ::kill(::getpid(), SIGKILL);  // no destructor, no clean-up
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Prefs::Open(file.string())->GetInt("Currency"), 42);
}

TEST_F(PrefsFile, GarbageFileGivesOneErrorAndAnEmptyStore) {
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database at all, just some garbage bytes \x01\x02\x03";
        for (int i = 0; i < 2000; ++i) out << static_cast<char>(i * 37);
    }
    const int before = Log::ErrorCount();
    auto p = Prefs::Open(file.string());
    EXPECT_EQ(Log::ErrorCount() - before, 1);
    EXPECT_EQ(p->KeyCount(), 0u);
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1")) << "the broken file is kept aside, not deleted";
    p->SetInt("CurrentLevel", 2);
    EXPECT_EQ(Prefs::Open(file.string())->GetInt("CurrentLevel"), 2) << "the fresh store works";
}
