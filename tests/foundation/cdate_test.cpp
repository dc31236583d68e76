/*
 * Checks a date class that keeps its value as text in twelve raw bytes, normally day/month/year,
 * and works out day numbers, weekdays and validity from it. Most tests are tables run through one
 * shared body; where setters or moves differ in their arguments, the row carries the call as a
 * function. Weekday numbers count Monday to Friday only, and ordering, stepping and adding days
 * follow them. The tests that fix the clock or install a settings reader take it away again.
 */
#include "foundation/cdate.h"

#include "foundation/registry_helpers.h"
#include "foundation/user_setting_reader.h"
#include "platform/clock.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Returning a std::string makes EXPECT_EQ compare characters; two char pointers would be compared
// by address.
std::string Text(const CDate& date)
{
    return date.CharDateInStandardFormat();
}

// Gives a date rather than a text, so a test can reach the assignment from another date.
CDate Dated(const char* text)
{
    return CDate(text);
}

// Bytes after the text's end must be zero: chart files store the 12 bytes raw.
void ExpectZeroTail(const CDate& date)
{
    const char* bytes = reinterpret_cast<const char*>(&date);
    // strnlen stops at the end of the object, so a text without its closing zero gives 12 and
    // fails the next check instead of being read past the end.
    size_t length = strnlen(bytes, sizeof(CDate));
    ASSERT_LT(length, sizeof(CDate));
    for (size_t i = length; i < sizeof(CDate); ++i)
        EXPECT_EQ(bytes[i], '\0') << "byte " << i << " after \"" << bytes << "\"";
}

struct TextCase {
    const char* input;
    const char* expected;
};

// GoogleTest finds this by the argument's namespace and uses it to name a failing row. A null
// input needs its own text, because streaming a null char pointer is undefined.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << (c.input ? c.input : "(null)");
}

class CDateSetText : public testing::TestWithParam<TextCase> { };

TEST_P(CDateSetText, NormalisesToDayMonthFullYear)
{
    // Starting from a real date proves that an expected empty text comes from Set clearing the old
    // value.
    CDate date("07/07/2007");
    date.Set(GetParam().input);
    EXPECT_EQ(Text(date), GetParam().expected);
    ExpectZeroTail(date);
}

// Two-digit years split at 80: 80 becomes 1980 and 79 becomes 2079. Eight digits without slashes
// are read as day, month and year. A three-digit year is filled with a space, a text with a single
// slash keeps only its first field, and anything after a full date is ignored.
INSTANTIATE_TEST_SUITE_P(TwoDigitYearsAndOddShapes, CDateSetText,
    testing::Values(TextCase { "1/2/10", "01/02/2010" }, TextCase { "01/02/80", "01/02/1980" },
        TextCase { "01/02/79", "01/02/2079" }, TextCase { "01/02/99", "01/02/1999" },
        TextCase { "01/02/100", "01/02/100 " }, TextCase { "5/1/2011", "05/01/2011" },
        TextCase { "01022010", "01/02/2010" }, TextCase { "1/2", "1" }, TextCase { "", "" },
        TextCase { nullptr, "" }, TextCase { "05/01/2011 and more", "05/01/2011" },
        // Fields wider than 2/2/4 digits give the empty (invalid) date, never an overflow.
        TextCase { "1/2/123456", "" }, TextCase { "123/1/2011", "" }, TextCase { "1/123/2011", "" },
        TextCase { "1/1/99999999999999999999", "" }));

TEST(CDate, AssignmentFromTextNormalisesOnlySlashedTexts)
{
    CDate date;
    date = "1/2/10";
    EXPECT_EQ(Text(date), "01/02/2010");
    // Without slashes the text is stored as given, yet Day, Month and Year can still read it.
    date = "01022010";
    EXPECT_EQ(Text(date), "01022010");
    EXPECT_EQ(date.Day(), 1);
    EXPECT_EQ(date.Month(), 2);
    EXPECT_EQ(date.Year(), 2010);
    // Assigning null leaves the date alone, whereas Set with null empties it.
    date = static_cast<const char*>(nullptr);
    EXPECT_EQ(Text(date), "01022010");

    CDate copy;
    copy = Dated("05/01/2011");
    EXPECT_EQ(Text(copy), "05/01/2011");
}

// Holds the setter call itself, so setters with different arguments share one test body.
struct ParserCase {
    std::function<void(CDate&)> parse;
    const char* expected;
};

void PrintTo(const ParserCase& c, std::ostream* os)
{
    *os << "gives \"" << c.expected << '"';
}

class CDateParsers : public testing::TestWithParam<ParserCase> { };

TEST_P(CDateParsers, SetTheExpectedText)
{
    // The start value tells two outcomes apart: 07/07/2007 as the result means the setter left the
    // date alone, and an empty text means it cleared it.
    CDate date("07/07/2007");
    GetParam().parse(date);
    EXPECT_EQ(Text(date), GetParam().expected);
    ExpectZeroTail(date);
}

// The lambda keeps only the pointer, so the text must outlive the table, as string literals do.
// The same holds for the other text helpers below.
std::function<void(CDate&)> DashMonth(const char* text)
{
    return [text](CDate& d) { d.SetFromDDDashMonthDashYY(text); };
}
std::function<void(CDate&)> DayFileStem(const char* text)
{
    return [text](CDate& d) { d.SetFromYYYMMDD(text); };
}
std::function<void(CDate&)> Sql(const char* text)
{
    return [text](CDate& d) { d.SetFromSQLDate(text); };
}
std::function<void(CDate&)> Apostrophe(const char* text)
{
    return [text](CDate& d) { d.SetFromDDMMAYYYY(text); };
}
std::function<void(CDate&)> Number(unsigned long value)
{
    return [value](CDate& d) { d.SetFromInt(value); };
}
std::function<void(CDate&)> Parts(int day, int month, int year)
{
    return [=](CDate& d) { d.SetFromComponents(day, month, year); };
}
std::function<void(CDate&)> WeekdayNumber(int w)
{
    return [w](CDate& d) { d.FromIntValue(w); };
}

// The split differs from Set: here 80 becomes 2080 and 81 becomes 1981. Month names match in
// either case. An unknown month or a short text clears the date, while null leaves it alone.
INSTANTIATE_TEST_SUITE_P(DayDashMonthDashYear, CDateParsers,
    testing::Values(ParserCase { DashMonth("15-Jan-80"), "15/01/2080" },
        ParserCase { DashMonth("15-jan-81"), "15/01/1981" },
        ParserCase { DashMonth("5-Jan-10"), "05/01/2010" },
        ParserCase { DashMonth("31-DEC-99"), "31/12/1999" }, ParserCase { DashMonth("15-Foo-10"), "" },
        ParserCase { DashMonth("5-Ja"), "" }, ParserCase { DashMonth(""), "" },
        ParserCase { DashMonth(nullptr), "07/07/2007" },
        // A full year stays as it is.
        ParserCase { DashMonth("15-Jan-2010"), "15/01/2010" },
        ParserCase { DashMonth("15-Jan-123456"), "" }));

// The leading 1 is the same for both centuries, so the two digits after it decide: 89 becomes 2089
// and 99 becomes 1999. A wrong length or a letter leaves the date alone.
INSTANTIATE_TEST_SUITE_P(DayFileStems, CDateParsers,
    testing::Values(ParserCase { DayFileStem("1891231"), "31/12/2089" },
        ParserCase { DayFileStem("1991231"), "31/12/1999" },
        ParserCase { DayFileStem("1000105"), "05/01/2000" },
        ParserCase { DayFileStem("10001231"), "07/07/2007" },
        ParserCase { DayFileStem("1a91231"), "07/07/2007" },
        ParserCase { DayFileStem(nullptr), "07/07/2007" }));

// The SQL form needs two-digit months and days but accepts dots as well as dashes. 1022010 has
// lost its leading zero and is read as 01022010. Parts are tested for width, not for range, so
// month -1 is written out while a five-digit year gives the empty date.
INSTANTIATE_TEST_SUITE_P(OtherSetters, CDateParsers,
    testing::Values(ParserCase { Sql("2011-01-05"), "05/01/2011" },
        ParserCase { Sql("2011.01.05"), "05/01/2011" }, ParserCase { Sql("2011-1-5"), "07/07/2007" },
        ParserCase { Sql(nullptr), "07/07/2007" }, ParserCase { Apostrophe("05/01'2011"), "05/01/2011" },
        ParserCase { Apostrophe("05/01/2011"), "" }, ParserCase { Apostrophe("05/0"), "" },
        ParserCase { Apostrophe(nullptr), "07/07/2007" }, ParserCase { Number(1022010), "01/02/2010" },
        ParserCase { Number(31122011), "31/12/2011" }, ParserCase { Number(0), "00/" },
        ParserCase { Parts(5, 1, 2011), "05/01/2011" }, ParserCase { Parts(5, 1, 12345), "" },
        ParserCase { Parts(100, 1, 2011), "" }, ParserCase { Parts(5, -1, 2011), "05/-1/2011" }));

// Five numbers make a week, so 6 skips the first weekend of 1900 and lands on Monday the 8th.
// Numbers below 1 give no real day, and those far out of range give the empty date.
INSTANTIATE_TEST_SUITE_P(FromWeekdayNumbers, CDateParsers,
    testing::Values(ParserCase { WeekdayNumber(1), "01/01/1900" },
        ParserCase { WeekdayNumber(5), "05/01/1900" }, ParserCase { WeekdayNumber(6), "08/01/1900" },
        ParserCase { WeekdayNumber(0), "00/00/1900" }, ParserCase { WeekdayNumber(-1), "-1/00/1900" },
        ParserCase { WeekdayNumber(-100), "" }, ParserCase { WeekdayNumber(INT_MAX), "" },
        ParserCase { WeekdayNumber(INT_MIN), "" }));

TEST(CDate, YearFirstTextsReportValidity)
{
    CDate date;
    // False has two meanings here: 20100231 has the right shape, so it is stored although no such
    // day exists, while a text of the wrong shape changes nothing. A caller cannot take false to
    // mean that the date is unchanged.
    EXPECT_FALSE(date.SetFromYYYYMMDD("20100231"));
    EXPECT_EQ(Text(date), "31/02/2010");
    EXPECT_TRUE(date.SetFromYYYYMMDD("2010/02/03"));
    EXPECT_EQ(Text(date), "03/02/2010");
    EXPECT_FALSE(date.SetFromYYYYMMDD("2010-02-04"));
    EXPECT_FALSE(date.SetFromYYYYMMDD("201002041"));
    EXPECT_FALSE(date.SetFromYYYYMMDD(nullptr));
    EXPECT_EQ(Text(date), "03/02/2010");
}

struct NumberCase {
    const char* date;
    // Calendar days with 01/01/1900 as 1; 0 stands for a date that cannot be counted.
    long dayNumber;
    // Monday to Friday only; Saturday and Sunday repeat Friday's number.
    int weekdayNumber;
    // Runs from 1 for Sunday to 7 for Saturday.
    int dayOfWeek;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.date << '"';
}

class CDateNumbers : public testing::TestWithParam<NumberCase> { };

TEST_P(CDateNumbers, CountDaysAndWeekdays)
{
    CDate date;
    date = GetParam().date;
    EXPECT_EQ(date.ToIntValueNWA(), GetParam().dayNumber);
    EXPECT_EQ(date.ToIntValue(), GetParam().weekdayNumber);
    EXPECT_EQ(date.DayOfWeek(), GetParam().dayOfWeek);
    // A date without a day number, such as the empty one, reports day 1 and therefore counts as a
    // weekend.
    EXPECT_EQ(date.WeekEnd(), GetParam().dayOfWeek == 1 || GetParam().dayOfWeek == 7);
}

// 03/01/2011 is day 40545, which is 5792 full weeks and one day, so its weekday number is 5792 * 5
// + 1 = 28961. Month 0 counts like January, and 01/01/1850 gets the same numbers as 01/01/1900.
INSTANTIATE_TEST_SUITE_P(Table, CDateNumbers,
    testing::Values(NumberCase { "01/01/1900", 1, 1, 2 }, NumberCase { "05/01/1900", 5, 5, 6 },
        NumberCase { "06/01/1900", 6, 5, 7 }, NumberCase { "07/01/1900", 7, 5, 1 },
        NumberCase { "08/01/1900", 8, 6, 2 }, NumberCase { "31/12/2010", 40542, 28960, 6 },
        NumberCase { "01/01/2011", 40543, 28960, 7 }, NumberCase { "02/01/2011", 40544, 28960, 1 },
        NumberCase { "03/01/2011", 40545, 28961, 2 },
        // The day is not checked against the month: these count on into March.
        NumberCase { "31/02/2011", 40604, 29004, 5 }, NumberCase { "03/03/2011", 40604, 29004, 5 },
        NumberCase { "", 0, 0, 1 }, NumberCase { "32/01/2011", 0, 0, 1 },
        NumberCase { "01/13/2011", 0, 0, 1 }, NumberCase { "05/00/2011", 40547, 28963, 4 },
        NumberCase { "01/01/1850", 1, 1, 2 }));

// Every calendar day from 1900 to 2200 against the standard library's calendar.
TEST(CDate, DayNumbersAndWeekdayNumbersAgreeWithTheCalendar)
{
    using namespace std::chrono;
    // The day before the first one counted, so that 1 January 1900 comes out as 1.
    const sys_days epoch = sys_days { year { 1899 } / December / 31 };
    // Carries the number of the latest weekday: a weekend day must repeat it and the next weekday
    // must be one higher. Zero fits the start because 1 January 1900 was a Monday.
    int lastWeekdayNumber = 0;
    for (sys_days day = sys_days { year { 1900 } / January / 1 };
         day < sys_days { year { 2200 } / January / 1 }; day += days { 1 }) {
        year_month_day ymd { day };
        CDate date;
        date.SetFromComponents(static_cast<int>(unsigned(ymd.day())), static_cast<int>(unsigned(ymd.month())),
            static_cast<int>(ymd.year()));
        // ASSERT ends the test at the first wrong day; with EXPECT one mistake could be printed
        // for some 110,000 days.
        ASSERT_TRUE(date.Valid()) << Text(date);
        ASSERT_EQ(date.ToIntValueNWA(), (day - epoch).count()) << Text(date);
        // c_encoding gives 0 for Sunday while DayOfWeek starts at 1, hence the added one.
        unsigned sundayFirst = std::chrono::weekday { day }.c_encoding();
        ASSERT_EQ(date.DayOfWeek(), static_cast<int>(sundayFirst) + 1) << Text(date);
        int w = date.ToIntValue();
        if (date.WeekEnd()) {
            ASSERT_EQ(w, lastWeekdayNumber) << Text(date);
            // A weekend day cannot make the round trip below, since its number leads back to the
            // Friday.
            continue;
        }
        ASSERT_EQ(w, lastWeekdayNumber + 1) << Text(date);
        lastWeekdayNumber = w;
        CDate back;
        back.FromIntValue(w);
        ASSERT_EQ(Text(back), Text(date));
    }
}

TEST(CDate, WeekendDaysStandForTheFridayBefore)
{
    CDate friday("31/12/2010"), saturday("01/01/2011"), sunday("02/01/2011");
    // Ordering goes by weekday number, so the three days tie and <= holds for every pair. Equality
    // still tells them apart; the right-hand a == b compares pointers and is true only for the
    // same day. A std::set ordered by < would therefore keep just one of the three.
    for (const CDate* a : { &friday, &saturday, &sunday }) {
        for (const CDate* b : { &friday, &saturday, &sunday }) {
            EXPECT_FALSE(*a < *b);
            EXPECT_FALSE(*a > *b);
            EXPECT_TRUE(*a <= *b);
            EXPECT_EQ(*a == *b, a == b);
            EXPECT_EQ(*a != *b, a != b);
        }
        CDate next(*a);
        ++next;
        EXPECT_EQ(Text(next), "03/01/2011");
    }
    CDate monday("03/01/2011");
    --monday;
    EXPECT_EQ(Text(monday), "31/12/2010");
    // The empty date has weekday number 0, so one step up gives number 1, the first day of 1900.
    CDate empty;
    ++empty;
    EXPECT_EQ(Text(empty), "01/01/1900");
}

struct MoveCase {
    const char* from;
    std::function<void(CDate&)> move;
    const char* expected;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.from << " to " << c.expected;
}

class CDateMoves : public testing::TestWithParam<MoveCase> { };

TEST_P(CDateMoves, LandOnTheExpectedDay)
{
    CDate date(GetParam().from);
    GetParam().move(date);
    EXPECT_EQ(Text(date), GetParam().expected);
    ExpectZeroTail(date);
}

std::function<void(CDate&)> AddDays(int n)
{
    return [n](CDate& d) { d.AddDays(n); };
}
void BeforeWeekend(CDate& d)
{
    d.SetToBeforeWeekend();
}
void NextNonWeekend(CDate& d)
{
    d.SetAtNextNonWeekendDay();
}

// AddDays moves by weekdays: ten from Wednesday the 5th is two weeks, the 19th. A Saturday counts
// as its Friday, so adding 1 gives Monday. SetToBeforeWeekend leaves a weekday alone, but
// SetAtNextNonWeekendDay moves on even from one.
INSTANTIATE_TEST_SUITE_P(AcrossWeekends, CDateMoves,
    testing::Values(MoveCase { "07/01/2011", AddDays(1), "10/01/2011" },
        MoveCase { "08/01/2011", AddDays(1), "10/01/2011" },
        MoveCase { "10/01/2011", AddDays(-1), "07/01/2011" },
        MoveCase { "05/01/2011", AddDays(10), "19/01/2011" },
        MoveCase { "28/02/2012", AddDays(2), "01/03/2012" },
        MoveCase { "01/03/2020", BeforeWeekend, "28/02/2020" },
        MoveCase { "01/01/2011", BeforeWeekend, "31/12/2010" },
        MoveCase { "02/01/2011", BeforeWeekend, "31/12/2010" },
        MoveCase { "08/01/2011", BeforeWeekend, "07/01/2011" },
        MoveCase { "05/01/2011", BeforeWeekend, "05/01/2011" },
        MoveCase { "07/01/2011", NextNonWeekend, "10/01/2011" },
        MoveCase { "09/01/2011", NextNonWeekend, "10/01/2011" },
        MoveCase { "04/01/2011", NextNonWeekend, "05/01/2011" }));

struct NextWeekdayCase {
    const char* from;
    // Numbered like DayOfWeek, 1 for Sunday to 7 for Saturday; other values are refused.
    int weekday;
    // The expected return value; where it is false, the date must stay as it was.
    bool reached;
    const char* expected;
};

void PrintTo(const NextWeekdayCase& c, std::ostream* os)
{
    *os << c.from << " to weekday " << c.weekday;
}

class CDateNextWeekday : public testing::TestWithParam<NextWeekdayCase> { };

TEST_P(CDateNextWeekday, StepsCalendarDays)
{
    CDate date(GetParam().from);
    EXPECT_EQ(date.SetAtNextWeekDay(GetParam().weekday), GetParam().reached);
    EXPECT_EQ(Text(date), GetParam().expected);
}

// The start day itself counts, so Wednesday 05/01/2011 asked for weekday 4 stays put. The steps
// are calendar days, so the result may fall on a weekend. An empty or impossible start date is
// refused.
INSTANTIATE_TEST_SUITE_P(Table, CDateNextWeekday,
    testing::Values(NextWeekdayCase { "05/01/2011", 2, true, "10/01/2011" },
        NextWeekdayCase { "05/01/2011", 4, true, "05/01/2011" },
        NextWeekdayCase { "28/02/2011", 4, true, "02/03/2011" },
        NextWeekdayCase { "30/12/2011", 2, true, "02/01/2012" },
        NextWeekdayCase { "29/12/2011", 1, true, "01/01/2012" },
        // Outside the years the year step accepts, December wraps to January of the same year.
        NextWeekdayCase { "31/12/2999", 4, true, "02/01/2999" },
        NextWeekdayCase { "05/01/2011", 0, false, "05/01/2011" },
        NextWeekdayCase { "05/01/2011", 8, false, "05/01/2011" }, NextWeekdayCase { "", 3, false, "" },
        NextWeekdayCase { "31/04/2011", 3, false, "31/04/2011" }));

TEST(CDate, NearestMonthStart)
{
    // The turning point is half the month's length rounded down: in a month of 30 or 31 days the
    // 15th goes back and the 16th forward, in a February of 28 the 14th goes back and the 15th
    // forward. Late December moves into the next year.
    const TextCase cases[] = { { "16/01/2011", "01/02/2011" }, { "15/01/2011", "01/01/2011" },
        { "20/12/2011", "01/01/2012" }, { "15/04/2011", "01/04/2011" }, { "16/04/2011", "01/05/2011" },
        { "14/02/2011", "01/02/2011" }, { "15/02/2011", "01/03/2011" } };
    for (const TextCase& c : cases) {
        CDate date(c.input);
        EXPECT_EQ(Text(date.NearestMonthStartDate()), c.expected) << c.input;
        // The result is a new date; the one asked must not change.
        EXPECT_EQ(Text(date), c.input);
    }
}

TEST(CDate, ValidChecksMonthLengthAndLeapYears)
{
    // Century years are leap only when divisible by 400, which separates 1900 from 2000.
    const struct {
        const char* date;
        bool valid;
    } cases[] = { { "29/02/1900", false }, { "29/02/2000", true }, { "29/02/2012", true },
        { "29/02/2011", false }, { "31/04/2011", false }, { "30/04/2011", true }, { "00/01/2011", false },
        { "01/00/2011", false }, { "01/13/2011", false }, { "", false }, { "31/12/1850", true } };
    for (const auto& c : cases) {
        CDate date;
        date = c.date;
        EXPECT_EQ(date.Valid(), c.valid) << c.date;
    }
    // A date that is not valid still gets a number: 31 April counts on into 1 May. A usable
    // weekday number is therefore no proof that Valid would return true.
    CDate april("31/04/2011"), may("01/05/2011");
    EXPECT_EQ(april.ToIntValue(), may.ToIntValue());
}

TEST(CDate, CalendarQuestions)
{
    CDate date("05/02/2012");
    EXPECT_TRUE(date.Leap());
    EXPECT_TRUE(CDate::LeapY(2000));
    EXPECT_FALSE(CDate::LeapY(1900));
    EXPECT_EQ(date.DaysInMonth(2), 29);
    EXPECT_EQ(date.DaysInMonth(13), 0);
    EXPECT_EQ(date.DaysInThisMonth(), 29);
    EXPECT_EQ(date.MonthDays(1), 0);
    // MonthDays gives the days before a month, so March in a leap year has 31 + 29 = 60 and month
    // 13 has the whole year.
    EXPECT_EQ(date.MonthDays(3), 60);
    EXPECT_EQ(date.MonthDays(13), 366);
    // The days before 1 January 2012: 40542 up to the end of 2010 and 365 for 2011.
    EXPECT_EQ(date.YearDays(), 40907);
    EXPECT_EQ(CDate::AllocatedSize(), 12);
    // Both are char pointers, so this checks that the two methods return the same address.
    EXPECT_EQ(date.CharDate(), date.CharDateInStandardFormat());
}

TEST(CDate, WritesItsTextForms)
{
    CDate date("05/01/2011");
    char out[16];
    date.NoSlashes(out);
    EXPECT_STREQ(out, "05012011");
    date.CharDateNS(out);
    EXPECT_STREQ(out, "05012011");
    date.CharDate1YYMMDD(out);
    EXPECT_STREQ(out, "1110105");
    date.CharDate1YYMMDD(nullptr);
    date.SQLDateFormat(out);
    EXPECT_STREQ(out, "2011-01-05");
    EXPECT_EQ(date.MonthAndYearChar(out), 5);
    EXPECT_STREQ(out, "Jan11");
    EXPECT_EQ(date.DayMonthAndYearChar(out), 7);
    EXPECT_STREQ(out, "05Jan11");
    EXPECT_STREQ(date.DayOfWeekChar(), "Wednesday");
    date.DayName3(out);
    EXPECT_STREQ(out, "Wed");
    // As a number the text 05012011 loses its leading zero, which SetFromInt puts back.
    EXPECT_EQ(date.IntRepresentation(), 5012011UL);
    int day = 0, month = 0, year = 0;
    date.Components(&day, &month, &year);
    EXPECT_EQ(day * 10000 + month * 1000 + year, 5 * 10000 + 1000 + 2011);

    CDate badMonth("05/13/2011");
    // The return value stays 5 although the text is empty, so it cannot be used as the length of
    // what was written.
    EXPECT_EQ(badMonth.MonthAndYearChar(out), 5);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(badMonth.DayMonthAndYearChar(out), 7);
    EXPECT_STREQ(out, "");
}

TEST(CDate, FormattedDateFollowsTheDisplayOrder)
{
    CDate date("05/01/2011");
    char out[16];
    // The filling shows whether anything was written: a size of 11 leaves the buffer untouched,
    // although ten characters and the closing zero would fit. The method wants 12.
    std::memset(out, 'x', sizeof out);
    date.GetFormattedDate(out, 11, MonthFirstDateFormat);
    EXPECT_EQ(out[0], 'x');
    date.GetFormattedDate(out, 12, MonthFirstDateFormat);
    EXPECT_STREQ(out, "01/05/2011");
    date.GetFormattedDate(out, 12, DayFirstDateFormat);
    EXPECT_STREQ(out, "05/01/2011");
    // An order outside the enumeration falls back to day first.
    date.GetFormattedDate(out, 12, static_cast<DateFormatSpecifier>(7));
    EXPECT_STREQ(out, "05/01/2011");
}

TEST(CDate, UserDateFormatComesFromTheSettingsStore)
{
    const char* key = "Software\\Marrowgate\\Kelvane";
    // Expects no UserDateFormat in the settings store at this point, since a stored 1 would change
    // the result.
    EXPECT_EQ(ReadUserDateFormat(), DayFirstDateFormat);
    const struct {
        int stored;
        DateFormatSpecifier order;
    } cases[] = { { 1, MonthFirstDateFormat }, { 0, DayFirstDateFormat }, { 2, DayFirstDateFormat } };
    for (const auto& c : cases) {
        ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, key, "UserDateFormat", c.stored), ERROR_SUCCESS);
        EXPECT_EQ(ReadUserDateFormat(), c.order) << c.stored;
    }
    // The same value stored as text rather than as a number does not select month first.
    SetRegValue(HKEY_CURRENT_USER, key, "UserDateFormat", "1");
    EXPECT_EQ(ReadUserDateFormat(), DayFirstDateFormat);

    // An installed reader is asked instead of the store, which still holds the text from above. It
    // must be removed afterwards, or later reads would go on getting its 1.
    SetUserSettingIntReader([](const char*, int* value) {
        *value = 1;
        return true;
    });
    EXPECT_EQ(ReadUserDateFormat(), MonthFirstDateFormat);
    SetUserSettingIntReader(nullptr);
    EXPECT_EQ(ReadUserDateFormat(), DayFirstDateFormat);
}

class CDateClock : public testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a fixed time cannot leak into other
    // tests.
    void TearDown() override { platform::SetFixedNow(std::nullopt); }
};

TEST_F(CDateClock, TodayAndLatestWeekdayFollowTheClock)
{
    // Saturday 1 January 2011, 12:00 UTC: the same date in every nearby time zone.
    const std::time_t saturdayNoon = 1293883200;
    platform::SetFixedNow(saturdayNoon);
    CDate date;
    date.SetToday();
    EXPECT_EQ(Text(date), "01/01/2011");
    date.SetLatestWeekDay();
    EXPECT_EQ(Text(date), "31/12/2010");
    // Two days of 86400 seconds lead from Saturday to Monday, which is a weekday and so stands for
    // itself.
    platform::SetFixedNow(saturdayNoon + 2 * 86400);
    date.SetLatestWeekDay();
    EXPECT_EQ(Text(date), "03/01/2011");
    EXPECT_EQ(std::strlen(CDate::GetTimeString()), 8u);

    date.FromTime_t(static_cast<long>(saturdayNoon));
    EXPECT_EQ(Text(date), "01/01/2011");
    date.FromTime_t(0);
    EXPECT_EQ(Text(date), "01/01/1970");
}

} // namespace
