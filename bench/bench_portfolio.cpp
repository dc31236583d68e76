// deps: kelvane_portfolio
// Loading a portfolio of 9,999 transactions (Buys of the large generated
// database's securities, some Sells, cash records) and valuing it at the
// database's last day; the goal is well under 100 ms for both.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/large_database.h"
#include "portfolio/portfolio.h"
#include "pricedata/price_data_library.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Builds the portfolio file once and returns its path. The first call also writes the price
// database and initializes the price data from it, so every benchmark here must call this before
// it asks for the latest data day or a value.
std::string PortfolioFile()
{
    static const std::string path = [] {
        fs::path data = fs::path(scratchFolder) / "data";
        fs::create_directories(data);
        WriteLargeDatabase(data);
        SetDataDirectory(data.c_str());
        InitializePriceData(nullptr);
        CPortfolio portfolio;
        CDate day;
        // The record count ends the loop, not i, so the portfolio is filled up to its limit.
        for (int i = 0; portfolio.GetRecordCount() < CPortfolio::kMaxRecords; ++i) {
            // Moves on 7 days a record and wraps inside the database's range: with 5,200 days,
            // record 743 falls on 5201 % 5200, one day after the first.
            day.FromIntValue(kLargeDatabaseFirstDay + (i * 7) % kLargeDatabaseDays);
            CPMSRecord record;
            const std::string code = LargeDatabaseCode(i % kLargeDatabaseSecurities);
            record.SetName(("Security " + code).c_str());
            record.SetCode(code.c_str());
            record.SetTransactionDate(day.CharDateInStandardFormat());
            record.SetNumberOfShares(100 + i % 900);
            record.SetTransactionPrice(100.0 + i % 50);
            // Of every ten records, 0 to 5 are Buys, 6 and 7 Sells, and 8 and 9 cash.
            const int kind = i % 10;
            record.SetTransactionType(kind < 6 ? PMS_BUY : kind < 8 ? PMS_SELL : PMS_CASH);
            // A Buy takes the next number and a Sell the one below what the next Buy would get;
            // cash records carry 0. The pattern starts with Buys, so no Sell comes before the
            // first Buy.
            record.SetInitialBuyTransactionID(kind < 6 ? portfolio.GetNextInitialBuyTransactionID()
                    : kind < 8                         ? portfolio.GetNextInitialBuyTransactionID() - 1
                                                       : 0);
            portfolio.AddRecord(record);
        }
        std::string file = (fs::path(scratchFolder) / "Large.kvp").string();
        portfolio.Save(file.c_str());
        return file;
    }();
    return path;
}

// Loads into a new portfolio each time, so no iteration starts with records from the one before;
// destroying it is timed too.
void BM_LoadPortfolio(benchmark::State& state)
{
    const std::string file = PortfolioFile();
    for (auto _ : state) {
        CPortfolio portfolio;
        benchmark::DoNotOptimize(portfolio.Load(file.c_str()));
    }
}
BENCHMARK(BM_LoadPortfolio)->Unit(benchmark::kMillisecond);

// Values one portfolio, loaded outside the clock, again and again. The load comes before the day
// is looked up because PortfolioFile sets up the price data.
void BM_ValuePortfolio(benchmark::State& state)
{
    CPortfolio portfolio;
    portfolio.Load(PortfolioFile().c_str());
    const CDate day = CPortfolio::GetLatestDataDay();
    for (auto _ : state) {
        // Passed by address to the valuation, so it is reset to false for each call.
        bool earlier = false;
        benchmark::DoNotOptimize(portfolio.GetTotalValue(day, true, &earlier, nullptr));
        benchmark::DoNotOptimize(portfolio.GetTotalCost(day));
    }
}
BENCHMARK(BM_ValuePortfolio)->Unit(benchmark::kMillisecond);

// Times a load and a valuation together, without the total cost that BM_ValuePortfolio also
// computes, so its figure is not simply the sum of the other two.
void BM_LoadAndValuePortfolio(benchmark::State& state)
{
    const std::string file = PortfolioFile();
    const CDate day = CPortfolio::GetLatestDataDay();
    for (auto _ : state) {
        CPortfolio portfolio;
        portfolio.Load(file.c_str());
        bool earlier = false;
        benchmark::DoNotOptimize(portfolio.GetTotalValue(day, true, &earlier, nullptr));
    }
}
BENCHMARK(BM_LoadAndValuePortfolio)->Unit(benchmark::kMillisecond);

} // namespace
