// The daily gift: calendar days, the streak over days in a row, a skipped day
// and a clock set back, what the store holds, and the gift screen through taps.
#include "game/daily_gift/daily_gift.h"

#include <gtest/gtest.h>

#include "game/daily_gift/gift_screen.h"
#include "game/progress/currency_manager.h"
#include "game/shipped_scenes_fixture.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

using namespace Gloopa;
using Gloopa::DailyGifts::CalendarDay;
using Gloopa::DailyGifts::DailyGift;

namespace {

CalendarDay Day(const char* s) {
    const auto d = CalendarDay::Parse(s);
    EXPECT_TRUE(d.has_value()) << s;
    return d.value_or(CalendarDay{});
}

struct GiftLevel : game_testing::ShippedScenesFixture {
    void Enter(int coins) {
        prefs().SetInt("Currency", coins);
        prefs().SetInt("TutorialShown", 1);
        GameManager::FirstLevelInSession = true;
        LoadNow("Level1");
        Frames(2);
    }
    void TearDown() override {
        CalendarDay::SetToday(std::nullopt);
        ShippedScenesFixture::TearDown();
    }
};

}  // namespace

TEST(CalendarDay, ReadsOnlyRealDaysAndCountsAcrossMonthsAndYears) {
    for (const char* bad : {"", "2026-1-01", "2026-13-01", "2026-00-10", "2023-02-29", "2026-04-31",
                            "1969-12-31", "abcd-ef-gh", "2026/12/25", "2026-12-25 ", "+026-12-25"})
        EXPECT_FALSE(CalendarDay::Parse(bad).has_value()) << bad;
    for (const char* good : {"1970-01-01", "2024-02-29", "2026-12-25", "9999-12-31"})
        EXPECT_EQ(Day(good).ToString(), good);
    EXPECT_EQ(Day("1970-01-01").days, 0);
    EXPECT_EQ(CalendarDay{Day("2026-12-31").days + 1}.ToString(), "2027-01-01");
    EXPECT_EQ(CalendarDay{Day("2024-02-28").days + 1}.ToString(), "2024-02-29");
    EXPECT_EQ(CalendarDay{Day("2023-02-28").days + 1}.ToString(), "2023-03-01");
}

TEST_F(GiftLevel, TheStreakGrowsDayByDayToSevenRestartsAfterAGapAndAClockSetBackPaysNothing) {
    Enter(0);
    struct Step {
        const char* today;
        int paid;    // coins the claim pays (0: nothing waits)
        int streak;  // the stored streak day afterwards
    };
    const Step steps[] = {
        {"2026-12-25", 10, 1},  // the first gift
        {"2026-12-25", 0, 1},   // the same day again
        {"2026-12-26", 15, 2},  // the day after
        {"2026-12-27", 20, 3}, {"2026-12-28", 30, 4}, {"2026-12-29", 40, 5},
        {"2026-12-30", 50, 6}, {"2026-12-31", 80, 7},  // day 7, over the year's end next
        {"2027-01-01", 80, 7},                         // past day 7 the streak stays at 7
        {"2027-01-03", 10, 1},                         // a skipped day starts again
        {"2027-01-02", 0, 1},                          // the clock set back a day
        {"2026-06-01", 0, 1},                          // and far back
        {"2027-01-03", 0, 1},                          // back to the day already paid
        {"2027-01-04", 15, 2},                         // and on: the streak goes on from where it was
    };
    int coins = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.today);
        const CalendarDay today = Day(s.today);
        EXPECT_EQ(DailyGift::Available(today), s.paid > 0);
        EXPECT_EQ(DailyGift::Claim(today), s.paid);
        coins += s.paid;
        EXPECT_EQ(CurrencyManager::Currency(), coins);
        EXPECT_EQ(prefs().GetInt("Currency"), coins);
        EXPECT_EQ(prefs().GetInt(DailyGift::kStreakKey), s.streak);
        EXPECT_FALSE(DailyGift::Available(today)) << "never twice in a day";
    }
    EXPECT_EQ(prefs().GetString(DailyGift::kLastDayKey), "2027-01-04");
}

TEST_F(GiftLevel, StoredValuesThatMakeNoSenseCountAsNoClaimYet) {
    Enter(5);
    const struct {
        const char* lastDay;
        int streak;
    } stores[] = {{"yesterday", 3}, {"2026-02-30", 2}, {"2026-12-24", 99}, {"2026-12-24", -4}};
    for (const auto& st : stores) {
        SCOPED_TRACE(st.lastDay);
        prefs().SetString(DailyGift::kLastDayKey, st.lastDay);
        prefs().SetInt(DailyGift::kStreakKey, st.streak);
        EXPECT_TRUE(DailyGift::Available(Day("2026-12-25")));
        EXPECT_EQ(DailyGift::StreakDayOn(Day("2026-12-25")), 1);
    }
    // A balance at the top of the range is not wrapped round by a gift.
    CurrencyManager::SetCurrency(std::numeric_limits<int>::max() - 3);
    EXPECT_GT(DailyGift::Claim(Day("2026-12-25")), 0);
    EXPECT_EQ(CurrencyManager::Currency(), std::numeric_limits<int>::max());
}

TEST_F(GiftLevel, TheGiftScreenOffersClaimsOnceAndGoesBackToTheStartScreen) {
    CalendarDay::SetToday(Day("2026-12-25"));
    Enter(7);
    auto* screen = world->FindObjectOfType<DailyGifts::GiftScreen>();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    EXPECT_EQ(Label("GiftButton"), "GIFT!");
    Tap("GiftButton");
    ASSERT_TRUE(screen->IsOpen());
    EXPECT_FALSE(screen->startScreen->activeSelf());
    EXPECT_EQ(Label("ClaimGiftButton"), "CLAIM +10");
    Tap("ClaimGiftButton");
    EXPECT_EQ(CurrencyManager::Currency(), 17);
    EXPECT_EQ(Label("ClaimGiftButton"), "CLAIMED");
    Tap("ClaimGiftButton");  // no longer pressable: nothing more
    EXPECT_EQ(CurrencyManager::Currency(), 17);
    Tap("GiftBackButton");
    Frames(2);
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(screen->startScreen->activeSelf()) << "the release on BACK does not start the level";
    EXPECT_EQ(Label("GiftButton"), "GIFT");
}
