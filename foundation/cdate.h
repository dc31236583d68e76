#pragma once
// The one date type of the suite: a "dd/mm/yyyy" text whose arithmetic counts
// weekdays only, so that a weekend date stands for the Friday before it.
// The 12 bytes are written raw into chart files: keep the layout and the zero tail.

#include <ctime>

// Display order of dates: 1 is month first, anything else day first.
enum DateFormatSpecifier { DayFirstDateFormat = 0, MonthFirstDateFormat = 1 };

// The per-user "UserDateFormat" setting (day first when missing).
DateFormatSpecifier ReadUserDateFormat();

class CDate {
public:
    CDate();
    explicit CDate(const char* text);
    CDate(const CDate& other) = default;

    void Init();
    static long AllocatedSize() { return 12; }
    const char* CharDateInStandardFormat() const { return m_date; }
    // The launcher's name for the same text.
    const char* CharDate() const { return m_date; }

    void Set(const char* text);
    CDate& operator=(const char* text);
    CDate& operator=(const CDate& other);
    void SetFromComponents(int day, int month, int year);
    void SetFromInt(unsigned long ddmmyyyy);
    void SetFromYYYMMDD(const char* text);
    bool SetFromYYYYMMDD(const char* text);
    void SetFromSQLDate(const char* text);
    void SetFromDDDashMonthDashYY(const char* text);
    void SetFromDDMMAYYYY(const char* text);
    void SetToday();
    void FromTime_t(long t);
    void FromIntValue(int weekdayNumber);

    int Day() const;
    int Month() const;
    int Year() const;
    int MonthNumber() const;
    void Components(int* day, int* month, int* year) const;
    unsigned long IntRepresentation() const;
    void NoSlashes(char* out) const;
    void CharDateNS(char* out) const { NoSlashes(out); }
    void CharDate1YYMMDD(char* out) const;
    void SQLDateFormat(char* out) const;
    int MonthAndYearChar(char* out) const;
    int DayMonthAndYearChar(char* out) const;
    const char* DayOfWeekChar() const;
    void DayName3(char* out) const;
    void GetFormattedDate(char* out, long size, DateFormatSpecifier order) const;
    // Local time of day "hh:mm:ss" in a buffer that the next call (on this thread) overwrites.
    static const char* GetTimeString();

    bool Valid() const;
    bool Leap() const { return LeapY(FixedYear()); }
    static bool LeapY(int year);
    int DaysInMonth(int month) const;
    int DaysInThisMonth() const { return DaysInMonth(MonthNumber()); }
    int MonthDays(int month) const;
    long YearDays() const;
    int DayOfWeek() const;
    bool WeekEnd() const;
    long ToIntValueNWA() const;
    int ToIntValue() const;

    void AddDays(int n);
    CDate& operator++();
    CDate& operator--();
    void SetLatestWeekDay();
    void SetToBeforeWeekend();
    void SetAtNextNonWeekendDay();
    bool SetAtNextWeekDay(int weekday);
    CDate NearestMonthStartDate() const;

    bool operator<(const CDate& other) const { return ToIntValue() < other.ToIntValue(); }
    bool operator>(const CDate& other) const { return ToIntValue() > other.ToIntValue(); }
    bool operator<=(const CDate& other) const { return ToIntValue() <= other.ToIntValue(); }
    bool operator>=(const CDate& other) const { return ToIntValue() >= other.ToIntValue(); }
    bool operator==(const CDate& other) const;
    bool operator!=(const CDate& other) const { return !(*this == other); }

protected:
    void StandardFormat();

private:
    static thread_local char timeString[12];

    int FixedDay() const;
    int FixedMonth() const;
    int FixedYear() const;
    // Replaces the text, zero-filling the tail; false when it does not fit in 11 characters.
    bool Store(const char* text, int length);
    // Writes "day/month/year" when each field fits its width (2/2/4), else empties the date.
    void WriteFields(const char* format, long day, long month, long year);
    void CopyInput(const char* text);
    // Sets the date from a text that starts with a four-digit year.
    void SetFromYearFirst(const char* text, int monthAt, int dayAt);
    // Writes the value's two digits at the position when it is 1..highest.
    bool SetTwoDigitField(int at, int value, int highest);
    bool SetDayComponent(int day);
    bool SetMonthComponent(int month);
    bool SetYearComponent(int year);

    char m_date[12];
};

static_assert(sizeof(CDate) == 12, "chart files store CDate as its 12 raw bytes");
