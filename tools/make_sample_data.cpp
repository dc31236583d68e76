// Makes a sample data folder: a few dozen invented securities and three indices
// with several years of generated daily prices (random walks, never real ones),
// written as the downloader's update files and loaded into a price database
// whose cache the programs then open.
//
//   make_sample_data <folder> [--files-only]
//   make_sample_data --help
//
// With --files-only the update files are left in <folder>/update for the
// program to apply; otherwise they are applied and the cache is written. Either
// way the downloader gets its lists, so a download (or a scheduled update) can
// be tried on the folder: the working list <folder>/wl/CodeNameList.txt, and a
// master list in its per-user folder when it has none yet (a real one is kept).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/data_folder_layout.h"
#include "foundation/name_table.h"
#include "foundation/tool_usage.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "pricedata/weekday_number.h"

namespace {

namespace fs = std::filesystem;

struct Security {
    std::string code;
    std::string name;
    double start;
    double drift; // per day
    double volatility; // per day
    bool fullPrices; // open, high, low and volume as well as the close
};

std::vector<Security> MakeSecurities()
{
    static const char* kFirst[] = { "Amberlyn", "Birchmoor", "Calloway", "Dunmere", "Eastwold", "Fenwick",
        "Glenharrow", "Holloway", "Ivybridge", "Juniper", "Kestrel", "Larkspur" };
    static const char* kSecond[] = { "Holdings", "Mining", "Foods" };
    std::vector<Security> securities;
    std::mt19937 random(20240311);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 3; ++j) {
            Security s;
            s.name = std::string(kFirst[i]) + " " + kSecond[j];
            s.code = std::string(1, kFirst[i][0]) + std::string(1, kFirst[i][1] - 'a' + 'A')
                + std::string(1, kSecond[j][0]);
            s.start = 0.5 + 40 * unit(random);
            s.drift = 0.0002 * (unit(random) - 0.4);
            s.volatility = 0.01 + 0.02 * unit(random);
            s.fullPrices = (i + j) % 3 == 0;
            securities.push_back(s);
        }
    securities.push_back({ "^KVALL", "Kelvane All-Share Index", 3200, 0.0002, 0.009, false });
    securities.push_back({ "^KV100", "Kelvane 100 Index", 6100, 0.00015, 0.010, false });
    securities.push_back({ "^KVSML", "Kelvane Smaller Companies Index", 2400, 0.0003, 0.012, false });
    return securities;
}

// Writes one security's history, newest day first, as the downloader stores it.
bool WriteHistory(const fs::path& file, const Security& s, int firstDay, int lastDay, std::mt19937& random)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::normal_distribution<double> step(s.drift, s.volatility);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::string> lines;
    double close = s.start;
    for (int day = firstDay; day <= lastDay; ++day) {
        double open = close;
        close = std::max(0.05, close * std::exp(step(random)));
        const double high = std::max(open, close) * (1 + 0.01 * unit(random));
        const double low = std::min(open, close) * (1 - 0.01 * unit(random));
        const unsigned volume = static_cast<unsigned>(20000 + 2000000 * unit(random));
        weekday::Ymd d = weekday::ToYmd(day);
        char line[160];
        if (s.fullPrices)
            std::snprintf(line, sizeof line, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,%u,%.2f\n", d.year, d.month,
                d.day, open, high, low, close, volume, close);
        else
            std::snprintf(
                line, sizeof line, "%04d-%02d-%02d,0,0,0,%.2f,,%.2f\n", d.year, d.month, d.day, close, close);
        lines.push_back(line);
    }
    bool ok = std::fputs("Date,Open,High,Low,Close,Volume,Adj Close\n", f) >= 0;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        ok = ok && std::fputs(it->c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

bool WriteUpdateFiles(const fs::path& folder, const std::vector<Security>& securities)
{
    const DataFolderLayout layout(folder.string());
    fs::create_directories(layout.PriceUpdateDir());
    fs::create_directories(layout.NameTableUpdateDir());
    // Six years of weekdays up to a fixed day, so every run gives the same folder.
    const int lastDay = weekday::FromYmd(2026, 11, 30);
    const int firstDay = lastDay - 6 * 261;
    std::mt19937 random(7);
    FILE* names = std::fopen((fs::path(layout.NameTableUpdateDir()) / "nametable.csv").c_str(), "wb");
    if (names == nullptr)
        return false;
    bool ok = true;
    for (const Security& s : securities) {
        ok = ok && WriteHistory(fs::path(layout.PriceUpdateDir()) / (s.code + ".csv"), s, firstDay, lastDay, random);
        std::fprintf(names, "%s,%s\n", s.code.c_str(), s.name.c_str());
    }
    return std::fclose(names) == 0 && ok;
}

// The securities as the downloader's lists hold them: code, name.
CNameTable NameList(const std::vector<Security>& securities)
{
    CNameTable list;
    for (const Security& s : securities)
        list.AddOrUpdate(s.code.c_str(), s.name.c_str());
    return list;
}

bool WriteDownloaderLists(const fs::path& folder, const std::vector<Security>& securities)
{
    const CNameTable list = NameList(securities);
    const DataFolderLayout layout(folder.string());
    std::error_code error;
    fs::create_directories(layout.WorkingListDir(), error);
    if (list.SaveCodeNameText(layout.WorkingListPath().c_str()) == 0)
        return false;
    DownloaderWritableFolder(true);
    const std::string master = DownloaderMasterListPath();
    if (master.empty() || fs::exists(master, error))
        return true;
    return list.SaveCodeNameText(master.c_str()) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* kUsage = "make_sample_data <folder> [--files-only]";
    if (AsksForUsage(argc, argv))
        return ShowUsage(kUsage, true);
    if (argc < 2 || argc > 3 || IsOptionWord(argv[1]) || (argc == 3 && std::strcmp(argv[2], "--files-only") != 0))
        return ShowUsage(kUsage, false);
    const fs::path folder = argv[1];
    const std::vector<Security> securities = MakeSecurities();
    if (!WriteUpdateFiles(folder, securities)) {
        std::fprintf(stderr, "make_sample_data: cannot write the update files in %s\n", folder.c_str());
        return 1;
    }
    if (!WriteDownloaderLists(folder, securities)) {
        std::fprintf(stderr, "make_sample_data: cannot write the downloader's lists for %s\n", folder.c_str());
        return 1;
    }
    if (argc == 3)
        return 0;
    if (!SetDataDirectory(folder.c_str())) {
        std::fprintf(stderr, "make_sample_data: cannot use %s as a data folder\n", folder.c_str());
        return 1;
    }
    InitializePriceData(nullptr);
    // A folder made before holds these prices already: the update then counts no day.
    UpdateShareDataFromLocalDataFiles(nullptr);
    if (GetDaysReceivedByLastUpdate() == 0 || GetLocalFilesToDBUpdateErrorFlag() != 0
        || FilePriceDataListCache(0, 0) != 0) {
        std::fprintf(
            stderr, "make_sample_data: the sample database could not be made (see %s)\n", GetDayLogFile());
        return 1;
    }
    std::printf("%s: %d securities, %d days of data\n", folder.c_str(),
        GetPriceDataList()->NumberOfCompanies(), GetPriceDataList()->Size());
    DeletePriceDataList();
    return 0;
}
