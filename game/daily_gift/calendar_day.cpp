/*
 * Turns calendar dates into a single day number and back, so days can be compared and subtracted
 * as integers. FromDate does not check its arguments; text is checked in Parse before it gets
 * there. Today uses the local date unless SetToday has fixed one.
 */
#include "game/daily_gift/calendar_day.h"

#include <cstdio>
#include <ctime>

namespace Gloopa::DailyGifts {

namespace {

std::optional<CalendarDay> gToday;

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

// Days from 1970-01-01 to a civil date (the proleptic Gregorian calendar).
CalendarDay CalendarDay::FromDate(int year, int month, int day) {
    // Years run from March here, which puts the leap day last; January and February belong to the
    // year before.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080;
    // their sum is 719468, so the result is 0.
    return CalendarDay{static_cast<long long>(era) * 146097 + doe - 719468};
}

std::string CalendarDay::ToString() const {
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // Back from March-based months: mp 0 is March, and mp 10 is January of the next year.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", y, m, d);
    return buf;
}

std::optional<CalendarDay> CalendarDay::Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return std::nullopt;
    const int y = std::stoi(text.substr(0, 4));
    const int m = std::stoi(text.substr(5, 2));
    const int d = std::stoi(text.substr(8, 2));
    // The month is checked before DaysIn uses it as a table index.
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return std::nullopt;
    return FromDate(y, m, d);
}

CalendarDay CalendarDay::Today() {
    if (gToday) return *gToday;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void CalendarDay::SetToday(std::optional<CalendarDay> day) { gToday = day; }

}  // namespace Gloopa::DailyGifts
