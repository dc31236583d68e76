/*
 * Checks how a point-and-figure curve, held as one signed box count per column, becomes box
 * geometry, lines, hit results, axis levels and tip text. The layout tests build a curve by hand,
 * lay it out in a fixed plot and compare the results with pixel positions worked out from that
 * plot. The fixture tests go through a document and view, where a pane's columns are made from the
 * price curve for the displayed dates. The screenshot tests paint on a bitmap, save it as PNG and
 * read pixels back, which needs the bitmap released from its device context first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "chart_curves.h"
#include "charts/chart_legend.h"
#include "charts/chart_painter.h"
#include "charts/curve_painter.h"
#include "charts/point_and_figure_painter.h"
#include "charts/recording_canvas.h"
#include "charts/wx_canvas.h"
#include "tests/charts/chart_doc_fixture.h"
#include "tests/support/wx_screenshot.h"

using charttest::kFirstDay;
using charttest::Own;

namespace {

using Line = RecordingCanvas::Line;
constexpr ChartColour kColumns = 0x00FF00;
// A colour no other part of a chart is drawn in.
constexpr ChartColour kPaneColumns = 0x123456;
// A plot from x 50 to 750 and y 30 to 530.
constexpr PnfPlot kPlot { 30, 530, 50, 700, 500 };

// Each value is one column: a positive count stacks X boxes upwards, a negative one O boxes
// downwards. A rising first column starts at level 0, and each later column starts one box inside
// the end of the one before. { 3, -3 } gives X at levels 0 to 2, then O at 1 down to -1.
PDCurvePtr Columns(const std::vector<double>& boxes)
{
    return Own(charttest::MakeCurve(boxes, PDCT_POINT_AND_FIGURE, kFirstDay, "Columns"));
}

// An empty list gives the largest int, which would pass a check against the plot's top, so callers
// first assert that there are lines.
int MinY(const std::vector<Line>& lines)
{
    int y = std::numeric_limits<int>::max();
    for (const Line& l : lines)
        y = std::min({ y, l.y1, l.y2 });
    return y;
}

int MaxY(const std::vector<Line>& lines)
{
    int y = std::numeric_limits<int>::min();
    for (const Line& l : lines)
        y = std::max({ y, l.y1, l.y2 });
    return y;
}

TEST(PointAndFigureLayout, OneRisingColumnOfFiveBoxesFillsThePlot)
{
    PDCurvePtr c = Columns({ 5 });
    // Drawn as the main chart's curve, through the curve painter.
    ChartScaling s;
    s.m_startDate = kFirstDay;
    s.m_endDate = kFirstDay + 10;
    // Layout sets the plot that MainChartPnfPlot reads, so it has to run before the curve is
    // drawn. The assertion after it stops the test when the height of 500 behind the numbers below
    // is not reached.
    s.Layout({ 0, 0, 800, 600 }, 50, 0, 70);
    ASSERT_EQ(MainChartPnfPlot(s).height, 500);
    RecordingCanvas canvas;
    ChartSeries series { { c.get() } };
    CurvePainter(canvas, s, series, kPriceBars).DrawCurve(*c, kColumns, kPenSolid);

    const PointAndFigureLayout layout(*c, MainChartPnfPlot(s));
    EXPECT_EQ(layout.BoxHeight(), 100);
    EXPECT_EQ(layout.ColumnWidth(), 700);
    EXPECT_EQ(layout.BaseY(), 530);
    EXPECT_EQ(layout.EndX(), 750);
    // Five boxes of two diagonals each, from the plot's bottom to its top.
    ASSERT_EQ(canvas.lines.size(), 10u);
    EXPECT_EQ(MinY(canvas.lines), 30);
    EXPECT_EQ(MaxY(canvas.lines), 530);
    for (const Line& l : canvas.lines) {
        EXPECT_EQ(std::abs(l.y2 - l.y1), 100);
        EXPECT_EQ(std::abs(l.x2 - l.x1), 700);
        EXPECT_EQ(l.colour, kColumns);
    }
}

TEST(PointAndFigureLayout, FallingFirstColumnStartsOneBoxLower)
{
    // O boxes at levels -3..-1, then X boxes at -2..1: five levels of 100 pixels.
    PDCurvePtr c = Columns({ -3, 4 });
    const PointAndFigureLayout layout(*c, kPlot);
    // The highest level is an upper bound: the top box is at level 1 and its upper edge is level
    // 2. The lowest, -3, is itself a box, so 2 - (-3) = 5 levels share 500 pixels.
    EXPECT_EQ(layout.HighestLevel(), 2);
    EXPECT_EQ(layout.LowestLevel(), -3);
    EXPECT_EQ(layout.BoxHeight(), 100);
    EXPECT_EQ(layout.ColumnWidth(), 350);
    // The base is the lower edge of the first column's first box. With a falling start that box is
    // at level -1, so its lower edge lies three levels below the top: 30 + 3 * 100 = 330.
    EXPECT_EQ(layout.BaseY(), 330);
    RecordingCanvas canvas;
    layout.Draw(canvas, kColumns, kPenSolid);
    // Three O squares (four sides) and four X boxes (two diagonals).
    ASSERT_EQ(canvas.lines.size(), 3u * 4 + 4u * 2);
    // Columns are drawn in order, so the first 3 * 4 = 12 lines belong to the O column.
    std::vector<Line> oSides(canvas.lines.begin(), canvas.lines.begin() + 12);
    std::vector<Line> xLines(canvas.lines.begin() + 12, canvas.lines.end());
    EXPECT_EQ(MinY(oSides), 230);
    EXPECT_EQ(MaxY(oSides), 530);
    EXPECT_EQ(MinY(xLines), 30);
    EXPECT_EQ(MaxY(xLines), 430);
    for (const Line& l : xLines)
        EXPECT_GE(std::min(l.x1, l.x2), 400);
}

TEST(PointAndFigureLayout, MoreColumnsThanPixelsDrawsEveryColumnAtTheLeftEdge)
{
    // Alternating 2 and -2 keeps the chart within levels -1 to 1, so only the width runs short:
    // 700 / 800 is 0 in whole pixels.
    std::vector<double> boxes;
    for (int i = 0; i < 800; ++i)
        boxes.push_back(i % 2 ? -2 : 2);
    PDCurvePtr c = Columns(boxes);
    const PointAndFigureLayout layout(*c, kPlot);
    EXPECT_EQ(layout.ColumnWidth(), 0);
    RecordingCanvas canvas;
    layout.Draw(canvas, kColumns, kPenSolid);
    ASSERT_FALSE(canvas.lines.empty());
    for (const Line& l : canvas.lines) {
        EXPECT_EQ(l.x1, 50);
        EXPECT_EQ(l.x2, 50);
    }
}

// Box counts the library allows (up to 1e15) and values a damaged file may hold
// must neither overflow nor make a paint walk every box.
TEST(PointAndFigureLayout, HugeAndDamagedCountsDrawOnlyTheVisibleBoxes)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinity have no integer value, 3e9 is beyond a 32-bit int and 1e300 beyond a 64-bit
    // one, so a count has to be limited before it is converted.
    const std::vector<std::vector<double>> cases = {
        { 1e15, -1e15, 1e15 },
        { 3e9, -3e9 },
        { 1e300, -1e300, 5 },
        { std::nan(""), inf, -inf, 4 },
    };
    for (const std::vector<double>& boxes : cases) {
        PDCurvePtr c = Columns(boxes);
        const PointAndFigureLayout layout(*c, kPlot);
        // Even 1e15 boxes in 500 pixels must leave a height of 1, as a height of 0 could not be
        // divided by.
        EXPECT_GE(layout.BoxHeight(), 1);
        EXPECT_GE(layout.BaseY(), kPlot.top);
        EXPECT_LE(layout.BaseY(), kPlot.bottom);
        RecordingCanvas canvas;
        layout.Draw(canvas, kColumns, kPenSolid);
        // At most 501 boxes of 1 pixel can touch the plot in one column, with at most four lines
        // each. For three columns that allows 3 * 4 * 501 = 6012 lines.
        EXPECT_LE(canvas.lines.size(), boxes.size() * 4 * (kPlot.height + 1));
        for (const Line& l : canvas.lines) {
            EXPECT_GE(std::min(l.y1, l.y2), kPlot.top);
            EXPECT_LE(std::max(l.y1, l.y2), kPlot.bottom);
        }
        int box = -1;
        const int column = layout.HitTest({ 60, 300 }, &box);
        EXPECT_LT(column, static_cast<int>(boxes.size()));
        const std::vector<PnfAxisLevel> labels = PointAndFigureAxisLevels(layout, kPlot, 0.01, 14);
        EXPECT_LE(labels.size(), static_cast<size_t>(kPlot.height / 14 + 2));
        EXPECT_LE(PointAndFigureGridLines(layout, kPlot).size(), static_cast<size_t>(kPlot.height));
    }
}

TEST(PointAndFigureLayout, HitTestPrefersTheLaterColumnAndBoxOnSharedEdges)
{
    // X boxes at levels 0..2, then O boxes at levels 1..-1; four levels of 125
    // pixels, columns 350 wide: level L spans y 30 + (3 - L - 1) * 125 .. + 125.
    PDCurvePtr c = Columns({ 3, -3 });
    const PointAndFigureLayout layout(*c, kPlot);
    ASSERT_EQ(layout.BoxHeight(), 125);
    ASSERT_EQ(layout.ColumnWidth(), 350);
    // A column of -1 means a miss, and the box is then not compared. Boxes count from 0 in the
    // direction the column grows, so box 0 is the lowest of the X column and the highest of the O
    // column.
    struct Case {
        const char* what;
        ChartPoint p;
        int column;
        int box;
    } cases[] = {
        { "inside the X column's second box", { 100, 200 }, 0, 1 },
        { "on the edge between its first and second box", { 100, 280 }, 0, 1 },
        { "on the edge the two columns share", { 400, 200 }, 1, 0 },
        { "the shared edge below the X column", { 400, 450 }, 1, 2 },
        { "one pixel left of the shared edge", { 399, 450 }, -1, -1 },
        { "the X column's top box", { 100, 31 }, 0, 2 },
        { "above the plot", { 100, 29 }, -1, -1 },
        { "left of the plot", { 49, 200 }, -1, -1 },
        { "right of the last column", { 751, 300 }, -1, -1 },
    };
    // At { 100, 280 } y is the edge between levels 0 and 1, and the X column's later box, number
    // 1, wins. At { 400, 200 } x is 50 + 350, where the O column begins, and y lies in level 1,
    // its box 0. At { 399, 450 } the X column has no box at level -1, so nothing is hit.
    for (const Case& t : cases) {
        int box = -1;
        EXPECT_EQ(layout.HitTest(t.p, &box), t.column) << t.what;
        if (t.column >= 0) {
            EXPECT_EQ(box, t.box) << t.what;
        }
    }
}

TEST(PointAndFigureLayout, AxisLevelsAreEveryFewBoxesInsideThePlot)
{
    // Ten levels of 50 pixels; labels of 14 pixels fit 35 times, so every box.
    PDCurvePtr c = Columns({ 6, -9 });
    const PointAndFigureLayout layout(*c, kPlot);
    ASSERT_EQ(layout.BoxHeight(), 50);
    // A label's value is its level times the box size: edge -4 gives -8 at the bottom and edge 6
    // gives 12 at the top. Ten levels have eleven edges.
    const std::vector<PnfAxisLevel> every = PointAndFigureAxisLevels(layout, kPlot, 2.0, 14);
    ASSERT_EQ(every.size(), 11u);
    EXPECT_EQ(every.front().y, 530);
    EXPECT_DOUBLE_EQ(every.front().value, -8.0);
    EXPECT_EQ(every.back().y, 30);
    EXPECT_DOUBLE_EQ(every.back().value, 12.0);
    // Labels of 200 pixels fit twice: one every (10 / 2 + 1) boxes, from level 0.
    const std::vector<PnfAxisLevel> sparse = PointAndFigureAxisLevels(layout, kPlot, 2.0, 200);
    // The step is six levels counted from 0: levels 0 and 6 lie in the plot, while -6 is below it.
    ASSERT_EQ(sparse.size(), 2u);
    EXPECT_DOUBLE_EQ(sparse[0].value, 0.0);
    EXPECT_DOUBLE_EQ(sparse[1].value, 12.0);
    // The plot's own top and bottom get no grid line, which leaves nine of the eleven edges.
    EXPECT_EQ(PointAndFigureGridLines(layout, kPlot).size(), 9u);
}

TEST(PointAndFigureLayout, AverageRunsThroughTheMiddleOfItsColumns)
{
    // A price curve whose columns the library makes, and its two-column average.
    PDCurvePtr prices = Own(charttest::MakeCurve({ 10, 14, 10, 14, 10, 14, 10 }));
    PDCurvePtr columns = Own(prices->PointAndFigure(1.0, 3));
    ASSERT_NE(columns, nullptr);
    ASSERT_GE(columns->Size(), 4);
    PDCurvePtr average = Own(columns->PointAndFigureMovingAverage(2, 0, 0));
    ASSERT_NE(average, nullptr);
    average->SetColour(0x0000FF, false);
    RecordingCanvas canvas;
    DrawPointAndFigureAverage(canvas, *average, *columns, kPlot);
    const std::vector<Line> lines = canvas.LinesInColour(0x0000FF);
    ASSERT_EQ(lines.size(), static_cast<size_t>(average->Size() - 1));
    const PointAndFigureLayout layout(*columns, kPlot);
    // With a period of 2 the first average belongs to the second column: one whole width past the
    // left edge, then half a width to the middle.
    const int w = layout.ColumnWidth();
    // The first point stands at the middle of the period's last column.
    EXPECT_EQ(lines.front().x1, kPlot.left + w / 2 + w);
    for (const Line& l : lines) {
        EXPECT_GT(std::min(l.y1, l.y2), kPlot.top);
        EXPECT_LT(std::max(l.y1, l.y2), kPlot.bottom);
    }
}

TEST(PointAndFigureLayout, TipNamesTheColumnAndBox)
{
    // The rise to 14 fills levels 0 to 4 and the fall back to 10 fills 3 to 0, hence two columns,
    // the second with 4 boxes.
    PDCurvePtr prices = Own(charttest::MakeCurve({ 10, 14, 10 }, PDCT_PRICE, kFirstDay, "Alpha"));
    prices->SetCode("KVA");
    PDCurvePtr columns = Own(prices->PointAndFigure(1.0, 3));
    ASSERT_EQ(columns->Size(), 2);
    // Column and box are passed counting from 0 but shown counting from 1.
    const std::vector<std::string> lines = PointAndFigureTipLines(*columns, 1, 0, DayFirstDateFormat);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Alpha");
    EXPECT_EQ(lines[1], "Code:KVA");
    EXPECT_EQ(lines[2], columns->GetDescription());
    EXPECT_NE(lines[3].find("column number 2, down 4 boxes"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[3].rfind("Reversal at ", 0), 0u);
    EXPECT_EQ(lines[4], "Box number 1");
    EXPECT_TRUE(PointAndFigureTipLines(*columns, 2, 0, DayFirstDateFormat).empty());
}

// A price curve that swings for 40 days (columns at a box of 1 and reversal 3)
// and then stays flat for 40 (none).
CPDCurve* SwingThenFlat()
{
    // Every eight days run 10, 12, 14, 16, 16, 14, 12, 10, five times over; resize then fills days
    // 40 to 79 with 12. The result is a raw pointer, which callers hand to a document or to Own.
    std::vector<double> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(i % 8 < 4 ? 10 + i % 4 * 2 : 16 - i % 4 * 2);
    values.resize(80, 12.0);
    return charttest::MakeCurve(values, PDCT_PRICE, kFirstDay, "Swing");
}

using PointAndFigurePaneTest = ChartDocTest;

TEST_F(PointAndFigurePaneTest, MovingTheDatesRebuildsThePaneForTheDisplayedDates)
{
    DocAndView chart;
    ASSERT_NE(chart.doc->SetMainCurve(SwingThenFlat()), 0);
    chart.view->OnInitialUpdate();
    const int pane = chart.view->AddPointAndFigure(1.0, 3, false, 0x00FFFF);
    ASSERT_EQ(pane, 0);
    CChartPaneList& panes = chart.view->GetPaneList();
    EXPECT_TRUE(panes.HasPointAndFigurePane());
    // The zoom replaces this curve object, so the column count is copied now, and afterwards the
    // pointer serves only for comparison and must not be followed.
    const CPDCurve* before = panes.GetPaneCurve(pane, 0);
    const int columnsBefore = before->Size();

    chart.view->ZoomBy(-10);
    const CPDCurve* zoomed = panes.GetPaneCurve(pane, 0);
    ASSERT_NE(zoomed, nullptr);
    EXPECT_NE(zoomed, before) << "a zoom makes the pane's columns again";
    EXPECT_LT(zoomed->Size(), columnsBefore);
    EXPECT_GE(zoomed->GetDateInt(0), chart.view->GetStartDate());
    EXPECT_EQ(zoomed->GetColour(), 0x00FFFFu);

    // Only the flat days shown: no columns, and the pane says so.
    ChartScaling& s = chart.view->GetScaling();
    // Days 50 to 75 lie inside the flat days 40 to 79, with room on both sides for the scroll. The
    // dates are written straight into the scaling, and the scroll by one line is what makes the
    // view rebuild the pane.
    s.m_startDate = kFirstDay + 50;
    s.m_endDate = kFirstDay + 75;
    chart.view->OnHScroll(ChartScaling::kLineDown, 0);
    // The pane is expected to keep a curve of size 0 rather than none.
    ASSERT_EQ(panes.GetPaneCurve(pane, 0)->Size(), 0);
    RecordingCanvas canvas;
    chart.view->Paint(canvas, { 0, 0, 800, 600 });
    const RecordingCanvas::Text* note = canvas.FindText(kNoPointAndFigureText);
    ASSERT_NE(note, nullptr);
    EXPECT_GT(note->y, panes.GetPanePlotTop(pane));
    EXPECT_LT(note->y, panes.GetPanePlotBottom(pane));
}

TEST_F(PointAndFigurePaneTest, PaneDrawsColumnsLabelsAndHitsThemInItsPlot)
{
    DocAndView chart;
    ASSERT_NE(chart.doc->SetMainCurve(SwingThenFlat()), 0);
    chart.view->OnInitialUpdate();
    ASSERT_EQ(chart.view->AddPointAndFigure(1.0, 3, false, kPaneColumns), 0);
    // A point-and-figure pane over no columns at all is refused.
    EXPECT_EQ(chart.view->AddPointAndFigure(1000.0, 3, false, kPaneColumns), -1);
    // The refused call adds no pane: prices span only 6, far less than a box of 1000, so index 0
    // below is still the first pane.
    RecordingCanvas canvas;
    chart.view->Paint(canvas, { 0, 0, 800, 600 });
    CChartPaneList& panes = chart.view->GetPaneList();
    const int top = panes.GetPanePlotTop(0), bottom = panes.GetPanePlotBottom(0);
    const std::vector<Line> columns = canvas.LinesInColour(kPaneColumns);
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(MinY(columns), top);
    EXPECT_LE(MaxY(columns), bottom);
    EXPECT_NE(canvas.FindText(" 0.00"), nullptr);

    const CChartPane* pane = panes.GetPane(0);
    const ChartPoint inside { pane->GetLeft() + 2, bottom - 2 };
    CPDCurve* hit = nullptr;
    int curveIndex = -1;
    EXPECT_EQ(panes.HitTestCurves({ inside.x, (top + bottom) / 2 }, &curveIndex, &hit), 0);
    EXPECT_EQ(hit, panes.GetPaneCurve(0, 0));
    int box = -1;
    EXPECT_EQ(panes.HitTestPointAndFigure(0, 0, { inside.x, top - 1 }, &box), -1);

    // New box size and colour from the dialog: the pane's columns are made again.
    EXPECT_EQ(chart.view->ReplacePointAndFigurePane(0, 2.0, 3, 0x654321), 0);
    const CPDCurve* replaced = panes.GetPaneCurve(0, 0);
    // The box size is read back from the curve itself, which shows that the columns were made anew
    // and not only recoloured.
    EXPECT_DOUBLE_EQ(PointAndFigureBoxSize(*replaced, 0.0), 2.0);
    EXPECT_EQ(replaced->GetColour(), 0x654321u);
    EXPECT_TRUE(panes.GetPane(0)->IsPointAndFigure());
}

TEST_F(PointAndFigurePaneTest, TipNamesTheBoxUnderThePointerAndTheRightHandColumnOnAnEdge)
{
    PDCurvePtr prices = Own(SwingThenFlat());
    // This pointer is used again after the document has been given the curve, so the test relies
    // on the document keeping that same object.
    CPDCurve* columns = prices->PointAndFigure(1.0, 3);
    DocAndView chart;
    ASSERT_NE(chart.doc->SetMainCurve(columns), 0);
    chart.view->OnInitialUpdate();
    RecordingCanvas canvas;
    // The paint comes before the layout below because it sets the scaling's plot for an 800 by 600
    // area.
    chart.view->Paint(canvas, { 0, 0, 800, 600 });
    // The first column rises over levels 0..6, the second falls over 5..0.
    const PointAndFigureLayout layout(*columns, MainChartPnfPlot(chart.view->GetScaling()));
    const int h = layout.BoxHeight(), w = layout.ColumnWidth();
    ASSERT_GT(h, 2);
    ASSERT_GT(w, 2);
    // The tip's line that starts with `prefix`.
    auto line = [](const std::vector<std::string>& tip, const std::string& prefix) {
        for (const std::string& l : tip)
            if (l.rfind(prefix, 0) == 0)
                return l;
        return std::string();
    };
    // LevelY gives a level's lower edge and y grows downwards, so half a box less is the middle of
    // the box.
    const int inFirstBox = static_cast<int>(layout.LevelY(0)) - h / 2;
    std::vector<std::string> tip = chart.view->PointAndFigureTipAt({ layout.ColumnX(0) + w / 2, inFirstBox });
    EXPECT_NE(line(tip, "Reversal at ").find("column number 1, up 7 boxes"), std::string::npos);
    EXPECT_EQ(line(tip, "Box number"), "Box number 1");
    // Level 0 starts at the first price, 10, and each level adds one box of 1, so level 0 is 10 to
    // 11 and level 3 is 13 to 14.
    EXPECT_EQ(line(tip, "Box price"), "Box price range 10.00 to 11.00");

    const int inLevel3 = static_cast<int>(layout.LevelY(3)) - h / 2;
    // ColumnX(1) is the edge both columns share, and both have a box at level 3. The falling
    // column wins; its boxes go 5, 4, 3, so this is its box number 3.
    tip = chart.view->PointAndFigureTipAt({ layout.ColumnX(1), inLevel3 });
    EXPECT_NE(line(tip, "Reversal at ").find("column number 2, down 6 boxes"), std::string::npos);
    EXPECT_EQ(line(tip, "Box number"), "Box number 3");
    EXPECT_EQ(line(tip, "Box price"), "Box price range 13.00 to 14.00");
    EXPECT_TRUE(chart.view->PointAndFigureTipAt({ layout.EndX() + 5, inLevel3 }).empty());
}

// A point-and-figure main chart with a point-and-figure pane under it, painted
// on a bitmap as a chart window paints: both show their columns' boxes.
TEST(PointAndFigureScreenshot, MainChartAndPaneShowTheirBoxes)
{
    std::vector<double> values;
    for (int i = 0; i < 120; ++i)
        values.push_back(50 + 20 * std::sin(i / 7.0) + (i % 3));
    PDCurvePtr prices = Own(charttest::MakeCurve(values, PDCT_PRICE, kFirstDay, "Swing"));
    PDCurvePtr columns = Own(prices->PointAndFigure(2.0, 3));
    ASSERT_GE(columns->Size(), 4);
    columns->SetColour(kColumns, false);
    ChartSeries series { { columns.get() } };
    ChartScaling s;
    // Only the client rectangle and the dates are set here; the painter works out the plot, which
    // MainChartPnfPlot reads after the paint.
    s.m_clientRect = { 0, 0, 800, 600 };
    s.m_startDate = prices->StartDateInt();
    s.m_endDate = prices->EndDateInt();
    ChartAppearance look;
    look.m_backgroundColour = 0x000000;
    look.m_axisFont = { 14, "Liberation Sans", 400, false };
    look.m_titleFont = look.m_axisFont;
    look.m_legendFont = look.m_axisFont;
    look.m_showKey = false;
    look.m_windowWidth = 800;
    CChartPaneList panes;
    CPDCurve* paneColumns = prices->PointAndFigure(1.0, 3);
    paneColumns->SetColour(kPaneColumns, false);
    ASSERT_EQ(panes.AddPane(paneColumns, false), 0);
    ChartOverlays overlays { &panes, nullptr, nullptr, {}, {} };

    wxBitmap bitmap(800, 600, 24);
    {
        wxMemoryDC dc(bitmap);
        WxCanvas canvas(dc);
        canvas.SetPen(look.m_backgroundColour, kPenSolid, 1);
        canvas.SetBrush(look.m_backgroundColour);
        canvas.DrawRectangle(s.m_clientRect);
        ChartPainter(canvas, s, look, series).Paint(overlays);
        // wxWidgets needs the bitmap released from the device context before it is converted, or
        // the image may lack what was drawn.
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    // PNG files can be written only once their handler is registered; the check avoids adding a
    // second one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    image.SaveFile(testsupport::ScreenshotPath("chart_point_and_figure"), wxBITMAP_TYPE_PNG);

    // The centre of each chart's first box: the crossing of an X or the edge of an O.
    auto firstBoxHas = [&](const PointAndFigureLayout& layout, const CPDCurve& c, ChartColour colour) {
        const int h = layout.BoxHeight(), w = layout.ColumnWidth();
        // A rising column's first box stands on level 0, a falling one's on level -1, so this is
        // the first box's lower edge in either case.
        const int x = layout.ColumnX(0), bottom = static_cast<int>(layout.LevelY(c.GetY(0) > 0 ? 0 : -1));
        const wxColour want = WxCanvas::ToWxColour(colour);
        // The middle of an O is empty, so for a falling column the point is halfway up its left
        // side.
        const wxPoint at = c.GetY(0) > 0 ? wxPoint(x + w / 2, bottom - h / 2) : wxPoint(x, bottom - h / 2);
        // One pixel of slack each way takes up the rounding of halves and of the drawn diagonals.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (wxColour(image.GetRed(at.x + dx, at.y + dy), image.GetGreen(at.x + dx, at.y + dy),
                        image.GetBlue(at.x + dx, at.y + dy))
                    == want)
                    return true;
        return false;
    };
    EXPECT_TRUE(firstBoxHas(PointAndFigureLayout(*columns, MainChartPnfPlot(s)), *columns, kColumns));
    const CChartPane& pane = *panes.GetPane(0);
    const PnfPlot panePlot { pane.GetPlotTop(), pane.GetPlotBottom(), pane.GetLeft(), pane.GetWidth(),
        pane.GetHeight() };
    EXPECT_TRUE(firstBoxHas(PointAndFigureLayout(*paneColumns, panePlot), *paneColumns, kPaneColumns));
}

// A pane whose displayed dates give one falling column: every box of it keeps
// its four edges on screen. Its lines are all along an axis, so they are filled
// at one go, and the edge two boxes share is covered twice.
TEST(PointAndFigureScreenshot, OneFallingColumnShowsEveryBoxEdge)
{
    // Six O boxes at levels -1 to -6 share 500 pixels, so each is 500 / 6 = 83 pixels high, and
    // together they have seven horizontal edges.
    PDCurvePtr columns = Columns({ -6 });
    wxBitmap bitmap(800, 600, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        WxCanvas canvas(dc);
        PointAndFigureLayout(*columns, kPlot).Draw(canvas, kColumns, kPenSolid);
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    image.SaveFile(testsupport::ScreenshotPath("chart_point_and_figure_one_falling_column"), wxBITMAP_TYPE_PNG);

    const PointAndFigureLayout layout(*columns, kPlot);
    const int x = layout.ColumnX(0) + layout.ColumnWidth() / 2, h = layout.BoxHeight();
    const wxColour edge = WxCanvas::ToWxColour(kColumns);
    auto colourAt = [&](int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    for (int64_t level = -6; level <= 0; ++level) {
        const int y = static_cast<int>(layout.LevelY(level));
        EXPECT_EQ(colourAt(y), edge) << "the edge at level " << level;
        // Half a box above an edge is the inside of the box standing on it. Level 0 is the top
        // edge, with no box above.
        if (level < 0) {
            EXPECT_EQ(colourAt(y - h / 2), *wxBLACK) << "inside the box under level " << level;
        }
    }
}

} // namespace
