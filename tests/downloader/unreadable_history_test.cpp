// A history answer the main program could not apply (an empty body, an error
// page, a file cut short) never takes the place of an update file still waiting,
// and nor do rows it must not get (dated after today, prices it cannot hold).
#include <gtest/gtest.h>

#include <map>

#include "downloader/end_of_day_run.h"
#include "downloader/files/requires_update_list.h"
#include "downloader/latest_price_run.h"
#include "downloader/list_editor_downloads.h"
#include "tests/downloader/download_fixture.h"

using downloadfixture::CountLinesWith;
using downloadfixture::HistoryBetween;
using downloadfixture::Hooks;

namespace {

class UnreadableHistoryTest : public downloadfixture::DownloadRunTest {
protected:
    CLatestPriceRun latest { host };
    CEndOfDayRun run { host, latest };
    const std::string kWaiting = HistoryBetween(CDate("05/01/2004"), CDate("12/01/2009"), 90);

    void SetUp() override
    {
        DownloadRunTest::SetUp();
        run.SetStartPause(0);
        host.unattended = true;
    }

    std::string LastDownload(const char* code) const
    {
        CRequiresUpdateList list;
        CDate from, to;
        if (!list.Load(Path("updatesInfo.bin").c_str()) || !list.GetLastDownloadDate(code, &from, &to, 5))
            return {};
        return from.CharDateInStandardFormat();
    }
    // Five years that the main program has not applied yet wait for it; the source answers VOD so.
    void WaitingFileAndAnswer(const testsupport::FixtureReply& reply)
    {
        dir.Write("data/update/pt/VOD.csv", kWaiting);
        SetLastDownloads("12/01/2009");
        Hooks().logLines.clear();
        historyReplies["VOD"] = reply;
    }
    void SetLastDownloads(const char* date)
    {
        CRequiresUpdateList list;
        for (const char* code : { "VOD", "BARC", "TSCO" })
            list.SetLastDownloadDate(code, CDate(date));
        ASSERT_TRUE(list.Save(Path("updatesInfo.bin").c_str()));
    }
};

// A whole history asked for from 05/01/2004, cut a few characters into its oldest date.
std::string HistoryCutInsideItsLastDate()
{
    const std::string whole = HistoryBetween(CDate("05/01/2004"), CDate("14/01/2009"), 100);
    const size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    return whole.substr(0, lastLine + 6);
}

struct BadAnswer {
    const char* name;
    testsupport::FixtureReply reply;
};

std::vector<BadAnswer> BadAnswers()
{
    using Mode = testsupport::FixtureReply::Mode;
    const std::string whole = HistoryBetween(CDate("05/01/2004"), CDate("14/01/2009"), 100);
    return {
        { "an empty body", { .body = "" } },
        { "an HTML page",
            { .body = "<html><body><h1>Sorry, the page is not available</h1></body></html>\n" } },
        { "a body cut inside its oldest date",
            { .body = HistoryCutInsideItsLastDate(), .contentType = "text/csv" } },
        { "a connection dropped mid-body",
            { .body = whole, .contentType = "text/csv", .mode = Mode::DropMidBody } },
    };
}

TEST_F(UnreadableHistoryTest, AWaitingFileStaysByteForByteAndTheSecurityCountsAsFailed)
{
    for (const BadAnswer& bad : BadAnswers()) {
        SCOPED_TRACE(bad.name);
        WaitingFileAndAnswer(bad.reply);

        EXPECT_TRUE(run.Run(nullptr)) << "the other securities were downloaded";
        EXPECT_EQ(Read("update/pt/VOD.csv"), kWaiting);
        EXPECT_FALSE(Exists("update/pt/VOD.csv.new"));
        EXPECT_EQ(CountLinesWith("Could not download data for VOD (Vodafone)"), 1);
        EXPECT_EQ(CountLinesWith("A total of 2 were downloaded out of 3 requested"), 1);
        // Its last download stays, so the next run asks for the same days again.
        EXPECT_EQ(LastDownload("VOD"), "12/01/2009");
        EXPECT_EQ(LastDownload("BARC"), "14/01/2009");
    }
}

TEST_F(UnreadableHistoryTest, WithoutAWaitingFileNothingIsLeftForTheMainProgram)
{
    for (const BadAnswer& bad : BadAnswers()) {
        SCOPED_TRACE(bad.name);
        std::filesystem::remove(Path("update/pt/VOD.csv"));
        SetLastDownloads("12/01/2009");
        Hooks().logLines.clear();
        historyReplies["VOD"] = bad.reply;

        run.Run(nullptr);
        EXPECT_FALSE(Exists("update/pt/VOD.csv"));
        EXPECT_FALSE(Exists("update/pt/VOD.csv.new"));
        EXPECT_EQ(CountLinesWith("Could not download data for VOD (Vodafone)"), 1);
        EXPECT_EQ(LastDownload("VOD"), "12/01/2009");
    }
}

// The whole history a waiting VOD file makes the run ask for, with the rows of the
// given days replaced.
std::string HistoryWithRows(const std::map<std::string, std::string>& rows)
{
    std::string csv = HistoryBetween(CDate("05/01/2004"), CDate("14/01/2009"), 100);
    for (const auto& [day, row] : rows) {
        const size_t at = csv.find("\n" + day + ",") + 1;
        csv.replace(at, csv.find('\n', at) - at, row);
    }
    return csv;
}

struct WorseHistory {
    const char* name;
    std::string body;
    const char* refusal; // the first log line that refuses a row
};

std::vector<WorseHistory> WorseHistories()
{
    std::string zero = "Date,Open,High,Low,Close,Volume,Adj Close\n";
    std::string negative = zero;
    std::string separators = zero;
    for (const char* day : { "2009-01-14", "2009-01-13", "2009-01-12" }) {
        zero += std::string(day) + ",0,0,0,0,0,0\n";
        negative += std::string(day) + ",100,101,99,-100,1000,-100\n";
        separators += std::string(day) + ",1,146.54,1,150.00,1,140.00,1,146.54,1000,1,146.54\n";
    }
    return {
        { "all-zero prices", zero, "The row of 2009-01-14 for VOD Vodafone is refused: its close is zero." },
        { "negative closes", negative, "The row of 2009-01-14 for VOD Vodafone is refused: a price is negative." },
        { "thousands separators", separators,
            "The row of 2009-01-14 for VOD Vodafone is refused: its prices cannot be read (not the fields of "
            "the title line)." },
        { "a negative close on a day the waiting file holds",
            HistoryWithRows({ { "2009-01-08", "2009-01-08,1,2,0.5,-100,1000,-100" } }),
            "The row of 2009-01-08 for VOD Vodafone is refused: a price is negative." },
    };
}

TEST_F(UnreadableHistoryTest, WorsePricesNeverReplaceAWaitingFile)
{
    for (const WorseHistory& worse : WorseHistories()) {
        SCOPED_TRACE(worse.name);
        WaitingFileAndAnswer(testsupport::FixtureReply { .body = worse.body, .contentType = "text/csv" });

        EXPECT_TRUE(run.Run(nullptr)) << "the other securities were downloaded";
        EXPECT_EQ(Read("update/pt/VOD.csv"), kWaiting);
        EXPECT_FALSE(Exists("update/pt/VOD.csv.new"));
        EXPECT_EQ(CountLinesWith(worse.refusal), 1);
        EXPECT_EQ(CountLinesWith("Data for VOD Vodafone up to"), 0);
        EXPECT_EQ(CountLinesWith("The waiting update file of VOD is kept.")
                + CountLinesWith("The data for VOD Vodafone has no sound price for 08/01/2009, which the waiting "
                                 "update file holds: that file is kept"),
            1);
        EXPECT_EQ(LastDownload("VOD"), "12/01/2009");
        EXPECT_EQ(LastDownload("BARC"), "14/01/2009");
        // The run's log file says it too.
        EXPECT_NE(RunLog().find(worse.refusal), std::string::npos);
    }
}

// The list editor's test download writes to the same update file, and gives way as the run does.
TEST_F(UnreadableHistoryTest, TheListEditorsDownloadKeepsAWaitingFileToo)
{
    CWebListEditorDownloads downloads(host);
    for (const WorseHistory& worse : WorseHistories()) {
        SCOPED_TRACE(worse.name);
        WaitingFileAndAnswer(testsupport::FixtureReply { .body = worse.body, .contentType = "text/csv" });
        downloads.TestHistory("VOD", "Vodafone");
        EXPECT_EQ(Read("update/pt/VOD.csv"), kWaiting);
        EXPECT_FALSE(Exists("update/pt/VOD.csv.new"));
        EXPECT_EQ(CountLinesWith(worse.refusal), 1);
    }
    // A sound history that reaches back takes its place.
    historyReplies.erase("VOD");
    EXPECT_TRUE(downloads.TestHistory("VOD", "Vodafone"));
    EXPECT_EQ(Read("update/pt/VOD.csv"), HistoryBetween(CDate("02/01/2000"), CDate("14/01/2009"), 100));
}

// A row dated after today never reaches the main program, and never counts as downloaded.
TEST_F(UnreadableHistoryTest, RowsAfterTodayAreRefusedAndNeverRecorded)
{
    std::filesystem::remove(Path("update/pt/VOD.csv"));
    SetLastDownloads("12/01/2009");
    std::string history = HistoryBetween(CDate("12/01/2009"), CDate("14/01/2009"), 100);
    history.insert(history.find('\n') + 1, "2027-03-15,1,2,0.5,101,1000,101\n");
    historyReplies["VOD"] = testsupport::FixtureReply { .body = history, .contentType = "text/csv" };

    EXPECT_TRUE(run.Run(nullptr));
    EXPECT_EQ(CountLinesWith("The row of 2027-03-15 for VOD Vodafone is refused: it is dated after today."), 1);
    EXPECT_EQ(CountLinesWith("Data for VOD Vodafone up to 14/01/2009 downloaded"), 1);
    EXPECT_EQ(LastDownload("VOD"), "14/01/2009");
    EXPECT_EQ(Read("update/pt/VOD.csv"), HistoryBetween(CDate("12/01/2009"), CDate("14/01/2009"), 100));

    // Only a future row: nothing is downloaded, and the next run asks again.
    std::filesystem::remove(Path("update/pt/VOD.csv"));
    SetLastDownloads("12/01/2009");
    historyReplies["VOD"] = testsupport::FixtureReply {
        .body = "Date,Open,High,Low,Close,Volume,Adj Close\n2027-03-15,1,2,0.5,101,1000,101\n",
        .contentType = "text/csv"
    };
    Hooks().logLines.clear();
    run.Run(nullptr);
    EXPECT_FALSE(Exists("update/pt/VOD.csv"));
    EXPECT_EQ(LastDownload("VOD"), "12/01/2009");
    EXPECT_EQ(CountLinesWith("Could not download data for VOD (Vodafone)"), 1);
}

// A bad row on a new day costs only that day: the rest is taken, and the day is asked again.
TEST_F(UnreadableHistoryTest, ABadRowOnANewDayIsLeftOutAndAskedAgain)
{
    std::filesystem::remove(Path("update/pt/VOD.csv"));
    SetLastDownloads("12/01/2009");
    std::string history = HistoryBetween(CDate("12/01/2009"), CDate("14/01/2009"), 100);
    const size_t at = history.find("2009-01-13,");
    history.replace(at, history.find('\n', at) - at, "2009-01-13,0,0,0,0,0,0");
    historyReplies["VOD"] = testsupport::FixtureReply { .body = history, .contentType = "text/csv" };

    EXPECT_TRUE(run.Run(nullptr));
    const std::string stored = Read("update/pt/VOD.csv");
    EXPECT_EQ(stored.find("2009-01-13"), std::string::npos);
    EXPECT_NE(stored.find("2009-01-14,"), std::string::npos);
    EXPECT_NE(stored.find("2009-01-12,"), std::string::npos);
    EXPECT_EQ(LastDownload("VOD"), "12/01/2009");
}

// A bad row of today (a high below its low) leaves yesterday's kept, but the day must
// not read as up to date: a second run of the day asks for it again and takes it.
TEST_F(UnreadableHistoryTest, ABadRowOfTodayIsAskedAgainTheSameDay)
{
    std::filesystem::remove(Path("update/pt/VOD.csv"));
    SetLastDownloads("09/01/2009");
    historyReplies["VOD"] = testsupport::FixtureReply {
        .body = HistoryWithRows({ { "2009-01-14", "2009-01-14,450.10,1.00,449.88,458.57,1000,458.57" } }),
        .contentType = "text/csv"
    };

    EXPECT_TRUE(run.Run(nullptr));
    EXPECT_EQ(CountLinesWith("The row of 2009-01-14 for VOD Vodafone is refused: its high is below its low."), 1);
    EXPECT_EQ(Read("update/pt/VOD.csv").find("2009-01-14"), std::string::npos);
    EXPECT_EQ(LastDownload("VOD"), "12/01/2009");

    historyReplies.erase("VOD");
    historyAsked.clear();
    Hooks().logLines.clear();
    EXPECT_TRUE(run.Run(nullptr));
    EXPECT_EQ(CountLinesWith("Data for VOD Vodafone is up to date"), 0);
    EXPECT_EQ(historyAsked.count("VOD"), 1u);
    EXPECT_NE(Read("update/pt/VOD.csv").find("2009-01-14,"), std::string::npos);
    EXPECT_EQ(LastDownload("VOD"), "14/01/2009");
    // Now it is up to date.
    Hooks().logLines.clear();
    run.Run(nullptr);
    EXPECT_EQ(CountLinesWith("Data for VOD Vodafone is up to date"), 1);
}

} // namespace
