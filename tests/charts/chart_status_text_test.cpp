#include "charts/chart_status_text.h"

#include <gtest/gtest.h>

#include "pricedata/cpdcurve.h"

namespace {

TEST(ChartStatusText, DateAndPriceWithTheChangeFromTheDayBefore)
{
    CPDCurve curve(PDCT_PRICE);
    CDate monday("04/01/2021");
    int first = monday.ToIntValue();
    curve.AddPoint(first, 20.0);
    curve.AddPoint(first + 1, 20.5);
    curve.AddPoint(first + 2, 19.5);
    struct {
        int date;
        const char* text;
    } const cases[] = {
        // The first point has no day before: no change, the second format.
        { first, "Mon 04/01/2021, 20.00  , 0.00    (0.00 %)" },
        { first + 1, "Tue 05/01/2021, 20.50  , +0.50    (+ 2.50%)" },
        { first + 2, "Wed 06/01/2021, 19.50  , -1.00   (-4.88%)" }, { first + 7, "" }, // no point that day
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatePricePaneText(curve, c.date, DayFirstDateFormat), c.text) << c.date;
}

TEST(ChartStatusText, RangeOfTheDisplayedDates)
{
    int start = CDate("04/01/2021").ToIntValue();
    EXPECT_EQ(RangePaneText(start, start + 9, DayFirstDateFormat), "04/01/2021 to 15/01/2021");
}

} // namespace
