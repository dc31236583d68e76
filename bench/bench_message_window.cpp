// deps: kelvane_app
// The message window taking 100,000 logged lines (it keeps the latest few
// thousand) and being opened on a full history; the goal is well under a
// millisecond a line and an opening under 100 ms. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <string>

#include "app/log_msg_window.h"
#include "bench/bench_wx.h"
#include "tests/support/scratch_folder.h"

namespace {

void BM_AddLines(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        auto* window = new CLogMsgWindow(nullptr);
        window->Show();
        for (int i = 0; i < 100000; ++i)
            window->AddLine(
                ("13/12/2026:10:15:00: Line " + std::to_string(i) + " of a long import ").c_str());
        window->Destroy();
    }
}
BENCHMARK(BM_AddLines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenOnAFullHistory(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    for (std::size_t i = 0; i < LogMessageHistory().Capacity(); ++i)
        LogMessageHistory().Add("13/12/2026:10:15:00: an earlier line " + std::to_string(i));
    for (auto _ : state) {
        auto* window = new CLogMsgWindow(nullptr);
        window->Destroy();
    }
}
BENCHMARK(BM_OpenOnAFullHistory)->Unit(benchmark::kMillisecond);

} // namespace
