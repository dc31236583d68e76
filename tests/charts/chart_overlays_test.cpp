/*
 * Checks what is drawn on top of a chart: free text, dated markers and the two-headed line of a
 * range drag. The drawing functions run against a canvas that records lines and texts, and the
 * records are compared with coordinates worked out from one fixed layout. The marker area is
 * derived from the scaling, so SetUp lays the scaling out first. Tests clear the canvas between
 * drawings so that record indexes start at zero again.
 */
#include <gtest/gtest.h>

#include "chart_curves.h"
#include "charts/chart_overlays.h"
#include "charts/chart_pane_list.h"
#include "charts/recording_canvas.h"

namespace {

// A plot from x 50 to 750 and y 30 to 530, days 0..100 and values 0..100.
struct OverlayFixture : ::testing::Test {
    RecordingCanvas canvas { 8, 14 };
    ChartScaling s;
    ChartFont legendFont { 14, "Arial", 400, false };
    MarkerArea area;

    void SetUp() override
    {
        s.m_startDate = charttest::kFirstDay;
        s.m_endDate = charttest::kFirstDay + 100;
        s.m_valueMin = 0;
        s.m_valueMax = 100;
        // This leaves 700 pixels for 100 days and 500 for 100 values, so 7 pixels a day and 5 a
        // value: day 50 at value 50 lies at x 50 + 350 = 400 and y 530 - 250 = 280.
        s.Layout({ 0, 0, 800, 600 }, 50, 0, 70);
        area = MarkerAreaOf(s, &legendFont, 0x0A0A0A);
    }
    CDateValueMarker Marker(int day, double value, const char* text)
    {
        CDateValueMarker m;
        CDate d;
        d.FromIntValue(charttest::kFirstDay + day);
        m.SetDateAndValue(d, value);
        m.SetText(text);
        return m;
    }
};

TEST_F(OverlayFixture, AnnotationLinesAndRectangle)
{
    CChartTextAnnotation a;
    a.SetText("Top\nlonger line\n");
    a.SetPosition({ 100, 200 });
    a.SetColour(0x00FFFF);
    DrawTextAnnotation(canvas, a, a.GetColour(), 0x0A0A0A, &legendFont);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[1].y, 214);
    EXPECT_EQ(canvas.texts[1].colour, 0x00FFFFu);
    EXPECT_EQ(canvas.texts[1].font, legendFont); // no font of its own
    // The trailing empty line still advances y.
    EXPECT_EQ(a.GetRect(), (ChartRect { 100, 200, 100 + 11 * 8, 200 + 3 * 14 }));

    a.CreateFont(30, "Liberation Serif", false, 700);
    canvas.Clear();
    MeasureTextAnnotation(canvas, a, nullptr);
    EXPECT_TRUE(canvas.texts.empty());
    CChartTextAnnotation noFont;
    noFont.SetText("x");
    // With neither a font of its own nor a default one, nothing is drawn.
    DrawTextAnnotation(canvas, noFont, 1, 0, nullptr);
    EXPECT_TRUE(canvas.texts.empty());

    CChartTextAnnotation b;
    b.SetRect({ 90, 190, 120, 230 });
    std::vector<CChartTextAnnotation*> all { &a, &b };
    EXPECT_EQ(HitTestTextAnnotation(all, { 100, 200 }), 0); // edges count; the first wins
    EXPECT_EQ(HitTestTextAnnotation(all, { 95, 195 }), 1);
    EXPECT_EQ(HitTestTextAnnotation(all, { 10, 10 }), -1);
}

TEST_F(OverlayFixture, MarkerCrossAndText)
{
    CDateValueMarker m = Marker(50, 50, "Sold");
    DrawMarker(canvas, m, area);
    const int x = 400, y = 280;
    ASSERT_EQ(canvas.lines.size(), 2u);
    EXPECT_EQ(canvas.lines[0], (RecordingCanvas::Line { x - 10, y, x + 10, y, 0x0000FF, kPenSolid, 1 }));
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].x, x);
    EXPECT_EQ(canvas.texts[0].y, y - 14);
    EXPECT_FALSE(canvas.texts[0].transparent);

    // Near the top: the cross centre stays at 40.
    canvas.Clear();
    // Value 99 lies at y 530 - 495 = 35, where the 10-pixel arm would reach above the plot top at
    // 30, so the centre is held at 30 + 10.
    DrawMarker(canvas, Marker(50, 99, nullptr), area);
    EXPECT_EQ(canvas.lines[0].y1, 40);

    // Near the right limit (750): the text goes left of the cross.
    canvas.Clear();
    // Day 98 is at x 736; ten characters take 80 pixels and would end at 816, beyond 750, so the
    // text starts at 656.
    DrawMarker(canvas, Marker(98, 50, "Bought 500"), area);
    EXPECT_EQ(canvas.texts[0].x, static_cast<int>(s.DateToX(charttest::kFirstDay + 98) + 0.5) - 80);

    // On a printer the text is transparent.
    RecordingCanvas printer(8, 14, true);
    DrawMarker(printer, m, area);
    EXPECT_TRUE(printer.texts[0].transparent);
}

TEST_F(OverlayFixture, RangeDragMarkerSpansTheMainPlotAndEveryPane)
{
    CChartPaneList panes;
    panes.SetClientRect(s.m_clientRect);
    panes.AddPane(charttest::MakeCurve({ 1, 2, 3 }, PDCT_RSI), false);
    // The panes are drawn first so that they have plot positions; their own lines are then cleared
    // from the record.
    panes.Draw(canvas, {});
    canvas.Clear();
    DrawRangeDragMarker(canvas, s, &panes, { 100, 200 }, { 300, 200 }, 0xF5F5F5);
    // Two arms, two edge lines, the line, two arms, two edge lines.
    ASSERT_EQ(canvas.lines.size(), 9u);
    EXPECT_EQ(canvas.lines[0].x1, 300); // the head at b
    EXPECT_LT(canvas.lines[0].x2, 300); // pointing back towards a
    EXPECT_EQ(
        canvas.lines[2], (RecordingCanvas::Line { 100, 30, 100, s.PlotBottom(), 0xF5F5F5, kPenSolid, 1 }));
    EXPECT_EQ(canvas.lines[3].y1, panes.GetPanePlotTop(0));
    EXPECT_EQ(canvas.lines[4], (RecordingCanvas::Line { 100, 200, 300, 200, 0xF5F5F5, kPenSolid, 1 }));
    EXPECT_GT(canvas.lines[5].x2, 100);
}

TEST_F(OverlayFixture, OverlappingMarkersAreSeparated)
{
    // All three texts collide: the first two share a point and the third starts only 14 pixels to
    // their right.
    CDateValueMarker a = Marker(50, 50, "First"), b = Marker(50, 50, "Second"), c = Marker(52, 50, "Third");
    std::vector<CDateValueMarker*> markers { &a, &b, &c };
    EXPECT_TRUE(SeparateMarkerTexts(canvas, markers, area));
    EXPECT_EQ(a.GetTextOffset(), 0); // the earlier one stays
    for (size_t j = 0; j < markers.size(); ++j) {
        const ChartRect rj = GetMarkerRect(canvas, *markers[j], area);
        EXPECT_GE(rj.top, 30);
        EXPECT_LE(rj.bottom, area.lowestPlotLine);
        for (size_t k = j + 1; k < markers.size(); ++k) {
            const ChartRect rk = GetMarkerRect(canvas, *markers[k], area);
            // Rectangles that only touch count as overlapping here, so the separated texts must
            // leave a gap.
            const bool overlap
                = rj.left <= rk.right && rk.left <= rj.right && rj.top <= rk.bottom && rk.top <= rj.bottom;
            EXPECT_FALSE(overlap) << j << " " << k;
        }
    }
    EXPECT_FALSE(SeparateMarkerTexts(canvas, markers, area));

    // Markers at the bottom of the plot move up instead of leaving it.
    CDateValueMarker low1 = Marker(10, 0.5, "Low"), low2 = Marker(10, 0.5, "Lower");
    std::vector<CDateValueMarker*> low { &low1, &low2 };
    SeparateMarkerTexts(canvas, low, area);
    // A negative offset means up: value 0.5 lies 2.5 pixels above the plot bottom, which leaves no
    // room below it.
    EXPECT_LT(low2.GetTextOffset(), 0);
    EXPECT_LE(GetMarkerRect(canvas, low2, area).bottom, area.lowestPlotLine);
}

} // namespace
