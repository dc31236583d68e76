/*
 * Draws a legend onto a canvas that records texts and rectangles, then compares them with
 * positions worked out by hand. Characters are 8 wide and 14 high, the text starts at (80, 50),
 * and the box lies 3 pixels further out on each side. The fixture puts curves into source for
 * drawing and into owned for deletion at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart_curves.h"
#include "charts/chart_legend.h"
#include "charts/date_value_marker.h"
#include "charts/recording_canvas.h"

using charttest::MakeCurve;

namespace {

struct LegendFixture : ::testing::Test {
    RecordingCanvas canvas { 8, 14 };
    CChartLegend legend;
    CChartLegend::Source source;
    std::vector<CPDCurve*> owned;

    void SetUp() override
    {
        legend.SetPosition(80, 50);
        source.background = 0x0A0A0A;
        source.viewWidth = 2000;
    }
    void TearDown() override
    {
        for (CPDCurve* c : owned)
            CPDCurve::DeletePDCurve(c);
    }
    CPDCurve* Add(const char* name, const char* description, uint32_t colour)
    {
        CPDCurve* c = MakeCurve({ 1, 2 }, PDCT_PRICE, charttest::kFirstDay, name, description);
        c->SetColour(colour, false);
        owned.push_back(c);
        source.curves.push_back(c);
        return c;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& x : canvas.texts)
            t.push_back(x.text);
        return t;
    }
};

// The lines counted from 0 are ACME, MACD, its signal, a blank for the unnamed curve, MA 20,
// Bollinger, a blank for the silent marker, and Bought. The upper band gets neither text nor line,
// although the signal, also a related curve, gets both.
TEST_F(LegendFixture, ListsCurvesChainsAndMarkers)
{
    Add("ACME", "", 0x00FFFF);
    CPDCurve* macd = Add("ACME", "MACD 12,26", 0x0000FF);
    CPDCurve* signal = MakeCurve({ 1, 2 }, PDCT_SIGNAL, charttest::kFirstDay, "ACME", "signal 9");
    signal->SetColour(0x00FF00, false);
    macd->AddRelatedCurve(signal);
    Add("", "unnamed", 0xFFFFFF); // not listed, but leaves its line
    Add("ACME", "MA 20", 0xFF0000)->SetHiddenStatus(1);
    CPDCurve* bands = MakeCurve({ 1, 2 }, PDCT_BOLLINGER_BANDS, charttest::kFirstDay, "ACME", "Bollinger");
    bands->AddRelatedCurve(MakeCurve({ 1, 2 }, PDCT_BAND, charttest::kFirstDay, "ACME", "upper band"));
    owned.push_back(bands);
    source.curves.push_back(bands);
    CDateValueMarker bought, silent;
    bought.SetText("Bought");
    bought.SetColour(0x00AA00);
    source.markers = { &silent, &bought };

    legend.Draw(canvas, source);
    EXPECT_EQ(Texts(),
        (std::vector<std::string> { "ACME", "ACME - MACD 12,26", "ACME - signal 9", "ACME - MA 20 (hidden)",
            "ACME - Bollinger", "+ - Bought" }));
    const auto& t = canvas.texts;
    EXPECT_EQ(t[0].y, 50);
    EXPECT_EQ(t[2].y, 50 + 2 * 14);
    EXPECT_EQ(t[3].y, 50 + 4 * 14); // after the blank line of the unnamed curve
    EXPECT_EQ(t[5].y, 50 + 7 * 14); // after the gap of the marker without text
    EXPECT_EQ(t[1].colour, 0x0000FFu);
    EXPECT_EQ(t[5].colour, 0x00AA00u);
    // The widest line, "ACME - MA 20 (hidden)", has 21 characters, and the 8 lines include both
    // blanks, so the box runs from (77, 47) to (251, 165).
    EXPECT_EQ(legend.GetRect(), (ChartRect { 77, 47, 80 + 21 * 8 + 3, 50 + 8 * 14 + 3 }));
    // Filled in the background and framed in dark grey.
    ASSERT_EQ(canvas.rectangles.size(), 2u);
    EXPECT_TRUE(canvas.rectangles[0].filled);
    EXPECT_EQ(canvas.rectangles[0].brush, 0x0A0A0Au);
    EXPECT_EQ(canvas.rectangles[1].pen, CChartLegend::kFrameColour);
    EXPECT_FALSE(canvas.rectangles[1].filled);
}

TEST_F(LegendFixture, LongDescriptionGivesWayOnlyPastThreeQuartersOfTheView)
{
    const std::string longDescription(150, 'd');
    Add("X", longDescription.c_str(), 1);
    // The full line has 154 characters, which is 1232 pixels. The width comes to 1642 + 8 = 1650,
    // and three quarters of that is 1237, just enough. At 800 the limit is 600, and the
    // description is cut to 100 characters even though the resulting 832 pixels still exceed it.
    source.viewWidth = 4 * (4 + 150) * 8 / 3 + 8; // the full line still fits
    legend.Draw(canvas, source);
    EXPECT_EQ(canvas.texts[0].text.size(), 4u + 150u);
    canvas.Clear();
    source.viewWidth = 800;
    legend.Draw(canvas, source);
    EXPECT_EQ(canvas.texts[0].text, "X - " + std::string(100, 'd'));
}

TEST_F(LegendFixture, PrintingNeverFillsAndDraggingHides)
{
    Add("A", "", 1);
    // The third argument makes this canvas a printer; on a screen canvas a legend gives two
    // rectangles, the fill and the frame.
    RecordingCanvas printer(8, 14, true);
    legend.Draw(printer, source);
    ASSERT_EQ(printer.rectangles.size(), 1u); // the frame only
    legend.BeginDrag();
    canvas.Clear();
    legend.Draw(canvas, source);
    EXPECT_TRUE(canvas.texts.empty());
    legend.EndDrag();
}

TEST_F(LegendFixture, DragKeepsTheWholeBoxInsideTheClientArea)
{
    Add("A long enough line", "", 1);
    legend.Draw(canvas, source);
    // The size is read only after a draw, because it depends on the lines measured there.
    const int w = legend.GetWidth(), h = legend.GetHeight();
    EXPECT_TRUE(legend.HitTest(90, 55));
    EXPECT_FALSE(legend.HitTest(77, 55)); // the edge is not inside
    legend.SetDragOffset(10, 5);
    const ChartRect client { 0, 0, 640, 480 };
    struct Case {
        ChartPoint mouse;
        ChartRect box;
    };
    // The offset is measured from the text position, so 300 - 10 - 3 = 287 and 200 - 5 - 3 = 192
    // give the first box. The other two would leave the client area and are pushed back to its
    // edges with their size unchanged.
    const Case cases[] = {
        { { 300, 200 }, { 287, 192, 287 + w, 192 + h } },
        { { -50, -50 }, { 0, 0, w, h } },
        { { 2000, 2000 }, { 640 - w, 480 - h, 640, 480 } },
    };
    for (const Case& c : cases) {
        legend.DragTo(c.mouse, client);
        EXPECT_EQ(legend.GetRect(), c.box) << c.mouse.x;
        EXPECT_EQ(legend.GetPosition(), (ChartPoint { c.box.left + 3, c.box.top + 3 }));
    }
}

} // namespace
