// deps: kelvane_monitoring
// The checks after a data update on the large generated database: the alert
// check over a 500-entry default watch list (every kind of alert) and the
// stop-loss check over 10 portfolio files of 200 Buys each; the goal is under
// 50 ms for both together.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/large_database.h"
#include "monitoring/alert_checks.h"
#include "monitoring/watch_list.h"
#include "portfolio/portfolio.h"
#include "pricedata/price_data_library.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The stop-loss check thus meets 10 x 200 = 2000 Buys beside the 500 watch list entries.
constexpr int kWatchListEntries = 500;
constexpr int kPortfolios = 10;
constexpr int kBuysPerPortfolio = 200;

// Builds a varied alert from its number alone, so each run measures the same work. Number 4 gets
// kind 5, direction 0, value 14, average types 1 and 2 and a second period of 54.
CPriceAlert AlertNumber(int i)
{
    CPriceAlert alert;
    alert.SetKind(1 + i % 6);
    // Kind 5 gets direction 0; for the other kinds odd numbers get 1 and even ones 2.
    alert.SetDirection(i % 6 == 4 ? 0 : i % 2 ? 1 : 2);
    // Kinds 1 and 2 get values from 80 to 119, the other four from 10 to 49.
    alert.SetValue(i % 6 < 2 ? 80.0 + i % 40 : 10 + i % 40);
    alert.SetMA1Type(i % 3);
    alert.SetMA2Period(50 + i % 150);
    // One step ahead of the first average's type, so the two always differ.
    alert.SetMA2Type((i + 1) % 3);
    alert.GetDefaultName();
    return alert;
}

void WriteWatchList()
{
    CWatchList list;
    CDate day;
    day.FromIntValue(kLargeDatabaseFirstDay);
    for (int i = 0; i < kWatchListEntries; ++i) {
        // Takes every fifth security, starting again from the front past the last: entry 7 asks
        // for number 35.
        const std::string code = LargeDatabaseCode(i * 5 % kLargeDatabaseSecurities);
        const CPriceAlert alert = AlertNumber(i);
        CWatchRecord entry;
        entry.Set(("Security " + code).c_str(), code.c_str(), &alert, day);
        list.Add(entry);
    }
    char path[512];
    GetDefaultWatchListPath(path, sizeof path);
    list.Save(path);
}

void WritePortfolios()
{
    CDate day;
    day.FromIntValue(kLargeDatabaseFirstDay + 100);
    for (int p = 0; p < kPortfolios; ++p) {
        CPortfolio portfolio;
        for (int i = 0; i < kBuysPerPortfolio; ++i) {
            // Each portfolio goes on where the one before stopped: Buy 10 of portfolio 3 asks for
            // security 610, wrapped at the number of securities.
            const std::string code = LargeDatabaseCode((p * kBuysPerPortfolio + i) % kLargeDatabaseSecurities);
            CPMSRecord record;
            record.SetName(("Security " + code).c_str());
            record.SetCode(code.c_str());
            record.SetTransactionDate(day.CharDateInStandardFormat());
            record.SetNumberOfShares(100);
            record.SetTransactionPrice(100.0);
            // Half the Buys carry a stop-loss: 9000 against a cost of 100 x 100 = 10000.
            record.SetStopLossValue(i % 2 ? 9000.0 : 0.0);
            record.SetTransactionType(PMS_BUY);
            // The ID is asked for before the record is added, once for each Buy.
            record.SetInitialBuyTransactionID(portfolio.GetNextInitialBuyTransactionID());
            portfolio.AddRecord(record);
        }
        const std::string file = std::string(GetPortfolioDirectory()) + "/Portfolio" + std::to_string(p) + ".kvp";
        portfolio.Save(file.c_str());
    }
}

void PrepareDataFolder()
{
    // The static makes the set-up run once, whichever benchmark comes first. The order counts: the
    // database is written before it is loaded, and the folders exist before the lists and
    // portfolios are saved into them.
    static const bool prepared = [] {
        fs::path data = fs::path(scratchFolder) / "data";
        fs::create_directories(data);
        WriteLargeDatabase(data);
        SetDataDirectory(data.c_str());
        InitializePriceData(nullptr);
        fs::create_directories(GetPortfolioDirectory());
        fs::create_directories(GetWatchListDirectory());
        WriteWatchList();
        WritePortfolios();
        return true;
    }();
    benchmark::DoNotOptimize(prepared);
}

void BM_AlertCheck(benchmark::State& state)
{
    // Called ahead of the timed loop, so building the database does not count in the result.
    PrepareDataFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunAlertCheck(false, 0));
}
BENCHMARK(BM_AlertCheck)->Unit(benchmark::kMillisecond);

void BM_StopLossCheck(benchmark::State& state)
{
    PrepareDataFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStopLossCheck(false, 0));
}
BENCHMARK(BM_StopLossCheck)->Unit(benchmark::kMillisecond);

void BM_BothChecks(benchmark::State& state)
{
    PrepareDataFolder();
    // Both checks run in one iteration, so the reported time is their sum, the figure to hold
    // against the 50 ms goal.
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunStopLossCheck(false, 0));
        benchmark::DoNotOptimize(RunAlertCheck(false, 0));
    }
}
BENCHMARK(BM_BothChecks)->Unit(benchmark::kMillisecond);

} // namespace
