#pragma once
// Weekday numbers as the database stores dates: calendar days counted from
// 31/12/1899 with weekends folded onto the Friday before, so the difference of
// two numbers counts weekdays. Integer-only, for the hot paths of the readers.

namespace weekday {

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
};

constexpr bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month)
{
    constexpr int lengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

constexpr bool IsValid(int year, int month, int day)
{
    return year >= 1900 && year <= 2999 && month >= 1 && month <= 12 && day >= 1
        && day <= DaysInMonth(year, month);
}

// Days since 01/01/1970 of a date in the proleptic Gregorian calendar.
constexpr int DaysSinceEpoch(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr Ymd FromDaysSinceEpoch(int days)
{
    const int z = days + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    return { yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

// 01/01/1900 is calendar day 1.
constexpr int kEpochCalendarDay = 25568;

// The weekday number of a date; 0 when the date is not valid.
constexpr int FromYmd(int year, int month, int day)
{
    if (!IsValid(year, month, day))
        return 0;
    const int d = DaysSinceEpoch(year, month, day) + kEpochCalendarDay;
    return d - 2 * (d / 7) - (d % 7 == 6 ? 1 : 0);
}

// The date (always Monday to Friday) of a weekday number above 0.
constexpr Ymd ToYmd(int number)
{
    const int d = number + 2 * ((number - 1) / 5);
    return FromDaysSinceEpoch(d - kEpochCalendarDay);
}

static_assert(FromYmd(1900, 1, 1) == 1 && FromYmd(1900, 1, 5) == 5 && FromYmd(1900, 1, 8) == 6);
static_assert(
    FromYmd(2011, 1, 1) == FromYmd(2010, 12, 31) && FromYmd(2011, 1, 3) == FromYmd(2010, 12, 31) + 1);
static_assert(ToYmd(6).day == 8 && ToYmd(FromYmd(2026, 12, 11)).day == 11);

} // namespace weekday
