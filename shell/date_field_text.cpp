/*
 * Turns dates into field text and back, and does day arithmetic by way of a plain day count.
 * ParseDateField eats the text from the front with small readers that shorten the view they are
 * given, and succeeds only if nothing is left over. CDateRange compares day counts to keep a date
 * between two ends.
 */
#include "shell/date_field_text.h"

#include <cctype>
#include <charconv>
#include <chrono>

namespace {

// Reads digits at the start of text; false when there are none or too many.
bool ReadNumber(std::string_view& text, int maxDigits, int* value)
{
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    // A run that is too long fails as a whole instead of being cut: "123" with two digits allowed
    // is refused, and the text stays unread.
    if (digits == 0 || digits > static_cast<size_t>(maxDigits))
        return false;
    std::from_chars(text.data(), text.data() + digits, *value);
    text.remove_prefix(digits);
    return true;
}

bool ReadSeparator(std::string_view& text)
{
    if (text.empty() || (text.front() != '/' && text.front() != '-' && text.front() != '.'))
        return false;
    text.remove_prefix(1);
    return true;
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
}

std::chrono::year_month_day CalendarDay(const CDate& date)
{
    return std::chrono::year_month_day { std::chrono::year { date.Year() },
        std::chrono::month { static_cast<unsigned>(date.Month()) },
        std::chrono::day { static_cast<unsigned>(date.Day()) } };
}

} // namespace

std::string FormatDateField(const CDate& date, DateFormatSpecifier order, bool withWeekday)
{
    char text[16] = {};
    date.GetFormattedDate(text, sizeof text, order);
    if (!withWeekday)
        return text;
    char weekday[4] = {};
    date.DayName3(weekday);
    return std::string(weekday) + "," + text;
}

std::optional<CDate> ParseDateField(std::string_view text, DateFormatSpecifier order)
{
    SkipBlanks(text);
    // Passes over any leading letters without checking that they name a weekday, or the right one.
    while (!text.empty() && std::isalpha(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == ',')
        text.remove_prefix(1);
    SkipBlanks(text);
    int first = 0, second = 0, year = 0;
    if (!ReadNumber(text, 2, &first) || !ReadSeparator(text) || !ReadNumber(text, 2, &second)
        || !ReadSeparator(text))
        return std::nullopt;
    // ReadNumber takes one to four digits, so the characters used up are counted to insist on
    // four; "26" is refused instead of being taken for the year 26.
    const size_t beforeYear = text.size();
    if (!ReadNumber(text, 4, &year) || beforeYear - text.size() != 4)
        return std::nullopt;
    SkipBlanks(text);
    if (!text.empty())
        return std::nullopt;
    // Only here does the order matter: for "Sat,12/31/2026" with the month first, first is 12 and
    // second 31, giving day 31 and month 12.
    const int day = order == MonthFirstDateFormat ? second : first;
    const int month = order == MonthFirstDateFormat ? first : second;
    const std::chrono::year_month_day calendar { std::chrono::year { year },
        std::chrono::month { static_cast<unsigned>(month) }, std::chrono::day { static_cast<unsigned>(day) } };
    // ok() knows month lengths and leap years, so 29/02/2024 passes and 29/02/2026 does not. Years
    // before 1900 are refused as well.
    if (!calendar.ok() || year < 1900)
        return std::nullopt;
    CDate date;
    date.SetFromComponents(day, month, year);
    return date;
}

// Needs a valid date; SetDate in the date control and CDateRange::Set check that before they get
// here.
long CalendarDayNumber(const CDate& date)
{
    return std::chrono::sys_days { CalendarDay(date) }.time_since_epoch().count();
}

CDate DateFromCalendarDayNumber(long dayNumber)
{
    const std::chrono::year_month_day calendar { std::chrono::sys_days { std::chrono::days { dayNumber } } };
    CDate date;
    date.SetFromComponents(static_cast<unsigned>(calendar.day()), static_cast<unsigned>(calendar.month()),
        static_cast<int>(calendar.year()));
    return date;
}

CDate AddCalendarDays(const CDate& date, int days)
{
    // Going through the day count carries over month and year ends: 28/02/2026 plus 1 is
    // 01/03/2026.
    return DateFromCalendarDayNumber(CalendarDayNumber(date) + days);
}

void CDateRange::Set(const CDate* first, const CDate* last)
{
    // The null and validity tests must come before the day counts. Missing, invalid or reversed
    // ends leave the range as it was. Equal ends are accepted and allow a single day.
    if (!first || !last || !first->Valid() || !last->Valid() || CalendarDayNumber(*last) < CalendarDayNumber(*first))
        return;
    m_first = *first;
    m_last = *last;
    m_set = true;
}

CDate CDateRange::Clamp(const CDate& date) const
{
    // Without a range every date passes unchanged; with one, both ends are themselves allowed.
    if (!m_set)
        return date;
    const long day = CalendarDayNumber(date);
    if (day < CalendarDayNumber(m_first))
        return m_first;
    if (day > CalendarDayNumber(m_last))
        return m_last;
    return date;
}
