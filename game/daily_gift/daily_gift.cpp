#include "game/daily_gift/daily_gift.h"

#include <limits>
#include <optional>

#include "game/progress/currency_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/prefs_transaction.h"

namespace Gloopa::DailyGifts {

using platform::PreferenceStore;

namespace {

std::optional<CalendarDay> LastClaim() {
    return CalendarDay::Parse(PreferenceStore::GetString(DailyGift::kLastDayKey));
}

}  // namespace

int DailyGift::Reward(int day) {
    static constexpr int kCoins[kLongestStreak] = {10, 15, 20, 30, 40, 50, 80};
    if (day < 1) day = 1;
    if (day > kLongestStreak) day = kLongestStreak;
    return kCoins[day - 1];
}

int DailyGift::LastStreakDay() {
    if (!LastClaim()) return 0;
    const int s = PreferenceStore::GetInt(kStreakKey, 0);
    return s >= 1 && s <= kLongestStreak ? s : 0;
}

bool DailyGift::Available(CalendarDay today) {
    const std::optional<CalendarDay> last = LastClaim();
    return !last || today > *last;
}

int DailyGift::StreakDayOn(CalendarDay today) {
    const std::optional<CalendarDay> last = LastClaim();
    const int streak = LastStreakDay();
    if (!last || streak == 0 || today.days != last->days + 1) return 1;
    return streak < kLongestStreak ? streak + 1 : kLongestStreak;
}

int DailyGift::Claim(CalendarDay today) {
    if (!Available(today) || !CurrencyManager::Instance()) return 0;
    const int day = StreakDayOn(today);
    const int coins = Reward(day);
    const int balance = CurrencyManager::Currency();
    const int after =
        balance > std::numeric_limits<int>::max() - coins ? std::numeric_limits<int>::max() : balance + coins;
    {
        platform::PrefsTransaction claim;
        PreferenceStore::SetInt(CurrencyManager::kKey, after);
        PreferenceStore::SetString(kLastDayKey, today.ToString());
        PreferenceStore::SetInt(kStreakKey, day);
    }
    CurrencyManager::SetCurrency(after);
    OnGiftClaimed.Raise(day, coins);
    return coins;
}

}  // namespace Gloopa::DailyGifts
