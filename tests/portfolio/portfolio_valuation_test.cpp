/*
 * Checks what a portfolio is worth, what it cost, how many shares it holds and how much cash it
 * has on given days, and the curves drawn from the same records. The fixture loads a small price
 * database for March 2007, and the tests add Buys, Sells and cash to a portfolio that starts
 * empty, then query it by date. Share prices are in hundredths while values and cash amounts are
 * in currency units, except that GetCashTotal answers in hundredths. Several tests compare a curve
 * with the matching single-day figure, so both ways of counting have to change together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "charts/date_value_marker.h"
#include "foundation/progress_meter.h"
#include "portfolio/portfolio.h"
#include "portfolio/price_factor_list.h"
#include "pricedata/cpdcurve.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"
#include "tests/pricedata/library_curve.h"

namespace {

using Curve = testsupport::LibraryCurve;

// 1 to 16 March 2007: Thursday 1 to Friday 16; AAA has no price on Wednesday 7.
class ValuationTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        // Pairs are a day of March and a close in hundredths. BBB has a price on each weekday from
        // 1 to 16 March, so the 7th is a day of the database even though AAA lacks it, and the
        // database runs on after AAA's last price on the 13th.
        Load({ { "AAA", { { 5, 250 }, { 6, 260 }, { 8, 280 }, { 9, 290 }, { 12, 300 }, { 13, 310 } } },
            { "BBB",
                { { 1, 100 }, { 2, 100 }, { 5, 100 }, { 6, 100 }, { 7, 100 }, { 8, 100 }, { 9, 100 },
                    { 12, 100 }, { 13, 100 }, { 14, 100 }, { 15, 100 }, { 16, 100 } } },
            { "CCC", { { 5, 250 }, { 16, 250 } } } });
    }

    // A Buy of 1000 AAA at 250.00 on Monday 5 March with the automatic cash
    // records of its cost, commission and stamp duty.
    void BuyWithCash()
    {
        // Together the cash records come to -2527.50, the figure behind the values with cash in
        // the tests below.
        p.AddRecord(MakeRecord(PMS_BUY, "AAA", "05/03/2007", 1000, 250, 1));
        for (double amount : { -2500.0, -15.0, -12.5 })
            p.AddRecord(MakeCash("05/03/2007", amount));
    }

    double Value(int day, bool cash, bool* earlier = nullptr, const CPriceFactorList* factors = nullptr)
    {
        // Callers that do not care whether an earlier price was used still need somewhere for the
        // answer to go.
        bool ignored = false;
        return p.GetTotalValue(CDate(Date(day).c_str()), cash, earlier ? earlier : &ignored, factors);
    }

    CPortfolio p;
};

} // namespace

TEST_F(ValuationTest, ABuyWithItsCashRecordsAndALaterSell)
{
    BuyWithCash();
    struct Row {
        int day;
        double value, valueWithCash, cost, cashHundredths;
    };
    // On the 2nd nothing is owned yet. On the 6th the shares are worth 1000 * 260 / 100 = 2600,
    // and with the cash 2600 - 2527.50 = 72.50. The cost leaves out commission and duty, which
    // appear in the cash total alone.
    for (const Row& row : { Row { 2, 0, 0, 0, 0 }, Row { 6, 2600, 72.5, 2500, -252750 } }) {
        SCOPED_TRACE(row.day);
        EXPECT_DOUBLE_EQ(Value(row.day, false), row.value);
        EXPECT_DOUBLE_EQ(Value(row.day, true), row.valueWithCash);
        EXPECT_DOUBLE_EQ(p.GetTotalCost(CDate(Date(row.day).c_str())), row.cost);
        EXPECT_DOUBLE_EQ(p.GetCashTotal(CDate(Date(row.day).c_str())), row.cashHundredths);
    }

    // Sell 400 at 300.00 on Monday 12 March, with its deposit.
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "12/03/2007", 400, 300, 1));
    p.AddRecord(MakeCash("12/03/2007", 1200));
    // The 9th still shows all 1000 shares, as the Sell comes later. On the 12th 600 remain: value
    // 600 * 300 / 100 = 1800, cost 600 * 250 / 100 = 1500, cash -2527.50 + 1200 = -1327.50, and so
    // 472.50 with cash.
    for (const Row& row : { Row { 9, 2900, 372.5, 2500, -252750 }, Row { 12, 1800, 472.5, 1500, -132750 } }) {
        SCOPED_TRACE(row.day);
        EXPECT_DOUBLE_EQ(Value(row.day, false), row.value);
        EXPECT_DOUBLE_EQ(Value(row.day, true), row.valueWithCash);
        EXPECT_DOUBLE_EQ(p.GetTotalCost(CDate(Date(row.day).c_str())), row.cost);
        EXPECT_DOUBLE_EQ(p.GetCashTotal(CDate(Date(row.day).c_str())), row.cashHundredths);
    }
    EXPECT_EQ(p.GetNumberHeld("AAA", 1), 600);
    // These two totals cover whole trades: the Sell does not reduce the cost of the Buy here,
    // unlike in GetTotalCost.
    EXPECT_DOUBLE_EQ(p.GetTotalBuyCost(), 2500);
    EXPECT_DOUBLE_EQ(p.GetTotalSellValue(), 1200);
    EXPECT_EQ(p.GetNumberOfBuysHeldAtDate(CDate("02/03/2007")), 0);
    // Buys are counted, not shares, so a lot sold in part still counts as one.
    EXPECT_EQ(p.GetNumberOfBuysHeldAtDate(CDate("12/03/2007")), 1);
}

TEST_F(ValuationTest, HoldingsAreCountedPerBuy)
{
    p.AddRecord(MakeRecord(PMS_BUY, "AAA", "05/03/2007", 100, 250, 1));
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "08/03/2007", 40, 280, 1));
    p.AddRecord(MakeRecord(PMS_BUY, "AAA", "12/03/2007", 50, 300, 2));
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "13/03/2007", 10, 310, 2));
    p.AddRecord(MakeRecord(PMS_SELL, "BBB", "13/03/2007", 5, 100, 1)); // another code: no part of id 1
    EXPECT_EQ(p.GetNumberHeldAtDate("AAA", 1, CDate("07/03/2007")), 100);
    // A Sell takes effect on its own day: 100 - 40 = 60 already on the 8th.
    EXPECT_EQ(p.GetNumberHeldAtDate("AAA", 1, CDate("08/03/2007")), 60);
    EXPECT_EQ(p.GetNumberHeldAtDate("AAA", 2, CDate("08/03/2007")), 0);
    EXPECT_EQ(p.GetNumberHeldAtDate("AAA", 1, CDate("16/03/2007")), 60);
    // Lot 2 loses its own Sell alone: 50 - 10 = 40, while lot 1 stays at 60.
    EXPECT_EQ(p.GetNumberHeldAtDate("AAA", 2, CDate("16/03/2007")), 40);
}

TEST_F(ValuationTest, AnEarlierWeekdaysPriceIsUsedWithTheSharesHeldThen)
{
    BuyWithCash();
    bool earlier = false;
    // The 7th has no AAA price, so the 260 of the 6th is used and the flag reports it.
    EXPECT_DOUBLE_EQ(Value(7, false, &earlier), 2600);
    EXPECT_TRUE(earlier);
    // Sold on the day without a price: the shares of the priced day count.
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "07/03/2007", 400, 270, 1));
    // Price and share count come from the same day. Counting the 600 shares left on the 7th at the
    // price of the 6th would give 1560, a value the portfolio had on neither day.
    EXPECT_DOUBLE_EQ(Value(7, false), 2600);
    EXPECT_DOUBLE_EQ(Value(8, false), 600 * 280 / 100.0);

    bool usedEarlier = true;
    CDate when;
    EXPECT_DOUBLE_EQ(p.GetRecord(0)->GetPriceOnDateOrBefore(CDate("07/03/2007"), &usedEarlier, &when), 260);
    EXPECT_TRUE(usedEarlier);
    EXPECT_STREQ(when.CharDateInStandardFormat(), "06/03/2007");
    // A code without prices gives 0 with the flag set, so the flag alone does not prove that a
    // price was found.
    EXPECT_DOUBLE_EQ(CPortfolio::GetPriceOnOrBefore("ZZZ", CDate("07/03/2007"), &usedEarlier, &when), 0);
    EXPECT_TRUE(usedEarlier);
    // A price on the very day asked for clears the flag, which was still true from the call
    // before.
    EXPECT_DOUBLE_EQ(CPortfolio::GetPriceOnOrBefore("AAA", CDate("06/03/2007"), &usedEarlier, &when), 260);
    EXPECT_FALSE(usedEarlier);
}

TEST_F(ValuationTest, PriceFactorsScaleTheValueOnly)
{
    p.AddRecord(MakeRecord(PMS_BUY, "CCC", "05/03/2007", 100, 250, 1));
    CPriceFactorList factors;
    factors.AddFactor("CCC", 0.01);
    // 100 * 250 / 100 = 250, times the factor 0.01, is 2.50. What was paid is a fact of the
    // record, so the cost stays at 250.
    EXPECT_DOUBLE_EQ(Value(16, false, nullptr, &factors), 2.5);
    EXPECT_DOUBLE_EQ(Value(16, false), 250);
    EXPECT_DOUBLE_EQ(p.GetTotalCost(CDate("16/03/2007")), 250);
}

// A weekend amount counts on the Friday, as a weekend Buy does: the cash
// total (the holdings' cash row, the value chart's summary), the cash curve
// (Chart All) and the value curve agree on every day.
TEST_F(ValuationTest, AWeekendAmountCountsOnTheFridayInEveryFigureAndCurve)
{
    p.AddRecord(MakeCash("09/03/2007", 100));
    p.AddRecord(MakeCash("10/03/2007", 50)); // a Saturday
    p.AddRecord(MakeCash("12/03/2007", 30));
    p.AddRecord(MakeCash("20/03/2007", 1000)); // after the end: no part of the curve
    Curve curve(p.MakeCashCurve(CDate("16/03/2007"), false));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->StartDateInt(), March(9));
    EXPECT_STREQ(curve->GetName(), "Cash Curve");
    // Friday holds 100 + 50 from Saturday, Monday adds 30, and the 16th carries 180 forward. The
    // curve is in currency units, so the total is divided by 100 to compare them.
    for (const auto& [day, cash] :
        { std::pair { "09/03/2007", 150.0 }, { "12/03/2007", 180.0 }, { "16/03/2007", 180.0 } }) {
        EXPECT_DOUBLE_EQ(curve->GetY(CDate(day)), cash) << day;
        EXPECT_DOUBLE_EQ(p.GetCashTotal(CDate(day)) / 100, cash) << day;
    }
    // An unset date counts no cash at all, the same answer as for a day before the first record.
    EXPECT_DOUBLE_EQ(p.GetCashTotal(CDate()), 0);
    EXPECT_DOUBLE_EQ(p.GetCashTotal(CDate("08/03/2007")), 0);

    // A deposit on Saturday 10 March, valued on Friday 9 March after a debit.
    CPortfolio weekend;
    weekend.AddRecord(MakeCash("05/03/2007", -53));
    weekend.AddRecord(MakeCash("10/03/2007", 1000));
    weekend.AddRecord(MakeCash("10/03/2007", -250));
    const CDate friday("09/03/2007");
    Curve cash(weekend.MakeCashCurve(CDate("16/03/2007"), false));
    ASSERT_TRUE(cash);
    // -53 + 1000 - 250 = 697: both Saturday amounts count on the Friday, while the Thursday still
    // shows the debit alone.
    EXPECT_DOUBLE_EQ(cash->GetY(friday), 697);
    EXPECT_DOUBLE_EQ(cash->GetY(CDate("08/03/2007")), -53);
    PortfolioValueChart chart;
    // The chart ends on the Friday, before the date written on the Saturday records, and must
    // still include them. Without any holdings its value is the cash alone.
    Curve value(weekend.MakeValueChartCurve(false, friday, nullptr, nullptr, &chart));
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(chart.cash, 697);
    EXPECT_DOUBLE_EQ(value->GetY(friday), 697);
    EXPECT_DOUBLE_EQ(weekend.GetCashTotal(friday) / 100, 697);
}

TEST_F(ValuationTest, HoldingCurveCountsAWeekendBuyOnTheFriday)
{
    p.AddRecord(MakeRecord(PMS_BUY, "AAA", "10/03/2007", 100, 250, 1)); // a Saturday
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "13/03/2007", 30, 310, 1));
    Curve curve(p.MakeHoldingCurve(CDate("08/03/2007"), CDate("14/03/2007"), 1));
    ASSERT_TRUE(curve);
    // The five points are the weekdays 8, 9, 12, 13 and 14 March; the weekend has none.
    EXPECT_EQ(curve->Size(), 5);
    EXPECT_DOUBLE_EQ(curve->GetY(CDate("08/03/2007")), 0);
    EXPECT_DOUBLE_EQ(curve->GetY(CDate("09/03/2007")), 100);
    EXPECT_EQ(p.GetNumberHeldAtDate("AAA", 1, CDate("09/03/2007")), 100);
    EXPECT_DOUBLE_EQ(curve->GetY(CDate("13/03/2007")), 70);
    // Started after the Buy and the Sell, the curve holds what is left.
    Curve later(p.MakeHoldingCurve(CDate("14/03/2007"), CDate("15/03/2007"), 1));
    EXPECT_DOUBLE_EQ(later->GetY(0), 70);
    // An end before the start, or an id that no Buy has, gives a null pointer and not an empty
    // curve.
    EXPECT_EQ(p.MakeHoldingCurve(CDate("14/03/2007"), CDate("13/03/2007"), 1), nullptr);
    EXPECT_EQ(p.MakeHoldingCurve(CDate("14/03/2007"), CDate("15/03/2007"), 7), nullptr);
}

TEST_F(ValuationTest, ValueChartStartsAtTheEarliestDatedRecordAndMarksChanges)
{
    p.AddRecord(MakeRecord(PMS_BUY, "AAA", "06/03/2007", 10, 260, 1));
    p.AddRecord(MakeCash("05/03/2007", 100)); // earlier, though later in the array
    PortfolioValueChart chart;
    CProgressMeter progress;
    // AAA is worth 10 * 260 / 100 = 26 on the 6th and 10 * 290 / 100 = 29 on the 9th, on top of
    // the 100 in cash.
    Curve curve(p.MakeValueChartCurve(false, CDate("09/03/2007"), nullptr, &progress, &chart));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->StartDateInt(), March(5));
    EXPECT_EQ(curve->EndDateInt(), March(9));
    EXPECT_DOUBLE_EQ(curve->GetY(CDate("05/03/2007")), 100);
    EXPECT_DOUBLE_EQ(curve->GetY(CDate("06/03/2007")), 100 + 26);
    EXPECT_DOUBLE_EQ(curve->GetY(CDate("07/03/2007")), 100 + 26); // AAA's last price carries on
    EXPECT_DOUBLE_EQ(curve->GetY(CDate("09/03/2007")), 100 + 29);
    // Markers follow the dates and not the order of adding, so the deposit of the 5th precedes the
    // purchase of the 6th.
    ASSERT_EQ(chart.markers.size(), 2U);
    EXPECT_EQ(std::string(chart.markers[0]->GetText()).rfind("Cash deposit ", 0), 0U);
    EXPECT_STREQ(chart.markers[1]->GetText(), "AAA purchase 10 (on 06/03/2007)");
    EXPECT_EQ(chart.securityCount, 1);
    EXPECT_TRUE(chart.hasCash);
    EXPECT_DOUBLE_EQ(chart.cash, 100);
    EXPECT_DOUBLE_EQ(chart.totalBought, 26);
    // The summary keeps cash apart: value is the shares alone, although the curve's last point is
    // 129.
    EXPECT_DOUBLE_EQ(chart.value, 29);
    // One step for each weekday from the 5th to the 9th.
    EXPECT_EQ(progress.StepCount(), 5);
}

TEST_F(ValuationTest, ValueChartMarksSalesAndStopsWhenCancelled)
{
    p.AddRecord(MakeRecord(PMS_BUY, "AAA", "05/03/2007", 10, 250, 1));
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "08/03/2007", 4, 280, 1));
    PortfolioValueChart chart;
    Curve curve(p.MakeValueChartCurve(false, CDate("16/03/2007"), nullptr, nullptr, &chart));
    ASSERT_TRUE(curve);
    ASSERT_EQ(chart.markers.size(), 2U);
    EXPECT_STREQ(chart.markers[1]->GetText(), "AAA sell 4 (on 08/03/2007)");
    // 4 * 280 / 100 = 11.20.
    EXPECT_DOUBLE_EQ(chart.totalSold, 11.2);

    CProgressMeter progress;
    // Cancelling before the start makes the outcome certain. The chart is reused on purpose: the
    // two markers of the run above must be gone even though no curve comes back.
    progress.RequestCancel();
    EXPECT_EQ(p.MakeValueChartCurve(false, CDate("16/03/2007"), nullptr, &progress, &chart), nullptr);
    EXPECT_TRUE(chart.markers.empty());
}
