// deps: kelvane_pricedata
// Nanoseconds per point of every indicator on random-walk closes of 1,000,000 and
// 8,000 days (counter "per_point"), and the dynamic moving-average sweep.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "pricedata/cpdcurve.h"

namespace {

// Returns the walk of n points, built on the first request for that length and kept by the cache
// until the program ends. Callers borrow the reference and must not delete it.
const CPDCurve& RandomWalk(int n)
{
    static std::map<int, std::unique_ptr<CPDCurve>> cache;
    auto& slot = cache[n];
    if (!slot) {
        slot = std::make_unique<CPDCurve>(PDCT_PRICE, n);
        // The generator and the distribution start afresh from a fixed seed for each length, so
        // runs are repeatable and the 8,000-point walk equals the first 8,000 points of the
        // 1,000,000-point one.
        std::mt19937_64 random(12345);
        std::normal_distribution<double> step(0.0, 0.01);
        double price = 100.0;
        for (int i = 0; i < n; ++i) {
            // Only the stored close is rounded to two decimals (100.4567 becomes 10046 / 100 =
            // 100.46). The walk goes on from the unrounded price, so rounding errors do not build
            // up.
            price *= std::exp(step(random));
            slot->AddPoint(i + 1, std::round(price * 100.0) / 100.0);
        }
        slot->SetCode("WALK");
    }
    return *slot;
}

using Member = std::function<CPDCurve*(const CPDCurve&)>;

// Times one indicator on the walk whose length is the benchmark's argument. The walk is fetched
// before the loop, so building it is not timed. The member returns a new curve that this function
// owns, and freeing it at the end of each iteration is part of the time.
void Run(benchmark::State& state, const Member& member)
{
    const CPDCurve& closes = RandomWalk(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<CPDCurve> out(member(closes));
        benchmark::DoNotOptimize(out.get());
    }
    // The two flags multiply the points by the iterations, divide by the time and then invert,
    // which gives seconds per point: 1,000,000 points in 5 ms show as 5n, five nanoseconds.
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(closes.Size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The second curve that PriceRelativeCurve needs: a 5-day average of the long walk, made on the
// first call and shared by both chart lengths.
const CPDCurve& Index()
{
    static std::unique_ptr<CPDCurve> index(RandomWalk(1000000).MovingAverage(5, 0));
    return *index;
}

// Each entry wraps a call with its parameters in one common signature, so that Run can time them
// all alike. The label is plain text and has to be changed by hand along with the arguments. This
// table must stay above kRegistered: both are initialized at start-up in the order they are
// written, and the registration reads it.
const std::pair<const char*, Member> kMembers[] = {
    { "MovingAverage(20)", [](const CPDCurve& c) { return c.MovingAverage(20, 0); } },
    { "ExpWtdMovingAverage(20)", [](const CPDCurve& c) { return c.ExpWtdMovingAverage(20, 0); } },
    { "LinWtdMovingAverage(20)", [](const CPDCurve& c) { return c.LinWtdMovingAverage(20, 0); } },
    { "RSICurve(21)", [](const CPDCurve& c) { return c.RSICurve(21); } },
    { "MACD(12,26,9)", [](const CPDCurve& c) { return c.MACD(12, 26, 9, 0, 0); } },
    { "BollingerBands(20,2)", [](const CPDCurve& c) { return c.BollingerBands(0, 20, 2.0, 0, false); } },
    { "StochasticCurve(14,3,slow)",
        [](const CPDCurve& c) { return c.StochasticCurve(14, 3, 1, PDCT_MOVING_AVERAGE, 0, 0); } },
    { "WilliamsPercentR(20)", [](const CPDCurve& c) { return c.WilliamsPercentR(20); } },
    { "StdDeviation(20)", [](const CPDCurve& c) { return c.StdDeviation(20); } },
    { "MomentumCurve(21)", [](const CPDCurve& c) { return c.MomentumCurve(21); } },
    { "ROCCurve(14)", [](const CPDCurve& c) { return c.ROCCurve(14); } },
    { "Trix(26,9)", [](const CPDCurve& c) { return c.Trix(26, 9); } },
    { "OBOSCurve(21)", [](const CPDCurve& c) { return c.OBOSCurve(21, PDCT_MOVING_AVERAGE); } },
    { "MeiselsCurve(21)", [](const CPDCurve& c) { return c.MeiselsCurve(21); } },
    { "Volatility(20)", [](const CPDCurve& c) { return c.Volatility(20); } },
    { "CoppockCurve", [](const CPDCurve& c) { return c.CoppockCurve(); } },
    { "Ticks", [](const CPDCurve& c) { return c.Ticks(); } },
    { "GapCurve(30,90)", [](const CPDCurve& c) { return c.GapCurve(30, 90); } },
    { "PriceEnvelopeBands(20,3)",
        [](const CPDCurve& c) { return c.PriceEnvelopeBands(0, 20, 3.0, 0, false); } },
    { "LeastSquaresCurve", [](const CPDCurve& c) { return c.LeastSquaresCurve(); } },
    { "PointAndFigure(1,3)", [](const CPDCurve& c) { return c.PointAndFigure(1.0, 3); } },
    { "PriceRelativeCurve", [](const CPDCurve& c) { return c.PriceRelativeCurve(&Index(), false, 0); } },
};

// The dynamic moving average recomputes every period from 3 to 1999 on one chart.
void BM_DynamicAverageSweep(benchmark::State& state)
{
    const CPDCurve& closes = RandomWalk(8000);
    for (auto _ : state) {
        // One iteration makes 1,997 averages (1999 - 3 + 1), each freed before the next is
        // computed, so the reported time is for the whole sweep and not for one period.
        for (int period = 3; period <= 1999; ++period) {
            std::unique_ptr<CPDCurve> out(closes.MovingAverage(period, 0));
            benchmark::DoNotOptimize(out.get());
        }
    }
    state.SetLabel("MovingAverage 3..1999 on 8000 points");
}
BENCHMARK(BM_DynamicAverageSweep)->Unit(benchmark::kMillisecond);

// Registers every table entry at start-up for both lengths, giving names such as Ticks/1000000 and
// Ticks/8000. The init-capture gives each benchmark its own copy of the member to call later, when
// this loop is long over.
const bool kRegistered = [] {
    for (const auto& [name, member] : kMembers)
        benchmark::RegisterBenchmark(name, [member = member](benchmark::State& s) { Run(s, member); })
            ->Arg(1000000)
            ->Arg(8000)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
