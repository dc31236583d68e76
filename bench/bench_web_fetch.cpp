// deps: kelvane_web kelvane_testsupport
// An end-of-day fetch: the price histories of 2,000 codes through the reader chain from
// a local quote source, one history file per code. Reports requests and connections
// per code; the time per code is the benchmark's own figure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "downloader/files/requires_update_list.h"
#include "tests/support/temp_dir.h"
#include "tests/web/source_servers.h"
#include "web/share_data_web_reader_chain.h"

namespace {

constexpr int kCodes = 2000;

std::string Code(int i)
{
    return "C" + std::to_string(i);
}

std::string History()
{
    std::string csv = "Date,Open,High,Low,Close,Volume,Adj Close\n";
    for (int day = 28; day >= 1; --day)
        csv += "2009-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day)
            + ",1.00,1.10,0.90,1.05,12345,1.05\n";
    return csv;
}

void EndOfDayFetch(benchmark::State& state)
{
    testsupport::TempDir home;
    // A private settings store: the benchmark must not touch the user's own.
    setenv("KELVANE_REGISTRY", home.File("registry.sqlite").c_str(), 1);
    std::string data = (home.Path() / "data").string();
    webfixtures::MakeDataFolders(data);
    webfixtures::SourceServers servers;
    const std::string csv = History();
    for (int i = 0; i < kCodes; ++i)
        servers.yahoo.History(Code(i), csv);

    CRequiresUpdateList codeMap;
    CShareDataWebReaderChain chain(&codeMap, data);
    for (size_t i = 0; i < chain.Size(); ++i)
        chain.Reader(i)->SetCountryCode(1);
    int fetched = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCodes; ++i) {
            std::string code = Code(i);
            std::string path = data + "/update/pt/" + code + ".csv";
            CDate oldest, newest;
            fetched += chain.DownloadHistoryToFile(path.c_str(), code.c_str(), code.c_str(),
                CDate("01/01/2009"), CDate("28/01/2009"), &oldest, &newest);
        }
    }
    double codes = static_cast<double>(state.iterations()) * kCodes;
    state.SetItemsProcessed(static_cast<int64_t>(codes));
    state.counters["fetched_per_code"] = fetched / codes;
    state.counters["requests_per_code"] = servers.yahoo.HistoryRequests() / codes;
    state.counters["connections"] = servers.yahoo.server.Connections();
    state.counters["us_per_code"]
        = benchmark::Counter(codes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(EndOfDayFetch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
