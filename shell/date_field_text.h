#pragma once
// The text of a date field in the user's date order ("UserDateFormat": day
// first, or month first), read back leniently, and the calendar arithmetic of
// the field's wheel and range. Weekends count: these are calendar days.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/cdate.h"

// "Sat,12/12/2026" with the weekday, else "12/12/2026" (month first: "12/31/2026").
std::string FormatDateField(const CDate& date, DateFormatSpecifier order, bool withWeekday);

// Day, month and year in the given order, separated by '/', '-' or '.', the year
// in four digits; a leading weekday name is passed over. Nothing for a text that
// names no calendar day (31/02/2026, 1/1/26, letters).
std::optional<CDate> ParseDateField(std::string_view text, DateFormatSpecifier order);

// Days since 1 January 1970 (negative before); the same order as the calendar.
long CalendarDayNumber(const CDate& date);
CDate DateFromCalendarDayNumber(long dayNumber);
CDate AddCalendarDays(const CDate& date, int days);

// The days a field accepts; without both ends, every day.
class CDateRange {
public:
    void Set(const CDate* first, const CDate* last);
    bool IsSet() const { return m_set; }
    const CDate& First() const { return m_first; }
    const CDate& Last() const { return m_last; }
    CDate Clamp(const CDate& date) const;

private:
    bool m_set = false;
    CDate m_first;
    CDate m_last;
};
