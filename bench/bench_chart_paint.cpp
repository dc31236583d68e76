// deps: kelvane_charts
// One full paint of a 20-year price chart (candlesticks) with 10 main-chart curves
// and 4 indicator panes into a 1280 x 900 memory bitmap, per paint. Needs a display
// (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "bench/bench_wx.h"
#include "bench/random_walk.h"
#include "charts/chart_legend.h"
#include "charts/chart_painter.h"
#include "charts/chart_pane_list.h"
#include "charts/wx_canvas.h"

namespace {

// 20 x 261 = 5220 prices per curve.
constexpr int kDays = 20 * 261;

void BM_ChartPaint(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        // SkipWithError only marks the run as failed; the return keeps the drawing code from
        // running without a display.
        return;
    }
    PDCurvePtr close = RandomWalk(kDays, 100.0, 1), open = RandomWalk(kDays, 100.0, 1, 0.995),
               high = RandomWalk(kDays, 100.0, 1, 1.01), low = RandomWalk(kDays, 100.0, 1, 0.99);
    // Owns the averages. The series holds plain pointers to them, so this must live until the last
    // paint.
    std::vector<PDCurvePtr> owned;
    ChartSeries series { { close.get() }, open.get(), high.get(), low.get() };
    for (int period : { 10, 20, 50, 100, 200 }) {
        owned.emplace_back(close->MovingAverage(period, 0));
        owned.emplace_back(close->ExpWtdMovingAverage(period, 0));
    }
    // Five periods with two averages each make ten; dropping the last leaves nine, which with the
    // close make the 10 main-chart curves. This comes before the pointers are taken, so none
    // points to the dropped one.
    owned.resize(9);
    for (const PDCurvePtr& c : owned)
        series.curves.push_back(c.get());
    CChartPaneList panes;
    panes.AddPane(close->RSICurve(14), false);
    panes.AddPane(close->MomentumCurve(10), false);
    panes.AddPane(close->ROCCurve(12), false);
    panes.AddPane(close->Volatility(20), false);

    ChartScaling s;
    s.m_clientRect = { 0, 0, 1280, 900 };
    ChartAppearance look;
    look.m_priceCurveDrawType = kPriceCandles;
    look.m_fillUnderCurve = true;
    look.m_axisFont = { 14, "Liberation Sans", 400, false };
    look.m_titleFont = { 16, "Liberation Sans", 400, false };
    look.m_legendFont = look.m_axisFont;
    look.m_windowWidth = 1280;
    // Needs the client area, the draw type and all curves set above; done once, outside the
    // timing.
    s.ZoomExtents(series, look.m_priceCurveDrawType);
    CChartLegend legend;
    bool placed = false;
    ChartOverlays overlays { &panes, &legend, &placed, {}, {} };

    // Declared before the DC that draws into it, so it is destroyed after it.
    wxBitmap bitmap(1280, 900, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        // Clearing to black and making the canvas and painter belong to each paint and count in
        // its time.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        WxCanvas canvas(dc);
        ChartPainter(canvas, s, look, series).Paint(overlays);
    }
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMillisecond);

} // namespace
