// The bot's daily-gift claim in the real executable (--autoplay --gift): a run
// killed right after any commit of the store leaves the coins, the claimed day
// and the streak all written or none of them, and the next start pays what
// was not paid, once; a clock set to the same day again or a day back
// (--clock) pays nothing and leaves the store as it was, and the next day
// goes on with the streak.
#include <gtest/gtest.h>

#include "gloopa_process.h"
#include "platform/core/prefs.h"

using namespace gloopa_test;
namespace fs = std::filesystem;

namespace {

struct Gift {
    bool readable = false;
    int coins = -1;
    std::string lastDay;
    int streak = -1;
    bool operator==(const Gift&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Gift& g) {
    return os << g.coins << " coins, last day '" << g.lastDay << "', streak " << g.streak;
}

struct GiftRuns : ScratchDir {
    /// A profile whose last gift was day 3 of a streak, on 2026-12-24.
    fs::path Profile(const std::string& name) {
        const fs::path d = dir / name;
        fs::create_directories(d);
        auto prefs = platform::Prefs::Open((d / "prefs.db").string());
        prefs->SetInt("Currency", 30);
        prefs->SetInt("TutorialShown", 1);
        prefs->SetString("DailyGiftLastDay", "2026-12-24");
        prefs->SetInt("DailyGiftStreak", 3);
        return d;
    }
    static Gift Read(const fs::path& data) {
        Gift g;
        auto p = platform::Prefs::OpenForReading((data / "prefs.db").string());
        g.readable = p->HasKey("Currency");
        g.coins = p->GetInt("Currency", -1);
        g.lastDay = p->GetString("DailyGiftLastDay", "");
        g.streak = p->GetInt("DailyGiftStreak", -1);
        return g;
    }
    /// Ends before the first level's win, so the gift is the only payment.
    static std::string Args(const fs::path& data, const char* day) {
        return std::string("--headless --autoplay --gift --max-seconds 9 --clock ") + day + " --data-dir " +
               data.string();
    }
};

const Gift kBefore{true, 30, "2026-12-24", 3};
const Gift kAfter{true, 60, "2026-12-25", 4};  // day 4 of the streak pays 30

}  // namespace

TEST_F(GiftRuns, AKillAfterAnyCommitLeavesTheWholeClaimOrNoneAndTheNextStartPaysItOnce) {
    const fs::path ref = Profile("reference");
    const GloopaRun whole = Run(Args(ref, "2026-12-25"));
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_NE(whole.err.find("Autoplay gift: claiming day 4 on 2026-12-25"), std::string::npos) << whole.err;
    ASSERT_EQ(Read(ref), kAfter);

    int killPoints = 0, claimed = 0;
    for (int k = 1; k <= 60; ++k) {
        const fs::path d = Profile("kill" + std::to_string(k));
        const GloopaRun r = Run(Args(d, "2026-12-25") + " --crash-after-commit " + std::to_string(k));
        if (r.signal != SIGKILL) {
            // Fewer than k commits: the run went to its end.
            ASSERT_EQ(r.exitCode, 0) << r.err;
            break;
        }
        ++killPoints;
        const Gift after = Read(d);
        ASSERT_TRUE(after == kBefore || after == kAfter) << "killed after commit " << k << ": " << after;
        claimed += after == kAfter;
        // The next start on the same day pays what the killed one did not, and nothing more.
        const GloopaRun again = Run(Args(d, "2026-12-25"));
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(Read(d), kAfter) << "relaunched after the kill at commit " << k;
    }
    std::cout << killPoints << " kill points, the claim was in at " << claimed << " of them\n";
    RecordProperty("kill_points", killPoints);
    EXPECT_GT(claimed, 0);
    EXPECT_GT(killPoints, claimed) << "some kills came before the claim";
}

TEST_F(GiftRuns, TheSameDayTwiceOrADayBackPaysNothingAndTheNextDayGoesOnWithTheStreak) {
    const fs::path d = Profile("clock");
    ASSERT_EQ(Run(Args(d, "2026-12-25")).exitCode, 0);
    ASSERT_EQ(Read(d), kAfter);
    for (const char* day : {"2026-12-25", "2026-12-24", "2026-01-01"}) {
        const GloopaRun r = Run(Args(d, day));
        ASSERT_EQ(r.exitCode, 0) << day << "\n" << r.err;
        EXPECT_EQ(r.Summary().value("errors", -1), 0) << day << "\n" << r.err;
        EXPECT_NE(r.err.find(std::string("Autoplay gift: nothing waits on ") + day), std::string::npos)
            << r.err;
        EXPECT_EQ(Read(d), kAfter) << "on " << day;
    }
    ASSERT_EQ(Run(Args(d, "2026-12-26")).exitCode, 0);
    EXPECT_EQ(Read(d), (Gift{true, 100, "2026-12-26", 5}));  // day 5 pays 40
}
