/*
 * Checks how a date is written to and read from the date field's text in day-first or month-first
 * order, and how days are stepped and held within a range. Dates go in through Day and come back
 * through CharDate, both as dd/mm/yyyy whatever order is under test, so expected values read the
 * same way throughout.
 */
#include "shell/date_field_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CDate Day(const char* ddmmyyyy)
{
    return CDate(ddmmyyyy);
}

TEST(DateFieldTextTest, WritesTheUsersOrder)
{
    const CDate date = Day("31/12/2026");
    EXPECT_EQ(FormatDateField(date, DayFirstDateFormat, false), "31/12/2026");
    EXPECT_EQ(FormatDateField(date, MonthFirstDateFormat, false), "12/31/2026");
    EXPECT_EQ(FormatDateField(date, DayFirstDateFormat, true), "Thu,31/12/2026");
}

TEST(DateFieldTextTest, ReadsTheUsersOrderAndRefusesNonDays)
{
    // The order decides what a text means: "3/4/2026" is 3 April day first and 4 March month
    // first. It is never swapped to rescue a bad date, so "12/31/2026" is refused day first, since
    // there is no month 31. The year needs exactly four digits, and nothing but blanks may follow
    // it.
    const struct {
        const char* text;
        DateFormatSpecifier order;
        const char* date; // null: refused
    } cases[] = {
        { "31/12/2026", DayFirstDateFormat, "31/12/2026" },
        { "12/31/2026", MonthFirstDateFormat, "31/12/2026" },
        { "3/4/2026", DayFirstDateFormat, "03/04/2026" },
        { "3/4/2026", MonthFirstDateFormat, "04/03/2026" },
        { " Thu,31-12-2026 ", DayFirstDateFormat, "31/12/2026" },
        { "Thu, 31.12.2026", DayFirstDateFormat, "31/12/2026" },
        { "29/02/2024", DayFirstDateFormat, "29/02/2024" },
        { "29/02/2026", DayFirstDateFormat, nullptr },
        { "12/31/2026", DayFirstDateFormat, nullptr },
        { "31/12/26", DayFirstDateFormat, nullptr },
        { "31/12/20266", DayFirstDateFormat, nullptr },
        { "01/01/1850", DayFirstDateFormat, nullptr },
        { "31/12/2026 x", DayFirstDateFormat, nullptr },
        { "0/1/2026", DayFirstDateFormat, nullptr },
        { "", DayFirstDateFormat, nullptr },
        { "today", DayFirstDateFormat, nullptr },
    };
    for (const auto& c : cases) {
        const std::optional<CDate> read = ParseDateField(c.text, c.order);
        // Refused texts must leave the loop here, as the checks below dereference the result.
        if (!c.date) {
            EXPECT_FALSE(read) << c.text;
            continue;
        }
        ASSERT_TRUE(read) << c.text;
        EXPECT_STREQ(read->CharDate(), c.date) << c.text;
    }
}

TEST(DateFieldTextTest, CalendarDaysCountWeekendsAndCrossMonthsAndYears)
{
    const struct {
        const char* from;
        int days;
        const char* to;
    } cases[] = {
        { "11/12/2026", 1, "12/12/2026" }, // Friday to Saturday
        { "28/02/2024", 1, "29/02/2024" },
        { "31/12/2026", 1, "01/01/2027" },
        { "01/03/2026", -1, "28/02/2026" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(AddCalendarDays(Day(c.from), c.days).CharDate(), c.to) << c.from;
    // Day numbers count from 01/01/1970 as day 0.
    EXPECT_EQ(CalendarDayNumber(Day("02/01/1970")), 1);
}

TEST(DateRangeTest, ClampsOnlyWithBothEnds)
{
    const CDate first = Day("05/01/2026");
    const CDate last = Day("30/06/2026");
    CDateRange range;
    // With one end missing the range is unset, and Clamp hands the date back unchanged.
    range.Set(&first, nullptr);
    EXPECT_FALSE(range.IsSet());
    EXPECT_STREQ(range.Clamp(Day("01/01/2000")).CharDate(), "01/01/2000");
    range.Set(&last, &first);
    EXPECT_FALSE(range.IsSet()) << "ends the wrong way round";

    range.Set(&first, &last);
    ASSERT_TRUE(range.IsSet());
    EXPECT_STREQ(range.Clamp(Day("04/01/2026")).CharDate(), "05/01/2026");
    EXPECT_STREQ(range.Clamp(Day("01/07/2026")).CharDate(), "30/06/2026");
    EXPECT_STREQ(range.Clamp(Day("14/03/2026")).CharDate(), "14/03/2026");
    // Both ends belong to the range, so the last day itself is kept.
    EXPECT_STREQ(range.Clamp(Day("30/06/2026")).CharDate(), "30/06/2026");
}

} // namespace
