/*
 * Checks the exact strings shown for a chart: date with price and change, the displayed date
 * range, and the lines of a curve's tip. Each test builds small curves in memory, keyed by integer
 * day, and compares whole strings, so spacing, signs and decimals all count. The integer days
 * number weekdays only, which is why a step of one can cross a weekend.
 */
#include "charts/chart_status_text.h"

#include <gtest/gtest.h>

#include "charts/chart_series.h"
#include "pricedata/cpdcurve.h"

namespace {

TEST(ChartStatusText, DateAndPriceWithTheChangeFromTheDayBefore)
{
    CPDCurve curve(PDCT_PRICE);
    CDate monday("04/01/2021");
    // Monday is day 0 here, so first + 4 is Friday 8 January and first + 5 is Monday 11 January.
    int first = monday.ToIntValue();
    curve.AddPoint(first, 20.0);
    curve.AddPoint(first + 1, 20.5);
    curve.AddPoint(first + 2, 19.5);
    // An indicator below zero: a rise is a rise in per cent too.
    curve.AddPoint(first + 3, -1.0);
    // The per cent is taken on the size of the previous value: from -1.0 to -0.9 is +0.10 / 1.0 =
    // +10.00%, and back again is -0.10 / 0.9 = -11.11%.
    curve.AddPoint(first + 4, -0.9);
    curve.AddPoint(first + 5, -1.0);
    struct {
        int date;
        const char* text;
    } const cases[] = {
        // The first point has no day before: no change, the second format.
        { first, "Mon 04/01/2021, 20.00  , 0.00    (0.00 %)" },
        { first + 1, "Tue 05/01/2021, 20.50  , +0.50    (+ 2.50%)" },
        { first + 2, "Wed 06/01/2021, 19.50  , -1.00   (-4.88%)" }, { first + 7, "" }, // no point that day
        { first + 4, "Fri 08/01/2021, -0.90  , +0.10    (+10.00%)" },
        { first + 5, "Mon 11/01/2021, -1.00  , -0.10   (-11.11%)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatePricePaneText(curve, c.date, DayFirstDateFormat), c.text) << c.date;
}

TEST(ChartStatusText, RangeOfTheDisplayedDates)
{
    // Nine weekdays after Monday the 4th is Friday the 15th.
    int start = CDate("04/01/2021").ToIntValue();
    EXPECT_EQ(RangePaneText(start, start + 9, DayFirstDateFormat), "04/01/2021 to 15/01/2021");
}

// A year and a half of weekdays rising from 10 by 0.01 a day.
CPDCurve* RisingCurve(PDCurveType type, int first)
{
    // The caller owns the curve; the tests hand it to a PDCurvePtr at once.
    auto* curve = new CPDCurve(type);
    curve->SetName("Alpha");
    // 400 points reach past first + 390, the latest end date used below.
    for (int i = 0; i < 400; ++i)
        curve->AddPoint(first + i, 10.0 + 0.01 * i);
    return curve;
}

TEST(ChartStatusText, CurveTipSaysWhatTheCurveIsAndItsValueThere)
{
    const int first = CDate("04/01/2021").ToIntValue();
    PDCurvePtr price(RisingCurve(PDCT_PRICE, first));
    price->SetCode("ALP");
    PDCurvePtr average(RisingCurve(PDCT_MOVING_AVERAGE, first));
    average->SetDescription("20 day average");
    PDCurvePtr open(RisingCurve(PDCT_PRICE, first)), high(RisingCurve(PDCT_PRICE, first)),
        low(RisingCurve(PDCT_PRICE, first));
    // A series holds plain pointers, so the curves above must outlive it.
    ChartSeries bare;
    ChartSeries withPrices;
    withPrices.open = open.get();
    withPrices.high = high.get();
    withPrices.low = low.get();
    // With the range starting at 10.00, day 100 is 11.00 (10.00%) and day 390 is 13.90 (39.00%).
    // At 260 weekdays a year, 390 days are 1.50 years, and 1.39 to the power 1/1.5 gives 24.55% a
    // year.
    const struct {
        const CPDCurve* curve;
        const ChartSeries* series;
        int end;
        std::vector<std::string> lines;
    } cases[] = {
        { price.get(), &bare, first + 100,
            { "Alpha", "Code:ALP", "Date:06/01/2021", "Value at this point 10.02  ",
                "Displayed range (100 days) change   10.00%" } },
        { price.get(), &withPrices, first + 100,
            { "Alpha", "Code:ALP", "Date:06/01/2021", "Open at this point  10.02  ",
                "Close at this point 10.02  ", "High at this point  10.02  ", "Low at this point   10.02  ",
                "Displayed range (100 days) change   10.00%" } },
        // Over a year, the change also goes as a yearly rate.
        { price.get(), &bare, first + 390,
            { "Alpha", "Code:ALP", "Date:06/01/2021", "Value at this point 10.02  ",
                "Displayed range (390 days (1.50  years)) change   39.00%, (24.55  % annualized)" } },
        { average.get(), &withPrices, first + 100,
            { "Alpha", "20 day average", "Date:06/01/2021", "Value at this point 10.02  " } },
    };
    // The tip is asked for at first + 2, Wednesday the 6th, where each curve reads 10.02.
    for (const auto& c : cases)
        EXPECT_EQ(CurveTipLines(*c.curve, first + 2, *c.series, first, c.end, DayFirstDateFormat), c.lines)
            << c.lines.back();
}

} // namespace
