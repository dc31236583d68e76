/*
 * Drives latest-price runs against local quote and maker servers under a set clock, and checks the
 * files, log lines and return values they leave. A price passes through two stages: the download
 * leaves a record in temp/, then the writing stage, which needs the data cache, turns the records
 * into day files, intraday records and a name table. Some tests do the whole path with Run; others
 * place records in temp/ themselves and call WriteLatestPriceUpdateFiles alone. The last two tests
 * cover the text naming the next repeated run and the warning before a first latest download.
 */
#include "downloader/latest_price_run.h"

#include <gtest/gtest.h>

#include "downloader/download_run_steps.h"
#include "downloader/files/intraday_file.h"
#include "downloader/files/latest_price_file.h"
#include "downloader/files/requires_update_list.h"
#include "platform/named_mutex.h"
#include "tests/downloader/download_fixture.h"

using downloadfixture::CountLinesWith;
using downloadfixture::Hooks;

namespace {

class LatestPriceRunTest : public downloadfixture::DownloadRunTest {
protected:
    // Takes the fixture's host, a base-class member and so built before it. Tests steer the run
    // through that host's flags and read back its hand-over count.
    CLatestPriceRun run { host };

    // Works from the file size: the header is taken off and the rest counted in records of 40
    // bytes, so 80 bytes after the header give 2. A missing file counts as 0 records.
    int IntradayRecords(const char* code)
    {
        std::string path = Path(std::string("intraday/14012009/") + code + ".idd");
        if (!std::filesystem::exists(path))
            return 0;
        return static_cast<int>((std::filesystem::file_size(path) - CIntradayFile::kHeaderSize) / 40);
    }
    // Leaves a record in temp/ as if a download had just fetched it. Its volume of 500 differs
    // from the 1000 of the quote pages, so a line in a day file shows which of the two it came
    // from.
    void WriteLatestPriceFile(const char* code, const char* time, bool close, double price)
    {
        CLatestPriceFile file(Path(std::string("temp/") + code + ".lp").c_str());
        file.Set(CDate("14/01/2009"), time, close, price, 500, 0, 0);
        ASSERT_TRUE(file.Save());
    }
};

TEST_F(LatestPriceRunTest, WritesDayFileIntradayRecordsAndNameTable)
{
    WriteWorkingList("VOD,Vodafone\n^FTSE,FTSE 100\nBARC,Barclays\nTSCO,Tesco\n");
    // The index gets a page too, so its absence from the results comes from the run not asking for
    // it, not from a failed request.
    Quote("^FTSE", "16:35");
    Quote("BARC", "16:36", "180.25");
    // TSCO's history already holds today.
    CRequiresUpdateList updates;
    updates.SetLastDownloadDate("TSCO", CDate("14/01/2009"));
    ASSERT_TRUE(updates.Save(Path("updatesInfo.bin").c_str()));
    host.updateAfterLatest = true;

    // Three of the four listed: ^FTSE is not asked for. TSCO counts and gets its intraday record,
    // but no line in the day file, as its history covers the day.
    EXPECT_EQ(run.Run(false, true), 3);
    EXPECT_EQ(Read("update/pt/1090114.d"), "VOD,0,99.50    ,0,0,1000\r\nBARC,0,180.25   ,0,0,1000\r\n");
    EXPECT_FALSE(Exists("update/pt/1090114.m")) << "prices of the day are no closes";
    for (const char* code : { "VOD", "BARC", "TSCO" }) {
        SCOPED_TRACE(code);
        EXPECT_EQ(IntradayRecords(code), 1);
        EXPECT_FALSE(Exists(std::string("temp/") + code + ".lp"));
    }
    // The 3 on both sides cancels out, so this holds just when the two request counts are equal.
    EXPECT_EQ(
        servers.yahoo.server.Requests("/q") - servers.yahoo.QuoteRequests() + 3, 3); // no "^FTSE" request
    for (const auto& request : servers.yahoo.server.Log())
        EXPECT_NE(request.Param("s"), "^FTSE");
    EXPECT_EQ(Read("update/nt/nametable.csv"), "VOD,Vodafone\n^FTSE,FTSE 100\nBARC,Barclays\nTSCO,Tesco\n");
    EXPECT_EQ(CountLinesWith("VOD, Vodafone: latest price     99.50 at 16:35 (14/01/2009)"), 1);
    EXPECT_EQ(CountLinesWith("Finished Processing latest price data."), 1);
    EXPECT_EQ(servers.maker.Requests("/pulldockl.php"), 1);
    EXPECT_EQ(host.handOvers, 1);

    // A new run starts the day file afresh; the intraday files grow.
    Quote("VOD", "16:50", "101.00");
    EXPECT_EQ(run.Run(false, true), 3);
    EXPECT_EQ(Read("update/pt/1090114.d"), "VOD,0,101.00   ,0,0,1000\r\nBARC,0,180.25   ,0,0,1000\r\n");
    EXPECT_EQ(IntradayRecords("VOD"), 2);
}

// The first run leaves one line and one intraday record per security. The closes-only call then
// adds to that day file instead of starting it afresh; VOD's 16:40 price is no close, so it
// reaches neither file and its record is deleted.
TEST_F(LatestPriceRunTest, ClosesOnlyWriterAppendsClosesAndDropsTheRest)
{
    ASSERT_TRUE(run.Run(false, true) > 0);
    WriteLatestPriceFile("VOD", "16:40", false, 98);
    WriteLatestPriceFile("BARC", "close", true, 181);
    EXPECT_TRUE(run.WriteLatestPriceUpdateFiles(true, false));
    EXPECT_EQ(Read("update/pt/1090114.d"),
        "VOD,0,99.50    ,0,0,1000\r\nBARC,0,99.50    ,0,0,1000\r\nTSCO,0,99.50    ,0,0,1000\r\n"
        "BARC,0,181.00   ,0,0,500\r\n");
    // The close-price file marks the close as one; the latest-price line keeps its volume.
    EXPECT_EQ(Read("update/pt/1090114.m"), "BARC,181.00   \r\n");
    EXPECT_EQ(IntradayRecords("VOD"), 1);
    EXPECT_EQ(IntradayRecords("BARC"), 2);
    EXPECT_FALSE(Exists("temp/VOD.lp"));
}

TEST_F(LatestPriceRunTest, UnreadableRecordIsReportedAndRemoved)
{
    dir.Write("data/temp/VOD.lp", "not a latest-price record");
    // An unreadable record does not fail the call. With no other price to write, no day file is
    // created.
    EXPECT_TRUE(run.WriteLatestPriceUpdateFiles(false, true));
    EXPECT_EQ(CountLinesWith("Error reading file " + Path("temp/VOD.lp")), 1);
    EXPECT_FALSE(Exists("temp/VOD.lp"));
    EXPECT_FALSE(Exists("update/pt/1090114.d"));
}

TEST_F(LatestPriceRunTest, NothingIsWrittenWithoutTheDataCache)
{
    auto kelvane = DataCache();
    ASSERT_TRUE(kelvane && kelvane->Acquire(std::chrono::milliseconds(0)));
    host.updateAfterLatest = true;
    for (const auto& c :
        downloadfixture::DataCacheCases("Processing latest price data...", "Process terminated by user")) {
        SCOPED_TRACE(c.name);
        downloadfixture::StopAtLine(c);
        run.SetDataCacheWait(c.waitMs);
        // The result counts prices fetched, not written. Downloading needs no data cache, so it is
        // 3 even while the lock is held elsewhere.
        EXPECT_EQ(run.Run(false, true), 3);
        EXPECT_EQ(CountLinesWith(c.outcome), 1);
        EXPECT_FALSE(Exists("update/pt/1090114.d"));
        EXPECT_FALSE(Exists("intraday/14012009/VOD.idd"));
        EXPECT_TRUE(std::filesystem::is_empty(Path("update/nt")));
        // The prices stay for the next run to write; nothing is handed over.
        EXPECT_TRUE(Exists("temp/VOD.lp"));
        EXPECT_EQ(host.handOvers, 0);
    }
}

TEST_F(LatestPriceRunTest, FailuresAndStopAreLogged)
{
    servers.yahoo.Page("BARC", "");
    // Stopping from within BARC's own log line fixes the moment: VOD is already fetched and TSCO
    // not yet asked. The price fetched before the stop is still written.
    Hooks().onLogLine = [](const std::string& line) {
        if (line.rfind("BARC", 0) == 0 || line.rfind("Could not download data for BARC", 0) == 0)
            StopRequested(true);
    };
    EXPECT_EQ(run.Run(false, true), 1);
    EXPECT_EQ(CountLinesWith("ERROR, attempt to download BARC Barclays failed"), 1);
    EXPECT_EQ(CountLinesWith("Could not download data for BARC (Barclays)"), 1);
    EXPECT_EQ(CountLinesWith("Process terminated by user"), 1);
    EXPECT_EQ(Read("update/pt/1090114.d"), "VOD,0,99.50    ,0,0,1000\r\n");
}

TEST_F(LatestPriceRunTest, AQuoteSourceThatStallsIsNotAskedAfterThreeTimeOutsInARow)
{
    SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "QuoteSourceTimeoutMs", 300);
    WriteWorkingList("AAA,Alpha\nBBB,Beta\nCCC,Gamma\nDDD,Delta\nEEE,Epsilon\nFFF,Phi\n");
    // Each answer stalls for 60 s against a time-out of 300 ms, so three time-outs cost about a
    // second.
    servers.yahoo.server.Route("/q", [](const testsupport::FixtureRequest&) {
        return testsupport::FixtureReply { .body = "late", .stallMs = 60000 };
    });
    EXPECT_EQ(run.Run(false, true), 0);
    EXPECT_EQ(servers.yahoo.QuoteRequests(), 3);
    // AAA to CCC time out; DDD to FFF are never requested, yet each is still logged as a failure,
    // making 6.
    EXPECT_EQ(CountLinesWith("Could not download data for"), 6);
    EXPECT_EQ(CountLinesWith("timed out 3 requests in a row; it is not asked again"), 1);
    // The night's summary says why, as an end-of-day run's does.
    EXPECT_STREQ(run.WhyNothingDownloaded(), shortfall::kSourcesStalled);
}

TEST_F(LatestPriceRunTest, MissingParametersEndTheRunWithALogLine)
{
    servers.maker.Serve("/params/dlparams06.cfg", 404, "gone");
    EXPECT_EQ(run.Run(false, true), 0);
    EXPECT_EQ(CountLinesWith("There is a problem reading the download parameters file."), 1);
    EXPECT_EQ(CountLinesWith("Finished but could not download any data at 12:00:00"), 1);
    // Without its parameters the run ends before any report is sent to the maker's server.
    EXPECT_EQ(servers.maker.Requests("/pulldockl.php"), 0);
}

} // namespace

namespace {

TEST_F(LatestPriceRunTest, RepeatedDownloadNamesTheNextRun)
{
    // Ten minutes after 23:55 is past midnight, so the time must wrap to 00:05:00.
    SetClock(2009, 1, 14, 23, 55);
    EXPECT_EQ(ContinuousNextRunText(10),
        "Set to get latest data every 10 minutes, next run will be at 00:05:00, press 'Stop' to end...");
}

TEST_F(LatestPriceRunTest, FirstLatestDownloadWarnsOnlyWithoutAnyHistory)
{
    EXPECT_TRUE(ShouldWarnBeforeFirstLatest(false));
    EXPECT_FALSE(ShouldWarnBeforeFirstLatest(true));
    // A price cache counts as history only when large enough: 100 bytes still warn, 100000 do not.
    dir.Write("data/kvprices.cache", std::string(100, 'x'));
    EXPECT_TRUE(ShouldWarnBeforeFirstLatest(false));
    dir.Write("data/kvprices.cache", std::string(100000, 'x'));
    EXPECT_FALSE(ShouldWarnBeforeFirstLatest(false));
    // The large cache has to go first, or it would silence the warning by itself and the registry
    // value would go untested.
    std::filesystem::remove(Path("kvprices.cache"));
    SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane\\Pulldock", "PulldockQZComplete", 1);
    EXPECT_FALSE(ShouldWarnBeforeFirstLatest(false));
}

} // namespace
