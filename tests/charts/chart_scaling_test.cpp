#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "chart_curves.h"
#include "charts/chart_scaling.h"
#include "charts/recording_canvas.h"

using charttest::kFirstDay;
using charttest::MakeCurve;
using charttest::Own;

namespace {

// A curve with points on the given days after kFirstDay only.
PDCurvePtr CurveOnDays(std::initializer_list<int> days)
{
    CPDCurve* c = NewPDCurve(0, 0, PDCT_PRICE);
    for (int d : days)
        c->AddPoint(kFirstDay + d, 10.0 + d);
    return Own(c);
}

ChartScaling Scaled(int start, int end, double min, double max, bool log = false)
{
    ChartScaling s;
    s.m_startDate = start;
    s.m_endDate = end;
    s.m_logScale = log;
    s.m_valueMax = max;
    s.SetValueMin(min);
    s.Layout({ 0, 0, 800, 600 }, 50, 0, 70);
    return s;
}

TEST(ChartScaling, LayoutAndForwardTransforms)
{
    ChartScaling s = Scaled(kFirstDay, kFirstDay + 100, 0, 200);
    EXPECT_EQ(s.m_plotLeft, 50);
    EXPECT_EQ(s.m_plotRightMargin, 50);
    EXPECT_EQ(s.m_plotWidth, 700);
    EXPECT_EQ(s.m_plotHeight, 500);
    EXPECT_EQ(s.m_dayCount, 100);
    EXPECT_DOUBLE_EQ(s.DateToX(kFirstDay + 50), 400.0);
    EXPECT_DOUBLE_EQ(s.ValueToY(0), 530.0);
    EXPECT_DOUBLE_EQ(s.ValueToY(200), 30.0);
    ChartPoint p;
    EXPECT_EQ(s.DateValueToPoint(kFirstDay + 0.5, 100.1, &p), 280); // 279.75 rounds
    EXPECT_EQ(p.x, 54); // 53.5 rounds away from zero
    EXPECT_EQ(s.XToDate(400), kFirstDay + 50);
    EXPECT_DOUBLE_EQ(s.YToValue(280), 100.0);

    // One displayed day: a day count of 1 and the day at the left edge.
    ChartScaling one = Scaled(kFirstDay, kFirstDay, 0, 200);
    EXPECT_EQ(one.m_dayCount, 1);
    EXPECT_DOUBLE_EQ(one.DateToX(kFirstDay), 50.0);
}

TEST(ChartScaling, LogAxisStaysFiniteAndRoundTrips)
{
    ChartScaling s = Scaled(kFirstDay, kFirstDay + 10, 0, 1000, true);
    EXPECT_DOUBLE_EQ(s.m_valueMin, 1e-16);
    EXPECT_TRUE(std::isfinite(s.m_valueSpan));
    EXPECT_TRUE(std::isfinite(s.ValueToY(0.0)));

    ChartScaling t = Scaled(kFirstDay, kFirstDay + 10, 10, 1000, true);
    EXPECT_DOUBLE_EQ(t.ValueToAxis(100), 1000 * std::log(100.0));
    EXPECT_NEAR(t.ValueToY(100), 280.0, 1e-9); // half way between 10 and 1000
    EXPECT_NEAR(t.YToValue(280), 100.0, 1e-9);
    // A negative minimum makes the axis linear; the backward transform agrees.
    ChartScaling u = Scaled(kFirstDay, kFirstDay + 10, -100, 100, true);
    EXPECT_DOUBLE_EQ(u.ValueToAxis(5), 500.0);
    EXPECT_NEAR(u.YToValue(static_cast<int>(u.ValueToY(50))), 50.0, 1e-9);
}

TEST(ChartScaling, WindowSmallerThanItsMarginsHasAnEmptyPlot)
{
    ChartScaling s;
    s.m_startDate = kFirstDay;
    s.m_endDate = kFirstDay + 5;
    s.m_valueMax = 10;
    s.Layout({ 0, 0, 60, 80 }, 50, 0, 70);
    EXPECT_EQ(s.m_plotWidth, 0);
    EXPECT_EQ(s.m_plotHeight, 0);
    EXPECT_EQ(s.XToDate(30), 0);
    EXPECT_DOUBLE_EQ(s.YToValue(5), 0.0);
}

TEST(ChartScaling, ValueLabelWidthTakesTheLongerText)
{
    RecordingCanvas canvas(8, 14);
    struct Case {
        double min, max;
        int width;
    };
    const Case cases[] = {
        { 0, 123.456, 6 * 8 + 7 }, // "123.46"
        { -1234, 5, 8 * 8 + 7 }, // "-1234.00" is longer than "5.00"
        { -1, 5, 5 * 8 + 7 }, // "-1.00"
        { 0, 0.0000001, 4 * 8 + 7 }, // "0.00"
    };
    for (const Case& c : cases) {
        ChartScaling s = Scaled(kFirstDay, kFirstDay + 1, c.min, c.max);
        EXPECT_EQ(s.GetValueLabelWidth(canvas, 2), c.width) << c.min << " " << c.max;
    }
}

TEST(ChartScaling, ValueRangeOverDisplayedDates)
{
    PDCurvePtr main = Own(MakeCurve({ 10, 12, 8, 15, 30 }));
    CPDCurve* drawn = AllocateCPDCurveLine(0, 0, kFirstDay + 1, 1, kFirstDay + 1, 500);
    drawn->AddRelatedCurve(MakeCurve({ -50, 900 }));
    PDCurvePtr line = Own(drawn);
    PDCurvePtr open = Own(MakeCurve({ 10, 6, 9, 15, 30 }));
    PDCurvePtr high = Own(MakeCurve({ 11, 14, 9, 16, 31 }));
    PDCurvePtr low = Own(MakeCurve({ 9, 0, 7, 14, 29 }));
    ChartSeries series { { main.get(), line.get() }, open.get(), high.get(), low.get() };

    ChartScaling s = Scaled(kFirstDay, kFirstDay + 3, 0, 1);
    double lo, hi;
    s.ComputeValueRange(series, 2, &lo, &hi); // a plain line: no high or low
    EXPECT_EQ(lo, 8);
    EXPECT_EQ(hi, 15);
    s.ComputeValueRange(series, kPriceCandles, &lo, &hi);
    EXPECT_EQ(lo, 6); // the open's; the low of a day without one (0) does not count
    EXPECT_EQ(hi, 16);

    s.SetFullRange(series, 2);
    EXPECT_EQ(s.m_startDate, kFirstDay);
    EXPECT_EQ(s.m_endDate, kFirstDay + 4);
    EXPECT_EQ(s.m_valueMin, -50);
    EXPECT_EQ(s.m_valueMax, 900);
    s.ZoomExtents(series, kPriceBars);
    EXPECT_EQ(s.m_valueMin, 6);
    EXPECT_EQ(s.m_valueMax, 31);
}

// A volume chart whose volumes are all equal starts its axis at 0, so its bars
// have height; unequal volumes, and equal values of another kind, keep theirs.
TEST(ChartScaling, EqualVolumesStandOnZero)
{
    struct Case {
        std::vector<double> values;
        PDCurveType type;
        double min, max;
    };
    const Case cases[] = {
        { { 1000, 1000, 1000 }, PDCT_VOLUME, 0, 1000 },
        { { 500, 1000, 700 }, PDCT_VOLUME, 500, 1000 },
        { { 12, 12, 12 }, PDCT_PRICE, 12, 12 },
    };
    for (const Case& c : cases) {
        PDCurvePtr main = Own(MakeCurve(c.values, c.type));
        const ChartSeries series { { main.get() } };
        ChartScaling displayed = Scaled(kFirstDay, kFirstDay + 2, 0, 1);
        displayed.FitValueRangeToDisplayedDates(series, 2);
        ChartScaling full = Scaled(kFirstDay, kFirstDay + 2, 0, 1);
        full.SetFullRange(series, 2);
        for (const ChartScaling* s : { &displayed, &full }) {
            EXPECT_EQ(s->m_valueMin, c.min) << c.values[0] << " " << c.type;
            EXPECT_EQ(s->m_valueMax, c.max) << c.values[0] << " " << c.type;
        }
    }
}

// After a day file of closes the last day has a close only: its open, high and
// low read 0. The axis still holds the bars of the other days, whose lows run
// below every close and whose highs run above, both over the displayed dates
// and over the whole curve (the full range a point-and-figure pane asks for).
TEST(ChartScaling, ValueAxisHoldsTheBarsOfTheDaysThatHaveThem)
{
    PDCurvePtr close = Own(MakeCurve({ 90.10, 91.20, 92.00, 93.50, 89.66 }));
    PDCurvePtr open = Own(MakeCurve({ 90.00, 90.50, 91.80, 93.00, 0 }));
    PDCurvePtr high = Own(MakeCurve({ 92.00, 91.90, 95.25, 94.00, 0 }));
    PDCurvePtr low = Own(MakeCurve({ 87.34, 90.00, 91.00, 92.50, 0 }));
    ChartSeries series { { close.get() }, open.get(), high.get(), low.get() };
    struct Case {
        int drawType;
        double lo, hi;
    };
    const Case cases[] = { { kPriceBars, 87.34, 95.25 }, { kPriceCandles, 87.34, 95.25 }, { 2, 89.66, 93.50 } };
    for (const Case& c : cases) {
        ChartScaling s = Scaled(kFirstDay, kFirstDay + 4, 0, 1);
        double lo, hi;
        s.ComputeValueRange(series, c.drawType, &lo, &hi);
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.drawType;
        EXPECT_DOUBLE_EQ(hi, c.hi) << c.drawType;
        s.SetFullRange(series, c.drawType);
        EXPECT_DOUBLE_EQ(s.m_valueMin, c.lo) << c.drawType;
        EXPECT_DOUBLE_EQ(s.m_valueMax, c.hi) << c.drawType;
    }

    // Displayed: only the close-only day and the day before. The open, high and
    // low of that day take part; the missing ones of the last day do not.
    ChartScaling s = Scaled(kFirstDay + 3, kFirstDay + 4, 0, 1);
    double lo, hi;
    s.ComputeValueRange(series, kPriceBars, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 89.66);
    EXPECT_DOUBLE_EQ(hi, 94.00);
}

// Only the points in the displayed dates are fitted: a curve with none there
// (a drawn line running over them, golden-cross marks dated elsewhere) adds
// nothing, where counting it as 0 squeezed every curve into the top pixels.
TEST(ChartScaling, CurvesWithoutAPointInTheDisplayedDatesTakeNoPartInTheFit)
{
    // The main curve: 30 to 38 on days 0 to 8; the chart shows days 3 to 5.
    PDCurvePtr main = Own(MakeCurve({ 30, 31, 32, 33, 34, 35, 36, 37, 38 }));
    const auto marks = [](PDCurveType type, std::initializer_list<int> days) {
        CPDCurve* c = NewPDCurve(0, 0, type);
        for (int d : days)
            c->AddPoint(kFirstDay + d, 20.0 + d);
        return Own(c);
    };
    struct Case {
        const char* what;
        PDCurvePtr extra;
        double lo, hi;
    };
    Case cases[] = {
        { "a drawn line from before the dates to after them",
            Own(AllocateCPDCurveLine(0, 0, kFirstDay, 5, kFirstDay + 8, 80)), 33, 35 },
        { "buy marks before and after the dates", marks(PDCT_GOLDEN_CROSS_BUYS, { 1, 7 }), 33, 35 },
        { "a buy mark on a displayed date", marks(PDCT_GOLDEN_CROSS_BUYS, { 1, 4 }), 24, 35 },
        { "a drawn line inside the dates", Own(AllocateCPDCurveLine(0, 0, kFirstDay + 3, 50, kFirstDay + 5, 60)),
            33, 60 },
    };
    ChartScaling s = Scaled(kFirstDay + 3, kFirstDay + 5, 0, 1);
    for (Case& c : cases) {
        ChartSeries series { { main.get(), c.extra.get() } };
        double lo, hi;
        s.ComputeValueRange(series, 2, &lo, &hi);
        EXPECT_EQ(lo, c.lo) << c.what;
        EXPECT_EQ(hi, c.hi) << c.what;
    }

    // In a chain, a curve with no point there is passed over, not the rest of the chain.
    PDCurvePtr chain = marks(PDCT_GOLDEN_CROSS_SELLS, { 0 });
    chain->AddRelatedCurve(marks(PDCT_GOLDEN_CROSS_BUYS, { 5 }).release());
    double lo, hi;
    s.ComputeValueRange(ChartSeries { { main.get(), chain.get() } }, 2, &lo, &hi);
    EXPECT_EQ(lo, 25);
    EXPECT_EQ(hi, 35);

    // Nothing dated in the displayed range: 0 to 0, never the start values of the fit.
    ChartScaling gap = Scaled(kFirstDay + 20, kFirstDay + 25, 0, 1);
    gap.FitValueRangeToDisplayedDates(ChartSeries { { main.get() } }, kPriceBars);
    EXPECT_EQ(gap.m_valueMin, 0);
    EXPECT_EQ(gap.m_valueMax, 0);
}

TEST(ChartScaling, SnapToDataDate)
{
    PDCurvePtr c = CurveOnDays({ 0, 1, 5, 20 });
    ChartScaling s;
    struct Case {
        int from, step, to;
    };
    const Case cases[] = {
        { 1, 1, 1 }, // has data
        { 2, 1, 5 },
        { 4, -1, 1 },
        { 8, 1, 7 }, // nothing within 8 days: one day back from the start
        { 14, -1, 15 },
    };
    for (const Case& k : cases) {
        int d = kFirstDay + k.from;
        s.SnapToDataDate(c.get(), &d, k.step);
        EXPECT_EQ(d - kFirstDay, k.to) << k.from;
    }
    int d = 5;
    s.SnapToDataDate(nullptr, &d, 1);
    EXPECT_EQ(d, 5);
}

TEST(ChartScaling, ZoomByKeepsWithinTheCurve)
{
    PDCurvePtr main = Own(MakeCurve(std::vector<double>(50, 5.0)));
    ChartSeries series { { main.get() } };
    struct Case {
        int start, end, n;
        bool changed;
        int newStart, newEnd;
    };
    const Case cases[] = {
        { 10, 13, -1, true, 11, 12 },
        { 10, 12, -1, false, 10, 12 },
        { 10, 20, 1, true, 9, 21 },
        { 0, 49, 1, true, 0, 49 }, // at the ends it stays at the ends
        { 10, 20, 0, false, 10, 20 },
    };
    for (const Case& c : cases) {
        ChartScaling s = Scaled(kFirstDay + c.start, kFirstDay + c.end, 0, 10);
        EXPECT_EQ(s.ZoomBy(series, 2, c.n), c.changed);
        EXPECT_EQ(s.m_startDate - kFirstDay, c.newStart);
        EXPECT_EQ(s.m_endDate - kFirstDay, c.newEnd);
    }
    ChartScaling s = Scaled(kFirstDay, kFirstDay + 5, 0, 10);
    EXPECT_FALSE(s.ZoomBy(ChartSeries {}, 2, 1));
}

TEST(ChartScaling, ScrollBarStandsForTheWholeCurve)
{
    PDCurvePtr main = Own(MakeCurve(std::vector<double>(1001, 5.0)));
    ChartScaling s = Scaled(kFirstDay + 500, kFirstDay + 600, 0, 10);
    ChartScaling::ScrollBarState bar = s.ComputeScrollBar(*main);
    EXPECT_EQ(bar.totalWidth, 8000);
    EXPECT_EQ(bar.position, 4000);
    s.Layout({ 0, 0, 4000, 600 }, 50, 0, 70);
    EXPECT_EQ(s.ComputeScrollBar(*main).totalWidth, 32767);

    ChartSeries series { { main.get() } };
    ASSERT_TRUE(s.Scroll(series, 2, ChartScaling::kThumbTrack, 2000, 8000));
    EXPECT_TRUE(s.m_thumbTracking);
    EXPECT_EQ(s.m_startDate - kFirstDay, 250);
    EXPECT_EQ(s.m_endDate - kFirstDay, 350);
    s.Scroll(series, 2, ChartScaling::kEndScroll, 0, 0);
    EXPECT_FALSE(s.m_thumbTracking);
}

TEST(ChartScaling, ScrollStepsStopAtTheCurveEnds)
{
    PDCurvePtr main = Own(MakeCurve(std::vector<double>(100, 5.0)));
    ChartSeries series { { main.get() } };
    struct Case {
        int start, end, code;
        int newStart, newEnd;
    };
    const Case cases[] = {
        { 0, 10, ChartScaling::kLineUp, 0, 10 },
        { 5, 15, ChartScaling::kLineUp, 4, 14 },
        { 5, 15, ChartScaling::kLineDown, 6, 16 },
        { 85, 99, ChartScaling::kLineDown, 85, 99 },
        { 5, 15, ChartScaling::kPageUp, 0, 10 },
        { 80, 90, ChartScaling::kPageDown, 89, 99 },
        { 30, 40, ChartScaling::kPageDown, 40, 50 },
    };
    for (const Case& c : cases) {
        ChartScaling s = Scaled(kFirstDay + c.start, kFirstDay + c.end, 0, 10);
        s.Scroll(series, 2, c.code, 0, 0);
        EXPECT_EQ(s.m_startDate - kFirstDay, c.newStart) << c.start << " code " << c.code;
        EXPECT_EQ(s.m_endDate - kFirstDay, c.newEnd) << c.start << " code " << c.code;
    }
}

TEST(ChartScaling, SegmentClippingAndHorizontalCrossings)
{
    ChartScaling s = Scaled(0, 100, 0, 50);
    double out[4];
    EXPECT_EQ(s.ClipSegmentToPlot(10, 10, 20, 20, out), 0);
    EXPECT_EQ(out[2], 20);
    // Leaving through the top: the crossing replaces the first end.
    EXPECT_EQ(s.ClipSegmentToPlot(10, 10, 30, 90, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 20);
    EXPECT_DOUBLE_EQ(out[1], 50);
    // Crossing the plot from left to right: both ends move to the edges.
    EXPECT_EQ(s.ClipSegmentToPlot(-50, 25, 150, 25, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 0);
    EXPECT_DOUBLE_EQ(out[2], 100);

    struct Case {
        double x1, y1, x2, y2, level, x, y;
    };
    const Case cases[] = {
        { 0, 0, 10, 10, 5, 5, 5 }, { 0, 10, 10, 0, 2.5, 7.5, 2.5 },
        { 0, 3, 10, 3, 7, 10, 3 }, // level line: the second end
    };
    for (const Case& c : cases) {
        double x, y;
        ChartScaling::IntersectWithHorizontal(c.x1, c.y1, c.x2, c.y2, c.level, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
    EXPECT_TRUE(ChartScaling::IsValidMainChartProportion(0.6));
    EXPECT_FALSE(ChartScaling::IsValidMainChartProportion(0.1));
    EXPECT_FALSE(ChartScaling::IsValidMainChartProportion(0.9));
}

} // namespace
