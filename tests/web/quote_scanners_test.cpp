#include "web/quote_scanners.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/cdate.h"
#include "platform/clock.h"

using namespace quotescan;

TEST(QuoteScanners, Prices)
{
    struct Case {
        const char* text;
        bool found;
        double price;
        int loosePlaces;
    } cases[] = {
        { "<b>1,234.56</b>", true, 1234.56, 0 },
        { "<b>1,234,567.89</b>", true, 1234567.89, 0 }, // every thousands group
        { "x 12.345 then 7.25 ", true, 7.25, 0 }, // a third decimal is passed over
        { "at .25 or 0.00 and 3.10", true, 3.10, 0 }, // no digit before the point, or zero
        { "no price 12.3 here", false, 0, 0 }, { "123.4567 ", true, 123.45, 2 }, // four places when loose
        { "123.45678 ", false, 0, 2 },
        { "99999999999.00", false, 0, 0 }, // out of range: skipped, never clipped
        { "<b>-123.45</b>", false, 0, 0 }, // a negative price: the minus is read, not skipped
        { "<b>-1,234.56</b>", false, 0, 0 },
        { "<b>-123.45</b> +1.50 (1.23%)", false, 0, 0 }, // the change after it is no price
        { "<b>-123.4567</b>", false, 0, 2 },
        { "range 120.00-123.45", true, 120.00, 0 }, // a dash after a price is no sign
    };
    for (const Case& c : cases) {
        double price = -1;
        EXPECT_EQ(FindPrice(c.text, std::strlen(c.text), &price, c.loosePlaces), c.found) << c.text;
        if (c.found) {
            EXPECT_DOUBLE_EQ(price, c.price) << c.text;
        }
    }
    // Only the given length is read: the digits after it do not exist.
    const char* cut = "price 12.34";
    double price = 0;
    EXPECT_FALSE(FindPrice(cut, 10, &price));
}

TEST(QuoteScanners, Volumes)
{
    struct Case {
        const char* text;
        VolumeStyle style;
        int32_t volume;
    } cases[] = {
        { "vol 12,345 shares", VolumeStyle::Plain, 12345 },
        { "<td>2.5M</td>", VolumeStyle::Plain, 2500000 },
        { "<td>2.5</td> <td>1,200<", VolumeStyle::Plain, 1200 }, // a bare decimal is a price
        { "price 10.25</td>", VolumeStyle::Plain, 0 }, // nor its decimals alone
        { "x 0123 y 1234,< 77 ", VolumeStyle::Plain, 77 }, // leading 0, trailing comma
        { " 12345678901234567890 ", VolumeStyle::Plain, 0 }, // 20 digits
        { " 3 ", VolumeStyle::Plain, 0 }, // too short a token
        { " 3M ", VolumeStyle::Plain, 3000000 },
        { " 12M ", VolumeStyle::Plain, 12000000 },
        { " 9,999M ", VolumeStyle::Plain, 0 }, // beyond 32 bits
        { " 1.2.3 ", VolumeStyle::Plain, 0 },
        { ">12,345,678 ", VolumeStyle::Points, 12345678 },
        { " 1.25M", VolumeStyle::Points, 0 }, // at the end of the text
        { " 1.25M ", VolumeStyle::Points, 1250000 },
        { "x1.25M ", VolumeStyle::Points, 0 },
    };
    for (const Case& c : cases) {
        int32_t volume = -1;
        EXPECT_EQ(FindVolume(c.text, std::strlen(c.text), &volume, c.style), c.volume != 0) << c.text;
        EXPECT_EQ(volume, c.volume) << c.text;
    }
}

TEST(QuoteScanners, Times)
{
    struct Case {
        const char* text;
        long at;
        const char* time;
    } cases[] = {
        { "at 9:05 today", 3, "9:05" },
        { "at 16:35", 3, "16:35" },
        { "123:45 or 12:345 then 08:00", 22, "08:00" },
        { "no time: 1:2", -1, "" },
    };
    for (const Case& c : cases) {
        std::string time;
        EXPECT_EQ(FindTime(c.text, std::strlen(c.text), &time, 8), c.at) << c.text;
        EXPECT_EQ(time, c.time);
    }
    std::string time;
    const char* seconds = "opened 10:15:02 last 16:35:10 end";
    EXPECT_EQ(FindTimeWithSeconds(seconds, std::strlen(seconds), &time, 8), 21);
    EXPECT_EQ(time, "16:35");
    EXPECT_EQ(FindTime("at 16:35", 8, &time, 5), -1); // no room
    EXPECT_EQ(FindTime("at 16:3", 7, &time, 8), -1); // cut by the length
}

TEST(QuoteScanners, PriceTimeTexts)
{
    struct Case {
        const char* text;
        bool found;
        const char* expected;
    } cases[] = {
        { "<span>4:31PM EST</span>", true, "4:31PM EST" },
        { "Jan 05 4:30 GMT ...", true, "Jan 05 4:30 GMT" },
        { "last 16:35</span>", true, "16:35" },
        { "as of Dec 31 Close</b>", true, "Dec 31 Close" },
        { "as of Mar 7</b>", true, "Mar 7" },
        { "as of Mar 40</b>", false, "" },
        { "nothing here", false, "" },
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(FindPriceTime(c.text, std::strlen(c.text), &out, 40, FindTime), c.found) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
    std::string out;
    EXPECT_FALSE(FindPriceTime("4:31PM EST", 10, &out, 6, FindTime)); // does not fit
}

TEST(QuoteScanners, TimeArithmetic)
{
    struct Case {
        const char* text;
        int shift;
        int hours, minutes;
        bool close;
    } cases[] = {
        { "10:35AM", 300, 15, 35, false },
        { "16:50", 20, 17, 10, false },
        { "00:30", -60, 23, 30, false },
        { "4:31PM", 0, 16, 31, false },
        { "12:15PM", 0, 12, 15, false },
        { "Close 4:30", 0, 0, 30, true },
    };
    for (const Case& c : cases) {
        int hours = -1, minutes = -1;
        bool close = false;
        ASSERT_TRUE(ParseTimeWithAmPm(c.text, &hours, &minutes, &close)) << c.text;
        AddMinutesToTime(&hours, &minutes, c.shift);
        EXPECT_EQ(hours, c.hours) << c.text;
        EXPECT_EQ(minutes, c.minutes) << c.text;
        EXPECT_EQ(close, c.close) << c.text;
    }
    int h, m;
    bool close;
    EXPECT_FALSE(ParseTimeWithAmPm("no colon in the first twenty: 1:00", &h, &m, &close));
}

TEST(QuoteScanners, DatesOfCloseTexts)
{
    std::tm when {};
    when.tm_year = 109; // February 2009
    when.tm_mon = 1;
    when.tm_mday = 10;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    platform::SetFixedNow(std::mktime(&when));
    CDate date;
    ASSERT_TRUE(DateFromTimeText("Jan 05 Close", true, &date));
    EXPECT_STREQ(date.CharDateInStandardFormat(), "05/01/2009");
    ASSERT_TRUE(DateFromTimeText("Dec 31 Close", true, &date));
    EXPECT_STREQ(date.CharDateInStandardFormat(), "31/12/2008");
    ASSERT_TRUE(DateFromTimeText("31 Dec", true, &date));
    EXPECT_STREQ(date.CharDateInStandardFormat(), "31/12/2008");
    ASSERT_TRUE(DateFromTimeText("Feb 30", true, &date)); // no such day: today
    EXPECT_STREQ(date.CharDateInStandardFormat(), "10/02/2009");
    ASSERT_TRUE(DateFromTimeText("Jan 05", false, &date));
    EXPECT_STREQ(date.CharDateInStandardFormat(), "10/02/2009");
    platform::SetFixedNow(std::nullopt);
}
