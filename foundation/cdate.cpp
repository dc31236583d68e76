/*
 * Keeps a calendar date as text, normally dd/mm/yyyy, and converts it to and from other layouts.
 * Input in slashed or plain digit form is brought to that layout by StandardFormat and
 * WriteFields, because the readers and the in-place setters work on fixed character positions.
 * Arithmetic turns the text into a day number, where 1 is Monday 01/01/1900, or into a weekday
 * number that leaves out Saturdays and Sundays, and FromIntValue turns the latter back into text.
 * Setters may leave a blank or impossible date, so Valid has to be asked before the fields are
 * relied on.
 */
#include "foundation/cdate.h"

#include "foundation/text_helpers.h"
#include "foundation/user_setting_reader.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

// The first row is for common years, the second for leap years; the zero in front lets months
// index from 1.
constexpr int kMonthLength[2][13] = {
    { 0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
    { 0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
};
constexpr const char* kMonthNames[12]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
constexpr const char* kDayNames[7]
    = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
// 400 years of 365 days and their 97 leap days.
constexpr long long kDaysIn400Years = 146097;
// Characters that printf's "%d" gives for the value.
int PrintedWidth(long value)
{
    int width = value < 0 ? 2 : 1;
    for (long rest = value < 0 ? -value : value; rest >= 10; rest /= 10)
        ++width;
    return width;
}

// The difference of two such counts gives the leap years between them: 485 up to 2000 less 460 up
// to 1899 leaves 25.
long long LeapYearsUpTo(long long year)
{
    return year / 4 - year / 100 + year / 400;
}

// Days of the whole years from 1900 up to the year before the given one (none before 1900).
long long DaysBeforeYear(long long year)
{
    if (year <= 1900)
        return 0;
    // For 2000 this is 36500 + 484 - 460 = 36524, which makes 01/01/2000 day 36525.
    return 365 * (year - 1900) + LeapYearsUpTo(year - 1) - LeapYearsUpTo(1899);
}

// Writes the two digits of a value 0..99.
void WriteTwoDigits(char* at, long value)
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

} // namespace

DateFormatSpecifier ReadUserDateFormat()
{
    // Any stored value other than the month-first one counts as day first.
    return ReadUserSettingInt("UserDateFormat", DayFirstDateFormat) == MonthFirstDateFormat
        ? MonthFirstDateFormat
        : DayFirstDateFormat;
}

// One buffer per thread, so GetTimeString on one thread doesn't overwrite another's text.
thread_local char CDate::timeString[12];

CDate::CDate()
{
    Init();
}

CDate::CDate(const char* text)
{
    Init();
    Set(text);
}

void CDate::Init()
{
    std::memset(m_date, 0, sizeof m_date);
}

// Refuses a length that would leave no room for the terminator, or a negative one from a failed
// snprintf, and then keeps the old date. Clearing first is what terminates the shorter copy.
bool CDate::Store(const char* text, int length)
{
    if (length < 0 || length >= static_cast<int>(sizeof m_date))
        return false;
    Init();
    std::memcpy(m_date, text, static_cast<size_t>(length));
    return true;
}

// Blanks the date when a field is too wide for its place, since a longer field would shift the
// ones after it. The format matters only for short years: with %-4ld the year 5 is padded with
// spaces behind it, with %04ld it becomes 0005.
void CDate::WriteFields(const char* format, long day, long month, long year)
{
    if (PrintedWidth(day) > 2 || PrintedWidth(month) > 2 || PrintedWidth(year) > 4) {
        Init();
        return;
    }
    char text[16];
    int length = 10;
    // Every format gives the same text for a four-digit year and fields of 0..99.
    if (day >= 0 && month >= 0 && year >= 1000) {
        WriteTwoDigits(text, day);
        text[2] = '/';
        WriteTwoDigits(text + 3, month);
        text[5] = '/';
        WriteTwoDigits(text + 6, year / 100);
        WriteTwoDigits(text + 8, year % 100);
    } else {
        length = std::snprintf(text, sizeof text, format, day, month, year);
    }
    if (!Store(text, length))
        Init();
}

// Takes ten characters at most; the rest of a longer text is dropped.
void CDate::CopyInput(const char* text)
{
    Init();
    std::strncpy(m_date, text, 10);
}

// The Fixed readers expect the slashed layout; Day, Month and Year also handle plain ddmmyyyy.
int CDate::FixedDay() const
{
    return static_cast<int>(ParseLeadingNumber(m_date, 2));
}

int CDate::FixedMonth() const
{
    return static_cast<int>(ParseLeadingNumber(m_date + 3, 2));
}

int CDate::FixedYear() const
{
    return static_cast<int>(ParseLeadingNumber(m_date + 6, sizeof m_date - 6));
}

// Null clears the date here, while assigning a null text keeps it. Text without slashes is read as
// ddmmyyyy, so 25122004 becomes 25/12/2004; on that path a two-digit year gets no century.
void CDate::Set(const char* text)
{
    if (text == nullptr) {
        Init();
        return;
    }
    CopyInput(text);
    if (std::strchr(m_date, '/') != nullptr) {
        StandardFormat();
    } else if (m_date[0] != '\0') {
        int day, month, year;
        Components(&day, &month, &year);
        WriteFields("%02ld/%02ld/%-4ld", day, month, year);
    }
}

// Unlike Set, this leaves text without slashes as it was given.
CDate& CDate::operator=(const char* text)
{
    if (text != nullptr) {
        CopyInput(text);
        StandardFormat();
    }
    return *this;
}

CDate& CDate::operator=(const CDate& other)
{
    if (this != &other) {
        std::memcpy(m_date, other.m_date, sizeof m_date);
        m_date[sizeof m_date - 1] = '\0';
        StandardFormat();
    }
    return *this;
}

void CDate::StandardFormat()
{
    char* first = std::strchr(m_date, '/');
    if (first == nullptr)
        return;
    char* second = std::strchr(first + 1, '/');
    if (second == nullptr) {
        // With only one slash there is no year to read, so everything from the slash on is
        // cleared: 12/3 leaves 12.
        std::memset(first, 0, static_cast<size_t>(m_date + sizeof m_date - first));
        return;
    }
    long day = ParseLeadingNumber(m_date, static_cast<size_t>(first - m_date));
    long month = ParseLeadingNumber(first + 1, static_cast<size_t>(second - first - 1));
    long year = ParseLeadingNumber(second + 1, std::strlen(second + 1));
    // Two-digit years turn at 80: 79 becomes 2079 and 80 becomes 1980.
    if (year < 80)
        year += 2000;
    else if (year < 100)
        year += 1900;
    WriteFields("%02ld/%02ld/%-4ld", day, month, year);
}

void CDate::SetFromComponents(int day, int month, int year)
{
    WriteFields("%02ld/%02ld/%04ld", day, month, year);
}

void CDate::SetFromInt(unsigned long ddmmyyyy)
{
    char digits[24] = {};
    // A day below 10 loses its leading zero in the number, so 1022005 is put back to 01022005 and
    // stored as 01/02/2005. With fewer digits the text ends at the first one lacking.
    std::snprintf(digits, sizeof digits, "%s%lu", ddmmyyyy < 10000000UL ? "0" : "", ddmmyyyy);
    const char text[11] = { digits[0], digits[1], '/', digits[2], digits[3], '/', digits[4], digits[5],
        digits[6], digits[7], '\0' };
    Store(text, static_cast<int>(std::strlen(text)));
}

// Picks characters by position without checking the length, so callers make sure that four year
// digits and two at monthAt and dayAt exist. It needs no terminator.
void CDate::SetFromYearFirst(const char* text, int monthAt, int dayAt)
{
    const char dated[11] = { text[dayAt], text[dayAt + 1], '/', text[monthAt], text[monthAt + 1], '/',
        text[0], text[1], text[2], text[3], '\0' };
    Set(dated);
}

void CDate::SetFromYYYMMDD(const char* text)
{
    if (!IsAllDigits(text) || std::strlen(text) != 7)
        return;
    // The first of the seven digits is ignored, and the second chooses the century: 9 means 19xx,
    // anything else 20xx. So 1041225 gives 25/12/2004 and 0991231 gives 31/12/1999.
    const char yearFirst[8] = { text[1] == '9' ? '1' : '2', text[1] == '9' ? '9' : '0', text[1], text[2],
        text[3], text[4], text[5], text[6] };
    SetFromYearFirst(yearFirst, 4, 6);
}

// An unknown layout returns false and keeps the old date; a known layout holding an impossible
// date also returns false, but has already replaced it.
bool CDate::SetFromYYYYMMDD(const char* text)
{
    if (text == nullptr)
        return false;
    size_t length = std::strlen(text);
    if (length == 8 && IsAllDigits(text))
        SetFromYearFirst(text, 4, 6);
    else if (length == 10 && std::strchr(text, '/') != nullptr)
        SetFromYearFirst(text, 5, 8);
    else
        return false;
    return Valid();
}

// Only the length is checked, not the separators; text of another length leaves the date alone.
void CDate::SetFromSQLDate(const char* text)
{
    if (text != nullptr && std::strlen(text) == 10)
        SetFromYearFirst(text, 5, 8);
}

// Reads 5-Jan-04 as well as 25-Dec-04, with the month name in either case. Null keeps the old
// date, but any other text that can't be read leaves it blank.
void CDate::SetFromDDDashMonthDashYY(const char* text)
{
    if (text == nullptr)
        return;
    Init();
    size_t length = std::strlen(text);
    bool oneDigitDay = length > 1 && text[1] == '-';
    size_t monthAt = oneDigitDay ? 2 : 3;
    if (length < monthAt + 3)
        return;
    const char dayText[2] = { oneDigitDay ? '0' : text[0], oneDigitDay ? text[0] : text[1] };
    const auto* name = std::find_if(std::begin(kMonthNames), std::end(kMonthNames),
        [&](const char* month) { return strncasecmp(text + monthAt, month, 3) == 0; });
    if (name == std::end(kMonthNames))
        return;
    // Held to the text's length so that a text ending after the month isn't read past its end.
    size_t yearAt = std::min(monthAt + 4, length);
    long year = ParseLeadingNumber(text + yearAt, length - yearAt);
    // A full year is kept: only a two-digit value gets its century here.
    if (year <= 80)
        year += 2000;
    else if (year < 100)
        year += 1900;
    WriteFields("%02ld/%02ld/%-4ld", ParseLeadingNumber(dayText, 2), name - kMonthNames + 1, year);
}

// Expects an apostrophe before the year and puts a slash in its place: 25/12'2004 becomes
// 25/12/2004. The text is stored directly, so a two-digit year stays as it is.
void CDate::SetFromDDMMAYYYY(const char* text)
{
    if (text == nullptr)
        return;
    Init();
    if (strnlen(text, 6) < 6 || text[5] != '\'')
        return;
    char dated[11] = {};
    std::memcpy(dated, text, 5);
    dated[5] = '/';
    std::strncpy(dated + 6, text + 6, 4);
    Store(dated, static_cast<int>(std::strlen(dated)));
}

void CDate::SetToday()
{
    std::tm now = platform::LocalNow();
    SetFromComponents(now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
}

// Takes the day in UTC, whereas SetToday uses local time; a time that can't be converted keeps the
// old date.
void CDate::FromTime_t(long t)
{
    std::time_t when = static_cast<std::time_t>(t);
    std::tm utc {};
    if (gmtime_r(&when, &utc) != nullptr)
        WriteFields("%02ld/%02ld/%04ld", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900L);
}

void CDate::FromIntValue(int weekdayNumber)
{
    long long w = weekdayNumber;
    // Puts back two weekend days for each full five weekdays before this one: 5 stays 5, a Friday,
    // and 6 becomes 8, the Monday after.
    long long dayNumber = w + 2 * ((w - 1) / 5);
    // The year whose days hold the day number: estimated from the 400-year cycle, then corrected.
    long long year = 1900;
    if (dayNumber > 0) {
        // The estimate can be a year out, hence the two loops. Day 366 gives 365 * 400 / 146097 =
        // 0, so 1900, and the first loop moves on to 1901 because only 365 days lie before it.
        year += (dayNumber - 1) * 400 / kDaysIn400Years;
        while (DaysBeforeYear(year + 1) < dayNumber)
            ++year;
        while (year > 1900 && DaysBeforeYear(year) >= dayNumber)
            --year;
    }
    long long yearStart = DaysBeforeYear(year);
    long long dayOfYear = dayNumber - yearStart;
    int month = 0;
    long long monthStart = 0;
    const int* lengths = kMonthLength[LeapY(static_cast<int>(year)) ? 1 : 0];
    if (dayOfYear > 0) {
        // Stops at the month holding the day: day 60 is 1 March in a common year and 29 February
        // in a leap year. For day numbers of 0 or less the month stays 0.
        for (month = 1; month < 12 && monthStart + lengths[month] < dayOfYear; ++month)
            monthStart += lengths[month];
    }
    long long day = std::clamp<long long>(dayOfYear - monthStart, -kParsedNumberLimit, kParsedNumberLimit);
    WriteFields("%02ld/%02ld/%ld", static_cast<long>(day), month, static_cast<long>(year));
}

int CDate::Day() const
{
    return static_cast<int>(ParseLeadingNumber(m_date, 2));
}

int CDate::Month() const
{
    bool slashed = std::strchr(m_date, '/') != nullptr;
    return static_cast<int>(ParseLeadingNumber(m_date + (slashed ? 3 : 2), 2));
}

int CDate::Year() const
{
    size_t at = std::strchr(m_date, '/') != nullptr ? 6 : 4;
    return static_cast<int>(ParseLeadingNumber(m_date + at, sizeof m_date - at));
}

// Computes on the characters unchecked: a blank date gives -48 * 10 - 48 = -528, so callers test
// for 1 to 12.
int CDate::MonthNumber() const
{
    return (m_date[3] - '0') * 10 + (m_date[4] - '0');
}

void CDate::Components(int* day, int* month, int* year) const
{
    bool slashed = std::strchr(m_date, '/') != nullptr;
    *day = Day();
    *month = Month();
    *year = static_cast<int>(ParseLeadingNumber(m_date + (slashed ? 6 : 4), 4));
}

// Gives the number SetFromInt takes, 25122004 for 25/12/2004. It doesn't sort by time, as the day
// comes first.
unsigned long CDate::IntRepresentation() const
{
    int day, month, year;
    Components(&day, &month, &year);
    return static_cast<unsigned long>(day * 1000000L + month * 10000L + year);
}

// The caller's buffer must hold nine bytes.
void CDate::NoSlashes(char* out) const
{
    const char digits[9]
        = { m_date[0], m_date[1], m_date[3], m_date[4], m_date[6], m_date[7], m_date[8], m_date[9], '\0' };
    std::memcpy(out, digits, sizeof digits);
}

// Writes the seven digits that SetFromYYYMMDD's counterpart layout uses, always led by 1:
// 25/12/2004 gives 1041225. The buffer needs eight bytes.
void CDate::CharDate1YYMMDD(char* out) const
{
    if (out == nullptr)
        return;
    const char stem[8] = { '1', m_date[8], m_date[9], m_date[3], m_date[4], m_date[0], m_date[1], '\0' };
    std::memcpy(out, stem, sizeof stem);
}

void CDate::SQLDateFormat(char* out) const
{
    const char text[11] = { m_date[6], m_date[7], m_date[8], m_date[9], '-', m_date[3], m_date[4], '-',
        m_date[0], m_date[1], '\0' };
    std::memcpy(out, text, sizeof text);
}

// Writes text such as Dec04 into at least six bytes. The result is 5 even when a bad month leaves
// the text empty.
int CDate::MonthAndYearChar(char* out) const
{
    out[0] = '\0';
    int month = MonthNumber();
    if (month >= 1 && month <= 12)
        std::snprintf(out, 6, "%s%c%c", kMonthNames[month - 1], m_date[8], m_date[9]);
    return 5;
}

int CDate::DayMonthAndYearChar(char* out) const
{
    out[0] = '\0';
    int month = MonthNumber();
    if (month >= 1 && month <= 12)
        std::snprintf(out, 8, "%02d%s%c%c", Day(), kMonthNames[month - 1], m_date[8], m_date[9]);
    return 7;
}

const char* CDate::DayOfWeekChar() const
{
    // DayOfWeek stays within 1 to 7 even for an unreadable date, so the index is always in range.
    return kDayNames[DayOfWeek() - 1];
}

void CDate::DayName3(char* out) const
{
    std::snprintf(out, 4, "%.3s", DayOfWeekChar());
}

// A buffer under 12 bytes is left untouched, so the caller can't count on a terminator there.
void CDate::GetFormattedDate(char* out, long size, DateFormatSpecifier order) const
{
    if (out == nullptr || size < 12)
        return;
    if (order == MonthFirstDateFormat)
        std::snprintf(out, static_cast<size_t>(size), "%c%c/%c%c/%.6s", m_date[3], m_date[4], m_date[0],
            m_date[1], m_date + 6);
    else
        std::snprintf(out, static_cast<size_t>(size), "%.11s", m_date);
}

const char* CDate::GetTimeString()
{
    std::tm now = platform::LocalNow();
    std::snprintf(timeString, sizeof timeString, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    return timeString;
}

// The year isn't checked by itself; it only decides the length of February.
bool CDate::Valid() const
{
    int month = FixedMonth();
    int day = FixedDay();
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month);
}

bool CDate::LeapY(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CDate::DaysInMonth(int month) const
{
    if (month < 1 || month > 12)
        return 0;
    return kMonthLength[Leap() ? 1 : 0][month];
}

int CDate::MonthDays(int month) const
{
    const int* lengths = kMonthLength[Leap() ? 1 : 0];
    int days = 0;
    for (int before = 1; before < std::min(month, 13); ++before)
        days += lengths[before];
    return days;
}

long CDate::YearDays() const
{
    return static_cast<long>(DaysBeforeYear(FixedYear()));
}

// Returns 0 when the day is outside 1 to 31 or the month is above 12, where MonthDays reaches a
// whole year's 365 or 366 days.
long CDate::ToIntValueNWA() const
{
    int day = FixedDay();
    if (day < 1 || day > 31)
        return 0;
    int monthDays = MonthDays(FixedMonth());
    if (monthDays >= 365 || monthDays < 0)
        return 0;
    return YearDays() + monthDays + day;
}

int CDate::ToIntValue() const
{
    long dayNumber = ToIntValueNWA();
    // Takes two days off per full week and one more on a Saturday, so a weekend shares its
    // Friday's number: days 5, 6 and 7 all give 5, and Monday, day 8, gives 6.
    long weekdayNumber = dayNumber - 2 * (dayNumber / 7) - (dayNumber % 7 == 6 ? 1 : 0);
    return static_cast<int>(weekdayNumber);
}

int CDate::DayOfWeek() const
{
    // 1 is Sunday and 7 Saturday. A date that counts as day 0 gives 1, so WeekEnd is true for it
    // too.
    return static_cast<int>(ToIntValueNWA() % 7) + 1;
}

bool CDate::WeekEnd() const
{
    int weekday = DayOfWeek();
    return weekday == 1 || weekday == 7;
}

// Counts in weekdays: Friday plus 1 is Monday. A weekend starts from its Friday, so Saturday plus
// 1 is Monday, but Saturday minus 1 is Thursday.
void CDate::AddDays(int n)
{
    FromIntValue(ToIntValue() + n);
}

CDate& CDate::operator++()
{
    AddDays(1);
    return *this;
}

CDate& CDate::operator--()
{
    AddDays(-1);
    return *this;
}

void CDate::SetLatestWeekDay()
{
    SetToday();
    // The round trip through the weekday number turns a Saturday or Sunday into the Friday before.
    if (WeekEnd())
        FromIntValue(ToIntValue());
}

void CDate::SetToBeforeWeekend()
{
    if (!WeekEnd())
        return;
    int step = DayOfWeek() == 7 ? 1 : 2;
    int day = FixedDay() - step;
    int month = FixedMonth();
    int year = FixedYear();
    if (day <= 0) {
        bool exact = day == 0;
        if (--month < 1) {
            month = 12;
            --year;
        }
        // Day 0 is the last day of the month before and day -1 the one before that: Sunday 1 March
        // goes back to 27 February in a common year.
        day = DaysInMonth(month) - (exact ? 0 : 1);
    }
    SetFromComponents(day, month, year);
}

// Moves on even when the date is already a weekday.
void CDate::SetAtNextNonWeekendDay()
{
    AddDays(1);
}

// Overwrites two characters in place, so the date must already have its slashes; a value out of
// range changes nothing.
bool CDate::SetTwoDigitField(int at, int value, int highest)
{
    if (value < 1 || value > highest)
        return false;
    WriteTwoDigits(m_date + at, value);
    return true;
}

bool CDate::SetDayComponent(int day)
{
    return SetTwoDigitField(0, day, 31);
}

bool CDate::SetMonthComponent(int month)
{
    return SetTwoDigitField(3, month, 12);
}

bool CDate::SetYearComponent(int year)
{
    if (year < 1970 || year > 2999)
        return false;
    WriteTwoDigits(m_date + 6, year / 100);
    WriteTwoDigits(m_date + 8, year % 100);
    return true;
}

bool CDate::SetAtNextWeekDay(int weekday)
{
    // The component setters write into fixed positions, so only a whole date may be walked.
    if (weekday < 1 || weekday > 7 || !Valid())
        return false;
    // A date already on the wanted weekday stays. Otherwise it steps day by day: 30/04 tries
    // 31/04, which isn't valid, and goes on to 01/05. The day is set to 1 before the month moves,
    // so that a short month can't make the new date invalid.
    while (DayOfWeek() != weekday) {
        if (SetDayComponent(FixedDay() + 1) && Valid())
            continue;
        SetDayComponent(1);
        if (SetMonthComponent(FixedMonth() + 1) && Valid())
            continue;
        SetMonthComponent(1);
        SetYearComponent(FixedYear() + 1);
        if (!Valid())
            return false;
    }
    return true;
}

CDate CDate::NearestMonthStartDate() const
{
    CDate start(*this);
    int day = FixedDay();
    // In a month of 30 or 31 days the 15th goes back to the 1st and the 16th goes on to the next
    // month.
    if (day < DaysInThisMonth() + 1 - day) {
        start.m_date[0] = '0';
        start.m_date[1] = '1';
        return start;
    }
    int month = FixedMonth() + 1;
    int year = FixedYear();
    if (month > 12) {
        month = 1;
        ++year;
    }
    start.SetFromComponents(1, month, year);
    return start;
}

// Compares the stored text, so the same day held with and without slashes is not equal.
bool CDate::operator==(const CDate& other) const
{
    return std::strncmp(m_date, other.m_date, sizeof m_date) == 0;
}
