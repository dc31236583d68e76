// The sort keys of the two lists: the figures a holdings row shows; type
// names, dates, times and the values shown for transactions.
#include <gtest/gtest.h>

#include <optional>

#include "portfolio/portfolio.h"
#include "portfolio/portfolio_list_sort.h"
#include "portfolio/portfolio_rows.h"
#include "tests/portfolio/portfolio_test_helpers.h"

namespace {

// Fixture with one portfolio of three transactions. Tests reach them by index 0, 1 and 2 and read
// each record's ID from there, because CompareTransactions takes IDs, not indexes.
class ListSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of these calls fixes the indexes the test uses: 0 is the Beta Buy, 1 the Alpha
        // Buy, 2 the Beta Sell.
        Add(MakeRecord(PMS_BUY, "BBB", "12/03/2007", 1000, 250.40, 1, "Beta"));
        Add(MakeRecord(PMS_BUY, "AAA", "14/03/2007", 500, 250.90, 2, "Alpha"));
        Add(MakeRecord(PMS_SELL, "BBB", "15/03/2007", 800, 300, 1, "Beta"));
        // The times run against the dates: record 0 has the earlier day but the later time, so a
        // time comparison that looked at the date would give the opposite sign.
        p.GetRecord(0)->SetTransactionTime("10:15:00");
        p.GetRecord(1)->SetTransactionTime("09:00:00");
    }
    void Add(const CPMSRecord& r) { p.AddRecord(r); }
    CPortfolio p;
};

// Builds a row with just the name, the code and the figures set. The figures decide columns 2 to
// 9, the two texts columns 0 and 1.
HoldingRow Holding(const char* name, const char* code, HoldingFigures figures)
{
    HoldingRow row;
    row.texts[0] = name;
    row.texts[1] = code;
    row.figures = figures;
    return row;
}

// A holding sorts by the figures its row shows, prices and amounts to the
// hundredth as they read, never cut to whole numbers.
TEST(HoldingSortTest, HoldingsSortByTheFiguresTheirRowsShow)
{
    // The figures agree with each other: 1000 shares at 250.40 pence cost 2504.00 pounds, at
    // 300.00 they are worth 3000.00, and the change is 49.60 / 250.40 = 19.81 %.
    const HoldingFigures base { 1000, 250.40, 225.00, 300.00, 19.81, 20000, 2504.00, 3000.00 };
    // Copies base and replaces one member, named by a member pointer, so the two rows of a case
    // differ in no figure the case does not set. The generic parameters let it serve plain and
    // optional members alike.
    const auto with = [&base](auto field, auto value) {
        HoldingFigures f = base;
        f.*field = value;
        return f;
    };
    using F = HoldingFigures;
    const std::optional<double> unknown;
    struct Case {
        const char* what;
        HoldingRow x, y;
        int column, expected;
    };
    // In the figure cases x is named "A" and y "B", so an expected 1 cannot come from the names,
    // and an expected 0 shows that names do not break a tie. Many pairs share their whole part:
    // 9.96 and 9.52 would tie if cut to 9.
    const Case cases[] = {
        { "Beta after Alpha", Holding("Beta", "AAA", base), Holding("Alpha", "BBB", base), 0, 1 },
        { "BBB after AAA", Holding("Alpha", "BBB", base), Holding("Beta", "AAA", base), 1, 1 },
        { "500 held before 1000", Holding("A", "A", with(&F::shares, 500LL)), Holding("B", "B", base), 2, -1 },
        { "price 9.96 after 9.52", Holding("A", "A", with(&F::purchasePrice, 9.96)),
            Holding("B", "B", with(&F::purchasePrice, 9.52)), 3, 1 },
        { "price 250.90 after 250.40", Holding("A", "A", with(&F::purchasePrice, 250.90)), Holding("B", "B", base),
            3, 1 },
        { "stop loss 8.50 before 8.96", Holding("A", "A", with(&F::stopLoss, 8.50)),
            Holding("B", "B", with(&F::stopLoss, 8.96)), 4, -1 },
        { "current price 300.40 after 300.00", Holding("A", "A", with(&F::currentPrice, 300.40)),
            Holding("B", "B", base), 5, 1 },
        { "an unknown price before any", Holding("A", "A", with(&F::currentPrice, unknown)),
            Holding("B", "B", with(&F::currentPrice, 0.01)), 5, -1 },
        { "both unknown", Holding("A", "A", with(&F::currentPrice, unknown)),
            Holding("B", "B", with(&F::currentPrice, unknown)), 5, 0 },
        { "change -0.40 % before -0.10 %", Holding("A", "A", with(&F::change, -0.40)),
            Holding("B", "B", with(&F::change, -0.10)), 6, -1 },
        { "change 12.50 % after 12.10 %", Holding("A", "A", with(&F::change, 12.50)),
            Holding("B", "B", with(&F::change, 12.10)), 6, 1 },
        { "an unknown change before a loss", Holding("A", "A", with(&F::change, unknown)),
            Holding("B", "B", with(&F::change, -99.0)), 6, -1 },
        { "bought earlier", Holding("A", "A", with(&F::purchaseDay, 19990)), Holding("B", "B", base), 7, -1 },
        { "cost 45.00 after 40.50", Holding("A", "A", with(&F::cost, 45.00)), Holding("B", "B", with(&F::cost, 40.50)),
            8, 1 },
        { "value 1000.40 after 1000.10", Holding("A", "A", with(&F::value, 1000.40)),
            Holding("B", "B", with(&F::value, 1000.10)), 9, 1 },
        { "values the same to the hundredth", Holding("A", "A", with(&F::value, 10.001)),
            Holding("B", "B", with(&F::value, 10.004)), 9, 0 },
        { "an unknown value before any", Holding("A", "A", with(&F::value, unknown)), Holding("B", "B", base), 9, -1 },
        { "the price factor does not sort", Holding("A", "A", base), Holding("B", "B", with(&F::shares, 1LL)), 10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CompareHoldings(c.x, c.y, c.column), c.expected);
        // Swapping the rows must flip the sign, and a tie must stay 0; a sort needs this to give a
        // consistent order.
        EXPECT_EQ(CompareHoldings(c.y, c.x, c.column), -c.expected);
    }
}

TEST_F(ListSortTest, TransactionsCompareByTypeNameDateAndTimeInSeconds)
{
    const int buy = p.GetRecord(0)->GetRecordID();
    const int other = p.GetRecord(1)->GetRecordID();
    const int sell = p.GetRecord(2)->GetRecordID();
    EXPECT_LT(CompareTransactions(p, 2, buy, sell), 0) << "\"Buy\" before \"Sell\"";
    // By name or code this pair would go the other way, Beta after Alpha; the result is below 0
    // because 12/03/2007 comes before 14/03/2007.
    EXPECT_LT(CompareTransactions(p, 5, buy, other), 0);
    EXPECT_GT(CompareTransactions(p, 6, buy, other), 0) << "10:15 after 09:00";
    EXPECT_LT(CompareTransactions(p, 4, buy, sell), 0);
    EXPECT_EQ(CompareTransactions(p, 8, buy, sell), 0) << "comments do not sort";
    // No record has the ID 999, and the comparison then reports a tie.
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
    // Share prices are in pence and totals in pounds: 8 x 500.99 / 100 = 40.0792, shown as 40.08.
    // Cutting the price to 500 first would give 40.00 and put it before 40.04. Cash and dividend
    // amounts are given in pounds.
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
        // A new portfolio for each case keeps the pair at indexes 0 and 1, which the asserts
        // confirm before the records are dereferenced.
        CPortfolio p;
        ASSERT_EQ(p.AddRecord(c.x), 0);
        ASSERT_EQ(p.AddRecord(c.y), 1);
        const int x = p.GetRecord(0)->GetRecordID();
        const int y = p.GetRecord(1)->GetRecordID();
        EXPECT_EQ(CompareTransactions(p, c.column, x, y), c.expected);
        EXPECT_EQ(CompareTransactions(p, c.column, y, x), -c.expected);
    }
}

// The check works on the cell texts, comparing the numbers they start with and ignoring what
// follows. 225.00 against 200.00 is red, and so is an equal 225.00. A price text without a leading
// number is never red; read as 0, it would wrongly count as reached.
TEST(StopLossColourTest, ARowIsRedWhenItsStopLossReachesAKnownPrice)
{
    EXPECT_TRUE(IsAtOrBelowStopLoss("225.00  (10.00 %)", "200.00   (close on 23/03/2007)"));
    EXPECT_TRUE(IsAtOrBelowStopLoss("225.00 ", "225.00 *"));
    EXPECT_FALSE(IsAtOrBelowStopLoss("225.00 ", "300.00 "));
    EXPECT_FALSE(IsAtOrBelowStopLoss("225.00 ", "Unknown on 23/03/2007"));
}

} // namespace
