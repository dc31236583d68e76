/*
 * Checks when the parameter record dlparams06.cfg is fetched, kept or replaced, and when the
 * market counts as shut. The record tests publish a file on a local server, fix the clock and call
 * GetDownloadParameters with the data folder's temp directory; request counts and log lines then
 * show where the answer came from. The market-hours test stands outside the fixture, so it sets
 * and clears the fixed clock itself.
 */
#include "downloader/download_parameters.h"

#include <gtest/gtest.h>
#include <utime.h>

#include "tests/downloader/download_fixture.h"
#include "web/web_reader_params.h"

using downloadfixture::CountLinesWith;

namespace {

using DownloadParametersTest = downloadfixture::DownloadRunTest;

TEST_F(DownloadParametersTest, KeptForTheDayAndFetchedAgainAfterMidnight)
{
    std::string temp = Path("temp");
    SetClock(2009, 1, 14, 23, 59);
    PublishDownloadParameters("first day");
    auto first = GetDownloadParameters(temp.c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetUserMessage(), "first day");

    // The same pointer and a count still at 1 show that a new file on the server goes unseen that
    // day.
    PublishDownloadParameters("second day");
    EXPECT_EQ(GetDownloadParameters(temp.c_str()), first);
    EXPECT_EQ(servers.maker.Requests("/params/dlparams06.cfg"), 1);

    // Only two minutes have passed, but the local date has changed: the day decides, not the
    // record's age.
    SetClock(2009, 1, 15, 0, 1);
    auto second = GetDownloadParameters(temp.c_str());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetUserMessage(), "second day");
    EXPECT_EQ(servers.maker.Requests("/params/dlparams06.cfg"), 2);
    // A run that holds yesterday's record keeps it intact.
    EXPECT_EQ(first->GetUserMessage(), "first day");
}

TEST_F(DownloadParametersTest, FailuresLeaveNothingLoaded)
{
    std::string temp = Path("temp");
    servers.maker.Serve("/params/dlparams06.cfg", 404, "gone");
    EXPECT_FALSE(GetDownloadParameters(temp.c_str()));
    EXPECT_EQ(CountLinesWith("Problem connecting to remote server."), 1);
    EXPECT_EQ(CountLinesWith("A functioning internet connection is required to run this program."), 1);

    // A file that is not a parameter record: no record and no connection lines.
    servers.maker.Serve("/params/dlparams06.cfg", 200, "not a record");
    EXPECT_FALSE(GetDownloadParameters(temp.c_str()));
    EXPECT_EQ(CountLinesWith("Problem connecting to remote server."), 1);

    // The date has not moved since the two failures, so a failed fetch must not count as the day's
    // answer.
    PublishDownloadParameters("");
    EXPECT_TRUE(GetDownloadParameters(temp.c_str()));
}

TEST_F(DownloadParametersTest, ADamagedFileFromTodayIsLoggedAndFetchedAgain)
{
    SetClock(2009, 1, 14, 12, 0);
    PublishDownloadParameters("fresh");
    dir.Write("data/temp/dlparams06.cfg", "cut short");
    // Writing stamps the file with the real date, so it is set back to the morning of the fixed
    // day to count as today's.
    const std::time_t earlierToday = testsupport::LocalSeconds(2009, 1, 14, 8, 0);
    const struct utimbuf times { earlierToday, earlierToday };
    ASSERT_EQ(utime(Path("temp/dlparams06.cfg").c_str(), &times), 0);

    auto params = GetDownloadParameters(Path("temp").c_str());
    ASSERT_TRUE(params);
    EXPECT_EQ(params->GetUserMessage(), "fresh");
    EXPECT_EQ(servers.maker.Requests("/params/dlparams06.cfg"), 1);
    EXPECT_EQ(CountLinesWith("could not be read, so it is fetched again"), 1);
    EXPECT_EQ(CountLinesWith("Problem connecting to remote server."), 0);
}

TEST(MarketHours, ShutAfterTheCloseMarginBeforeTheOpenAndAtWeekends)
{
    CWebReaderParams params;
    params.MutableFields().closeMinute = 990; // 16:30
    params.MutableFields().openMinute = 480; // 08:00
    struct Case {
        int day; // of January 2009; the 14th is a Wednesday
        int hour, minute;
        bool shut;
    } cases[] = {
        { 14, 12, 0, false }, { 14, 17, 10, false }, // exactly 40 minutes after the close
        { 14, 17, 11, true }, { 14, 7, 59, true }, { 14, 8, 0, false }, { 17, 12, 0, true }, // Saturday
        { 18, 12, 0, true }, // Sunday
    };
    // Close 990 plus 40 gives 1030, so 17:10 is still open and 17:11 (1031) is shut; 07:59 is 479,
    // one short of the open at 480.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        platform::SetFixedNow(testsupport::LocalSeconds(2009, 1, c.day, c.hour, c.minute));
        EXPECT_EQ(IsMarketShut(params), c.shut);
    }
    platform::SetFixedNow(std::nullopt);
}

} // namespace
