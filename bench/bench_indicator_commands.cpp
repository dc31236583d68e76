// deps: kelvane_charts
// Each quick indicator command on a 5,200-day chart, followed by a full paint
// into a 1280 x 900 memory bitmap, per command (goal: under 20 ms each). Needs
// a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "charts/chart_command_ids.h"
#include "charts/indicator_commands.h"
#include "charts/kelvane_view.h"
#include "charts/wx_canvas.h"

namespace {

constexpr int kDays = 5200;

bool StartWx()
{
    static const bool started = [] {
        static char name[] = "bench_indicator_commands";
        static char* argv[] = { name, nullptr };
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

CPDCurve* Walk()
{
    CPDCurve* c = NewPDCurve(kDays, 0x00FFFF, PDCT_PRICE);
    std::mt19937 random(1);
    std::normal_distribution<double> step(0.0, 0.01);
    double price = 100.0;
    for (int i = 0; i < kDays; ++i) {
        price *= std::exp(step(random));
        c->AddPoint(10000 + i, std::round(price * 100.0) / 100.0);
    }
    c->SetName("Walk");
    c->SetCode("WALK");
    return c;
}

void BM_IndicatorCommand(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    auto* doc = new CKelvaneDoc;
    auto* view = new CKelvaneView;
    view->SetDocument(doc);
    doc->SetMainCurve(Walk());
    view->OnInitialUpdate();
    wxBitmap bitmap(1280, 900);
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RunQuickIndicatorCommand(*view, id);
        wxMemoryDC dc(bitmap);
        WxCanvas canvas(dc);
        view->Paint(canvas, ChartRect { 0, 0, 1280, 900 });
        state.PauseTiming();
        view->GetPaneList().RemoveAll();
        while (view->GetChartCurveCount() > 1)
            view->DeleteCurve(1);
        state.ResumeTiming();
    }
    doc->Modify(false);
    delete view;
}

BENCHMARK(BM_IndicatorCommand)
    ->Unit(benchmark::kMillisecond)
    ->Arg(chartcmd::QuickMovingAverage)
    ->Arg(chartcmd::QuickCoppock)
    ->Arg(chartcmd::QuickGapCurve)
    ->Arg(chartcmd::QuickMACD)
    ->Arg(chartcmd::QuickMeisels)
    ->Arg(chartcmd::QuickMomentum)
    ->Arg(chartcmd::QuickOBOS)
    ->Arg(chartcmd::QuickROC)
    ->Arg(chartcmd::QuickRSI)
    ->Arg(chartcmd::QuickStochastics)
    ->Arg(chartcmd::QuickStdDeviation)
    ->Arg(chartcmd::QuickTicks)
    ->Arg(chartcmd::QuickTrix)
    ->Arg(chartcmd::QuickVolatility)
    ->Arg(chartcmd::QuickWilliamsPercentR);

} // namespace
