/*
 * Works out the daily gift from two stored values, the day of the last claim and its streak day,
 * which are read from the preference store on each call. LastClaim and LastStreakDay check those
 * values, and Available and StreakDayOn compare them with the day the caller passes in. Claim
 * combines all of these, stores the result and then tells the listeners.
 */
#include "game/daily_gift/daily_gift.h"

#include <limits>
#include <optional>

#include "game/progress/currency_manager.h"
#include "game/progress/stored_value.h"
#include "platform/core/prefs.h"
#include "platform/core/prefs_transaction.h"

namespace Gloopa::DailyGifts {

using platform::PreferenceStore;

namespace {

// A stored value that makes no sense is warned of once and then removed, so
// it reads as absent from then on: no claim yet, or no streak to go on with.

std::optional<CalendarDay> LastClaim() {
    if (!PreferenceStore::HasKey(DailyGift::kLastDayKey)) return std::nullopt;
    const std::string stored = PreferenceStore::GetString(DailyGift::kLastDayKey);
    const std::optional<CalendarDay> day = CalendarDay::Parse(stored);
    if (!day) {
        StoredValue::Warn(DailyGift::kLastDayKey, StoredValue::Quoted(stored),
                          "is not a calendar day (YYYY-MM-DD)", "no claim yet");
        PreferenceStore::DeleteKey(DailyGift::kLastDayKey);
    }
    return day;
}

}  // namespace

int DailyGift::Reward(int day) {
    static constexpr int kCoins[kLongestStreak] = {10, 15, 20, 30, 40, 50, 80};
    if (day < 1) day = 1;
    if (day > kLongestStreak) day = kLongestStreak;
    // Day 1 sits at index 0. The clamp above keeps the index within 0 to 6, so day 0 pays 10 and
    // day 9 pays 80.
    return kCoins[day - 1];
}

int DailyGift::LastStreakDay() {
    if (!LastClaim() || !PreferenceStore::HasKey(kStreakKey)) return 0;
    const int s = PreferenceStore::GetInt(kStreakKey, 0);
    if (s >= 1 && s <= kLongestStreak) return s;
    StoredValue::Warn(kStreakKey, std::to_string(s),
                      "is not a streak day (1 to " + std::to_string(kLongestStreak) + ")",
                      "no streak (the next gift is day 1)");
    PreferenceStore::DeleteKey(kStreakKey);
    return 0;
}

bool DailyGift::Available(CalendarDay today) {
    const std::optional<CalendarDay> last = LastClaim();
    return !last || today > *last;
}

int DailyGift::StreakDayOn(CalendarDay today) {
    const std::optional<CalendarDay> last = LastClaim();
    const int streak = LastStreakDay();
    // A last claim on the 10th with streak 3 gives 4 on the 11th, but 1 on the 12th.
    if (!last || streak == 0 || today.days != last->days + 1) return 1;
    return streak < kLongestStreak ? streak + 1 : kLongestStreak;
}

int DailyGift::Claim(CalendarDay today) {
    if (!Available(today) || !CurrencyManager::Instance()) return 0;
    // Must come before the writes below: once today is stored as the last claim, the streak would
    // work out as 1.
    const int day = StreakDayOn(today);
    const int coins = Reward(day);
    const int balance = CurrencyManager::Currency();
    // Compares by subtraction because balance + coins could overflow; a balance too close to the
    // int maximum ends at the maximum.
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
