#pragma once
// The daily gift: once per calendar day (local time) the start screen offers
// coins, more for each day in a row a gift was taken, up to day 7 (later days
// pay day 7's). Missing a day starts the streak again at day 1. The store
// keeps the day of the last claim ("DailyGiftLastDay", "YYYY-MM-DD") and its
// streak day ("DailyGiftStreak", 1 to 7); a claim writes both and the new
// balance in one store commit. A clock set back before the last claim offers
// nothing until that day has passed again, so no day pays twice; stored
// values that make no sense count as no claim yet (with one warning, and are
// removed from the store).
#include "game/daily_gift/calendar_day.h"
#include "platform/core/event.h"

namespace Gloopa::DailyGifts {

class DailyGift {
  public:
    static constexpr const char* kLastDayKey = "DailyGiftLastDay";
    static constexpr const char* kStreakKey = "DailyGiftStreak";
    static constexpr int kLongestStreak = 7;

    /// A gift was taken: the streak day and the coins it paid.
    static inline platform::Event<int, int> OnGiftClaimed{"DailyGift.OnGiftClaimed"};

    /// Coins the gift of streak day `day` (1..7) pays.
    static int Reward(int day);
    /// Whether a gift waits on `today`.
    static bool Available(CalendarDay today);
    /// The streak day a claim on `today` would be (1 after a gap or a first claim).
    static int StreakDayOn(CalendarDay today);
    /// The streak day of the last claim (0 when none or nonsense).
    static int LastStreakDay();
    /// Takes the gift of `today` when one waits: the coins, the day and the
    /// streak in one commit, then the balance's update event. Returns the coins
    /// paid (0: nothing waited, or no balance to pay into).
    static int Claim(CalendarDay today);
};

}  // namespace Gloopa::DailyGifts
