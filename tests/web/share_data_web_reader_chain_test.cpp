/*
 * Checks that a chain of quote readers asks its members in order until one answers, first with
 * scripted fakes and then with the chain's own readers against local source servers. The fakes
 * record each request, so the tests can tell who was asked as well as what came back. In the
 * server tests, pages, histories and parameter files are set up before the chain is built, and the
 * country code is set before the first download. One code map is shared by the chain's readers, so
 * a symbol found through one source changes what a later request asks another.
 */
#include "web/share_data_web_reader_chain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "downloader/files/day_update_file_set.h"
#include "downloader/files/latest_price_file.h"
#include "downloader/files/requires_update_list.h"
#include "platform/clock.h"
#include "tests/support/local_time.h"
#include "tests/support/temp_dir.h"
#include "tests/web/source_servers.h"

namespace {

// A reader that answers from a script and counts what it was asked.
class FakeReader : public CShareDataWebReader {
public:
    // Returned by DownloadLatestPrice as it stands; that override writes none of its outputs.
    bool answersLatest = false;
    bool hasHistory = false;
    CDate first, last; // the history it holds
    // One from and to pair per history request, recorded even when the fake then has no history to
    // give.
    std::vector<std::pair<std::string, std::string>> dayRequests;
    int latestRequests = 0;

    FakeReader()
        : CShareDataWebReader("/nonexistent")
    {
    }

    bool DownloadLatestPrice(const char*, bool, const char*, const char*, char*, size_t, QuoteRecord*, bool*,
        CDate*, std::string*) override
    {
        ++latestRequests;
        return answersLatest;
    }
    // Reports the scripted days whatever range was asked, and leaves both dates alone on failure.
    // On success it writes through oldest and newest unchecked, so the chain must hand it real
    // dates.
    bool DownloadHistoryToDayFiles(CDayUpdateFileSet&, const char*, const char*, const CDate& from,
        const CDate& to, CDate* oldest, CDate* newest) override
    {
        dayRequests.emplace_back(from.CharDateInStandardFormat(), to.CharDateInStandardFormat());
        if (!hasHistory)
            return false;
        *oldest = first;
        *newest = last;
        return true;
    }

protected:
    std::string SourceSymbol(const char* code, const char*) override { return code; }
    bool IsCloseText(const std::string&) const override { return false; }
    HistoryForm GetHistoryForm() const override { return HistoryForm::None; }
};

// The chain owns the four fakes; the raw pointers kept beside it let a test script them and read
// their counts, and are valid only while the chain lives.
struct FakeChain {
    std::vector<FakeReader*> fakes;
    std::unique_ptr<CShareDataWebReaderChain> chain;

    FakeChain()
    {
        std::vector<std::unique_ptr<CShareDataWebReader>> readers;
        for (int i = 0; i < 4; ++i) {
            auto reader = std::make_unique<FakeReader>();
            // Taken before the move below, which leaves reader null.
            fakes.push_back(reader.get());
            readers.push_back(std::move(reader));
        }
        chain = std::make_unique<CShareDataWebReaderChain>(std::move(readers), nullptr);
    }

    // Gives back only the result. The fakes fill in neither quote, date nor page, which is why a
    // 16 byte buffer is enough.
    bool Latest()
    {
        QuoteRecord quote;
        bool close;
        CDate date;
        std::string time;
        char page[16];
        return chain->DownloadLatestPrice(
            "x.lp", true, "VOD", "V", page, sizeof page, &quote, &close, &date, &time);
    }
};

} // namespace

// The scripts cover both ends of the order: an answer from the first fake leaves the others
// unasked, an answer from the last costs one request to each, and four refusals make the chain
// fail.
TEST(ReaderChain, LatestPriceStopsAtTheFirstAnswer)
{
    FakeChain first;
    first.fakes[0]->answersLatest = true;
    EXPECT_TRUE(first.Latest());
    EXPECT_EQ(first.fakes[0]->latestRequests, 1);
    EXPECT_EQ(
        first.fakes[1]->latestRequests + first.fakes[2]->latestRequests + first.fakes[3]->latestRequests, 0);

    FakeChain last;
    last.fakes[3]->answersLatest = true;
    EXPECT_TRUE(last.Latest());
    for (FakeReader* fake : last.fakes)
        EXPECT_EQ(fake->latestRequests, 1);

    FakeChain none;
    EXPECT_FALSE(none.Latest());
}

// A history that stops short of the asked end is completed by the readers after the one that
// answered, unless the gap is small. One weekday is tolerated and three are not; the cases leave
// open what happens at two.
TEST(ReaderChain, GapsAfterTheFirstAnswerAreFilledByLaterReaders)
{
    struct Case {
        const char* firstEnds; // newest day of the first answer
        bool filled;
    } cases[] = {
        { "08/01/2009", false }, // one weekday before Friday 09/01
        { "06/01/2009", true }, // three weekdays before
        { "09/01/2009", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstEnds);
        FakeChain fc;
        fc.fakes[0]->hasHistory = false;
        fc.fakes[1]->hasHistory = true;
        fc.fakes[1]->first = CDate("05/01/2009");
        fc.fakes[1]->last = CDate(c.firstEnds);
        fc.fakes[3]->hasHistory = true;
        fc.fakes[3]->first = CDate("07/01/2009");
        fc.fakes[3]->last = CDate("09/01/2009");
        // The folder need not exist, since the fakes put nothing into the set.
        CDayUpdateFileSet files("/nonexistent", false);
        CDate oldest, newest;
        ASSERT_TRUE(fc.chain->DownloadHistoryToDayFiles(
            files, "VOD", "V", CDate("05/01/2009"), CDate("09/01/2009"), &oldest, &newest));
        EXPECT_EQ(fc.fakes[0]->dayRequests.size(), 1u);
        // Fake 2 is asked for the gap and has nothing, so the chain goes on to fake 3. Fake 0
        // refused before the first answer and is not asked again.
        EXPECT_EQ(fc.fakes[2]->dayRequests.size(), c.filled ? 1u : 0u);
        EXPECT_EQ(fc.fakes[3]->dayRequests.size(), c.filled ? 1u : 0u);
        if (c.filled) {
            // The gap request starts on the day after the first answer ends, 06/01 giving 07/01,
            // and keeps the asked end.
            EXPECT_EQ(fc.fakes[3]->dayRequests[0],
                std::make_pair(std::string("07/01/2009"), std::string("09/01/2009")));
            // After a fill the dates describe the filling history alone: oldest is 07/01 although
            // fake 1 reached back to 05/01.
            EXPECT_STREQ(oldest.CharDateInStandardFormat(), "07/01/2009");
            EXPECT_STREQ(newest.CharDateInStandardFormat(), "09/01/2009");
        } else {
            EXPECT_STREQ(newest.CharDateInStandardFormat(), c.firstEnds);
        }
    }
}

// A reader without a parameter record fails before it sends anything, so passing over it costs no
// traffic. That is why the other sources count 0 requests at the end.
TEST(ReaderChain, RealReadersFallBackInOrder)
{
    testsupport::TempDir dir;
    std::string data = (dir.Path() / "data").string();
    webfixtures::MakeDataFolders(data);
    webfixtures::SourceServers servers(false);
    // Only Google's parameter file is published: the Yahoo readers and Bloomberg have no record.
    servers.Publish("wrparamg03.cfg", webfixtures::SourceServers::Params(servers.google));
    auto params = webfixtures::SourceServers::Params(servers.google);
    servers.google.Page(
        "LON:VOD", webfixtures::QuotePage(params, "Vodafone", "99.50", "Jan 05 Close", "1,000"));
    servers.google.History("LON:VOD", "Date,Open,High,Low,Close,Volume\n7-Jan-09,3,4,2,3.5,300\n");

    CRequiresUpdateList codeMap;
    CShareDataWebReaderChain chain(&codeMap, data);
    for (size_t i = 0; i < chain.Size(); ++i)
        chain.Reader(i)->SetCountryCode(44);
    std::string lp = data + "/temp/VOD.lp";
    QuoteRecord quote;
    bool close = false;
    CDate date;
    std::string time;
    std::vector<char> page(20000);
    ASSERT_TRUE(chain.DownloadLatestPrice(
        lp.c_str(), true, "VOD", "Vodafone", page.data(), page.size(), &quote, &close, &date, &time));
    EXPECT_FLOAT_EQ(quote.price, 99.5f);
    EXPECT_TRUE(close);
    // The history request below relies on this entry to ask Google for the same symbol.
    EXPECT_STREQ(codeMap.GetReaderCode("VOD"), "LON:VOD");

    std::string csv = data + "/update/pt/VOD.csv";
    CDate oldest, newest;
    ASSERT_TRUE(chain.DownloadHistoryToFile(
        csv.c_str(), "VOD", "Vodafone", CDate("05/01/2009"), CDate("07/01/2009"), &oldest, &newest));
    EXPECT_STREQ(newest.CharDateInStandardFormat(), "07/01/2009");
    // The request that has just succeeded through Google fails with the extra argument 2, which
    // keeps Google from being used.
    EXPECT_FALSE(chain.DownloadHistoryToFile(
        csv.c_str(), "VOD", "Vodafone", CDate("05/01/2009"), CDate("07/01/2009"), &oldest, &newest, 2));
    EXPECT_EQ(servers.yahoo.server.Requests() + servers.bloomberg.server.Requests()
            + servers.yahooUK.server.Requests(),
        0);
}

// A source whose history holds no sound row (dated after today, zero prices) has not
// answered: the next source's history is taken, and what was refused is told.
TEST(ReaderChain, AHistoryWithNoSoundRowFallsToTheNextSource)
{
    // Makes 2027-03-15 a future date, while the row of 2009-01-14 is dated today and can be
    // refused only for its zeros.
    platform::SetFixedNow(testsupport::LocalSeconds(2009, 1, 14, 12, 0));
    testsupport::TempDir dir;
    std::string data = (dir.Path() / "data").string();
    webfixtures::MakeDataFolders(data);
    webfixtures::SourceServers servers;
    auto params = webfixtures::SourceServers::Params(servers.google);
    servers.google.Page("LON:VOD", webfixtures::QuotePage(params, "Vodafone", "99.50", "Jan 05 Close", "1,000"));
    servers.yahoo.History("VOD.L",
        "Date,Open,High,Low,Close,Volume,Adj Close\n2027-03-15,1,2,0.5,1.5,100,1.5\n"
        "2009-01-14,0,0,0,0,0,0\n");
    const std::string google = "Date,Open,High,Low,Close,Volume\n7-Jan-09,3,4,2,3.5,300\n";
    servers.google.History("LON:VOD", google);

    CRequiresUpdateList codeMap;
    CShareDataWebReaderChain chain(&codeMap, data);
    for (size_t i = 0; i < chain.Size(); ++i)
        chain.Reader(i)->SetCountryCode(44);
    std::string csv = data + "/update/pt/VOD.csv";
    CDate oldest, newest;
    ASSERT_TRUE(chain.DownloadHistoryToFile(
        csv.c_str(), "VOD", "Vodafone", CDate("05/01/2009"), CDate("14/01/2009"), &oldest, &newest));
    EXPECT_GE(servers.yahoo.HistoryRequests(), 1);
    // The bytes are Google's own, with nothing left of the refused Yahoo history.
    EXPECT_EQ(dir.Read("data/update/pt/VOD.csv"), google);
    EXPECT_STREQ(newest.CharDateInStandardFormat(), "07/01/2009");
    // One entry per refused row, in row order: the second row is zero throughout but is told once,
    // by its close.
    ASSERT_EQ(chain.HistoryRefusals().size(), 2u);
    EXPECT_STREQ(chain.HistoryRefusals()[0].reason, "it is dated after today");
    EXPECT_STREQ(chain.HistoryRefusals()[1].reason, "its close is zero");

    // With no source left to answer, no file is left either.
    std::filesystem::remove(csv);
    servers.google.History("LON:VOD", "Date,Open,High,Low,Close,Volume\n7-Jan-09,3,4,2,-3.5,300\n");
    EXPECT_FALSE(chain.DownloadHistoryToFile(
        csv.c_str(), "VOD", "Vodafone", CDate("05/01/2009"), CDate("14/01/2009"), &oldest, &newest));
    EXPECT_FALSE(std::filesystem::exists(csv));
    // The list starts afresh with each request, otherwise the two earlier refusals would still be
    // counted here.
    ASSERT_EQ(chain.HistoryRefusals().size(), 1u) << "Yahoo now asks for Google's symbol, which it lacks";
    EXPECT_STREQ(chain.HistoryRefusals()[0].reason, "a price is negative");
    // The fixed clock is not tied to this test's objects, so without this line later tests would
    // still run in January 2009.
    platform::SetFixedNow(std::nullopt);
}
