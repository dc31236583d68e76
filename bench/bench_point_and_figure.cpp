// deps: kelvane_charts
// One paint of a point-and-figure chart with a box of 0.01 on five years of prices
// around 10,000 (hundreds of thousands of box levels, thousands of boxes a column),
// as the main chart and as a pane, into a 1280 x 900 memory bitmap. Needs a display
// (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "bench/bench_wx.h"
#include "bench/random_walk.h"
#include "charts/chart_painter.h"
#include "charts/chart_pane_list.h"
#include "charts/wx_canvas.h"

namespace {

constexpr int kDays = 5 * 261;

void BM_PointAndFigurePaint(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    const PDCurvePtr prices = RandomWalk(kDays, 10000.0, 7);
    PDCurvePtr columns(prices->PointAndFigure(0.01, 3));
    ChartSeries series { { columns.get() } };
    CChartPaneList panes;
    panes.AddPane(prices->PointAndFigure(0.01, 3), false);
    ChartScaling s;
    s.m_clientRect = { 0, 0, 1280, 900 };
    s.m_startDate = prices->StartDateInt();
    s.m_endDate = prices->EndDateInt();
    ChartAppearance look;
    look.m_axisFont = { 14, "Liberation Sans", 400, false };
    look.m_titleFont = look.m_axisFont;
    look.m_legendFont = look.m_axisFont;
    look.m_windowWidth = 1280;
    ChartOverlays overlays { &panes, nullptr, nullptr, {}, {} };

    wxBitmap bitmap(1280, 900, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        WxCanvas canvas(dc);
        ChartPainter(canvas, s, look, series).Paint(overlays);
    }
    state.counters["columns"] = columns->Size();
}
BENCHMARK(BM_PointAndFigurePaint)->Unit(benchmark::kMillisecond);

} // namespace
