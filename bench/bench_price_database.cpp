// deps: kelvane_pricedata
// The price database at full size: 2,500 securities over 5,200 weekdays (a
// tenth of them with open, high, low and volume). Load time is set against the
// time to read the same bytes; applying history files is counted in price lines
// per second; peak memory is the process's highest resident size during a step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "pricedata/cpdcurve.h"
#include "pricedata/local_file_updater.h"
#include "pricedata/market_breadth.h"
#include "pricedata/price_cache.h"
#include "pricedata/price_data_list.h"
#include "pricedata/weekday_number.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSecurities = 2500;
constexpr int kDays = 5200;
constexpr int kHistoryFiles = 2000;
constexpr int kHistoryLines = 250;

const int kFirstDay = weekday::FromYmd(2006, 1, 2);

fs::path WorkFolder()
{
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("kelvane-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

std::string Code(int k)
{
    return "S" + std::to_string(10000 + k);
}

// The generated database, written once as a cache file; the list is freed after.
const fs::path& CacheFile()
{
    static const fs::path path = [] {
        std::vector<SecurityPrices> securities(kSecurities);
        std::mt19937 random(1);
        std::normal_distribution<double> step(0.0, 0.015);
        for (int k = 0; k < kSecurities; ++k) {
            SecurityPrices& s = securities[k];
            s.code = Code(k);
            s.name = "Security " + s.code;
            double price = 100;
            for (int d = 0; d < kDays; ++d) {
                price *= std::exp(step(random));
                s.dates.push_back(kFirstDay + d);
                s.close.push_back(static_cast<int32_t>(price * 100));
            }
            if (k % 10 == 0) {
                s.open = s.high = s.low = s.close;
                s.volume.assign(kDays, 100000);
            }
        }
        std::vector<int32_t> days;
        for (int d = 0; d < kDays; ++d)
            days.push_back(kFirstDay + d);
        CPriceDataList list;
        list.Adopt(std::move(securities), std::move(days));
        fs::path file = WorkFolder() / "kvprices.cache";
        price_cache::Write(list, file.string());
        return file;
    }();
    return path;
}

CPriceDataList& LoadedList()
{
    static CPriceDataList list;
    if (list.Size() == 0)
        price_cache::Read(CacheFile().string(), &list);
    return list;
}

// The process's peak resident size is reset before a benchmark that reports it,
// so each figure is that operation's own peak (with what the process already
// held), not the peak of the set-up that generated the database.
void ResetPeakMemory()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void ReportPeakMemory(benchmark::State& state)
{
    long kilobytes = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
                break;
        std::fclose(f);
    }
    state.counters["peak_MB"] = kilobytes / 1024.0;
}

void BM_ReadCacheBytes(benchmark::State& state)
{
    // Into fresh memory each time, as a load must: its pages are part of the cost.
    const fs::path& file = CacheFile();
    const size_t size = fs::file_size(file);
    for (auto _ : state) {
        std::unique_ptr<char[]> bytes(new char[size]);
        FILE* f = std::fopen(file.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.get(), 1, size, f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_ReadCacheBytes)->Unit(benchmark::kMillisecond);

void BM_LoadCache(benchmark::State& state)
{
    const fs::path& file = CacheFile();
    ResetPeakMemory();
    for (auto _ : state) {
        CPriceDataList list;
        if (price_cache::Read(file.string(), &list) != price_cache::ReadResult::Ok)
            state.SkipWithError("the cache did not load");
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
    ReportPeakMemory(state);
}
BENCHMARK(BM_LoadCache)->Unit(benchmark::kMillisecond);

void BM_CurveOfEverySecurity(benchmark::State& state)
{
    CPriceDataList& list = LoadedList();
    for (auto _ : state)
        for (int k = 0; k < list.NumberOfCompanies(); ++k)
            CPDCurve::DeletePDCurve(list.GetCurve(list.GetCode(k), true));
    state.SetItemsProcessed(state.iterations() * list.NumberOfCompanies());
}
BENCHMARK(BM_CurveOfEverySecurity)->Unit(benchmark::kMillisecond);

// 2,000 history files of 250 days each, over the last days of the database.
const fs::path& HistoryFolder()
{
    static const fs::path folder = [] {
        fs::path dir = WorkFolder() / "histories";
        fs::create_directories(dir);
        for (int k = 0; k < kHistoryFiles; ++k) {
            FILE* f = std::fopen((dir / (Code(k) + ".csv")).c_str(), "wb");
            std::fputs("Date,Open,High,Low,Close,Volume,Adj Close\n", f);
            for (int d = kDays - 1; d >= kDays - kHistoryLines; --d) {
                weekday::Ymd day = weekday::ToYmd(kFirstDay + d);
                std::fprintf(f, "%04d-%02d-%02d,101.25,103.50,99.75,102.%02d,123456,102.%02d\n", day.year,
                    day.month, day.day, d % 100, d % 100);
            }
            std::fclose(f);
        }
        return dir;
    }();
    return folder;
}

void BM_ApplyHistoryFiles(benchmark::State& state)
{
    const fs::path& folder = HistoryFolder();
    CPriceDataList& list = LoadedList();
    for (auto _ : state) {
        LocalFileUpdater updater(&list, nullptr, {});
        updater.AddFolder(folder.string(), false);
        benchmark::DoNotOptimize(updater.Apply({}));
    }
    // Applying gave 2,000 securities open, high, low and volume as well.
    ReportPeakMemory(state);
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kHistoryFiles * kHistoryLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyHistoryFiles)->Unit(benchmark::kMillisecond);

void BM_FullBreadthRun(benchmark::State& state)
{
    CPriceDataList& list = LoadedList();
    ResetPeakMemory();
    for (auto _ : state) {
        std::atomic<bool> cancel { false };
        std::atomic<int> progress { 0 };
        BreadthCounts advances, highs;
        CountAdvancesDeclines(list, cancel, progress, &advances);
        CountNewHighsLows(list, cancel, progress, &highs);
        benchmark::DoNotOptimize(advances.up.data());
        benchmark::DoNotOptimize(highs.up.data());
    }
    ReportPeakMemory(state);
}
BENCHMARK(BM_FullBreadthRun)->Unit(benchmark::kMillisecond);

} // namespace
