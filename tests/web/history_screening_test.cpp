#include "web/history_screening.h"

#include <gtest/gtest.h>

namespace {

const CDate kToday("14/01/2009");
constexpr const char* kTitle = "Date,Open,High,Low,Close,Volume,Adj Close\r\n";
constexpr const char* kGood = "2009-01-13,1,2,0.5,1.5,100,1.5\r\n";
constexpr const char* kOlder = "2009-01-09,1,2,0.5,1.5,100,1.5\r\n";

TEST(HistoryScreening, EachBadRowIsRefusedAloneWithItsReason)
{
    struct Case {
        const char* row;
        const char* reason; // null: kept
    } cases[] = {
        { "2009-01-14,1,2,0.5,1.5,100,1.5", nullptr }, // today
        { "2009-01-15,1,2,0.5,1.5,100,1.5", "it is dated after today" },
        { "2027-03-15,1,2,0.5,1.5,100,1.5", "it is dated after today" },
        { "2009-01-12,1,2,0.5,-1.5,100,-1.5", "a price is negative" },
        { "2009-01-12,-1,2,0.5,1.5,100,1.5", "a price is negative" },
        { "2009-01-12,0,0,0,0,0,0", "its close is zero" },
        { "2009-01-12,0,0,0,0.004,0,0", "its close is zero" }, // nothing left at the hundredth
        { "2009-01-12,0,0,0,1.5,0,1.5", nullptr }, // no open, high, low or volume: a close alone
        { "2009-01-12,1,146.54,1,146.54,1,150.00,1,146.54,100,1,146.54",
            "its prices cannot be read (not the fields of the title line)" },
        { "2009-01-12,\"1,146.54\",\"1,150.00\",\"1,140.00\",\"1,146.54\",100,\"1,146.54\"",
            "its prices cannot be read (not the fields of the title line)" },
        { "2009-01-12,1,2,0.5,1.5,100", "its prices cannot be read (not the fields of the title line)" },
        { "2009-01-12,1,2,n/a,1.5,100,1.5", "a price cannot be read" },
        { "2009-01-12,1,2,0.5,nan,100,nan", "a price cannot be read" },
        { "2009-01-12,1,2,0.5,21000000,100,1.5", "a price is too large" },
        { "2009-01-12,1,2,0.5,1.5,-100,1.5", "its volume cannot be read" },
        { "2009-01-12,1,2,0.5,1e3,100,1e3", "a price cannot be read" }, // not stored as 1000
        { "2009-01-12,1,2,0.5,2.3381E2,100,2.3381E2", "a price cannot be read" },
        { "2009-01-12,1e0,2,0.5,1.5,100,1.5", "a price cannot be read" },
        { "2009-01-12,1,2,0.5,inf,100,1.5", "a price cannot be read" },
        { "2009-01-12,1,2,0.5,+1.5,100,1.5", "a price cannot be read" },
        { "2009-01-12,1,2,0.5,-x,100,1.5", "a price cannot be read" },
        { "2009-01-12,450.10,1.00,449.88,458.57,100,458.57", "its high is below its low" },
        { "2009-01-12,1,2,0.5,100,100,100", nullptr }, // a close outside the day's range stays
        { "2009-01-12,0,1.00,0,1.5,100,1.5", nullptr }, // a high without a low
        { "2009-01-12,1,2,0.5,1.5,1e3,1.5", nullptr }, // a volume may be written so
        { "2009-01-12,1,2,0.5,1.5,,1.5", nullptr }, // no volume
        { "2009-02-30,1,2,0.5,1.5,100,1.5", "its date cannot be read" },
        { "<td>2009-01-12</td>", "its date cannot be read" },
        { "12-Jan-09,1,2,0.5,1.5,100,1.5", nullptr }, // the other layout's date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string served = std::string(kTitle) + kGood + c.row + "\r\n" + kOlder;
        const ScreenedHistory screened = ScreenHistory(served, kToday);
        if (!c.reason) {
            EXPECT_EQ(screened.text, served);
            EXPECT_EQ(screened.days.size(), 3u);
            EXPECT_TRUE(screened.refused.empty());
            continue;
        }
        EXPECT_EQ(screened.text, std::string(kTitle) + kGood + kOlder) << "the other rows kept byte for byte";
        ASSERT_EQ(screened.refused.size(), 1u);
        EXPECT_STREQ(screened.refused[0].reason, c.reason);
        EXPECT_EQ(screened.refused[0].dateText, std::string(c.row).substr(0, std::string(c.row).find(',')));
        EXPECT_STREQ(screened.Newest().CharDateInStandardFormat(), "13/01/2009");
        EXPECT_STREQ(screened.Oldest().CharDateInStandardFormat(), "09/01/2009");
    }
}

TEST(HistoryScreening, AHistoryOfBadRowsLeavesNoDayAndNoFutureNewest)
{
    const std::string future = std::string(kTitle) + "2027-03-15,1,2,0.5,1.5,100,1.5\n" + kGood;
    ScreenedHistory screened = ScreenHistory(future, kToday);
    EXPECT_STREQ(screened.Newest().CharDateInStandardFormat(), "13/01/2009");
    EXPECT_STREQ(screened.refused[0].date.CharDateInStandardFormat(), "15/03/2027");

    screened = ScreenHistory(std::string(kTitle) + "2009-01-13,0,0,0,0,0,0\n2009-01-12,0,0,0,0,0,0\n", kToday);
    EXPECT_TRUE(screened.days.empty());
    EXPECT_EQ(screened.refused.size(), 2u);
    EXPECT_FALSE(screened.Newest().Valid());
    EXPECT_EQ(screened.text, kTitle);

    // Blank lines and the title are no rows, and stay.
    const std::string blank = std::string(kTitle) + kGood + "\n" + kOlder;
    screened = ScreenHistory(blank, kToday);
    EXPECT_EQ(screened.text, blank);
    EXPECT_TRUE(screened.Holds(CDate("09/01/2009")));
    EXPECT_FALSE(screened.Holds(CDate("12/01/2009")));
}

} // namespace
