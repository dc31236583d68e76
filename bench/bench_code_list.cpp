// deps: kelvane_monitoring
// A refill of the detailed security list over the large generated database:
// 2,500 rows with their changes and both moving-average gradients at the
// latest day (averages of 40 and 60 days), then a sort on the change; the
// goal is under 200 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/large_database.h"
#include "monitoring/code_list.h"
#include "pricedata/price_data_list.h"
#include "tests/support/scratch_folder.h"

namespace {

// Once per program: every benchmark reads the same database.
void PrepareDataFolder()
{
    static const bool prepared = (LoadLargeDatabase(std::filesystem::path(scratchFolder) / "data"), true);
    benchmark::DoNotOptimize(prepared);
}

void BM_CodeListRefill(benchmark::State& state)
{
    PrepareDataFolder();
    const CPriceDataList& list = *GetPriceDataList();
    CDate closing, comparison;
    codelist::StartDates(list, false, &closing, &comparison);
    CodeListOrder order;
    order.Click(3);
    for (auto _ : state) {
        std::vector<CCodeListRow> rows
            = codelist::Rows(list, closing, comparison, false, CodeListAverages::FromSettings());
        order.Sort(rows);
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(BM_CodeListRefill)->Unit(benchmark::kMillisecond);

} // namespace
