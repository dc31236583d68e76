// deps: kelvane_foundation
#include "foundation/cdate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Weekday numbers of 1990..2030, the range price histories span.
std::vector<int> WeekdayNumbers()
{
    std::vector<int> numbers;
    // Takes every seventh number, which spans the whole range with fewer dates; the end date
    // itself is left out.
    for (int w = CDate("01/01/1990").ToIntValue(); w < CDate("01/01/2030").ToIntValue(); w += 7)
        numbers.push_back(w);
    return numbers;
}

std::vector<CDate> Dates()
{
    // Converted ahead of time, so that BM_ToIntValue times only the way back to a number.
    std::vector<CDate> dates;
    for (int w : WeekdayNumbers()) {
        CDate date;
        date.FromIntValue(w);
        dates.push_back(date);
    }
    return dates;
}

void BM_ToIntValue(benchmark::State& state)
{
    std::vector<CDate> dates = Dates();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dates[i].ToIntValue());
        // Walks through all the dates and starts over, so the result does not hang on a single
        // date; this step is part of the measured time.
        i = (i + 1) % dates.size();
    }
}
BENCHMARK(BM_ToIntValue);

void BM_FromIntValue(benchmark::State& state)
{
    std::vector<int> numbers = WeekdayNumbers();
    size_t i = 0;
    // One object is overwritten again and again, which keeps construction out of the timing.
    CDate date;
    for (auto _ : state) {
        date.FromIntValue(numbers[i]);
        benchmark::DoNotOptimize(date);
        i = (i + 1) % numbers.size();
    }
}
BENCHMARK(BM_FromIntValue);

// Runs the operation on one date over and over.
template <typename Operation> void Repeat(benchmark::State& state, const char* text, Operation operation)
{
    // The same object passes from one iteration to the next, so an operation must either overwrite
    // the date or leave it as it found it.
    CDate date(text);
    for (auto _ : state) {
        operation(date);
        benchmark::DoNotOptimize(date);
    }
}

void BM_SetSlashedTwoDigitYear(benchmark::State& state)
{
    // The starting text does not matter here, since each call sets the date anew.
    Repeat(state, "", [](CDate& date) { date.Set("5/1/11"); });
}
BENCHMARK(BM_SetSlashedTwoDigitYear);

void BM_SetFromSQLDate(benchmark::State& state)
{
    Repeat(state, "", [](CDate& date) { date.SetFromSQLDate("2011-01-05"); });
}
BENCHMARK(BM_SetFromSQLDate);

void BM_SetFromDDDashMonthDashYY(benchmark::State& state)
{
    Repeat(state, "", [](CDate& date) { date.SetFromDDDashMonthDashYY("05-Jan-11"); });
}
BENCHMARK(BM_SetFromDDDashMonthDashYY);

void BM_SQLDateFormat(benchmark::State& state)
{
    // Ten characters such as 2011-01-05 and the closing zero fit in 12 bytes.
    char out[12];
    Repeat(state, "05/01/2011", [&out](CDate& date) {
        date.SQLDateFormat(out);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_SQLDateFormat);

void BM_GetFormattedDateMonthFirst(benchmark::State& state)
{
    char out[16];
    Repeat(state, "05/01/2011", [&out](CDate& date) {
        date.GetFormattedDate(out, sizeof out, MonthFirstDateFormat);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_GetFormattedDateMonthFirst);

void BM_AddDaysAcrossWeekends(benchmark::State& state)
{
    Repeat(state, "05/01/2011", [](CDate& date) {
        // Read day first, the date is a Wednesday, so three days on meets the weekend. Going back
        // three restores it, which keeps later iterations from drifting; one iteration times both
        // calls.
        date.AddDays(3);
        date.AddDays(-3);
    });
}
BENCHMARK(BM_AddDaysAcrossWeekends);

} // namespace
