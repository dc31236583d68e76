/*
 * Checks a time of day held as HH:MM:SS text, its conversion to and from seconds, its rounded
 * display, and a parser for typed times. Hour 24 is accepted throughout as an upper value. The
 * ways of setting a time treat bad input differently: Set empties the text, while SetFromSeconds
 * keeps the earlier time. The clock test fixes the platform time and releases it before checking.
 */
#include "foundation/time_of_day.h"

#include "platform/clock.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(CTimeOfDay, SetAcceptsTheUpperValuesOnly)
{
    const struct {
        int hours, minutes, seconds;
        const char* text;
    } cases[] = { { 9, 5, 7, "09:05:07" }, { 24, 60, 60, "24:60:60" }, { 0, 0, 0, "00:00:00" },
        { 25, 0, 0, "" }, { -1, 0, 0, "" }, { 10, 61, 0, "" }, { 10, 0, 61, "" } };
    for (const auto& c : cases) {
        // Starts from a valid time so that an empty result proves that Set cleared it.
        CTimeOfDay time("12:34:56");
        time.Set(c.hours, c.minutes, c.seconds);
        EXPECT_STREQ(time.Text(), c.text) << c.hours << ":" << c.minutes << ":" << c.seconds;
    }
}

TEST(CTimeOfDay, SecondsBothWays)
{
    EXPECT_EQ(CTimeOfDay("01:02:03").ToSeconds(), 3723);
    EXPECT_EQ(CTimeOfDay("01:02:03").SecondsSinceMidnight(), 3723);
    EXPECT_EQ(CTimeOfDay().ToSeconds(), 0);
    // Text of any other length than HH:MM:SS counts as 0 seconds, even with just a trailing blank.
    EXPECT_EQ(CTimeOfDay("01:02").ToSeconds(), 0);
    EXPECT_EQ(CTimeOfDay("01:02:03 ").ToSeconds(), 0);

    CTimeOfDay time("12:00:00");
    time.SetFromSeconds(3723);
    EXPECT_STREQ(time.Text(), "01:02:03");
    // 90000 seconds is 25:00:00, past the last accepted hour, so the earlier time stays.
    time.SetFromSeconds(90000);
    EXPECT_STREQ(time.Text(), "01:02:03");
    time.SetFromSeconds(-1);
    EXPECT_STREQ(time.Text(), "01:02:03");
    time.SetFromSeconds(24 * 3600 + 59);
    EXPECT_STREQ(time.Text(), "24:00:59");
}

TEST(CTimeOfDay, TextConstructorKeepsElevenCharacters)
{
    EXPECT_STREQ(CTimeOfDay("0123456789ABCDEF").Text(), "0123456789A");
    EXPECT_STREQ(CTimeOfDay(static_cast<const char*>(nullptr)).Text(), "");
    CTimeOfDay time("07:08:09");
    EXPECT_EQ(time.Hours(), 7);
    EXPECT_EQ(time.Minutes(), 8);
    EXPECT_EQ(time.Seconds(), 9);
    EXPECT_TRUE(time.IsValid());
    EXPECT_TRUE(CTimeOfDay("24:60:99").IsValid());
    EXPECT_FALSE(CTimeOfDay("25:00:00").IsValid());
    EXPECT_FALSE(CTimeOfDay().IsValid());
}

TEST(CTimeOfDay, HoursMinutesRoundTheSecondsIntoTheHour)
{
    // Thirty seconds or more round up to the next minute, and the carry goes into the hour:
    // 10:59:45 shows 11:00. Just before midnight the carry gives 24:00, not 00:00.
    const struct {
        const char* time;
        const char* shown;
    } cases[] = { { "10:59:45", "11:00" }, { "10:59:29", "10:59" }, { "10:58:30", "10:59" },
        { "23:59:59", "24:00" }, { "00:00:00", "00:00" } };
    for (const auto& c : cases) {
        char out[8] = "xxxxxxx";
        EXPECT_TRUE(CTimeOfDay(c.time).FormatHoursMinutes(out, sizeof out));
        EXPECT_STREQ(out, c.shown) << c.time;
    }
    char small[8] = "xxxxxxx";
    // HH:MM needs six bytes with its terminator, so five is one short and the buffer must stay
    // untouched.
    EXPECT_FALSE(CTimeOfDay("10:00:00").FormatHoursMinutes(small, 5));
    EXPECT_STREQ(small, "xxxxxxx");
    EXPECT_FALSE(CTimeOfDay("10:00:00").FormatHoursMinutes(nullptr, 8));
}

TEST(CTimeOfDay, NowFollowsTheClock)
{
    // The local hour depends on the machine's time zone, so it is read from the same fixed clock.
    // The added 3723 seconds are 1:02:03 past a full hour, which gives minute 2 and second 3 in
    // zones a whole number of hours from UTC.
    std::tm expected = [] {
        platform::SetFixedNow(1293883200 + 3723);
        return platform::LocalNow();
    }();
    CTimeOfDay time;
    time.SetToNow();
    // Released only after SetToNow has read the clock.
    platform::SetFixedNow(std::nullopt);
    EXPECT_EQ(time.Hours(), expected.tm_hour);
    EXPECT_EQ(time.Minutes(), 2);
    EXPECT_EQ(time.Seconds(), 3);
}

TEST(ParseTimeText, SplitsHoursMinutesSeconds)
{
    // Seconds may be left out and count as 0. Minutes take two digits at most, so "07:305" gives
    // 30. An hour of 19 digits is capped at 999999999, while one of 20 digits is refused.
    const struct {
        const char* text;
        bool ok;
        int hours, minutes, seconds;
    } cases[] = { { "9:05", true, 9, 5, 0 }, { "17:30:15", true, 17, 30, 15 }, { "1730", false, 0, 0, 0 },
        { "", false, 0, 0, 0 }, { nullptr, false, 0, 0, 0 }, { "7:3", true, 7, 3, 0 },
        { "07:305", true, 7, 30, 0 }, { "12345678901234567890:00", false, 0, 0, 0 },
        { "1234567890123456789:00", true, 999999999, 0, 0 } };
    for (const auto& c : cases) {
        // Starting from -1 shows that a refused text still sets all three results to 0.
        int hours = -1, minutes = -1, seconds = -1;
        EXPECT_EQ(ParseTimeText(c.text, &hours, &minutes, &seconds), c.ok) << (c.text ? c.text : "(null)");
        EXPECT_EQ(hours, c.hours);
        EXPECT_EQ(minutes, c.minutes);
        EXPECT_EQ(seconds, c.seconds);
    }
}

} // namespace
