/*
 * Exercises the web update of the price database against a fake web source and a fake host, under
 * a fixed clock. The fixture writes a working list of four codes and scripts the source's answers
 * for them. The tests adjust those answers, run an update for the whole list or for one code, and
 * compare the result with the requests the source recorded, the messages the host recorded and the
 * prices then held in List(). Two of them also delete and reinitialise the price list, to show
 * that stored prices outlive it.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

#include "database/web_prices.h"
#include "database/web_update.h"
#include "foundation/time_of_day.h"
#include "platform/clock.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "tests/database/fake_database_host.h"
#include "tests/database/fake_web_source.h"
#include "tests/pricedata/price_folder_fixture.h"

namespace {

class WebUpdateTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        // 1710349200 is 17:00 UTC, so Day(13) is today and Day(12), the Tuesday, is the last day
        // whose close is expected.
        platform::SetFixedNow(1710349200); // Wednesday 13 March 2024, in the afternoon
        // The temporary stream closes at the end of the statement, so the list is complete on disk
        // before an update reads it.
        std::ofstream(Path("wl/CodeNameList.txt"))
            << "AAA,Alpha Holdings\nB,One Letter\n^IDX,The Index\nNEW,Newco\n";
        // The answers are uneven: B and NEW have no history and ^IDX has no latest price, so the
        // codes take different paths through an update.
        source.histories["AAA"] = "2024-03-11,0,0,0,10.00,0\n2024-03-12,0,0,0,10.40,0\n";
        source.histories["^IDX"] = "2024-03-12,0,0,0,4000.00,0\n";
        source.latest["AAA"] = 10.55;
        source.latest["B"] = 1.25;
        source.latest["NEW"] = 3.30;
    }
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        PriceFolderTest::TearDown();
    }

    FakeDatabaseHost host;
    FakeWebSource source;
};

} // namespace

TEST_F(WebUpdateTest, WorkingListGetsClosesAndLatestPricesAsTheRulesSay)
{
    // The 1 asks for latest prices as well as closes. AAA, ^IDX and NEW make up the 3.
    EXPECT_EQ(UpdateDatabaseFromWeb(host.Owner(), 1), 3);
    // Requests follow the order of the list. The one-letter code is asked for no history and the
    // index for no latest price, while NEW is still asked for its latest price after its history
    // fails.
    std::vector<std::string> expected { "history AAA", "latest AAA", "latest B", "history ^IDX",
        "history NEW", "latest NEW" };
    EXPECT_EQ(source.requests, expected);

    CPriceDataList& list = List();
    EXPECT_DOUBLE_EQ(list.PriceInt("AAA", Day(12)), 10.40);
    EXPECT_DOUBLE_EQ(list.PriceInt("AAA", Day(13)), 10.55);
    EXPECT_STREQ(list.Name("AAA"), "Alpha Holdings");
    EXPECT_DOUBLE_EQ(list.PriceInt("NEW", Day(13)), 3.30);
    EXPECT_STREQ(list.Name("NEW"), "Newco");
    EXPECT_DOUBLE_EQ(list.PriceInt("B", Day(13)), 1.25); // stored, though not counted
    EXPECT_TRUE(host.Saw("log: Could not obtain multiple day (close price) data for Newco (NEW)"));
    EXPECT_TRUE(host.Saw(
        "log: Obtained single latest price data for Newco (NEW) (multiple closing price data unavailable)"));
    EXPECT_EQ(host.progressSpecs.at(0).caption, "Downloading Data and Updating Database");
    // One step for each line of the working list, B included although it is not counted.
    EXPECT_EQ(host.progressSpecs.at(0).range, 4);
    // Every price went through the processed folder, so a rebuild keeps it.
    std::filesystem::remove(Path("kvprices.cache"));
    std::filesystem::remove(Path("kvprices.cache.bak"));
    DeletePriceDataList();
    InitializePriceData(nullptr);
    // List() is called afresh here, because the reference taken earlier belongs to the deleted
    // list.
    EXPECT_DOUBLE_EQ(List().PriceInt("NEW", Day(13)), 3.30);
    EXPECT_DOUBLE_EQ(List().PriceInt("^IDX", Day(12)), 4000.00);
}

TEST_F(WebUpdateTest, RefusedWhileRunningAndWithoutTheInternet)
{
    // Starting at -1 tells a refused call, which returns 0, from a hook that never ran.
    int nested = -1;
    source.duringRequest = [&] {
        if (nested < 0)
            nested = UpdateDatabaseFromWeb(host.Owner(), 0);
    };
    // With 0 only closes are fetched: AAA and ^IDX have a history and NEW has none, hence 2.
    EXPECT_EQ(UpdateDatabaseFromWeb(host.Owner(), 0), 2);
    EXPECT_EQ(nested, 0);

    source.reachable = false;
    // Clearing the events makes index 0 the first message of the offline run.
    host.events.clear();
    EXPECT_EQ(UpdateDatabaseFromWeb(host.Owner(), 1), 0);
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(
        host.events[0].rfind("box[Kelvane]: An internet connection does not appear to be available.", 0), 0U);
}

TEST_F(WebUpdateTest, NothingObtainedSaysSoOnce)
{
    source.histories.clear();
    source.latest.clear();
    EXPECT_EQ(UpdateDatabaseFromWeb(host.Owner(), 1), 0);
    int boxes = 0;
    for (const std::string& event : host.events)
        boxes += event.rfind("box[Cannot Obtain Requested Information]", 0) == 0 ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    // With nothing obtained, no cache file is written either.
    EXPECT_FALSE(std::filesystem::exists(Path("kvprices.cache")));
}

// A quote of 4:10 in the afternoon is not the close: its time is kept with the
// price, in the database and on its curve, until the day's close replaces it.
TEST_F(WebUpdateTest, ALatestPriceKeepsItsTimeUntilTheCloseReplacesIt)
{
    // Times are seconds since midnight: 57600 + 600 = 58200.
    constexpr long kTenPastFour = 16 * 3600 + 10 * 60;
    source.times["AAA"] = CTimeOfDay(16, 10, 0);
    source.times["B"] = CTimeOfDay(16, 40, 0);
    // Being listed as closing outweighs the quote's time: B has 16:40 but is stored with time 0.
    source.closing = { "B" };
    ASSERT_TRUE(UpdateCodeLatestPrice("AAA", "Alpha Holdings", 0));
    ASSERT_TRUE(UpdateCodeLatestPrice("B", "One Letter", 0));
    EXPECT_EQ(List().GetLatestDataTime("AAA", 0), kTenPastFour);
    EXPECT_EQ(List().GetLatestDataTime("B", 0), 0) << "a close has no time";
    // The caller owns the curve that GetCurve returns.
    std::unique_ptr<CPDCurve> curve(List().GetCurve("AAA"));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetLatestDataTime(), kTenPastFour);

    source.closing = { "AAA" };
    source.latest["AAA"] = 10.60;
    ASSERT_TRUE(UpdateCodeLatestPrice("AAA", "Alpha Holdings", 0));
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 10.60);
    EXPECT_EQ(List().GetLatestDataTime("AAA", 0), 0) << "the close replaced the timed price";
    curve.reset(List().GetCurve("AAA"));
    EXPECT_EQ(curve->GetLatestDataTime(), 0);
}

// A web update's latest price of 3:10 in the afternoon is still that, with its
// time, once the program has been started again; its close is a close.
TEST_F(WebUpdateTest, ALatestPriceKeepsItsTimeAcrossARestart)
{
    source.times["AAA"] = CTimeOfDay(15, 10, 0);
    source.times["B"] = CTimeOfDay(16, 40, 0);
    source.closing = { "B" };
    ASSERT_GT(UpdateDatabaseFromWeb(host.Owner(), 1), 0);
    DeletePriceDataList();
    InitializePriceData(nullptr);
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 10.55);
    EXPECT_EQ(List().GetLatestDataTime("AAA", 0), 15 * 3600 + 10 * 60);
    EXPECT_EQ(List().GetLatestDataTime("B", 0), 0);
}

TEST_F(WebUpdateTest, ActiveChartCodeAndUnsafeCodes)
{
    EXPECT_TRUE(UpdateCodeFromWeb(host.Owner(), "AAA", "Alpha Holdings", 0));
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 10.55);
    // False does not mean that nothing was stored: the index's close of the 12th is in the
    // database afterwards.
    EXPECT_FALSE(UpdateCodeFromWeb(host.Owner(), "^IDX", "The Index", 0));
    EXPECT_DOUBLE_EQ(List().PriceInt("^IDX", Day(12)), 4000.00);

    source.requests.clear();
    // The source could answer for this code, so the 0 and the empty request list below show that
    // the code itself is refused before a request is made.
    source.histories["../evil"] = "2024-03-12,0,0,0,1.00,0\n";
    EXPECT_EQ(GetMultipleDayClosePriceInformation("../evil", "x", 0, 1), 0);
    EXPECT_FALSE(UpdateCodeLatestPrice("a/b", "x", 0));
    EXPECT_TRUE(source.requests.empty());
}

// Only closes a code lacks are asked for, oldest day first: a code held through
// the last expected day (Tuesday, on Wednesday afternoon), or whose latest day
// holds today's latest price, is asked nothing and counts, with no failure told.
TEST_F(WebUpdateTest, AHistoryIsAskedOnlyForTheClosesACodeLacks)
{
    std::string held, monday;
    // The weekend of the 9th and 10th is skipped. held gets seven rows, monday the first six,
    // ending on the 11th.
    for (int d : { 4, 5, 6, 7, 8, 11, 12 }) {
        const std::string row
            = "2024-03-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ",0,0,0,5.00,0\n";
        held += row;
        if (d < 12)
            monday += row;
    }
    m_dir.Write("seed/HELD.csv", "Date,Open,High,Low,Close,Volume\n" + held);
    m_dir.Write("seed/LATE.csv", "Date,Open,High,Low,Close,Volume\n" + held);
    m_dir.Write("seed/MON.csv", "Date,Open,High,Low,Close,Volume\n" + monday);
    m_dir.Write("seed/1240313.d", "LATE,0,5.10,0,0,100\n");
    ASSERT_GT(UpdateShareDataFromLocalDataFiles(Path("seed").c_str()), 0);
    std::ofstream(Path("wl/CodeNameList.txt")) << "HELD,Held Co\nLATE,Late Co\nMON,Monday Co\nNEW,Newco\n";
    // With no answers left every request fails, so the failure line in the log marks exactly the
    // codes that were asked.
    source.histories.clear();
    source.latest.clear();

    EXPECT_EQ(UpdateDatabaseFromWeb(host.Owner(), 0), 2);
    const struct {
        const char* code;
        const char* name;
        // First and last day requested, or nullopt for no request. MON's range starts on the 11th,
        // a day it already holds; NEW, with no prices, starts 260 days before the 12th.
        std::optional<std::pair<int, int>> asked;
    } cases[] = {
        { "HELD", "Held Co", std::nullopt },
        { "LATE", "Late Co", std::nullopt },
        { "MON", "Monday Co", std::pair { Day(11), Day(12) } },
        { "NEW", "Newco", std::pair { Day(12) - 260, Day(12) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto asked = source.historyDays.find(c.code);
        EXPECT_EQ(asked != source.historyDays.end(), c.asked.has_value());
        // A failed EXPECT does not end the test, so the iterator is checked again before it is
        // dereferenced.
        if (c.asked && asked != source.historyDays.end()) {
            EXPECT_EQ(asked->second, *c.asked);
        }
        EXPECT_EQ(host.Saw(std::string("log: Could not obtain multiple day (close price) data for ") + c.name
                      + " (" + c.code + ")"),
            c.asked.has_value());
    }
}
