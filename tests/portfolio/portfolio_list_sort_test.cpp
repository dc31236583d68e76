// The sort keys of the two lists: each Buy's own held shares and truncated
// prices for holdings, type names, dates and times for transactions.
#include <gtest/gtest.h>

#include "portfolio/portfolio.h"
#include "portfolio/portfolio_list_sort.h"
#include "tests/portfolio/portfolio_test_helpers.h"

namespace {

class ListSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add(MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1000, 250.40, 1, "Beta"));
        Add(MakeRecord(PMS_BUY, "AAA", "14/03/2007", 500, 250.90, 2, "Alpha"));
        Add(MakeRecord(PMS_SELL, "BBB", "15/03/2007", 800, 300, 1, "Beta"));
        p.GetRecord(0)->SetTransactionTime("10:15:00");
        p.GetRecord(1)->SetTransactionTime("09:00:00");
    }
    void Add(const CPMSRecord& r) { p.AddRecord(r); }
    CPortfolio p;
};

TEST_F(ListSortTest, HoldingsCompareByTheirOwnBuysAndTheTotalRowsCompareEqual)
{
    EXPECT_GT(CompareHoldings(p, 0, 1, 2), 0) << "Beta after Alpha";
    EXPECT_GT(CompareHoldings(p, 1, 1, 2), 0) << "BBB after AAA";
    EXPECT_LT(CompareHoldings(p, 2, 1, 2), 0) << "200 held (1000 less the Sell) before 500";
    EXPECT_EQ(CompareHoldings(p, 3, 1, 2), 0) << "250.40 and 250.90 are both 250";
    EXPECT_LT(CompareHoldings(p, 7, 1, 2), 0) << "bought earlier";
    EXPECT_EQ(CompareHoldings(p, 10, 1, 2), 0);
    EXPECT_EQ(CompareHoldings(p, 0, 1, 0), 0) << "the cash row";
}

TEST_F(ListSortTest, TransactionsCompareByTypeNameDateAndTimeInSeconds)
{
    const int buy = p.GetRecord(0)->GetRecordID();
    const int other = p.GetRecord(1)->GetRecordID();
    const int sell = p.GetRecord(2)->GetRecordID();
    EXPECT_LT(CompareTransactions(p, 2, buy, sell), 0) << "\"Buy\" before \"Sell\"";
    EXPECT_LT(CompareTransactions(p, 5, buy, other), 0);
    EXPECT_GT(CompareTransactions(p, 6, buy, other), 0) << "10:15 after 09:00";
    EXPECT_LT(CompareTransactions(p, 4, buy, sell), 0);
    EXPECT_EQ(CompareTransactions(p, 8, buy, sell), 0) << "comments do not sort";
    EXPECT_EQ(CompareTransactions(p, 0, buy, 999), 0);
}

TEST(StopLossColourTest, ARowIsRedWhenItsStopLossReachesAKnownPrice)
{
    EXPECT_TRUE(IsAtOrBelowStopLoss("225.00  (10.00 %)", "200.00   (close on 23/03/2007)"));
    EXPECT_TRUE(IsAtOrBelowStopLoss("225.00 ", "225.00 *"));
    EXPECT_FALSE(IsAtOrBelowStopLoss("225.00 ", "300.00 "));
    EXPECT_FALSE(IsAtOrBelowStopLoss("225.00 ", "Unknown on 23/03/2007"));
}

} // namespace
