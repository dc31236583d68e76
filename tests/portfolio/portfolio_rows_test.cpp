/*
 * Checks the text, figures, colours and messages that the holdings, transaction and summary views
 * build from a portfolio. The fixture loads a small price database and offers helpers that make
 * records; a test adds these to the portfolio, builds a view for a day in March 2007 and compares
 * its cells as exact strings. The days matter: the loaded prices have gaps, so the chosen
 * valuation date decides whether a price is current, carried over from an earlier day, or unknown.
 * Prices are in hundredths of the currency unit shown, so 1000 shares at 250 cost $2,500.00.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "portfolio/portfolio.h"
#include "portfolio/portfolio_rows.h"
#include "portfolio/price_factor_list.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"

namespace {

// AAA closes at 250 to 310 with no price on Wednesday 7 March; ZZZ never has a price.
class HoldingRowsTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        // Each pair is a day of March 2007 and the close on it. The expected texts below depend on
        // these numbers and on the gaps between the days.
        Load({ { "AAA", { { 5, 250 }, { 6, 260 }, { 8, 280 }, { 9, 290 }, { 12, 300 }, { 13, 310 } } },
            { "BBB", { { 5, 100 }, { 12, 120 } } } });
        format.currencySymbol = "$";
        format.digitGroup = 3;
    }

    // Makes a Buy but does not add it. The id parameter is the transaction id; the record id comes
    // from the portfolio as it stands, so Buys made before any is added share one record id.
    CPMSRecord Buy(const char* code, int day, int shares, double price, int id, double stopLoss = 0)
    {
        CPMSRecord r = MakeRecord(PMS_BUY, code, Date(day).c_str(), shares, price, id);
        r.SetStopLossValue(stopLoss);
        r.SetRecordID(p.GetNextRecordID());
        return r;
    }
    // The id is that of the Buy being sold from, and the price is fixed at 300, which the Sells
    // total in the summary test relies on.
    CPMSRecord Sell(const char* code, int day, int shares, int id)
    {
        CPMSRecord r = MakeRecord(PMS_SELL, code, Date(day).c_str(), shares, 300, id);
        r.SetRecordID(p.GetNextRecordID());
        return r;
    }

    HoldingsView View(int day, const CPriceFactorList* factors = nullptr)
    {
        // The empty date stands for no known day of latest data.
        return MakeHoldingsView(p, CDate(Date(day).c_str()), factors, CDate(), format);
    }

    // The text must match in full, and so must the post flag, so a right message with the wrong
    // flag is not found.
    static bool HasMessage(const HoldingsView& view, const std::string& text, bool post)
    {
        return std::any_of(view.messages.begin(), view.messages.end(),
            [&](const PortfolioMessage& m) { return m.text == text && m.post == post; });
    }

    // The cell without the blanks its "%-7.2f" padding adds.
    static std::string Squeezed(std::string text)
    {
        // All blanks go first and one is put back before the bracket: "225.00  (10.00 %)" becomes
        // "225.00 (10.00%)".
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        const std::size_t open = text.find('(');
        return open == std::string::npos ? text : text.insert(open, " ");
    }

    CPortfolio p;
    PortfolioTextFormat format;
};

} // namespace

// The current price of the latest day says what it is: a close, a latest price
// with its quote's time, or a latest price whose time is not known. An earlier
// day's price is a close.
TEST_F(HoldingRowsTest, ACurrentPriceIsCalledACloseOnlyWhenItIsOne)
{
    p.AddRecord(Buy("AAA", 5, 1000, 250, 1));
    const CDate latestDay(Date(13).c_str());
    const auto valued = [&](int day) {
        // Column 5 is the current price. Using at() makes a missing row throw and fail the test
        // instead of reading past the end.
        return MakeHoldingsView(p, CDate(Date(day).c_str()), nullptr, latestDay, format).rows.at(0).texts[5];
    };
    // The latest price is a day and the seconds since midnight: 16 * 3600 + 10 * 60 reads as
    // 16:10, and 0 means the time is not known. An empty one leaves a plain close.
    struct Case {
        const char* what;
        SecurityPrices::LatestPrice latest;
        const char* text;
    } cases[] = {
        { "a close", {}, "310.00   (close on 13/03/2007)" },
        { "a latest price at 4:10", { March(13), 16 * 3600 + 10 * 60 }, "310.00   (13/03/2007 16:10)" },
        { "a latest price of unknown time", { March(13), 0 }, "310.00   (latest price on 13/03/2007)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the quote on the shared list's own entry for AAA, so each round replaces the one
        // before.
        GetPriceDataList()->FindOrAdd("AAA", "").latest = c.latest;
        EXPECT_EQ(valued(13), c.text);
        EXPECT_EQ(valued(12), "300.00   (close on 12/03/2007)");
    }
}

TEST_F(HoldingRowsTest, ABuyHeldAtTheValuationDateShowsItsStopLossChangeCostAndValue)
{
    p.AddRecord(Buy("AAA", 5, 1000, 250, 1, 225));
    HoldingsView view = View(12);
    ASSERT_EQ(view.rows.size(), 1u);
    const HoldingRow& row = view.rows[0];
    // The stop loss of 225 lies 25 below 250, which is 10 %; the close of 300 is 50 above it, a
    // change of 20 %. The last column is the price factor, "none" without a list.
    const HoldingRow::Texts expected = { "AAA", "AAA", "1000", "250.00 ", "225.00  (10.00 %)",
        "300.00   (close on 12/03/2007)", "20.00  ", "05/03/2007", "$2,500.00", "$3,000.00", "none" };
    EXPECT_EQ(row.texts, expected);
    EXPECT_EQ(row.itemData, 1);
    EXPECT_FALSE(row.textColour.has_value());
    EXPECT_TRUE(view.messages.empty());

    CPriceFactorList factors;
    factors.AddFactor("AAA", 0.5);
    // The row is copied, because the view it comes from is gone at the end of the statement. A
    // factor of 0.5 turns the close of 300 into 150, so the change is -100 on 250, or -40 %, and
    // the value is halved.
    const HoldingRow halved = View(12, &factors).rows[0];
    EXPECT_EQ(halved.texts[5], "150.00   (close on 12/03/2007)");
    EXPECT_EQ(halved.texts[6], "-40.00 ");
    EXPECT_EQ(halved.texts[9], "$1,500.00");
    EXPECT_EQ(halved.texts[10], "0.50000   ");
    // The figures the columns sort by are those shown.
    EXPECT_EQ(halved.figures.shares, 1000);
    // The factor touches the current price and what follows from it; the purchase price, stop loss
    // and cost stay as recorded.
    EXPECT_EQ(halved.figures.purchasePrice, 250);
    EXPECT_EQ(halved.figures.stopLoss, 225);
    EXPECT_EQ(halved.figures.currentPrice, 150);
    EXPECT_EQ(halved.figures.change, -40);
    EXPECT_EQ(halved.figures.purchaseDay, CDate("05/03/2007").ToIntValue());
    EXPECT_EQ(halved.figures.cost, 2500);
    EXPECT_EQ(halved.figures.value, 1500);
}

// A security's row counts what its Buys hold at the valuation date, each lot
// at its own price, however the Buys and Sells are dated; the price and stop
// loss shown are the first held lot's.
TEST_F(HoldingRowsTest, ASecurityBoughtSeveralTimesShowsTheSharesHeldAtTheDate)
{
    // The expected rows are joined into one string each, so a failure prints the whole row. A stop
    // loss of 0 reads as 100 % below the purchase price.
    struct Case {
        const char* what;
        std::vector<CPMSRecord> records;
        std::vector<std::string> rows; // code, number, purchase price, stop loss, cost
    };
    // All are valued on the 12th, so records of the 13th have not happened yet. With part of the
    // first lot sold, 600 x 250 + 1000 x 280 gives $4,300.00, while the price shown stays the
    // first lot's 250. In the case with pence fractions, 100000 x 9.96 + 50000 x 8.64 gives
    // $14,280.00. Buys without a code are not merged into one row, since nothing says they are the
    // same security.
    const Case cases[] = {
        { "bought again after the date", { Buy("AAA", 5, 1000, 250, 1), Buy("AAA", 13, 1000, 310, 2) },
            { "AAA 1000 250.00 | 0.00 (100.00%) $2,500.00" } },
        { "two lots, part of the first sold",
            { Buy("AAA", 5, 1000, 250, 1, 225), Buy("AAA", 8, 1000, 280, 2, 260), Sell("AAA", 9, 400, 1) },
            { "AAA 1600 250.00 | 225.00 (10.00%) $4,300.00" } },
        { "a stop on the first lot reads against its price",
            { Buy("AAA", 5, 100000, 9.96, 1, 8.96), Buy("AAA", 6, 50000, 8.64, 2, 7.78) },
            { "AAA 150000 9.96 | 8.96 (10.04%) $14,280.00" } },
        { "a Sell of the second lot is not taken from the first",
            { Buy("AAA", 5, 1000, 250, 1), Buy("AAA", 8, 500, 280, 2), Sell("AAA", 9, 500, 2) },
            { "AAA 1000 250.00 | 0.00 (100.00%) $2,500.00" } },
        { "first lot sold out: the row is the second's",
            { Buy("AAA", 5, 1000, 250, 1), Buy("AAA", 8, 500, 280, 2), Sell("AAA", 9, 1000, 1) },
            { "AAA 500 280.00 | 0.00 (100.00%) $1,400.00" } },
        { "all sold by the date", { Buy("AAA", 5, 1000, 250, 1), Sell("AAA", 9, 1000, 1) }, {} },
        { "sold after the date", { Buy("AAA", 5, 1000, 250, 1), Sell("AAA", 13, 1000, 1) },
            { "AAA 1000 250.00 | 0.00 (100.00%) $2,500.00" } },
        { "a Buy without a code loses its Sells",
            { Buy("", 5, 1000, 250, 1), Sell("", 9, 300, 1), Buy("", 6, 50, 100, 2) },
            { " 700 250.00 | 0.00 (100.00%) $1,750.00", " 50 100.00 | 0.00 (100.00%) $50.00" } },
        { "two securities in the order of their first Buys",
            { Buy("BBB", 5, 10, 100, 1), Buy("AAA", 5, 20, 250, 2), Buy("BBB", 6, 10, 100, 3) },
            { "BBB 20 100.00 | 0.00 (100.00%) $20.00", "AAA 20 250.00 | 0.00 (100.00%) $50.00" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use the same transaction ids again, and a Buy whose id is still taken would be
        // refused.
        p.Clear();
        for (const CPMSRecord& r : c.records)
            p.AddRecord(r);
        std::vector<std::string> rows;
        // Looping over a member of the returned view keeps the whole view alive until the loop
        // ends. Column 1 is the code, so a row without one starts with a blank.
        for (const HoldingRow& row : View(12).rows)
            rows.push_back(row.texts[1] + " " + row.texts[2] + " " + Squeezed(row.texts[3]) + " | "
                + Squeezed(row.texts[4]) + " " + row.texts[8]);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(HoldingRowsTest, AMissingPriceShowsUnknownInRedAndSaysWhy)
{
    p.AddRecord(Buy("ZZZ", 5, 100, 250, 1, 200));
    HoldingsView view = View(12);
    ASSERT_EQ(view.rows.size(), 1u);
    const HoldingRow& row = view.rows[0];
    EXPECT_EQ(row.texts[5], "Unknown on 12/03/2007");
    EXPECT_EQ(row.texts[6], "unknown");
    EXPECT_EQ(row.texts[9], "Unknown");
    EXPECT_FALSE(row.figures.currentPrice || row.figures.change || row.figures.value) << "what sorts as unknown";
    // An unknown price takes the same red as a stop loss that was hit.
    EXPECT_EQ(row.textColour, kHoldingBelowStopLossColour);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text,
        "The price data for ZZZ (ZZZ) was not available on the valuation date 12/03/2007. "
        "Price data has never been available for ZZZ.");
    EXPECT_TRUE(view.messages[0].beep);

    // Before its first price BBB is unknown too, and says when it last had one.
    p.Clear();
    // Valued on the 2nd, before the first BBB price on the 5th. The message still names the 12th:
    // "last available" looks at all the loaded prices, not just those up to the valuation date.
    p.AddRecord(Buy("BBB", 1, 100, 90, 1));
    view = View(2);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text,
        "The price data for BBB (BBB) was not available on the valuation date 02/03/2007. "
        "Price data was last available for BBB on 12/03/2007.");
}

TEST_F(HoldingRowsTest, AnEarlierDaysPriceIsMarkedAndGreyedAndAStopLossHitIsRed)
{
    p.AddRecord(Buy("AAA", 5, 100, 250, 1, 200));
    // The 7th has no price, so the 260 of the 6th is used and marked with a star. It is above the
    // stop loss of 200, so the row is grey and not red.
    HoldingsView view = View(7);
    EXPECT_EQ(view.rows[0].texts[5], "260.00 * (close on 06/03/2007)");
    EXPECT_EQ(view.rows[0].textColour, kHoldingEarlierPriceColour);
    EXPECT_TRUE(HasMessage(view,
        "* = The price for AAA was not available on the valuation date, price on 06/03/2007 is being used "
        "instead.",
        false));

    p.Clear();
    p.AddRecord(Buy("AAA", 5, 100, 250, 1, 300)); // a stop loss at the close counts as hit
    // The stop loss of 300 equals the close on the 12th.
    EXPECT_EQ(View(12).rows[0].textColour, kHoldingBelowStopLossColour);
}

TEST_F(HoldingRowsTest, BuysAfterTheDateAreNotShownAndSaySo)
{
    p.AddRecord(Buy("AAA", 13, 100, 310, 1));
    HoldingsView view = View(12);
    // With one Buy left out, the message names the security and its date.
    EXPECT_TRUE(view.rows.empty());
    EXPECT_TRUE(HasMessage(view,
        "AAA not shown in holdings as transaction date (13/03/2007) is after the valuation date (12/03/2007)",
        true));
    EXPECT_EQ(view.messages.size(), 1u);

    p.AddRecord(Buy("BBB", 13, 100, 120, 2));
    // A second security left out brings the general message, which names none.
    view = View(12);
    EXPECT_TRUE(HasMessage(view,
        "Some companies are not shown in holdings as their transaction date is after the valuation date "
        "(12/03/2007)",
        true));
}

TEST_F(HoldingRowsTest, CashAndDividendTotalsFollowTheHoldings)
{
    p.AddRecord(MakeCash("01/03/2007", 500));
    p.AddRecord(Buy("AAA", 5, 10, 250, 1));
    p.AddRecord(MakeCash("05/03/2007", -120));
    p.AddRecord(MakeCash("13/03/2007", 1000));
    p.AddRecord(MakeCash("13/03/2007", 40, PMS_DIVIDEND));
    HoldingsView view = View(12);
    // The holding comes first, then one row for cash and one for dividends. Cash is 500 - 120 =
    // 380 on the 12th; the 1000 paid in on the 13th is not counted.
    ASSERT_EQ(view.rows.size(), 3u);
    const HoldingRow::Texts cash
        = { "Cash", "...", "...", "...", "...", "...", "...", "...", "...", "$380.00", "..." };
    EXPECT_EQ(view.rows[1].texts, cash);
    // Zero marks a row that stands for no Buy.
    EXPECT_EQ(view.rows[1].itemData, 0);
    EXPECT_EQ(view.rows[2].texts[0], "Dividends Total");
    // The dividend is dated after the valuation date, yet its row appears with zero, and two
    // messages explain why.
    EXPECT_EQ(view.rows[2].texts[9], "$0.00");
    EXPECT_TRUE(HasMessage(view,
        "Dividends total value shown in holdings may be 0.0 as some dividend transaction dates are after "
        "the valuation date (12/03/2007)",
        true));
    EXPECT_TRUE(HasMessage(view,
        "Dividends total value does not include all dividends as some dividend transactions are after the "
        "valuation date (12/03/2007)",
        true));
    // Some cash does count by the 12th, so the warning about a zero cash value must stay away,
    // although a later cash record exists.
    EXPECT_FALSE(HasMessage(view,
        "Cash value shown in holdings may be 0.0 as some cash transaction dates are after the valuation "
        "date (12/03/2007)",
        true));
}

TEST(TransactionRows, EachTypeShowsItsOwnColumns)
{
    PortfolioTextFormat format;
    format.currencySymbol = "$";
    format.digitGroup = 3;
    // Records hold the day first; the rows are to show the month first, so 5 March goes in as
    // 05/03/2007 and comes out as 03/05/2007.
    format.dateOrder = MonthFirstDateFormat;
    CPMSRecord buy = MakeRecord(PMS_BUY, "AAA", "05/03/2007", 1000, 250, 1, "Alpha");
    buy.SetTransactionTime("10:15:00");
    buy.SetComment("first lot");
    CPMSRecord cash = MakeCash("06/03/2007", -2512.5);
    CPMSRecord dividend = MakeCash("07/03/2007", 40, PMS_DIVIDEND);
    dividend.SetName("Alpha");
    dividend.SetCode("AAA");
    // A negative number of shares and a zero price show as blank cells, and the value as $0.00
    // rather than a negative amount.
    CPMSRecord sellWithoutPrice = MakeRecord(PMS_SELL, "AAA", "08/03/2007", -5, 0, 1);
    // The record is held by reference, so the records above must outlive the table of cases.
    struct Case {
        const CPMSRecord& record;
        TransactionRow row;
    };
    const Case cases[] = {
        { buy,
            { "Alpha", "AAA", "Buy", "1000", "250.00 ", "03/05/2007", "10:15:00", "$2,500.00", "first lot" } },
        { cash, { "Cash", "...", "Cash", "...", "...", "03/06/2007", "", "$-2,512.50", "cash" } },
        { dividend, { "Alpha", "AAA", "Dividend", "...", "...", "03/07/2007", "", "$40.00", "dividend" } },
        { sellWithoutPrice, { "AAA", "AAA", "Sell", "", "", "03/08/2007", "", "$0.00", "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeTransactionRow(c.record, format), c.row) << c.record.GetTransactionTypeName();
}

TEST_F(HoldingRowsTest, SummaryLinesTotalTheHoldingsAndTheRecords)
{
    p.AddRecord(Buy("AAA", 5, 1000, 250, 1));
    p.AddRecord(MakeCash("05/03/2007", -2500));
    p.AddRecord(Sell("AAA", 9, 400, 1));
    p.AddRecord(Buy("BBB", 5, 1000, 130, 2));
    // The two dates differ in purpose: the first values the holdings, the second is just reported
    // as the day of the latest data.
    PortfolioSummary s = MakePortfolioSummary(p, CDate("12/03/2007"), nullptr, CDate("13/03/2007"), format);
    EXPECT_EQ(s.valuationDate, "Valuation date:12/03/2007");
    EXPECT_EQ(s.holdingsCount, "No.: 2");
    EXPECT_EQ(s.totalCost, "Total cost: $2,800.00"); // 600 x 250 + 1000 x 130
    EXPECT_EQ(s.profitOrLoss, "Profit: 7.14   %"); // 600 x 300 + 1000 x 120 = 3000
    // The holdings' 3000 plus the cash of -2500.
    EXPECT_EQ(s.totalValue, "Total Value: $500.00");
    EXPECT_EQ(s.recordCount, "No.:4");
    EXPECT_EQ(s.buysCount, "Buys:2");
    EXPECT_EQ(s.sellsCount, "Sells:1");
    // All the shares bought count here, sold or not: 1000 x 250 + 1000 x 130. The total cost above
    // covers just the shares still held.
    EXPECT_EQ(s.buysTotal, "Buys total: $3,800.00");
    // 400 x 300, the price the Sell helper sets.
    EXPECT_EQ(s.sellsTotal, "Sells total: $1,200.00");
    EXPECT_EQ(s.latestData, "Latest data: 13/03/2007");
    EXPECT_TRUE(s.messages.empty());

    // On Wednesday 7 the prices are earlier days' (AAA 260, BBB 100), and the log says so.
    s = MakePortfolioSummary(p, CDate("07/03/2007"), nullptr, CDate(), format);
    // The Sell of the 9th has not happened yet on the 7th, so all 1000 AAA count: 2600 + 1000 =
    // 3600, and -200 / 3800 is -5.26 %.
    EXPECT_EQ(s.profitOrLoss, "Loss: -5.26  %"); // 3600 against 3800
    EXPECT_EQ(s.latestData, "Latest data: Unknown");
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].text.find("earlier prices NOT on the specified valuation date"), std::string::npos);
}
