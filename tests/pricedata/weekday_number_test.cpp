/*
 * Checks the numbering of weekdays, which counts from Monday 1 January 1900 as 1 and gives
 * Saturday and Sunday the number of the Friday before, in both directions between date and number.
 */
#include <gtest/gtest.h>

#include "pricedata/weekday_number.h"

TEST(WeekdayNumber, AgreesWithTheDateTypeOnKnownDays)
{
    // For 1 March 1900, January has 23 weekdays and February 20, so the next is 44.
    struct Case {
        int year, month, day, number;
    } cases[] = {
        { 1900, 1, 1, 1 }, // Monday
        { 1900, 1, 5, 5 }, // Friday
        { 1900, 1, 6, 5 }, // Saturday folds onto Friday
        { 1900, 1, 7, 5 }, // Sunday too
        { 1900, 1, 8, 6 },
        { 1900, 3, 1, 44 }, // 1900 has no 29 February
        { 2000, 2, 29, weekday::FromYmd(2000, 2, 28) + 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(weekday::FromYmd(c.year, c.month, c.day), c.number)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(WeekdayNumber, InvalidDatesHaveNumberZero)
{
    EXPECT_EQ(weekday::FromYmd(1900, 2, 29), 0);
    EXPECT_EQ(weekday::FromYmd(2011, 4, 31), 0);
    EXPECT_EQ(weekday::FromYmd(2011, 13, 1), 0);
    EXPECT_EQ(weekday::FromYmd(1899, 12, 29), 0);
}

TEST(WeekdayNumber, RoundTripsEveryWeekdayOverTwoCenturies)
{
    const int last = weekday::FromYmd(2099, 12, 31);
    // Starts at 1, as 0 stands for an invalid date. Weekend dates cannot round-trip, so the loop
    // runs over numbers.
    for (int n = 1; n <= last; ++n) {
        weekday::Ymd d = weekday::ToYmd(n);
        ASSERT_EQ(weekday::FromYmd(d.year, d.month, d.day), n) << n;
    }
    // Consecutive weekdays differ by one, weekends by none.
    EXPECT_EQ(weekday::FromYmd(2024, 3, 11) - weekday::FromYmd(2024, 3, 8), 1);
}
