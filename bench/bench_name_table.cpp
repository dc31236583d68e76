// deps: kelvane_foundation
#include "foundation/name_table.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kCodes = 10000;

// Scatters the codes so that the file is not in code order: 1 gives C7919, 2 gives C15838 and 13
// gives 102947 % 100003, so C2944. As 100003 is prime, no code repeats while i stays below it.
std::string Code(int i)
{
    return "C" + std::to_string(i * 7919 % 100003);
}
std::string Name(int i)
{
    return "Security number " + std::to_string(i) + " plc";
}

// A list file of kCodes lines, removed at exit.
const std::string& ListFile()
{
    static const std::string path = [] {
        // The process id in the name keeps two runs at the same time from writing to one file.
        std::string file = "/tmp/bench_name_table." + std::to_string(getpid()) + ".csv";
        std::FILE* out = std::fopen(file.c_str(), "w");
        for (int i = 0; i < kCodes; ++i)
            std::fprintf(out, "%s,%s\n", Code(i).c_str(), Name(i).c_str());
        std::fclose(out);
        std::atexit([] { std::remove(ListFile().c_str()); });
        return file;
    }();
    return path;
}

// The table both look-up benchmarks share, loaded on first use. They only read it, so neither
// changes what the other measures.
CNameTable& Table()
{
    static CNameTable table = [] {
        CNameTable loaded;
        loaded.LoadCodeNameText(ListFile().c_str());
        return loaded;
    }();
    return table;
}

// Look-ups spread over the table, half of them for codes it lacks.
void BM_FindCode(benchmark::State& state)
{
    const CNameTable& table = Table();
    std::vector<std::string> codes;
    for (int i = 0; i < kCodes; ++i)
        codes.push_back(i % 2 ? Code(i) : "X" + Code(i));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.FindCode(codes[i].c_str()));
        // Steps through the prepared strings and wraps from the last to the first, so the timed
        // part builds no strings.
        i = (i + 1) % codes.size();
    }
}
BENCHMARK(BM_FindCode);

// Unlike the code look-ups, every name asked for here is one that was written to the list file.
void BM_FindByName(benchmark::State& state)
{
    const CNameTable& table = Table();
    std::vector<std::string> names;
    for (int i = 0; i < kCodes; ++i)
        names.push_back(Name(i));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.FindByName(names[i].c_str()));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_FindByName);

void BM_LoadCodeNameText(benchmark::State& state)
{
    // Fetched before the loop so that writing the file is not timed. Each iteration then fills a
    // new, empty table and also pays for destroying it.
    const std::string& path = ListFile();
    for (auto _ : state) {
        CNameTable table;
        benchmark::DoNotOptimize(table.LoadCodeNameText(path.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_LoadCodeNameText)->Unit(benchmark::kMillisecond);

} // namespace
