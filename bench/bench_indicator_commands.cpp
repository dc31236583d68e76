// deps: kelvane_charts
// Each quick indicator and market-indicator command on a chart of one security
// of the large generated database (5,200 days), followed by a full paint into a
// 1280 x 900 memory bitmap, per command (goal: under 20 ms each). The market
// indicators are timed with their calculation finished. Needs a display (run
// under xvfb-run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "bench/bench_wx.h"
#include "bench/large_database.h"
#include "charts/chart_command_ids.h"
#include "charts/indicator_commands.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "charts/market_breadth_commands.h"
#include "charts/wx_canvas.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The database loaded once, with both market-breadth calculations finished.
bool PrepareDataFolder()
{
    // The lambda runs on the first call only and its result is kept, so a failed load is reported
    // again by later calls and not tried anew. The files are written before the data directory is
    // set, and the directory is set before the price data is initialized from it.
    static const bool prepared = [] {
        const fs::path data = fs::path(scratchFolder) / "data";
        fs::create_directories(data);
        WriteLargeDatabase(data);
        SetDataDirectory(data.c_str());
        InitializePriceData(nullptr);
        const CPriceDataList* list = GetPriceDataList();
        if (!list)
            return false;
        StartAdvanceDeclineCalculation();
        StartStartNewHighsLowsCalculation();
        // Polls every 50 ms until both progress counts have reached the list's size; the || keeps
        // it waiting while either one is behind. Without this wait the market-indicator commands
        // would be timed against unfinished counts.
        while (list->ProgressCountAdvanceDeclineCalc() < list->Size()
            || list->ProgressDayCountNewHighsLowsCalc() < list->Size())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    }();
    return prepared;
}

// Times one command, whose id arrives as the benchmark's argument, together with the paint that
// follows it. The document and view are built once per call and every iteration starts from the
// same bare chart, because the clean-up at the end of the loop body takes away what the command
// added.
void BM_IndicatorCommand(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    if (!PrepareDataFolder()) {
        state.SkipWithError("the database did not load");
        return;
    }
    auto* doc = new CKelvaneDoc;
    auto* view = new CKelvaneView;
    view->SetDocument(doc);
    if (!doc->OnOpenDocument(LargeDatabaseCode(0))) {
        state.SkipWithError("the chart did not open");
        delete view;
        return;
    }
    view->OnInitialUpdate();
    state.counters["days"] = doc->GetCurve(0)->Size();
    wxBitmap bitmap(1280, 900);
    const int id = static_cast<int>(state.range(0));
    // The number of curves on the chart before any command has run, which is the state each
    // iteration goes back to.
    const int curves = view->GetChartCurveCount();
    for (auto _ : state) {
        // The market-breadth commands get the id first, and a false result passes it on to the
        // quick indicators. Id 0 takes the same path, so the paint-only case carries the cost of
        // both look-ups.
        if (!RunMarketBreadthCommand(view, id, true))
            RunQuickIndicatorCommand(*view, id);
        wxMemoryDC dc(bitmap);
        WxCanvas canvas(dc);
        view->Paint(canvas, ChartRect { 0, 0, 1280, 900 });
        // Undoes the command with the clock stopped. Deleting at the fixed index works because
        // later curves move down: with 1 curve at the start and 3 now, index 1 is deleted twice.
        // Without this, panes and curves would pile up and each paint would take longer than the
        // one before.
        state.PauseTiming();
        view->GetPaneList().RemoveAll();
        while (view->GetChartCurveCount() > curves)
            view->DeleteCurve(curves);
        state.ResumeTiming();
    }
    // The modified mark is cleared before the view goes. Only the view is deleted here, as on the
    // path where the chart did not open.
    doc->Modify(false);
    delete view;
}

struct Command {
    const char* name;
    int id;
};

// No command (id 0): the paint alone, to tell the command's share from the paint's.
const Command kCommands[] = {
    { "PaintOnly", 0 },
    { "MovingAverage", chartcmd::QuickMovingAverage },
    { "Coppock", chartcmd::QuickCoppock },
    { "GapCurve", chartcmd::QuickGapCurve },
    { "MACD", chartcmd::QuickMACD },
    { "Meisels", chartcmd::QuickMeisels },
    { "Momentum", chartcmd::QuickMomentum },
    { "OBOS", chartcmd::QuickOBOS },
    { "ROC", chartcmd::QuickROC },
    { "RSI", chartcmd::QuickRSI },
    { "Stochastics", chartcmd::QuickStochastics },
    { "StdDeviation", chartcmd::QuickStdDeviation },
    { "Ticks", chartcmd::QuickTicks },
    { "Trix", chartcmd::QuickTrix },
    { "Volatility", chartcmd::QuickVolatility },
    { "WilliamsPercentR", chartcmd::QuickWilliamsPercentR },
    { "AdvanceDeclineLine", chartcmd::QuickAdvanceDeclineLine },
    { "McClellanOscillator", chartcmd::QuickMcClellanOscillator },
    { "BreadthThrust", chartcmd::QuickBreadthThrust },
    { "NewHighsMinusLows", chartcmd::QuickNewHighsMinusLows },
    { "NewHighsLowsCumulative", chartcmd::QuickNewHighsLowsCumulative },
};

// Registration happens while this constant is initialized, before main runs; the bool exists only
// to give the lambda a place to run. The library appends the argument to the name, so the first
// entry is listed as BM_IndicatorCommand/PaintOnly/0.
const bool kRegistered = [] {
    for (const Command& command : kCommands)
        benchmark::RegisterBenchmark((std::string("BM_IndicatorCommand/") + command.name).c_str(), BM_IndicatorCommand)
            ->Arg(command.id)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
