#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "chart_curves.h"
#include "charts/column_extremes.h"
#include "charts/curve_painter.h"
#include "charts/recording_canvas.h"

using charttest::kFirstDay;
using charttest::MakeCurve;
using charttest::Own;

namespace {

using Line = RecordingCanvas::Line;
constexpr ChartColour kColour = 0x00FF00;

// A plot from x 50 to 750 and y 30 to 530 over `days` days and values min..max.
struct CurveFixture : ::testing::Test {
    RecordingCanvas canvas;
    ChartScaling s;
    ChartSeries series;

    void Show(int days, double min, double max, int width = 800)
    {
        s.m_startDate = kFirstDay;
        s.m_endDate = kFirstDay + days;
        s.m_valueMin = min;
        s.m_valueMax = max;
        s.Layout({ 0, 0, width, 600 }, 50, 0, 70);
    }
    int X(double d) const { return static_cast<int>(s.DateToX(kFirstDay + d)); }
    int Y(double v) const { return static_cast<int>(s.ValueToY(v)); }
    void Draw(const CPDCurve& c, int priceDrawType = 2)
    {
        CurvePainter(canvas, s, series, priceDrawType).DrawCurve(c, c.GetColour(), c.GetStyle());
    }
};

TEST_F(CurveFixture, LineLeavingThroughTheTopComesBackAtItsCrossing)
{
    Show(5, 0, 10);
    PDCurvePtr c = Own(MakeCurve({ 5, 8, 15, 12, 6, 4 }, PDCT_MOVING_AVERAGE));
    Draw(*c);
    const std::vector<Line> expected = {
        { X(0), Y(5), X(1), Y(8), kColour, kPenSolid, 1 },
        // From where 12 -> 6 crosses 10, a third of the way to day 4.
        { X(3 + 1.0 / 3), Y(10), X(4), Y(6), kColour, kPenSolid, 1 },
        { X(4), Y(6), X(5), Y(4), kColour, kPenSolid, 1 },
    };
    EXPECT_EQ(canvas.lines, expected);
}

TEST_F(CurveFixture, StepLinesAndZeroLines)
{
    Show(3, -10, 10);
    PDCurvePtr step = Own(MakeCurve({ 1, 1, 4, 4 }, PDCT_STEP));
    Draw(*step);
    // Day 1 to day 2 holds its value before rising: a horizontal then a vertical.
    EXPECT_EQ(canvas.lines.size(), 4u);
    EXPECT_EQ(canvas.lines[1].y1, canvas.lines[1].y2);
    EXPECT_EQ(canvas.lines[1].x2, X(2));
    canvas.Clear();
    PDCurvePtr momentum = Own(MakeCurve({ -1, 2, 3, -4 }, PDCT_MOMENTUM));
    Draw(*momentum);
    const Line& zero = canvas.lines.back();
    EXPECT_EQ(zero, (Line { X(0), Y(0), X(3), Y(0), kColour, kPenSolid, 1 }));
}

TEST_F(CurveFixture, TwoPointLines)
{
    Show(10, 0, 100);
    struct Case {
        const char* what;
        int d1;
        double v1;
        int d2;
        double v2;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        { "inside", 2, 10, 8, 90, { { X(2), Y(10), X(8), Y(90), 7, kPenDash, 1 } } },
        { "both before the dates", -9, 10, -2, 50, {} },
        { "both above the values", 2, 110, 8, 150, {} },
        { "horizontal and longer than the display", -20, 40, 30, 40,
            { { X(0), Y(40), X(10), Y(40), 7, kPenDash, 1 } } },
        { "from inside out through the top", 5, 50, 15, 150,
            { { X(5), Y(50), X(10), Y(100), 7, kPenDash, 1 } } },
        { "from outside in through the left", -10, 50, 5, 80,
            { { X(5), Y(80), X(0), Y(70), 7, kPenDash, 1 } } },
        { "across the plot", -5, 0, 15, 100, { { X(0), Y(25), X(10), Y(75), 7, kPenDash, 1 } } },
    };
    for (const Case& c : cases) {
        canvas.Clear();
        PDCurvePtr line
            = Own(AllocateCPDCurveLine(7, kPenDash, kFirstDay + c.d1, c.v1, kFirstDay + c.d2, c.v2));
        Draw(*line);
        EXPECT_EQ(canvas.lines, c.lines) << c.what;
    }
}

TEST_F(CurveFixture, HistogramsStandOnTheirBaseline)
{
    struct Case {
        double min, max, base;
        bool zeroLine;
    };
    const Case cases[] = {
        { 1, 9, 1, false }, // only positive: on the minimum
        { -9, -1, -1, false }, // only negative: hanging from the maximum
        { -5, 5, 0, true },
    };
    for (const Case& c : cases) {
        Show(2, c.min, c.max);
        canvas.Clear();
        PDCurvePtr h = Own(MakeCurve({ 3, -3, 4 }, PDCT_GAP));
        Draw(*h);
        ASSERT_EQ(canvas.lines.size(), c.zeroLine ? 4u : 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(canvas.lines[static_cast<size_t>(i)].y1, Y(c.base)) << c.min;
            EXPECT_EQ(canvas.lines[static_cast<size_t>(i)].x1, X(i));
        }
    }
}

TEST_F(CurveFixture, VolumeBarsShowAZeroDayAsADot)
{
    Show(2, 0, 1000);
    PDCurvePtr v = Own(MakeCurve({ 0, 500, 1000 }, PDCT_VOLUME));
    Draw(*v);
    ASSERT_EQ(canvas.lines.size(), 4u);
    EXPECT_EQ(canvas.lines[0], (Line { X(0), Y(0), X(0), Y(0), kColour, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[1].y2, Y(0.00001));
    EXPECT_EQ(canvas.lines[3], (Line { X(2), Y(0), X(2), Y(1000), kColour, kPenSolid, 1 }));
}

TEST_F(CurveFixture, BuyArrowsInsideThePlotOnly)
{
    Show(10, 0, 100);
    CPDCurve* buys = NewPDCurve(0, 0x00ADCD, PDCT_GOLDEN_CROSS_BUYS);
    buys->AddPoint(kFirstDay + 5, 50);
    buys->AddPoint(kFirstDay + 20, 50); // right of the plot
    buys->AddPoint(kFirstDay + 6, 99.5); // near the top: the cross is cut there
    PDCurvePtr owned = Own(buys);
    Draw(*buys);
    const int x = X(5), y = Y(50);
    ASSERT_EQ(canvas.lines.size(), 10u);
    EXPECT_EQ(canvas.lines[0], (Line { x - 24, y, x + 24, y, 0x00ADCD, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[1], (Line { x, y + 24, x, y - 24, 0x00ADCD, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[2], (Line { x, y - 24, x + 6, y - 6, 0x00ADCD, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[6].y2, 30); // cut at the plot's top
}

// 300 days in a 600-pixel plot (2 pixels a day) and 20 days (30 pixels a day).
TEST_F(CurveFixture, PriceBarsByDayWidth)
{
    std::vector<double> closes(301, 10.0), opens(301, 9.0), highs(301, 12.0), lows(301, 8.0);
    PDCurvePtr close = Own(MakeCurve(closes));
    PDCurvePtr open = Own(MakeCurve(opens));
    PDCurvePtr high = Own(MakeCurve(highs));
    PDCurvePtr low = Own(MakeCurve(lows));
    series = { { close.get() }, open.get(), high.get(), low.get() };

    Show(300, 0, 20, 700);
    CurvePainter painter(canvas, s, series, kPriceBars);
    EXPECT_EQ(painter.DayWidth(), 2);
    Draw(*close, kPriceBars);
    EXPECT_EQ(canvas.lines.size(), 301u); // the high-low lines only
    EXPECT_EQ(canvas.pixels.size(), 602u);
    EXPECT_EQ(canvas.pixels[0], (RecordingCanvas::Pixel { X(0), Y(9), InvertedColour(kColour) }));

    canvas.Clear();
    Show(20, 0, 20, 700);
    Draw(*close, kPriceBars);
    ASSERT_EQ(canvas.lines.size(), 21u * 3);
    EXPECT_EQ(canvas.lines[0], (Line { X(0), Y(12), X(0), Y(8), kColour, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[1], (Line { X(0), Y(9), X(0) - 5, Y(9), kColour, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[2], (Line { X(0), Y(10), X(0) + 5, Y(10), kColour, kPenSolid, 1 }));
}

TEST_F(CurveFixture, MissingPricesGiveCrossesAndShortCurvesAreNotOverrun)
{
    PDCurvePtr close = Own(MakeCurve({ 10, 11, 12, 13 }));
    PDCurvePtr open = Own(MakeCurve({ 9, 0, 11 })); // no open on day 1, none at all on day 3
    PDCurvePtr high = Own(MakeCurve({ 12, 12, 13, 14 }));
    PDCurvePtr low = Own(MakeCurve({ 8, 9, 10, 11 }));
    series = { { close.get() }, open.get(), high.get(), low.get() };
    Show(3, 0, 20);
    Draw(*close, kPriceBars);
    // Days 0 and 2 are bars of three lines; days 1 and 3 crosses of two.
    ASSERT_EQ(canvas.lines.size(), 3u + 2u + 3u + 2u);
    EXPECT_EQ(canvas.lines[3], (Line { X(1) - 1, Y(11), X(1) + 2, Y(11), kColour, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[8], (Line { X(3) - 1, Y(13), X(3) + 2, Y(13), kColour, kPenSolid, 1 }));

    // No day with all four prices: the plain line instead.
    series.open = nullptr;
    canvas.Clear();
    Draw(*close, kPriceCandles);
    EXPECT_EQ(canvas.lines.size(), 3u);
    EXPECT_TRUE(canvas.rectangles.empty());
}

TEST_F(CurveFixture, CandlesFillFallingDays)
{
    PDCurvePtr close = Own(MakeCurve({ 10, 12 }));
    PDCurvePtr open = Own(MakeCurve({ 11, 11 }));
    PDCurvePtr high = Own(MakeCurve({ 13, 13 }));
    PDCurvePtr low = Own(MakeCurve({ 9, 9 }));
    series = { { close.get() }, open.get(), high.get(), low.get() };
    Show(20, 0, 20, 700); // 30 pixels a day: bodies 26 wide
    Draw(*close, kPriceCandles);
    ASSERT_EQ(canvas.rectangles.size(), 2u);
    const auto& falling = canvas.rectangles[0];
    EXPECT_TRUE(falling.filled);
    EXPECT_EQ(falling.points[0], (ChartPoint { X(0) - 13, Y(11) }));
    EXPECT_EQ(falling.points[1], (ChartPoint { X(0) + 14, Y(10) + 1 }));
    EXPECT_FALSE(canvas.rectangles[1].filled);
}

TEST_F(CurveFixture, RelatedCurvesTakeTheirHeadsColourAndHiddenChainsAreSkipped)
{
    Show(3, 0, 10);
    CPDCurve* macd = MakeCurve({ 1, 2, 3, 4 }, PDCT_MACD);
    macd->SetColour(0xFF0000, false);
    CPDCurve* signal = MakeCurve({ 2, 3, 4, 5 }, PDCT_SIGNAL);
    macd->AddRelatedCurve(signal);
    signal->SetColour(0, false);
    CPDCurve* hidden = MakeCurve({ 5, 5, 5, 5 }, PDCT_MOVING_AVERAGE);
    hidden->SetColour(0x123456, false);
    hidden->SetHiddenStatus(1);
    PDCurvePtr a = Own(macd), b = Own(hidden);
    series.curves = { macd, hidden };
    CurvePainter(canvas, s, series, 2).DrawCurves();
    EXPECT_EQ(signal->GetColour(), 0xFF0000u);
    EXPECT_TRUE(canvas.LinesInColour(0x123456).empty());
    EXPECT_EQ(canvas.LinesInColour(0xFF0000).size(), 3u + 1u + 3u); // MACD, its zero line, the signal
}

// Values that jump about from day to day around a slow wave, with a spike up on
// day 1000 and one down on day 1500: in a plot narrower than the days, each
// column holds several days of which the line must keep the highest and lowest.
std::vector<double> Noisy(int days)
{
    std::vector<double> v;
    for (int i = 0; i < days; ++i)
        v.push_back(50 + 20 * std::sin(i / 37.0) + (i * 7919 % 13) - 6);
    v[1000] = 98;
    v[1500] = 2;
    return v;
}

using ColumnRange = std::pair<int, int>; // lowest and highest y

struct ThinFixture : CurveFixture {
    static constexpr int kDays = 3000;
    std::vector<double> values = Noisy(kDays);

    ThinFixture() { Show(kDays - 1, 0, 130); }
    std::map<int, ColumnRange> Ranges(const std::vector<double>& of) const
    {
        std::map<int, ColumnRange> ranges;
        for (int i = 0; i < kDays; ++i) {
            const int y = Y(of[static_cast<size_t>(i)]);
            auto [r, added] = ranges.try_emplace(X(i), y, y);
            r->second = { std::min(r->second.first, y), std::max(r->second.second, y) };
        }
        return ranges;
    }
};

TEST_F(ThinFixture, ALineWithMoreDaysThanColumnsKeepsEachColumnsExtremes)
{
    PDCurvePtr c = Own(MakeCurve(values, PDCT_MOVING_AVERAGE));
    Draw(*c);
    const std::map<int, ColumnRange> expected = Ranges(values);
    ASSERT_LT(static_cast<int>(expected.size()), kDays / 3); // several days a column
    std::map<int, std::vector<int>> drawn; // the ends of the segments, by column
    for (const Line& l : canvas.lines) {
        drawn[l.x1].push_back(l.y1);
        drawn[l.x2].push_back(l.y2);
    }
    ASSERT_EQ(drawn.size(), expected.size());
    for (const auto& [x, range] : expected) {
        const std::vector<int>& ys = drawn[x];
        EXPECT_NE(std::find(ys.begin(), ys.end(), range.first), ys.end()) << "column " << x;
        EXPECT_NE(std::find(ys.begin(), ys.end(), range.second), ys.end()) << "column " << x;
        for (int y : ys)
            EXPECT_TRUE(y >= range.first && y <= range.second) << "column " << x << " y " << y;
    }
    EXPECT_LE(canvas.lines.size(), 2 * expected.size()); // two points a column at most
    EXPECT_EQ(expected.at(X(1000)).first, Y(98)); // the spikes are among them
    EXPECT_EQ(expected.at(X(1500)).second, Y(2));
}

// Each column's days make one bar, as a week's days make a weekly bar: the
// highest high, the lowest low, the first open and the last close.
TEST_F(ThinFixture, PriceBarsWithMoreDaysThanColumnsBecomeOneBarAColumn)
{
    std::vector<double> opens, highs, lows;
    for (double v : values) {
        opens.push_back(v + 1);
        highs.push_back(v + 3);
        lows.push_back(v - 1.5);
    }
    PDCurvePtr close = Own(MakeCurve(values)), open = Own(MakeCurve(opens)), high = Own(MakeCurve(highs)),
               low = Own(MakeCurve(lows));
    series = { { close.get() }, open.get(), high.get(), low.get() };
    Draw(*close, kPriceCandles);
    const std::map<int, ColumnRange> highRange = Ranges(highs), lowRange = Ranges(lows);
    ASSERT_EQ(canvas.lines.size(), highRange.size());
    ASSERT_EQ(canvas.pixels.size(), 2 * highRange.size());
    int first = 0; // first day of the column
    size_t k = 0;
    for (const auto& [x, range] : highRange) {
        int last = first;
        while (last + 1 < kDays && X(last + 1) == x)
            ++last;
        EXPECT_EQ(
            canvas.lines[k], (Line { x, range.first, x, lowRange.at(x).second, kColour, kPenSolid, 1 }));
        const int yo = Y(opens[static_cast<size_t>(first)]), yc = Y(values[static_cast<size_t>(last)]);
        EXPECT_EQ(canvas.pixels[2 * k].y, std::min(yo, yc)) << "column " << x;
        EXPECT_EQ(canvas.pixels[2 * k + 1].y, std::max(yo, yc)) << "column " << x;
        EXPECT_EQ(canvas.pixels[2 * k].x, x);
        first = last + 1;
        ++k;
    }
}

TEST_F(ThinFixture, VolumeBarsWithMoreDaysThanColumnsStandOneAColumnAsTallAsItsTallest)
{
    PDCurvePtr volume = Own(MakeCurve(values, PDCT_VOLUME));
    Draw(*volume);
    const std::map<int, ColumnRange> expected = Ranges(values);
    ASSERT_EQ(canvas.lines.size(), expected.size());
    size_t k = 0;
    for (const auto& [x, range] : expected)
        EXPECT_EQ(canvas.lines[k++], (Line { x, Y(0), x, range.first, kColour, kPenSolid, 1 }));
}

// Points added one by one to a polyline, all in one column after the first.
TEST(ColumnExtremes, KeepTheHighestAndLowestInTheOrderTheyCame)
{
    struct Step {
        int y;
        std::vector<int> column; // the ys kept in column 1 after it
    };
    const Step steps[] = {
        { 10, { 10 } }, { 10, { 10 } }, // a repeat
        { 5, { 10, 5 } }, { 7, { 10, 5 } }, // between the two
        { 2, { 10, 2 } }, // beyond the later one: it gives way
        { 12, { 2, 12 } }, // beyond the earlier one: the later one moves up
    };
    std::vector<ChartPoint> line { { 0, 50 } };
    for (const Step& step : steps) {
        column_extremes::AddPoint(&line, { 1, step.y }, true);
        std::vector<int> column;
        for (size_t i = 1; i < line.size(); ++i)
            column.push_back(line[i].y);
        EXPECT_EQ(line[0], (ChartPoint { 0, 50 }));
        EXPECT_EQ(column, step.column) << "after " << step.y;
    }
    // Without thinning every point stays but a repeat of the last.
    std::vector<ChartPoint> all;
    for (int y : { 3, 3, 9, 4, 9 })
        column_extremes::AddPoint(&all, { 1, y }, false);
    EXPECT_EQ(all, (std::vector<ChartPoint> { { 1, 3 }, { 1, 9 }, { 1, 4 }, { 1, 9 } }));
}

} // namespace
