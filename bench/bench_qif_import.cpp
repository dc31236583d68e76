// deps: kelvane_portfolio
// Importing a 30 MB QIF file of 750,000 transactions whose dates are refused
// (month-first dates), and one of 750,000 Buys of which all but the first 9,999
// are refused because a portfolio file is full: every refusal goes to the
// import's log file and only the first lines to the message window. The goal
// is a few seconds for each, with memory that does not grow with the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "portfolio/qif_converter.h"
#include "portfolio/qif_import_log.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 750000;

std::string WriteQIF(const char* name, const char* date)
{
    const std::string path = (fs::path(scratchFolder) / name).string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs("!Type:Invst\n", out);
    for (int i = 0; i < kRecords; ++i)
        std::fprintf(out, "D%s\nNBuy\nYSecurity %d\nI2.50\nQ100\nT250.00\n^\n", date, i % 500);
    std::fclose(out);
    return path;
}

void Import(benchmark::State& state, const std::string& source)
{
    const std::string destination = (fs::path(scratchFolder) / "Imported.kvp").string();
    for (auto _ : state) {
        int shown = 0;
        QIFImportLog log(QIFImportLog::PathFor(destination), [&shown](const std::string&) { ++shown; });
        QIFImportOptions options;
        options.log = [&log](const std::string& line, bool skip) { log.Add(line, skip); };
        options.progress = [](std::uint64_t, std::uint64_t) { return true; };
        const QIFImportResult result = ConvertQIFToPortfolios(source, destination, options);
        log.Finish("done");
        benchmark::DoNotOptimize(result.skipped);
        state.counters["skipped"] = result.skipped;
        state.counters["shown"] = shown;
    }
}

void BM_ImportRefusedDates(benchmark::State& state)
{
    static const std::string source = WriteQIF("refused.qif", "01/16/95");
    Import(state, source);
}
BENCHMARK(BM_ImportRefusedDates)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportBeyondAFullPortfolio(benchmark::State& state)
{
    static const std::string source = WriteQIF("full.qif", "16/01'1995");
    Import(state, source);
}
BENCHMARK(BM_ImportBeyondAFullPortfolio)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
