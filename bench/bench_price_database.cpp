// deps: kelvane_pricedata
// The price database at full size: 2,500 securities over 5,200 weekdays (a
// tenth of them with open, high, low and volume). Load time is set against the
// time to read the same bytes; applying history files is counted in price lines
// per second; peak memory is the process's highest resident size during a step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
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

// The generated files of this run (a few hundred MB), removed at exit.
fs::path WorkFolder()
{
    static const struct Folder {
        fs::path path = fs::temp_directory_path() / ("kelvane-bench-" + std::to_string(::getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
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

// The highest resident size of this process so far, in MB.
double PeakMemoryMB()
{
    long kilobytes = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
                break;
        std::fclose(f);
    }
    return kilobytes / 1024.0;
}

// Both steps below work in memory this process already has, as a load does in
// a running program: a fresh page costs more than the bytes put in it, and how
// much more swings with what else the machine is doing. The freed database
// stays in the heap for the next load, and the bytes go into one buffer.
void KeepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// The cache file's bytes in one call.
bool ReadCacheBytes(std::vector<char>* bytes)
{
    FILE* f = std::fopen(CacheFile().c_str(), "rb");
    if (!f)
        return false;
    std::setvbuf(f, nullptr, _IONBF, 0);
    const bool read = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    std::fclose(f);
    return read;
}

template <typename Step> double Seconds(Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadCacheBytes(benchmark::State& state)
{
    std::vector<char> bytes(fs::file_size(CacheFile()), 1);
    for (auto _ : state)
        if (!ReadCacheBytes(&bytes))
            state.SkipWithError("the cache did not read");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadCacheBytes)->Unit(benchmark::kMillisecond);

// A load of the cache into a new list; "x_read" sets it against reading the
// same bytes, measured beside it in the same iterations.
void BM_LoadCache(benchmark::State& state)
{
    const std::string file = CacheFile().string();
    std::vector<char> bytes(fs::file_size(file), 1);
    KeepFreedMemory();
    auto load = [&] {
        CPriceDataList list;
        if (price_cache::Read(file, &list) != price_cache::ReadResult::Ok)
            state.SkipWithError("the cache did not load");
    };
    load(); // the heap grows to a database's size once
    double loading = 0, reading = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reading += Seconds([&] { ReadCacheBytes(&bytes); });
        state.ResumeTiming();
        loading += Seconds(load);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.counters["x_read"] = reading > 0 ? loading / reading : 0;
}
BENCHMARK(BM_LoadCache)->Unit(benchmark::kMillisecond);

// Before any benchmark keeps a database in this process.
void BM_PeakMemory(benchmark::State& state);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CurveOfEverySecurity(benchmark::State& state)
{
    CPriceDataList& list = LoadedList();
    for (auto _ : state)
        for (int k = 0; k < list.NumberOfCompanies(); ++k)
            CPDCurve::DeletePDCurve(list.GetCurve(list.GetCode(k), true));
    state.SetItemsProcessed(state.iterations() * list.NumberOfCompanies());
}
BENCHMARK(BM_CurveOfEverySecurity)->Unit(benchmark::kMillisecond);

// A day's update: one close-price file naming every security, for the day after
// the database's last.
const fs::path& NextDayFolder()
{
    static const fs::path folder = [] {
        fs::path dir = WorkFolder() / "next-day";
        fs::create_directories(dir);
        const weekday::Ymd day = weekday::ToYmd(kFirstDay + kDays);
        char name[32];
        std::snprintf(name, sizeof name, "1%02d%02d%02d.m", day.year % 100, day.month, day.day);
        FILE* f = std::fopen((dir / name).c_str(), "wb");
        for (int k = 0; k < kSecurities; ++k)
            std::fprintf(f, "%s,101.25\n", Code(k).c_str());
        std::fclose(f);
        return dir;
    }();
    return folder;
}

int ApplyFolder(CPriceDataList* list, const fs::path& folder)
{
    LocalFileUpdater updater(list, nullptr, {});
    updater.AddFolder(folder.string(), false);
    return updater.Apply({});
}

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

// The database as the cache holds it, loaded while the clock is stopped: each
// iteration updates it as a program would the first time, since a second
// application of the same files finds nothing new and costs far less.
std::unique_ptr<CPriceDataList> FreshDatabase(benchmark::State& state)
{
    state.PauseTiming();
    auto list = std::make_unique<CPriceDataList>();
    price_cache::Read(CacheFile().string(), list.get());
    state.ResumeTiming();
    return list;
}

void BM_ApplyHistoryFiles(benchmark::State& state)
{
    const fs::path& folder = HistoryFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyFolder(FreshDatabase(state).get(), folder));
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kHistoryFiles * kHistoryLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyHistoryFiles)->Unit(benchmark::kMillisecond);

void BM_ApplyNextDayFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyFolder(FreshDatabase(state).get(), NextDayFolder()));
}
BENCHMARK(BM_ApplyNextDayFile)->Unit(benchmark::kMillisecond);

// Peak memory of a fresh process that loads the database, applies a day's
// update and then the 2,000 history files (which give 2,000 securities open,
// high, low and volume too). Measured in a child forked before this process
// holds a database, so the figures are the database's own.
void BM_PeakMemory(benchmark::State& state)
{
    const fs::path& cache = CacheFile();
    NextDayFolder();
    HistoryFolder();
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        malloc_trim(0);
        pid_t child = ::fork();
        if (child == 0) {
            double peaks[3];
            CPriceDataList list;
            price_cache::Read(cache.string(), &list);
            peaks[0] = PeakMemoryMB();
            ApplyFolder(&list, NextDayFolder());
            peaks[1] = PeakMemoryMB();
            ApplyFolder(&list, HistoryFolder());
            peaks[2] = PeakMemoryMB();
            ssize_t written = ::write(pipeEnds[1], peaks, sizeof peaks);
            ::_exit(written == sizeof peaks ? 0 : 1);
        }
        double peaks[3] = {};
        ::close(pipeEnds[1]);
        bool ok = ::read(pipeEnds[0], peaks, sizeof peaks) == sizeof peaks;
        ::close(pipeEnds[0]);
        ::waitpid(child, nullptr, 0);
        if (!ok) {
            state.SkipWithError("the measuring process failed");
            break;
        }
        state.counters["loaded_MB"] = peaks[0];
        state.counters["after_a_day_MB"] = peaks[1];
        state.counters["after_histories_MB"] = peaks[2];
    }
}

void BM_FullBreadthRun(benchmark::State& state)
{
    CPriceDataList& list = LoadedList();
    for (auto _ : state) {
        std::atomic<bool> cancel { false };
        std::atomic<int> progress { 0 };
        BreadthCounts advances, highs;
        CountAdvancesDeclines(list, cancel, progress, &advances);
        CountNewHighsLows(list, cancel, progress, &highs);
        benchmark::DoNotOptimize(advances.up.data());
        benchmark::DoNotOptimize(highs.up.data());
    }
}
BENCHMARK(BM_FullBreadthRun)->Unit(benchmark::kMillisecond);

} // namespace
