// A history answer the main program could not apply (an empty body, an error
// page, a file cut short) never takes the place of an update file still waiting.
#include <gtest/gtest.h>

#include "downloader/end_of_day_run.h"
#include "downloader/files/requires_update_list.h"
#include "downloader/latest_price_run.h"
#include "tests/downloader/download_fixture.h"

using downloadfixture::CountLinesWith;
using downloadfixture::HistoryBetween;
using downloadfixture::Hooks;

namespace {

class UnreadableHistoryTest : public downloadfixture::DownloadRunTest {
protected:
    CLatestPriceRun latest { host };
    CEndOfDayRun run { host, latest };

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
    // Five years that the main program has not applied yet.
    const std::string waiting = HistoryBetween(CDate("05/01/2004"), CDate("12/01/2009"), 90);
    for (const BadAnswer& bad : BadAnswers()) {
        SCOPED_TRACE(bad.name);
        dir.Write("data/update/pt/VOD.csv", waiting);
        SetLastDownloads("12/01/2009");
        Hooks().logLines.clear();
        historyReplies["VOD"] = bad.reply;

        EXPECT_TRUE(run.Run(nullptr)) << "the other securities were downloaded";
        EXPECT_EQ(Read("update/pt/VOD.csv"), waiting);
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

} // namespace
