/*
 * Runs the chart painter against a recording canvas, either one step at a time or as a whole
 * Paint, and checks the lines, texts and polygons it leaves. The fixture owns the scaling,
 * appearance and series, and a painter made from them writes its layout back into that scaling,
 * where the tests read the expected coordinates. A single step needs the curve and client size set
 * first, then Layout, then ComputeGridCounts, and only then the drawing call. Paint takes the
 * overlays as well and reports back through their flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "chart_curves.h"
#include "charts/chart_legend.h"
#include "charts/chart_overlays.h"
#include "charts/chart_painter.h"
#include "charts/chart_pane_list.h"
#include "charts/chart_text_annotation.h"
#include "charts/date_value_marker.h"
#include "charts/recording_canvas.h"
#include "shell/preferences_dlg.h"

using charttest::kFirstDay;
using charttest::MakeCurve;
using charttest::Own;

namespace {

// Text is 8 pixels a character and 14 high; the main curve has `days` + 1 points.
struct PainterFixture : ::testing::Test {
    RecordingCanvas canvas { 8, 14 };
    ChartScaling s;
    ChartAppearance look;
    ChartSeries series;
    // Owns the curve that series.curves points to without owning it. Whoever replaces it must set
    // series.curves again, or the series keeps a pointer to a deleted curve.
    PDCurvePtr main;

    // Replaces the main curve and shows exactly its dates: n values end at kFirstDay + n - 1, so
    // the last point falls on the right edge of the plot. The value range is fitted last because
    // it depends on the displayed dates.
    void SetMain(std::vector<double> values, PDCurveType type = PDCT_PRICE)
    {
        main = Own(MakeCurve(values, type, kFirstDay, "ACME Mining", ""));
        series.curves = { main.get() };
        s.m_startDate = kFirstDay;
        s.m_endDate = kFirstDay + static_cast<int>(values.size()) - 1;
        s.FitValueRangeToDisplayedDates(series, 2);
    }
    // Sets the outer size only; the plot's margins and size follow at the next Layout or Paint.
    void Client(int width, int height) { s.m_clientRect = { 0, 0, width, height }; }
    ChartPainter Painter() { return ChartPainter(canvas, s, look, series); }
    // Returns the texts that start at exactly this x, in the order they were drawn, which lets a
    // test pick out one column of labels.
    std::vector<std::string> TextsAtX(int x) const
    {
        std::vector<std::string> t;
        for (const auto& text : canvas.texts)
            if (text.x == x)
                t.push_back(text.text);
        return t;
    }
};

TEST_F(PainterFixture, AppearanceComesFromTheSettings)
{
    CPreferencesDlg settings;
    settings.SetBackGroundColour(0x112233);
    settings.SetKeyFontSize(18);
    settings.SetTitleFontName("Liberation Serif");
    settings.SetXGridEveryNDays(1);
    settings.SetNumXGridLines(20);
    settings.SetShowKey(0);
    look.ApplySettings(settings);
    EXPECT_EQ(look.m_backgroundColour, 0x112233u);
    EXPECT_EQ(look.m_legendFont.height, 18);
    EXPECT_EQ(look.m_titleFont.face, "Liberation Serif");
    // No setter above touches the axis font, so this is the default of a fresh settings object
    // coming through.
    EXPECT_EQ(look.m_axisFont, (ChartFont { 14, "Arial", 400, false }));
    EXPECT_TRUE(look.m_xGridEveryNDays);
    EXPECT_EQ(look.m_numXGridLines, 20);
    EXPECT_FALSE(look.m_showKey);
}

TEST_F(PainterFixture, GridCountsAreCappedToWhatFits)
{
    struct Case {
        int clientHeight;
        // Decides how numX is read: as days in a division when true, as the number of divisions
        // when false.
        bool everyNDays;
        int numX, numY, days;
        int expectX, expectY;
    };
    const Case cases[] = {
        // A plot 40 pixels high holds 40 / 14 + 2 value divisions.
        { 90, false, 10, 6, 100, 10, 4 },
        // 20 days a division over 250 days.
        { 600, true, 20, 6, 250, 12, 6 },
        // Zero days a division would divide by zero: one day a division, capped by the width.
        { 600, true, 0, 6, 250, 12, 6 },
        { 600, false, 6, 6, 3, 6, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientHeight << " " << c.numX << " " << c.days);
        // A span of n days needs n + 1 points, one at each end.
        SetMain(std::vector<double>(static_cast<size_t>(c.days) + 1, 5.0));
        Client(600, c.clientHeight);
        look.m_xGridEveryNDays = c.everyNDays;
        look.m_numXGridLines = c.numX;
        look.m_numYGridLines = c.numY;
        ChartPainter p = Painter();
        p.Layout(nullptr);
        // Must follow Layout, because the caps depend on the size of the plot.
        p.ComputeGridCounts();
        EXPECT_EQ(p.m_numYGridLines, c.expectY);
        EXPECT_EQ(p.m_numXGridLines, std::min(c.expectX, p.GetDateLabelCount()));
        // There are no more divisions than days: in the last case six are asked for over three
        // days, and only three come back.
        EXPECT_EQ(p.DateDivisions().size(), static_cast<size_t>(std::min(c.days, p.m_numXGridLines)));
    }
}

TEST_F(PainterFixture, ValueLabelsRoundInnerDivisionsOnly)
{
    struct Case {
        double min, max;
        int divisions;
        PDCurveType type;
        std::vector<std::string> labels;
    };
    // The first and last labels show the ends of the range, not rounded to quarters. In the second
    // case the step is 33.43, so the inner values 33.43 and 66.87 read 33.50 and 66.75, while the
    // top stays 100.30 and not 100.25.
    const Case cases[] = {
        // Below 10 at the top: hundredths.
        { 0, 9.1, 3, PDCT_PRICE, { "0.00", "3.03", "6.07", "9.10" } },
        // Otherwise quarters.
        { 0, 100.3, 3, PDCT_PRICE, { "0.00", "33.50", "66.75", "100.30" } },
        // Values of size 1 or less keep their digits.
        { -1.2, 0.9, 3, PDCT_PRICE, { "-1.20", "-0.50", "0.20", "0.90" } },
        // Below zero the size is rounded: -63.53 and -26.77 are nearer -63.50 and -26.75 than -63 and -26.
        { -100.3, 10, 3, PDCT_PRICE, { "-100.30", "-63.50", "-26.75", "10.00" } },
        // Volume: whole numbers, quartered at divisions, truncated at the ends.
        { 0, 1999.9, 2, PDCT_VOLUME, { "0", "1000", "1999" } },
        // Where a quarter is coarser than a step, finer: every label within the
        // range and none repeated (quarters read 12.25 below a bottom of 12.33,
        // and 13.25 twice and 13.00 three times from 12.75 to 13.25).
        { 12.33, 12.34, 6, PDCT_PRICE, { "12.330", "12.332", "12.333", "12.335", "12.337", "12.338", "12.340" } },
        { 12.75, 13.25, 6, PDCT_PRICE, { "12.75", "12.83", "12.92", "13.00", "13.08", "13.17", "13.25" } },
        { 1000, 1001, 6, PDCT_VOLUME, { "1000", "1001" } },
        { 12.34, 12.34, 6, PDCT_PRICE, { "12.34" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        // Two points at the limits make the fitted range run exactly from min to max.
        SetMain({ c.min, c.max }, c.type);
        Client(800, 600);
        look.m_numYGridLines = c.divisions;
        canvas.Clear();
        ChartPainter p = Painter();
        p.Layout(nullptr);
        p.ComputeGridCounts();
        p.DrawValueLabels();
        // Right labels start 6 pixels right of the plot, bottom to top.
        EXPECT_EQ(TextsAtX(s.PlotRight() + 6), c.labels);
        // The same labels are drawn on both sides of the plot, hence twice the number.
        EXPECT_EQ(canvas.texts.size(), 2 * c.labels.size());
    }
}

TEST_F(PainterFixture, FrameGridTicksAndDateLabels)
{
    SetMain({ 10, 20, 15, 30 });
    Client(800, 600);
    // Six date divisions are asked for, but four points span only three days, so the grid, tick
    // and label counts below follow from three.
    look.m_numXGridLines = 6;
    look.m_numYGridLines = 2;
    ChartPainter p = Painter();
    p.Layout(nullptr);
    p.ComputeGridCounts();
    p.DrawPlotFrame();
    const int xl = s.m_plotLeft, xr = s.PlotRight(), b = s.PlotBottom();
    const auto frame = canvas.LinesInColour(look.m_axisColour);
    ASSERT_EQ(frame.size(), 4u);
    // The frame is drawn around the plot: down the left side first, then up the right side as the
    // third line. The plot top is at 30.
    EXPECT_EQ(frame[0], (RecordingCanvas::Line { xl, 30, xl, b, look.m_axisColour, kPenSolid, 1 }));
    EXPECT_EQ(frame[2], (RecordingCanvas::Line { xr, b, xr, 30, look.m_axisColour, kPenSolid, 1 }));

    canvas.Clear();
    p.DrawGrid();
    // Two value lines (none at the top) and three date lines (none at the right).
    EXPECT_EQ(canvas.lines.size(), 5u);
    EXPECT_TRUE(std::all_of(canvas.lines.begin(), canvas.lines.end(),
        [](const RecordingCanvas::Line& l) { return l.style == kPenDot; }));

    canvas.Clear();
    p.DrawValueAxis();
    // Left and right ticks at two divisions and the top, then four date ticks.
    EXPECT_EQ(canvas.lines.size(), 3u + 3u + 4u);

    canvas.Clear();
    p.DrawDateAxis();
    // Every day labelled, in the long form since it fits.
    ASSERT_EQ(canvas.texts.size(), 4u);
    for (const auto& t : canvas.texts) {
        // The long form has day, month and year, as in "01Apr21", which is seven characters.
        EXPECT_EQ(t.text.size(), 7u) << t.text;
        EXPECT_EQ(t.y, b + 6);
    }
}

TEST_F(PainterFixture, StackedDateLabelsUseTheUserDateOrder)
{
    CDate d("14/01/2010");
    main = Own(MakeCurve({ 1, 2 }, PDCT_PRICE, d.ToIntValue()));
    series.curves = { main.get() };
    s.m_startDate = d.ToIntValue();
    s.m_endDate = d.ToIntValue() + 1;
    s.FitValueRangeToDisplayedDates(series, 2);
    Client(800, 600);
    // Selects labels stacked in three rows: day, month and year each become a text of their own.
    look.m_gridDateFormat = 1;
    ChartPainter p = Painter();
    p.Layout(nullptr);
    p.ComputeGridCounts();
    p.DrawDateAxis();
    // Two dates of three rows each; the rows of one date are recorded together, so index 3 starts
    // the second date.
    ASSERT_EQ(canvas.texts.size(), 6u);
    EXPECT_EQ(canvas.texts[0].text, "14");
    EXPECT_EQ(canvas.texts[1].text, "01");
    EXPECT_EQ(canvas.texts[2].text, "10");
    EXPECT_EQ(canvas.texts[1].y, canvas.texts[0].y + 14);
    EXPECT_EQ(canvas.texts[3].text, "15");
}

// Date divisions within one month would all read "Apr21": they show the day
// where that fits, and where it does not the month is labelled once.
TEST_F(PainterFixture, DateLabelsNeverRepeat)
{
    struct Case {
        const char* what;
        const char* first;
        int weekdays, width, gridLines;
        std::vector<std::string> expected;
    };
    // In the first case 19 day steps in six divisions are 3.17 apart. Rounded to whole days the
    // offsets are 0, 3, 6, 10, 13, 16 and 19, which count weekdays from Thursday 1 April and give
    // the dates listed. In the last case the divisions are about 50 weekdays, or ten weeks, apart,
    // so each falls in a different month and needs no day.
    const Case cases[] = {
        { "within a month, day shown", "01/04/2021", 20, 800, 6,
            { "01Apr21", "06Apr21", "09Apr21", "15Apr21", "20Apr21", "23Apr21", "28Apr21" } },
        { "within a month, days too wide", "01/04/2021", 20, 500, 20, { "Apr21" } },
        { "a month apart or more", "01/02/2021", 300, 800, 6,
            { "Feb21", "Apr21", "Jun21", "Aug21", "Nov21", "Jan22", "Mar22" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int first = CDate(c.first).ToIntValue();
        main = Own(MakeCurve(std::vector<double>(static_cast<size_t>(c.weekdays), 5.0), PDCT_PRICE, first));
        series.curves = { main.get() };
        s.m_startDate = first;
        // Dates as integers count weekdays only, so 20 of them from 1 April 2021 end on 28 April.
        s.m_endDate = first + c.weekdays - 1;
        s.FitValueRangeToDisplayedDates(series, 2);
        Client(c.width, 400);
        look.m_numXGridLines = c.gridLines;
        // Makes gridLines a number of divisions rather than a number of days.
        look.m_xGridEveryNDays = 0;
        canvas.Clear();
        ChartPainter p = Painter();
        p.Layout(nullptr);
        p.ComputeGridCounts();
        p.DrawDateAxis();
        std::vector<std::string> texts;
        for (const auto& t : canvas.texts)
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST_F(PainterFixture, TitleLine)
{
    struct Case {
        std::vector<double> values;
        const char* code;
        int windowWidth;
        std::string expected;
    };
    const std::string range = "data range:14/01/2010 to ";
    // The change is taken from the previous point, 12.5 - 10 = +2.50, and is 0.00 when there is
    // only one. An empty code drops its brackets. In the narrow window only name and code remain:
    // 22 characters take 176 of the 300 pixels, where the full line would need over 700.
    const Case cases[] = {
        { { 12.5 }, "ACM", 2000,
            "ACME Mining (code:ACM), " + range + "14/01/2010, latest   12.50(0.00 ) at 16:30" },
        { { 10, 12.5 }, "", 2000, "ACME Mining, " + range + "15/01/2010, latest   12.50(+2.50 ) at 16:30" },
        { { 10, 12.5 }, "ACM", 300, "ACME Mining (code:ACM)" },
    };
    // A fixed time keeps the expected titles independent of the curve's real time stamp.
    look.formatTime = [](long) { return std::string("16:30"); };
    for (const Case& c : cases) {
        main = Own(MakeCurve(c.values, PDCT_PRICE, CDate("14/01/2010").ToIntValue(), "ACME Mining"));
        main->SetCode(c.code);
        series.curves = { main.get() };
        look.m_windowWidth = c.windowWidth;
        EXPECT_EQ(Painter().TitleText(), c.expected);
    }
    // A title set by hand replaces the whole generated line, and the last case's narrow window
    // does not matter to it.
    look.m_chartTitle = "My chart";
    EXPECT_EQ(Painter().TitleText(), "My chart");
}

TEST_F(PainterFixture, FillUnderTheMainCurveClosesAtThePlotBottom)
{
    SetMain({ 10, 20, 15 });
    Client(800, 600);
    ChartPainter p = Painter();
    p.Layout(nullptr);
    p.FillUnderCurve(*main, 0xC08000);
    ASSERT_EQ(canvas.polygons.size(), 1u);
    const auto& poly = canvas.polygons[0];
    ASSERT_EQ(poly.points.size(), 5u);
    // The three curve points run left to right, so the corners must follow right first, then left.
    // In the other order the outline would cross itself.
    EXPECT_EQ(poly.points[3], (ChartPoint { s.PlotRight(), s.PlotBottom() }));
    EXPECT_EQ(poly.points[4], (ChartPoint { s.m_plotLeft, s.PlotBottom() }));
    EXPECT_TRUE(poly.filled);
    EXPECT_EQ(poly.brush, 0xC08000u);
}

TEST_F(PainterFixture, WhileTheThumbIsDraggedOnlyCurvesLabelsAndPanesAreDrawn)
{
    SetMain({ 10, 20, 15, 30, 25 });
    Client(800, 600);
    // Turned on so that the first paint has a polygon; otherwise its absence during the drag would
    // prove nothing.
    look.m_fillUnderCurve = true;
    CChartPaneList panes;
    panes.AddPane(MakeCurve({ 1, 2, 3, 4, 5 }, PDCT_RSI, kFirstDay, "ACME", "RSI 14"), false);
    CChartLegend legend;
    bool placed = false;
    ChartOverlays overlays { &panes, &legend, &placed, {}, {} };

    Painter().Paint(overlays);
    EXPECT_TRUE(placed);
    // An unplaced legend gets its starting position from the first paint, which also sets the
    // flag.
    EXPECT_EQ(legend.GetPosition(), (ChartPoint { s.m_plotLeft + 20, 50 }));
    EXPECT_NE(canvas.FindText("RSI 14"), nullptr);
    EXPECT_FALSE(canvas.polygons.empty());
    EXPECT_FALSE(canvas.LinesInColour(look.m_axisColour).empty());

    canvas.Clear();
    // The same overlays are painted again, so the differences below come from this flag alone.
    s.m_thumbTracking = true;
    Painter().Paint(overlays);
    EXPECT_TRUE(canvas.polygons.empty());
    EXPECT_TRUE(canvas.rectangles.empty()); // no legend
    EXPECT_TRUE(canvas.LinesInColour(look.m_axisColour).empty()); // no frames
    EXPECT_TRUE(canvas.LinesInColour(look.m_gridColour).empty());
    EXPECT_EQ(canvas.FindText("RSI 14"), nullptr);
    EXPECT_FALSE(canvas.LinesInColour(0x00FF00).empty()); // the curves
    EXPECT_FALSE(canvas.texts.empty()); // the date labels
}

TEST_F(PainterFixture, SmallWindowsPaintWithoutNegativeSizes)
{
    SetMain({ 10, 20 });
    CChartPaneList panes;
    panes.AddPane(MakeCurve({ 1, 2 }, PDCT_RSI), false);
    panes.AddPane(MakeCurve({ 1, 2 }, PDCT_RSI), false);
    ChartOverlays overlays;
    overlays.panes = &panes;
    for (int height : { 0, 5, 40, 90 }) {
        // A width of 30 is less than the side margins need, and the heights go down to zero, so
        // the plot and pane sizes have to stop at zero instead of going below it.
        Client(30, height);
        Painter().Paint(overlays);
        EXPECT_GE(s.m_plotHeight, 0);
        EXPECT_GE(s.m_plotWidth, 0);
        EXPECT_GE(panes.GetPane(0)->GetHeight(), 0);
    }
}

// A portfolio value chart is laid out once, at its first paint with a size:
// transaction texts apart, the key's box at the bottom right of the plot and
// the summary 10 pixels above the key, both clear of each other.
TEST_F(PainterFixture, APortfolioValueChartPutsItsKeyBottomRightAndItsSummaryAboveIt)
{
    SetMain({ 100, 120, 110, 130, 125, 140, 135, 150, 145, 160 }, PDCT_PORTFOLIO_VALUE);
    std::vector<std::unique_ptr<CDateValueMarker>> owned;
    std::vector<CDateValueMarker*> markers;
    // All three markers sit on the curve's fifth point, day 4 at 125, so their texts would cover
    // each other if they were not moved apart.
    for (const char* text : { "Bought AAA", "Cash debit $-10,024.80 01/06/2026", "Bought BBB" }) {
        // Each marker is allocated separately, so the raw pointers kept in markers stay valid when
        // owned grows.
        auto& m = owned.emplace_back(std::make_unique<CDateValueMarker>());
        CDate d;
        d.FromIntValue(kFirstDay + 4);
        m->SetDateAndValue(d, 125);
        m->SetText(text);
        markers.push_back(m.get());
    }
    CChartTextAnnotation summary;
    summary.SetText("No. shares: 2\r\nValuation date: 01/06/2026\r\nCurrent total value: $1,500.00");
    summary.SetPosition({ 400, 50 });
    CChartLegend legend;
    bool placed = false;
    bool pending = true;
    ChartOverlays overlays { nullptr, &legend, &placed, { &summary }, markers, &pending };

    // Opened tiny: nothing is laid out yet.
    Client(30, 20);
    Painter().Paint(overlays);
    // Still pending, so the one-time layout is left for a later paint that has room for it.
    EXPECT_TRUE(pending);

    Client(800, 600);
    canvas.Clear();
    Painter().Paint(overlays);
    EXPECT_FALSE(pending);
    EXPECT_TRUE(placed);
    // Taken after the paint, because the limits come from the scaling that Paint has just laid
    // out.
    const MarkerArea area = MarkerAreaOf(s, &look.m_legendFont, look.m_backgroundColour);
    const ChartRect key = legend.GetRect();
    EXPECT_EQ(key.right, area.rightLimit - 5);
    EXPECT_EQ(key.bottom, area.lowestPlotLine - 10);
    const ChartRect text = summary.GetRect();
    // The summary started at 400, 50; the layout has moved it to line up with the key's left
    // position.
    EXPECT_EQ(text.left, legend.GetPosition().x);
    EXPECT_EQ(text.bottom, key.top - 10);
    EXPECT_NE(canvas.FindText("Current total value: $1,500.00"), nullptr);
    for (size_t j = 0; j < markers.size(); ++j)
        for (size_t k = j + 1; k < markers.size(); ++k) {
            const ChartRect a = GetMarkerRect(canvas, *markers[j], area);
            const ChartRect b = GetMarkerRect(canvas, *markers[k], area);
            // Touching edges count as overlap, so the texts must be clear of each other by a gap.
            EXPECT_FALSE(a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)
                << j << " over " << k;
        }

    // Once laid out, a key the user moves stays where it was put.
    legend.SetPosition(100, 60);
    Painter().Paint(overlays);
    EXPECT_EQ(legend.GetPosition(), (ChartPoint { 100, 60 }));
}

} // namespace
