// deps: kelvane_monitoring
// The golden-cross report's computation over the large generated database
// (2,500 securities of 5,200 days) with the default averages of 50 and 200
// days over the last 1,000 weekdays, then its sort; the goal is under 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/large_database.h"
#include "monitoring/golden_cross_report.h"
#include "tests/support/scratch_folder.h"

namespace {

// Once per program: every benchmark reads the same database.
void PrepareDataFolder()
{
    static const bool prepared = (LoadLargeDatabase(std::filesystem::path(scratchFolder) / "data"), true);
    benchmark::DoNotOptimize(prepared);
}

void BM_GoldenCrossReport(benchmark::State& state)
{
    PrepareDataFolder();
    const CPriceDataList& list = *GetPriceDataList();
    GoldenCrossSettings settings;
    for (auto _ : state) {
        CGoldenCrossReport report(list, settings, settings.FromDate());
        for (int j = 0; j < list.NumberOfCompanies(); ++j)
            report.AddSecurity(j);
        report.SortByLatestBuy();
        benchmark::DoNotOptimize(report.Rows().data());
        state.counters["rows"] = static_cast<double>(report.Rows().size());
    }
}
BENCHMARK(BM_GoldenCrossReport)->Unit(benchmark::kMillisecond);

} // namespace
