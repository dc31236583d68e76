// The sort keys of the two lists: each Buy's own held shares and truncated
// prices for holdings; type names, dates, times and the values shown for
// transactions.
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

// Price and Total Value sort as their cells read: two decimals, and a Cash or
// Dividend row by its amount.
TEST(TransactionValueSortTest, PricesAndTotalsSortByTheValuesShown)
{
    struct Case {
        const char* what;
        CPMSRecord x, y;
        int column, expected;
    };
    const Case cases[] = {
        { "£40.08 (8 x 500.99) after £40.04 (1 x 4004)", MakeRecord(PMS_BUY, "AAA", "12/03/2007", 8, 500.99),
            MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1, 4004), 7, 1 },
        { "£45.00 (8 x 562.50) after £40.00 (1 x 4000)", MakeRecord(PMS_SELL, "AAA", "12/03/2007", 8, 562.50),
            MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1, 4000), 7, 1 },
        { "equal totals", MakeRecord(PMS_BUY, "AAA", "12/03/2007", 2, 250),
            MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1, 500), 7, 0 },
        { "cash £50.00 after a Buy of £40.00", MakeCash("12/03/2007", 50),
            MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1, 4000), 7, 1 },
        { "a dividend of £3.00 after cash of £-2.00", MakeCash("12/03/2007", 3, PMS_DIVIDEND),
            MakeCash("12/03/2007", -2), 7, 1 },
        { "price 10.90 after 10.20", MakeRecord(PMS_BUY, "AAA", "12/03/2007", 1, 10.9),
            MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1, 10.2), 4, 1 },
        { "price 10.90 before 11.00", MakeRecord(PMS_BUY, "AAA", "12/03/2007", 1, 10.9),
            MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1, 11), 4, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPortfolio p;
        ASSERT_EQ(p.AddRecord(c.x), 0);
        ASSERT_EQ(p.AddRecord(c.y), 1);
        const int x = p.GetRecord(0)->GetRecordID();
        const int y = p.GetRecord(1)->GetRecordID();
        EXPECT_EQ(CompareTransactions(p, c.column, x, y), c.expected);
        EXPECT_EQ(CompareTransactions(p, c.column, y, x), -c.expected);
    }
}

TEST(StopLossColourTest, ARowIsRedWhenItsStopLossReachesAKnownPrice)
{
    EXPECT_TRUE(IsAtOrBelowStopLoss("225.00  (10.00 %)", "200.00   (close on 23/03/2007)"));
    EXPECT_TRUE(IsAtOrBelowStopLoss("225.00 ", "225.00 *"));
    EXPECT_FALSE(IsAtOrBelowStopLoss("225.00 ", "300.00 "));
    EXPECT_FALSE(IsAtOrBelowStopLoss("225.00 ", "Unknown on 23/03/2007"));
}

} // namespace
