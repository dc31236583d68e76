// deps: kelvane_charts
// Opening a chart by security code with every default indicator on, per chart:
// the closes and open/high/low from the database, seven main-chart curves and
// sixteen panes, then the view's first update. 20 and 5 years of prices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <wx/init.h>

#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "pricedata/price_data_library.h"
#include "pricedata/weekday_number.h"
#include "shell/preferences_dlg.h"

namespace {

char scratch[64];

// The settings object reads the registry while the program starts: give it a
// private one before any static object is made.
__attribute__((constructor(101))) void UsePrivateRegistry()
{
    std::snprintf(scratch, sizeof scratch, "/tmp/bench_chart_open_XXXXXX");
    if (!mkdtemp(scratch))
        std::abort();
    setenv("KELVANE_REGISTRY", (std::string(scratch) + "/registry.sqlite").c_str(), 1);
    setenv("XDG_CONFIG_HOME", scratch, 1);
}

__attribute__((destructor)) void RemoveScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

// A data folder with one random-walk security per length, loaded once.
void LoadDatabase()
{
    static bool loaded = false;
    if (loaded)
        return;
    namespace fs = std::filesystem;
    fs::path folder = fs::path(scratch) / "data";
    fs::create_directories(folder / "update" / "pt");
    fs::create_directories(folder / "update" / "nt");
    std::FILE* names = std::fopen((folder / "update" / "nt" / "names.csv").c_str(), "w");
    for (int years : { 5, 20 }) {
        std::string code = "Y" + std::to_string(years);
        std::fprintf(names, "%s,%d years\n", code.c_str(), years);
        std::FILE* fp = std::fopen((folder / "update" / "pt" / (code + ".csv")).c_str(), "w");
        std::fprintf(fp, "Date,Open,High,Low,Close,Volume,Adj Close\n");
        std::mt19937_64 random(years);
        std::normal_distribution<double> step(0.0, 0.01);
        int days = years * 260;
        int last = weekday::FromYmd(2024, 12, 31);
        double price = 100.0;
        for (int i = 0; i < days; ++i) {
            price *= std::exp(step(random));
            weekday::Ymd day = weekday::ToYmd(last - i);
            std::fprintf(fp, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,%d,%.2f\n", day.year, day.month, day.day,
                price, price * 1.01, price * 0.99, price, 1000 + i, price);
        }
        std::fclose(fp);
    }
    std::fclose(names);
    SetDataDirectory(folder.c_str());
    InitializePriceData(nullptr);
    UpdateShareDataFromLocalDataFiles(nullptr);
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::IntSetting>(i);
        if (std::string(CPreferencesDlg::IntInfo(which).name).rfind("Display", 0) == 0)
            thePreferences.Set(which, 1);
    }
    loaded = true;
}

void BM_OpenChartWithEveryIndicator(benchmark::State& state)
{
    static wxInitializer wx;
    LoadDatabase();
    const std::string code = "Y" + std::to_string(state.range(0));
    for (auto _ : state) {
        auto* doc = new CKelvaneDoc;
        auto* view = new CKelvaneView;
        view->SetDocument(doc);
        if (!doc->OnOpenDocument(code.c_str()))
            state.SkipWithError("the chart did not open");
        view->OnInitialUpdate();
        // What a chart with every indicator holds, printed with the timings.
        state.counters["curves"] = doc->GetCurveCount();
        state.counters["panes"] = view->GetPaneList().GetCount();
        doc->Modify(false);
        delete view;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenChartWithEveryIndicator)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
