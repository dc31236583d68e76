#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_web_update.h"
#include "tests/database/fake_database_host.h"
#include "tests/database/fake_web_source.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/pricedata/price_folder_fixture.h"

namespace {

class PortfolioWebUpdateTest : public PriceFolderTest {
protected:
    void SetUp() override
    {
        PriceFolderTest::SetUp();
        platform::SetFixedNow(1710349200); // Wednesday 13 March 2024, in the afternoon
        source.histories["AAA"] = "2024-03-11,0,0,0,10.00,0\n2024-03-12,0,0,0,10.40,0\n";
        source.latest["AAA"] = 10.55;
        source.latest["NEW"] = 3.30;
        portfolio.AddRecord(MakeRecord(PMS_BUY, "AAA", "01/03/2024", 10, 1000, 1, "Alpha Holdings"));
        portfolio.AddRecord(MakeCash("01/03/2024", -100));
        portfolio.AddRecord(MakeRecord(PMS_BUY, "", "01/03/2024", 10, 1000, 2, "No Code"));
        portfolio.AddRecord(MakeRecord(PMS_BUY, "NEW", "01/03/2024", 10, 300, 3, "Newco"));
    }
    void TearDown() override
    {
        platform::SetFixedNow(std::nullopt);
        PriceFolderTest::TearDown();
    }
    int Boxes() const
    {
        int boxes = 0;
        for (const std::string& event : host.events)
            boxes += event.rfind("box[Cannot Obtain Requested Information]", 0) == 0 ? 1 : 0;
        return boxes;
    }

    FakeDatabaseHost host;
    FakeWebSource source;
    CPortfolio portfolio;
};

} // namespace

TEST_F(PortfolioWebUpdateTest, ClosesThenLatestPricesOfEachBuyWithACode)
{
    EXPECT_EQ(UpdatePortfolioPrices(host.Owner(), portfolio), 1);
    std::vector<std::string> expected { "history AAA", "history NEW", "latest AAA", "history NEW",
        "latest NEW" };
    EXPECT_EQ(source.requests, expected);
    EXPECT_TRUE(host.Saw("log: Could not obtain multiple day EOD price data for Newco (NEW)"));
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(12)), 10.40);
    EXPECT_DOUBLE_EQ(List().PriceInt("AAA", Day(13)), 10.55);
    EXPECT_DOUBLE_EQ(List().PriceInt("NEW", Day(13)), 3.30);
    ASSERT_EQ(host.progressSpecs.size(), 2U);
    EXPECT_EQ(host.progressSpecs[0].caption, "Updating Portfolio");
    EXPECT_EQ(host.progressSpecs[0].message, "Getting latest data for portfolio");
    EXPECT_EQ(host.progressSpecs[0].range, 2);
    EXPECT_EQ(host.progressOpen, 0);
    EXPECT_EQ(Boxes(), 0);
}

TEST_F(PortfolioWebUpdateTest, EachSecurityStartsWithAFreshDate)
{
    source.undated = { "NEW" };
    EXPECT_EQ(UpdatePortfolioLatestPrices(host.Owner(), portfolio), 1);
    EXPECT_TRUE(host.Saw("log: Could not obtain latest price data for Newco (NEW)"));
    EXPECT_DOUBLE_EQ(List().PriceInt("NEW", Day(13)), 0.0);
}

TEST_F(PortfolioWebUpdateTest, NothingObtainedSaysSoOnceAndGetsNoLatestPrices)
{
    source.histories.clear();
    EXPECT_EQ(UpdatePortfolioPrices(host.Owner(), portfolio), 0);
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(source.requests, (std::vector<std::string> { "history AAA", "history NEW" }));
}

// A portfolio that holds no security with a code (none yet, only cash, a Buy
// without its code) asks nothing of the sources: no progress window, and no
// box saying that the prices could not be obtained.
TEST_F(PortfolioWebUpdateTest, APortfolioWithNothingToFetchAsksAndSaysNothing)
{
    const CPortfolio empty;
    CPortfolio onlyCash;
    onlyCash.AddRecord(MakeCash("01/03/2024", 500));
    onlyCash.AddRecord(MakeRecord(PMS_BUY, "", "01/03/2024", 10, 1000, 2, "No Code"));
    const struct {
        const char* name;
        const CPortfolio& portfolio;
    } cases[] = { { "empty", empty }, { "cash and a Buy without a code", onlyCash } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdatePortfolioPrices(host.Owner(), c.portfolio), 0);
        EXPECT_EQ(UpdatePortfolioLatestPrices(host.Owner(), c.portfolio), 0);
        EXPECT_TRUE(source.requests.empty());
        EXPECT_TRUE(host.progressSpecs.empty());
        EXPECT_EQ(Boxes(), 0);
    }
}

// The bar counts the securities fetched, the Buys with a code, and once any
// prices came it reaches its end, also when the first securities failed; a run
// that gets nothing leaves it where it started.
TEST_F(PortfolioWebUpdateTest, TheBarCountsTheBuysFetchedAndReachesItsEndWhenPricesCame)
{
    portfolio.AddRecord(MakeRecord(PMS_BUY, " ", "01/03/2024", 10, 1000, 4, "Blank Code"));
    const struct {
        const char* name;
        std::vector<std::string> undated; // the securities whose latest price fails
        int obtained;
        int steps;
    } cases[] = {
        { "every price comes", {}, 2, 2 },
        { "the first fails, a later one comes", { "AAA" }, 1, 2 },
        { "nothing comes", { "AAA", "NEW" }, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.progressSpecs.clear();
        host.progressSteps.clear();
        source.undated = c.undated;
        EXPECT_EQ(UpdatePortfolioLatestPrices(host.Owner(), portfolio), c.obtained);
        ASSERT_EQ(host.progressSpecs.size(), 1U);
        EXPECT_EQ(host.progressSpecs[0].range, 2);
        EXPECT_EQ(host.progressSteps, std::vector<int> { c.steps });
    }
}

// Holdings whose latest day is today's latest price, after the last expected
// day, lack no close: the next time they are asked for no history and count.
TEST_F(PortfolioWebUpdateTest, HoldingsHeldUpToDateAreAskedForNoHistory)
{
    ASSERT_EQ(UpdatePortfolioPrices(host.Owner(), portfolio), 1);
    source.requests.clear();
    host.events.clear();
    EXPECT_EQ(UpdatePortfolioMultiDayPrices(host.Owner(), portfolio), 2);
    EXPECT_EQ(source.requests, std::vector<std::string> {});
    EXPECT_FALSE(host.Saw("log: Could not obtain multiple day EOD price data"));
}
