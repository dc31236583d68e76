// deps: kelvane_foundation
// The cost of one settings read or write; a program's start-up reads a few hundred.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/registry_helpers.h"

namespace {

constexpr const char* kKey = "Software\\Marrowgate\\Kelvane";

// A private store for the run, never the user's own, removed at exit.
char storeFolder[] = "/tmp/kelvane-bench-XXXXXX";
const bool privateStore = [] {
    if (mkdtemp(storeFolder) == nullptr)
        return false;
    setenv("KELVANE_REGISTRY", (std::string(storeFolder) + "/registry.sqlite").c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(storeFolder); });
    return true;
}();

void BM_SetRegValueInt(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SetRegValueInt(0, kKey, "BenchInt", ++i));
}
BENCHMARK(BM_SetRegValueInt);

void BM_GetRegValueInt(benchmark::State& state)
{
    SetRegValueInt(0, kKey, "BenchInt", 5);
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetRegValueInt(0, kKey, "BenchInt", &value));
}
BENCHMARK(BM_GetRegValueInt);

void BM_GetRegValueMissing(benchmark::State& state)
{
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetRegValueInt(0, kKey, "NeverWritten", &value));
}
BENCHMARK(BM_GetRegValueMissing);

void BM_GetRegValueText(benchmark::State& state)
{
    SetRegValue(0, kKey, "BenchText", "/home/user/.local/share/Marrowgate/Kelvane/data");
    char text[512];
    for (auto _ : state) {
        unsigned long size = sizeof text;
        benchmark::DoNotOptimize(GetRegValue(0, kKey, "BenchText", text, &size));
    }
}
BENCHMARK(BM_GetRegValueText);

// A program's first call opens the store and checks it for damage; the cost
// of that on a store of a few hundred settings (some 40 kB). Each call here
// goes to the other of two stores, which opens it afresh.
void BM_OpenStore(benchmark::State& state)
{
    const std::string kept = std::getenv("KELVANE_REGISTRY");
    std::string stores[2];
    for (int store = 0; store < 2; ++store) {
        stores[store] = std::string(storeFolder) + "/open-" + std::to_string(store) + ".sqlite";
        setenv("KELVANE_REGISTRY", stores[store].c_str(), 1);
        for (int i = 0; i < 300; ++i)
            SetRegValue(
                0, kKey, ("Setting" + std::to_string(i)).c_str(), "C:/Marrowgate/Kelvane/data/settings");
    }
    int which = 0;
    char text[512];
    for (auto _ : state) {
        setenv("KELVANE_REGISTRY", stores[which ^= 1].c_str(), 1);
        unsigned long size = sizeof text;
        benchmark::DoNotOptimize(GetRegValue(0, kKey, "Setting7", text, &size));
    }
    setenv("KELVANE_REGISTRY", kept.c_str(), 1);
}
BENCHMARK(BM_OpenStore);

} // namespace
