#pragma once
// A calendar day ("YYYY-MM-DD") as a count of days, so that "the day after"
// and "a day was skipped" are plain arithmetic. Today comes from the local
// clock unless a run sets the day (--clock).
#include <optional>
#include <string>

namespace Gloopa::DailyGifts {

struct CalendarDay {
    long long days = 0;  // days since 1970-01-01

    /// "2026-12-25" (years 1970 to 9999, real months and days); nullopt for anything else.
    static std::optional<CalendarDay> Parse(const std::string& text);
    static CalendarDay FromDate(int year, int month, int day);
    std::string ToString() const;

    /// The local calendar day now, or the day set with SetToday.
    static CalendarDay Today();
    /// Fixes the day Today() answers (tests and --clock); nullopt goes back to the clock.
    static void SetToday(std::optional<CalendarDay> day);

    auto operator<=>(const CalendarDay&) const = default;
};

}  // namespace Gloopa::DailyGifts
