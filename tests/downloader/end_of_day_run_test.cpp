#include "downloader/end_of_day_run.h"

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <utime.h>

#include "downloader/download_run_steps.h"
#include "downloader/files/requires_update_list.h"
#include "downloader/latest_price_run.h"
#include "platform/named_mutex.h"
#include "web/share_data_web_reader.h"
#include "tests/downloader/download_fixture.h"

using downloadfixture::CountLinesWith;
using downloadfixture::Hooks;

namespace {

class EndOfDayRunTest : public downloadfixture::DownloadRunTest {
protected:
    CLatestPriceRun latest { host };
    CEndOfDayRun run { host, latest };

    void SetUp() override
    {
        DownloadRunTest::SetUp();
        run.SetStartPause(0);
    }

    CDate LastDownload(const char* code)
    {
        CRequiresUpdateList list;
        EXPECT_TRUE(list.Load(Path("updatesInfo.bin").c_str()));
        CDate from, to;
        return list.GetLastDownloadDate(code, &from, &to, 5) ? from : CDate();
    }
    void SetLastDownloads(const std::vector<std::pair<const char*, const char*>>& dates)
    {
        CRequiresUpdateList list;
        for (const auto& [code, date] : dates)
            list.SetLastDownloadDate(code, CDate(date));
        ASSERT_TRUE(list.Save(Path("updatesInfo.bin").c_str()));
    }
};

TEST_F(EndOfDayRunTest, WritesHistoriesNameTableListAndLogWhileHoldingTheDataCache)
{
    bool heldWhileDownloading = true;
    Hooks().onLogLine = [&](const std::string& line) {
        if (line.find(" downloaded") == std::string::npos || line.find("Data for") != 0)
            return;
        auto probe = DataCache();
        heldWhileDownloading &= probe && !probe->Acquire(std::chrono::milliseconds(0));
    };
    bool closes = true;
    EXPECT_TRUE(run.Run(&closes));
    EXPECT_FALSE(closes); // noon: the market is open
    EXPECT_TRUE(heldWhileDownloading);
    EXPECT_TRUE(run.HasCompleted());

    for (const char* code : { "VOD", "BARC", "TSCO" }) {
        SCOPED_TRACE(code);
        std::string csv = Read(std::string("update/pt/") + code + ".csv");
        EXPECT_EQ(csv.rfind("Date,Open,High,Low,Close,Volume,Adj Close\n2009-01-14,", 0), 0u);
        EXPECT_STREQ(LastDownload(code).CharDateInStandardFormat(), "14/01/2009");
        // No earlier download: about five years (1300 weekdays) are asked for.
        CDate expectedFrom("14/01/2009");
        expectedFrom.AddDays(-1300);
        EXPECT_EQ(historyAsked[code].first, expectedFrom.CharDateInStandardFormat());
        EXPECT_EQ(historyAsked[code].second, "14/01/2009");
    }
    EXPECT_EQ(Read("update/nt/nametable.csv"), "VOD,Vodafone\nBARC,Barclays\nTSCO,Tesco\n");
    std::string log = Read("temp/pulldockLog14012009_1200.txt");
    EXPECT_EQ(log.rfind("Start download 14/01/2009  12:00:00\n", 0), 0u);
    EXPECT_NE(log.find("Data for BARC Barclays up to 14/01/2009 downloaded\n"), std::string::npos);
    EXPECT_NE(log.find("A total of 3 were downloaded out of 3 requested\n"), std::string::npos);
    EXPECT_EQ(Hooks().progress, "You can now do a data update (menu option data->update) from Kelvane.");
    EXPECT_EQ(servers.maker.Requests("/pulldockl.php"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.handOvers, 0);
}

TEST_F(EndOfDayRunTest, SecondRunSkipsSecuritiesAlreadyUpToDate)
{
    ASSERT_TRUE(run.Run(nullptr));
    int requests = servers.yahoo.HistoryRequests();
    Hooks().logLines.clear();
    // A file waiting for the main program does not make an up-to-date security download again.
    EXPECT_FALSE(run.Run(nullptr));
    EXPECT_EQ(servers.yahoo.HistoryRequests(), requests);
    EXPECT_EQ(CountLinesWith("is up to date"), 3);
    EXPECT_EQ(Hooks().progress, "No files were processed.");
}

TEST_F(EndOfDayRunTest, WaitingHistoryIsKeptWhenTheSourceCannotReachBackToIt)
{
    const std::string waiting = downloadfixture::HistoryBetween(CDate("05/01/2009"), CDate("12/01/2009"), 90);
    dir.Write("data/update/pt/VOD.csv", waiting);
    SetLastDownloads({ { "VOD", "12/01/2009" }, { "BARC", "12/01/2009" }, { "TSCO", "12/01/2009" } });
    host.unattended = true;
    historyStarts["VOD"] = CDate("07/01/2009");
    EXPECT_TRUE(run.Run(nullptr));
    EXPECT_EQ(historyAsked["VOD"].first, "05/01/2009");
    EXPECT_EQ(Read("update/pt/VOD.csv"), waiting);
    EXPECT_FALSE(std::filesystem::exists(Path("update/pt/VOD.csv.new")));
    EXPECT_STREQ(LastDownload("VOD").CharDateInStandardFormat(), "12/01/2009") << "asked again next time";
    EXPECT_EQ(CountLinesWith("that file is kept and VOD is downloaded again"), 1);
    EXPECT_STREQ(LastDownload("BARC").CharDateInStandardFormat(), "14/01/2009");

    // Once Kelvane has applied the waiting file, the shorter history is taken.
    std::filesystem::remove(Path("update/pt/VOD.csv"));
    EXPECT_TRUE(run.Run(nullptr));
    EXPECT_EQ(historyAsked["VOD"].first, "12/01/2009");
    EXPECT_STREQ(LastDownload("VOD").CharDateInStandardFormat(), "14/01/2009");
}

TEST_F(EndOfDayRunTest, UpToDateMeansTheWeekdayBeforeTodayIsHeld)
{
    struct Case {
        int day; // of January 2009
        const char* lastDownload;
        bool downloads;
    } cases[] = {
        { 14, "13/01/2009", false }, // Wednesday, Tuesday held
        { 14, "12/01/2009", true }, { 12, "09/01/2009", false }, // Monday, the Friday before held
        { 12, "08/01/2009", true }, { 17, "15/01/2009", false }, // Saturday counts as Friday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " " + c.lastDownload);
        WriteWorkingList("VOD,Vodafone\n");
        SetClock(2009, 1, c.day, 12, 0);
        SetLastDownloads({ { "VOD", c.lastDownload } });
        historyAsked.clear();
        run.Run(nullptr);
        EXPECT_EQ(historyAsked.count("VOD"), c.downloads ? 1u : 0u);
        if (c.downloads) {
            EXPECT_EQ(historyAsked["VOD"].first, c.lastDownload);
        }
    }
}

TEST_F(EndOfDayRunTest, WaitingHistoryFilesKeepTheirDays)
{
    // The last run fetched 05/01..12/01 for VOD; Kelvane has not applied it yet.
    dir.Write("data/update/pt/VOD.csv",
        downloadfixture::HistoryBetween(CDate("05/01/2009"), CDate("12/01/2009"), 90));
    SetLastDownloads({ { "VOD", "12/01/2009" }, { "BARC", "12/01/2009" } });
    struct Case {
        const char* name;
        bool unattended;
        bool answer;
        // The program is ended while the question is open: it closes with No.
        bool endedWhileAsked;
        bool downloads;
        size_t questions;
    } cases[] = {
        { "unattended", true, false, false, true, 0 },
        { "yes", false, true, false, true, 1 },
        { "no", false, false, false, false, 1 },
        { "ended while asked", false, false, true, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.unattended = c.unattended;
        host.answer = c.answer;
        host.whileAsked = [&c] {
            if (c.endedWhileAsked)
                StopRequested(true);
        };
        host.questions.clear();
        historyAsked.clear();
        int reports = servers.maker.Requests("/pulldockl.php");
        EXPECT_EQ(run.Run(nullptr), c.downloads);
        ASSERT_EQ(host.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(
                host.questions[0].rfind("There are already 1 update files in the update folder.\n", 0), 0u);
        }
        if (!c.downloads) {
            EXPECT_TRUE(historyAsked.empty());
            EXPECT_EQ(servers.maker.Requests("/pulldockl.php"), reports);
            EXPECT_EQ(RunLog(),
                std::string("Start download 14/01/2009  12:00:00\n")
                    + (c.endedWhileAsked ? "Download process terminated by user\n" : ""));
            EXPECT_STREQ(run.WhyNothingDownloaded(),
                c.endedWhileAsked ? shortfall::kStopped : shortfall::kWaitingFiles);
            continue;
        }
        // The new VOD file reaches back to the waiting file's first day; BARC has none waiting.
        EXPECT_EQ(historyAsked["VOD"].first, "05/01/2009");
        EXPECT_EQ(historyAsked["BARC"].first, "12/01/2009");
        std::string csv = Read("update/pt/VOD.csv");
        EXPECT_NE(csv.find("2009-01-05,"), std::string::npos);
        EXPECT_NE(csv.find("2009-01-14,"), std::string::npos);
        // Put the waiting file back for the next case.
        dir.Write("data/update/pt/VOD.csv",
            downloadfixture::HistoryBetween(CDate("05/01/2009"), CDate("12/01/2009"), 90));
        std::filesystem::remove(Path("update/pt/BARC.csv"));
        std::filesystem::remove(Path("update/pt/TSCO.csv"));
        SetLastDownloads({ { "VOD", "12/01/2009" }, { "BARC", "12/01/2009" } });
    }
}

TEST_F(EndOfDayRunTest, NothingIsWrittenWithoutTheDataCache)
{
    auto kelvane = DataCache();
    ASSERT_TRUE(kelvane && kelvane->Acquire(std::chrono::milliseconds(0)));
    for (const auto& c :
        downloadfixture::DataCacheCases("Start download", "Download process terminated by user")) {
        SCOPED_TRACE(c.name);
        downloadfixture::StopAtLine(c);
        run.SetDataCacheWait(c.waitMs);
        EXPECT_FALSE(run.Run(nullptr));
        EXPECT_EQ(servers.yahoo.HistoryRequests(), 0);
        EXPECT_TRUE(std::filesystem::is_empty(Path("update/pt")));
        EXPECT_TRUE(std::filesystem::is_empty(Path("update/nt")));
        EXPECT_FALSE(Exists("updatesInfo.bin"));
        EXPECT_FALSE(run.HasCompleted());
        EXPECT_EQ(CountLinesWith(c.outcome), 1);
        EXPECT_EQ(Hooks().progress.rfind(c.outcome, 0), 0u) << Hooks().progress;
    }
}

TEST_F(EndOfDayRunTest, AfterTheCloseAlsoFetchesClosingPrices)
{
    SetClock(2009, 1, 14, 18, 0);
    for (const char* code : { "VOD", "BARC", "TSCO" })
        Quote(code, "Jan 14 Close");
    bool closes = false;
    ASSERT_TRUE(run.Run(&closes));
    EXPECT_TRUE(closes);
    EXPECT_TRUE(Exists("intraday/14012009/VOD.idd"));
    // The histories already hold the day: no latest-price line repeats it.
    EXPECT_FALSE(Exists("update/pt/1090114.d"));

    // Histories up to date, but a closing price fetched: still a successful run.
    closes = false;
    EXPECT_TRUE(run.Run(&closes));
    EXPECT_TRUE(closes);
    EXPECT_EQ(CountLinesWith("is up to date"), 3);
}

// A night after the close whose sources all answer with server errors says
// so for its histories and for the day's closes, and the run's log file keeps
// each security's failure to get its close, as the log list does.
TEST_F(EndOfDayRunTest, AfterTheCloseServerErrorsAreNamedAndEachFailedCloseIsInTheRunsLog)
{
    SetClock(2009, 1, 14, 18, 0);
    for (const char* path : { "/table.csv", "/q" })
        servers.yahoo.server.Serve(path, 500, "Internal Server Error");
    bool closes = false;
    EXPECT_FALSE(run.Run(&closes));
    EXPECT_TRUE(closes);
    EXPECT_STREQ(run.WhyNothingDownloaded(), shortfall::kSourcesFailed);
    EXPECT_STREQ(latest.WhyNothingDownloaded(), shortfall::kSourcesFailed);
    const std::string log = Read("temp/pulldockLog14012009_1800.txt");
    const std::size_t closing = log.find("Getting latest available closing price...");
    ASSERT_NE(closing, std::string::npos) << log;
    for (const char* line : { "Could not download data for VOD (Vodafone)",
             "Could not download data for BARC (Barclays)", "Could not download data for TSCO (Tesco)" })
        EXPECT_NE(log.find(line, closing), std::string::npos) << line << "\n" << log;
}

// A night whose quote pages still show a price of the day with its time, not
// the close, has no closing price to hand over: it writes nothing, not even the
// name table, and says the closes are not available yet. Once the pages show
// the close, each close goes into both day files of its date.
TEST_F(EndOfDayRunTest, AfterTheCloseQuotesOfTheDayAreNoClosingPrices)
{
    SetClock(2009, 1, 14, 18, 0);
    SetLastDownloads({ { "VOD", "13/01/2009" }, { "BARC", "13/01/2009" }, { "TSCO", "13/01/2009" } });
    for (const char* code : { "VOD", "BARC", "TSCO" })
        Quote(code, "16:20");
    bool closes = false;
    EXPECT_FALSE(run.Run(&closes));
    EXPECT_TRUE(closes);
    EXPECT_STREQ(run.WhyNothingDownloaded(), shortfall::kUpToDate);
    EXPECT_STREQ(latest.WhyNothingDownloaded(), shortfall::kNoClosesYet);
    EXPECT_EQ(CountLinesWith("VOD, Vodafone: latest price     99.50 at 16:20 (14/01/2009)"), 1);
    for (const char* folder : { "update/pt", "update/nt" })
        EXPECT_TRUE(std::filesystem::is_empty(Path(folder))) << folder;
    EXPECT_FALSE(Exists("temp/VOD.lp"));

    for (const char* code : { "VOD", "BARC", "TSCO" })
        Quote(code, "Jan 14 Close", "101.00");
    EXPECT_TRUE(run.Run(&closes));
    EXPECT_EQ(latest.WhyNothingDownloaded(), nullptr);
    EXPECT_EQ(Read("update/pt/1090114.m"), "VOD,101.00   \r\nBARC,101.00   \r\nTSCO,101.00   \r\n");
    EXPECT_NE(Read("update/pt/1090114.d").find("VOD,0,101.00   ,0,0,1000\r\n"), std::string::npos);
}

// A run that downloads nothing hands nothing over, so it leaves no name table of
// its own in the update folder: alone there, it would be offered at the main
// program's next start as update files. One an earlier run left waiting stays.
TEST_F(EndOfDayRunTest, ARunThatGetsNothingLeavesNoNameTable)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        { "every security up to date", [&] { SetLastDownloads({ { "VOD", "13/01/2009" },
                                                 { "BARC", "13/01/2009" }, { "TSCO", "13/01/2009" } }); } },
        { "every source answers 404",
            [&] { servers.yahoo.server.Serve("/table.csv", 404, "unknown symbol"); } },
        { "every source answers 500",
            [&] { servers.yahoo.server.Serve("/table.csv", 500, "Internal Server Error"); } },
    };
    const std::string earlier = "AMH,Amhurst plc\n";
    for (const Case& c : cases) {
        c.arrange();
        for (const bool waiting : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (waiting ? ", a name table waiting" : ""));
            std::filesystem::remove(Path("update/nt/nametable.csv"));
            if (waiting)
                dir.Write("data/update/nt/nametable.csv", earlier);
            EXPECT_FALSE(run.Run(nullptr));
            EXPECT_NE(run.WhyNothingDownloaded(), nullptr);
            EXPECT_TRUE(std::filesystem::is_empty(Path("update/pt")));
            if (waiting)
                EXPECT_EQ(Read("update/nt/nametable.csv"), earlier);
            else
                EXPECT_TRUE(std::filesystem::is_empty(Path("update/nt")));
        }
    }
}

TEST_F(EndOfDayRunTest, StopEndsTheLoopAndKeepsTheDatesSoFar)
{
    Hooks().onLogLine = [](const std::string& line) {
        if (line.rfind("Data for VOD", 0) == 0)
            StopRequested(true);
    };
    EXPECT_TRUE(run.Run(nullptr));
    EXPECT_EQ(CountLinesWith("Download process terminated by user"), 1);
    EXPECT_STREQ(LastDownload("VOD").CharDateInStandardFormat(), "14/01/2009");
    EXPECT_FALSE(Exists("update/pt/BARC.csv"));
}

TEST_F(EndOfDayRunTest, MissingPiecesStopTheRunWithTheirMessage)
{
    struct Case {
        const char* remove; // relative to the data folder
        const char* message;
    } cases[] = {
        { "temp", "Required temp folder does not exist (" },
        { "update/pt", "Required update folder does not exist" },
        { "wl/CodeNameList.txt", "The code-name list file does not exist (" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        testsupport::TempDir other;
        std::filesystem::copy(data, other.Path() / "data", std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(other.Path() / "data" / c.remove);
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "MainDataDirectory",
            (other.Path() / "data").string().c_str());
        host.messages.clear();
        EXPECT_FALSE(run.Run(nullptr));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].rfind(c.message, 0), 0u);
        EXPECT_EQ(servers.yahoo.HistoryRequests(), 0);
    }
    EXPECT_EQ(servers.maker.Requests("/pulldockl.php"), 0);
}

TEST_F(EndOfDayRunTest, AListWithoutSecuritiesIsAReadingProblem)
{
    WriteWorkingList("; nothing but a comment\n\n");
    EXPECT_FALSE(run.Run(nullptr));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("There is a problem reading the code-name file.\n", 0), 0u);
    // The parameters were fetched, so the run is still reported.
    EXPECT_EQ(servers.maker.Requests("/pulldockl.php"), 1);
}

// A source whose answers stall costs its time-out per request: after a few in a
// row it is not asked again, so a night of stalls ends soon and says why.
TEST_F(EndOfDayRunTest, ASourceThatStallsIsGivenUpAfterThreeTimeOutsInARow)
{
    struct Case {
        const char* name;
        const char* stalling; // the codes whose history request stalls
        int yahooRequests;
        int downloaded;
    } cases[] = {
        { "every answer stalls", "AAA BBB CCC DDD EEE FFF", CShareDataWebReader::kStallLimit, 0 },
        { "an answer between stalls", "AAA BBB DDD EEE", 6, 2 },
    };
    SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "QuoteSourceTimeoutMs", 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("updatesInfo.bin"));
        WriteWorkingList("AAA,Alpha\nBBB,Beta\nCCC,Gamma\nDDD,Delta\nEEE,Epsilon\nFFF,Phi\n");
        historyReplies.clear();
        for (const char* code : { "AAA", "BBB", "CCC", "DDD", "EEE", "FFF" })
            if (std::string(c.stalling).find(code) != std::string::npos)
                historyReplies[code] = testsupport::FixtureReply { .body = "late", .stallMs = 60000 };
        const int before = servers.yahoo.HistoryRequests();
        Hooks().logLines.clear();

        EXPECT_EQ(run.Run(nullptr), c.downloaded > 0);
        EXPECT_EQ(servers.yahoo.HistoryRequests() - before, c.yahooRequests);
        EXPECT_EQ(CountLinesWith("A total of " + std::to_string(c.downloaded) + " were downloaded out of 6"), 1);
        const bool givenUp = c.downloaded == 0;
        EXPECT_EQ(CountLinesWith("timed out 3 requests in a row; it is not asked again"), givenUp ? 1 : 0);
        if (givenUp) {
            EXPECT_STREQ(run.WhyNothingDownloaded(), shortfall::kSourcesStalled);
        }
    }
}

// A source that trickles its answers, a byte at a time, holds the run no longer than
// its limit per request, and is given up as one that stalls.
TEST_F(EndOfDayRunTest, ASourceThatTricklesIsDroppedAndGivenUp)
{
    SetRegValueInt(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "QuoteSourceTransferLimitMs", 1000);
    WriteWorkingList("AAA,Alpha\nBBB,Beta\nCCC,Gamma\nDDD,Delta\n");
    host.unattended = true;
    // Ten bytes a second: some 14 s a history, where the limit is 1 s.
    for (const char* code : { "AAA", "BBB", "CCC", "DDD" })
        historyReplies[code] = testsupport::FixtureReply {
            .body = downloadfixture::HistoryBetween(CDate("12/01/2009"), CDate("14/01/2009"), 100),
            .mode = testsupport::FixtureReply::Mode::Chunked,
            .chunkPauseMs = 100,
            .chunkBytes = 1,
        };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(run.Run(nullptr));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0);
    EXPECT_EQ(servers.yahoo.HistoryRequests(), CShareDataWebReader::kStallLimit);
    EXPECT_EQ(CountLinesWith("timed out 3 requests in a row; it is not asked again"), 1);
    EXPECT_STREQ(run.WhyNothingDownloaded(), shortfall::kSourcesStalled);
    for (const char* code : { "AAA", "DDD" })
        EXPECT_FALSE(Exists(std::string("update/pt/") + code + ".csv"));
}

// A damaged copy of the day, the run's own parameters or a reader's, is fetched
// again and said so in the log list and the run's log file alike.
TEST_F(EndOfDayRunTest, ADamagedParameterFileIsLoggedAndFetchedAgain)
{
    for (const std::string file : { "wrparamy03.cfg", "dlparams06.cfg" }) {
        SCOPED_TRACE(file);
        ResetDownloadParameters();
        Hooks().logLines.clear();
        // Nothing is up to date yet, so each run downloads.
        std::filesystem::remove(Path("updatesInfo.bin"));
        const int before = servers.maker.Requests("/params/" + file);
        dir.Write("data/temp/" + file, "cut short");
        const std::time_t earlierToday = testsupport::LocalSeconds(2009, 1, 14, 8, 0);
        const struct utimbuf times { earlierToday, earlierToday };
        ASSERT_EQ(utime(Path("temp/" + file).c_str(), &times), 0);

        EXPECT_TRUE(run.Run(nullptr));
        EXPECT_EQ(servers.maker.Requests("/params/" + file) - before, 1);
        const std::string line = file + " could not be read, so it is fetched again.";
        EXPECT_EQ(CountLinesWith(line), 1);
        EXPECT_NE(RunLog().find(line), std::string::npos);
    }
}

TEST_F(EndOfDayRunTest, HandsOverWhenAskedTo)
{
    host.updateAfterEndOfDay = true;
    ASSERT_TRUE(run.Run(nullptr));
    EXPECT_EQ(host.handOvers, 1);
}

} // namespace
