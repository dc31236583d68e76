/*
 * Checks that drawing through WxCanvas puts the expected pixels on a real bitmap. One test paints
 * a generated candle chart with a pane and samples single pixels, using the chart's scaling to
 * find where they should be. Another draws the same lines and pixels one by one and in batches and
 * compares the two images pixel by pixel. In both, the bitmap is selected into a memory device
 * context, drawn on and released before it becomes an image. The last test checks text sizes and
 * colour conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "chart_curves.h"
#include "charts/chart_legend.h"
#include "charts/chart_painter.h"
#include "charts/chart_pane_list.h"
#include "charts/wx_canvas.h"

using charttest::kFirstDay;
using charttest::MakeCurve;
using charttest::Own;

namespace {

constexpr ChartColour kBackground = 0x000000;
constexpr ChartColour kFrame = 0xFFFFFF;
constexpr ChartColour kGrid = 0x808080;
// Red is the low byte of a ChartColour, so this is yellow, not cyan.
constexpr ChartColour kCandles = 0x00FFFF;

// Forty days that alternately rise and fall by 4, so every other candle is filled.
struct GeneratedPrices {
    // The chart series is given plain pointers to these curves, so this object has to outlive the
    // painting.
    PDCurvePtr close, open, high, low;
    GeneratedPrices()
    {
        std::vector<double> c, o, h, l;
        for (int i = 0; i < 40; ++i) {
            // Day 0 has a mid of 50 and falls: it opens at 52, closes at 48 and ranges from 46 to
            // 54. High and low thus reach 2 beyond the body on either side.
            const double mid = 50 + 20 * std::sin(i / 6.0);
            const bool falling = i % 2 == 0;
            o.push_back(falling ? mid + 2 : mid - 2);
            c.push_back(falling ? mid - 2 : mid + 2);
            h.push_back(mid + 4);
            l.push_back(mid - 4);
        }
        close = Own(MakeCurve(c, PDCT_PRICE, kFirstDay, "Generated"));
        close->SetColour(kCandles, false);
        open = Own(MakeCurve(o));
        high = Own(MakeCurve(h));
        low = Own(MakeCurve(l));
    }
};

bool SameColour(const wxImage& image, int x, int y, ChartColour c)
{
    const wxColour want = WxCanvas::ToWxColour(c);
    return image.GetRed(x, y) == want.Red() && image.GetGreen(x, y) == want.Green()
        && image.GetBlue(x, y) == want.Blue();
}

std::filesystem::path ScreenshotFolder()
{
    // Goes up two folders from the running program, whose path Linux gives through this link: for
    // /a/b/test the result is /a/screenshots.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return exe.parent_path().parent_path() / "screenshots";
}

TEST(WxCanvas, RendersFrameGridAndCandleBodies)
{
    GeneratedPrices prices;
    ChartSeries series { { prices.close.get() }, prices.open.get(), prices.high.get(), prices.low.get() };
    ChartScaling s;
    s.m_clientRect = { 0, 0, 800, 600 };
    s.m_startDate = kFirstDay;
    // Both end days are shown, so 39 days after the first gives all forty.
    s.m_endDate = kFirstDay + 39;
    ChartAppearance look;
    look.m_backgroundColour = kBackground;
    look.m_axisColour = kFrame;
    look.m_gridColour = kGrid;
    look.m_priceCurveDrawType = kPriceCandles;
    look.m_axisFont = { 14, "Liberation Sans", 400, false };
    look.m_titleFont = { 16, "Liberation Sans", 400, false };
    look.m_legendFont = look.m_axisFont;
    look.m_windowWidth = 800;
    // Sets the value range that ValueToY works from, so it must come before the paint and the
    // pixel positions below.
    s.FitValueRangeToDisplayedDates(series, look.m_priceCurveDrawType);

    CChartPaneList panes;
    panes.AddPane(MakeCurve({ 30, 70, 50, 60, 40 }, PDCT_RSI, kFirstDay + 10, "RSI", "RSI 14"), false);
    CChartLegend legend;
    bool placed = false;
    // The painter reports through placed that it has positioned the legend, which the last check
    // reads.
    ChartOverlays overlays { &panes, &legend, &placed, {}, {} };

    wxBitmap bitmap(800, 600, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(WxCanvas::ToWxColour(kBackground)));
        dc.Clear();
        WxCanvas canvas(dc);
        ChartPainter(canvas, s, look, series).Paint(overlays);
        // A bitmap should not be converted while it is still selected into a device context.
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    std::filesystem::create_directories(ScreenshotFolder());
    image.SaveFile((ScreenshotFolder() / "chart_candles.png").string(), wxBITMAP_TYPE_PNG);

    // The frame's edges, clear of candles and ticks.
    const int xl = s.m_plotLeft, xr = s.PlotRight(), b = s.PlotBottom();
    EXPECT_TRUE(SameColour(image, xl, 35, kFrame));
    EXPECT_TRUE(SameColour(image, xr, 35, kFrame));
    EXPECT_TRUE(SameColour(image, xl + 3, b, kFrame));
    EXPECT_TRUE(SameColour(image, xl + 3, 30, kFrame));
    EXPECT_TRUE(SameColour(image, xl + 3, b + 1, kBackground));

    // A dotted grid line: some of its pixels in the grid colour, none in another.
    const int gridY
        = static_cast<int>(s.ValueToY(s.m_valueMin + (s.m_valueMax - s.m_valueMin) / look.m_numYGridLines));
    // The dots colour only part of the 100 pixels looked at: more than 20 shows that the line is
    // there, fewer than 100 that it is not solid.
    int gridPixels = 0;
    for (int x = xl + 5; x < xl + 105; ++x)
        gridPixels += SameColour(image, x, gridY, kGrid) ? 1 : 0;
    EXPECT_GT(gridPixels, 20);
    EXPECT_LT(gridPixels, 100);

    // Candle bodies: a falling day filled in the curve colour, a rising day hollow.
    auto bodyCentre = [&](int day) {
        // Open and close lie 2 either side of mid, so their average is the middle of the body
        // whichever way the day went.
        const double o = prices.open->GetY(day), c = prices.close->GetY(day);
        return wxPoint(
            static_cast<int>(s.DateToX(kFirstDay + day)), static_cast<int>(s.ValueToY((o + c) / 2)));
    };
    // Even days fall and odd days rise, so 20 and 21 give one of each.
    const wxPoint falling = bodyCentre(20), rising = bodyCentre(21);
    // The distance between two days stands for the room a candle has; with at least 10 pixels, a
    // point 3 right of the centre still lies within the body.
    const int w = static_cast<int>(s.DateToX(kFirstDay + 2)) - static_cast<int>(s.DateToX(kFirstDay + 1));
    ASSERT_GE(w, 10);
    EXPECT_TRUE(SameColour(image, falling.x + 3, falling.y, kCandles));
    EXPECT_TRUE(SameColour(image, rising.x + 3, rising.y, kBackground));
    EXPECT_TRUE(placed);
}

// Lines and pixels drawn at one go must land on the pixels that one call each
// would colour.
TEST(WxCanvas, LinesAndPixelsAtOneGoMatchOneCallEach)
{
    // Lines run both ways along each axis, and one has equal ends, because the end pixel that is
    // drawn may depend on the direction.
    const std::vector<ChartSegment> segments = { { { 5, 40 }, { 5, 10 } }, { { 9, 10 }, { 9, 40 } },
        { { 12, 20 }, { 30, 20 } }, { { 30, 25 }, { 12, 25 } }, { { 33, 7 }, { 33, 7 } } };
    // One slanting line beside a vertical one means this group cannot be drawn as axis-parallel
    // lines alone.
    const std::vector<ChartSegment> slanting = { { { 14, 30 }, { 28, 44 } }, { { 16, 28 }, { 16, 32 } } };
    // The list holds two opposite corners of the 48 by 48 bitmap, a point on the line at x 5, and
    // { 40, 40 } twice.
    const std::vector<ChartPoint> pixels = { { 3, 3 }, { 5, 25 }, { 40, 40 }, { 0, 0 }, { 47, 47 }, { 40, 40 } };
    // Lines one pixel apart leave the pixels between them alone; dotted lines
    // keep their dots.
    const std::vector<ChartSegment> apart = { { { 2, 46 }, { 46, 46 } }, { { 3, 44 }, { 45, 44 } },
        { { 46, 2 }, { 46, 43 } }, { { 44, 5 }, { 44, 43 } } };
    const std::vector<ChartSegment> dotted = { { { 10, 1 }, { 30, 1 } }, { { 30, 3 }, { 10, 3 } } };
    // Lines that cover the same pixels (two boxes sharing an edge, crossing lines)
    // cover them once, as one call each does.
    const std::vector<ChartSegment> overlapping = { { { 20, 34 }, { 40, 34 } }, { { 40, 34 }, { 20, 34 } },
        { { 20, 30 }, { 20, 38 } }, { { 18, 36 }, { 42, 36 } }, { { 26, 31 }, { 26, 41 } } };
    struct Group {
        int style;
        ChartColour colour;
        const std::vector<ChartSegment>* lines;
    };
    const Group groups[] = { { kPenSolid, 0x00FFFF, &segments }, { kPenSolid, 0xFFFF00, &apart },
        { kPenSolid, 0x0000FF, &slanting }, { kPenDot, 0xFFFFFF, &dotted }, { kPenSolid, 0x80FF80, &overlapping } };
    auto draw = [&](bool batched) {
        wxBitmap bitmap(48, 48, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            WxCanvas canvas(dc);
            // The rectangle at the end is filled with this brush, so a batch that left another
            // brush selected would show up as a difference.
            canvas.SetBrush(0x00FF00);
            for (const Group& g : groups) {
                canvas.SetPen(g.colour, g.style, 1);
                if (batched) {
                    canvas.DrawSegments(*g.lines);
                } else {
                    for (const ChartSegment& s : *g.lines)
                        canvas.DrawLine(s.from.x, s.from.y, s.to.x, s.to.y);
                }
            }
            if (batched) {
                canvas.DrawPixels(pixels, 0xFF00FF);
            } else {
                for (const ChartPoint& p : pixels)
                    canvas.DrawPixel(p.x, p.y, 0xFF00FF);
            }
            // Pen and brush are the canvas's own again afterwards.
            canvas.DrawRectangle({ 36, 2, 44, 10 });
            dc.SelectObject(wxNullBitmap);
        }
        return bitmap.ConvertToImage();
    };
    const wxImage one = draw(false), batched = draw(true);

    int coloured = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const bool same = one.GetRed(x, y) == batched.GetRed(x, y)
                && one.GetGreen(x, y) == batched.GetGreen(x, y) && one.GetBlue(x, y) == batched.GetBlue(x, y);
            EXPECT_TRUE(same) << x << "," << y;
            coloured += one.GetRed(x, y) != 0 || one.GetGreen(x, y) != 0 || one.GetBlue(x, y) != 0;
        }
    }
    EXPECT_GT(coloured, 100); // the comparison is of something drawn
}

TEST(WxCanvas, TextMetricsComeFromTheFont)
{
    wxBitmap bitmap(100, 100, 24);
    wxMemoryDC dc(bitmap);
    WxCanvas canvas(dc);
    canvas.SetFont({ 14, "Liberation Sans", 400, false });
    const ChartSize small = canvas.GetTextExtent("8888");
    canvas.SetFont({ 28, "Liberation Sans", 700, false });
    const ChartSize large = canvas.GetTextExtent("8888");
    EXPECT_GT(small.cx, 0);
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    // This single byte is not valid UTF-8, so a width above 0 shows that the text is not read as
    // such.
    EXPECT_EQ(canvas.GetTextExtent("\xA3").cx > 0, true); // code page 1252 text
    EXPECT_EQ(WxCanvas::ToWxColour(0x0000FF), *wxRED);
}

} // namespace
