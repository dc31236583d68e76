/*
 * Fetches one security's missing closes or its latest price from the current source and feeds them
 * to the price library as small files. Each fetch gets a drop folder of its own: a history
 * download or UpdateSingleCode writes a price file there, then ApplyDropFolder adds a name table,
 * applies the folder and deletes it. GetLatestPriceInformation only reads a price; storing it
 * takes a following call of UpdateSingleCode with the values it filled. The source is shared by
 * the whole process: the reader chain, or whatever SetWebPriceSource last installed.
 */
#include "database/web_prices.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "database/price_access.h"
#include "foundation/atomic_file.h"
#include "foundation/security_code.h"
#include "foundation/time_of_day.h"
#include "pricedata/local_file_updater.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "web/maker_server.h"
#include "web/share_data_web_reader_chain.h"

namespace fs = std::filesystem;

namespace {

constexpr long kReachTimeoutMs = 12000;

class ReaderChainSource : public WebPriceSource {
public:
    bool Reachable() override { return IsMakerSiteReachable(kReachTimeoutMs); }
    bool DownloadHistory(const char* code, const char* name, const CDate& from, const CDate& to,
        const std::string& path) override
    {
        CDate oldest, newest;
        return Chain().DownloadHistoryToFile(path.c_str(), code, name, from, to, &oldest, &newest);
    }
    bool LatestPrice(const char* code, const char* name, CDate* date, CTimeOfDay* time, LatestPriceInfo* info,
        bool* close) override
    {
        CShareDataWebReaderChain& chain = Chain();
        // Readers are asked in chain order and the first that answers wins. Only price and volume
        // are copied, so the other fields of info keep what the caller put there.
        for (size_t i = 0; i < chain.Size(); ++i) {
            QuoteRecord quote;
            if (chain.Reader(i) != nullptr
                && chain.Reader(i)->GetLatestPrice(code, name, date, time, &quote, close)) {
                info->price = quote.price;
                info->volume = quote.volume;
                return true;
            }
        }
        return false;
    }

private:
    CShareDataWebReaderChain& Chain()
    {
        std::string folder = GetDataDirectory() != nullptr ? GetDataDirectory() : "";
        // The chain is kept between calls and rebuilt when the data directory has changed, since
        // the folder is handed over only at construction.
        if (!m_chain || folder != m_folder) {
            m_chain = std::make_unique<CShareDataWebReaderChain>(nullptr, folder);
            m_folder = folder;
        }
        return *m_chain;
    }

    std::unique_ptr<CShareDataWebReaderChain> m_chain;
    std::string m_folder;
};

// Not owned: nothing here deletes it, so an installed source must stay alive until null or another
// source replaces it.
WebPriceSource* installedSource = nullptr;

// A fresh folder for one fetch's price files, where a kill before they are
// applied leaves them for the next load.
std::string NewDropFolder()
{
    const char* web = GetWebUpdateDirectory();
    if (web == nullptr)
        return {};
    // Counts up for the life of the process, so two fetches with the same stamp still get
    // different folders, such as ones ending in -1 and -2.
    static int serial = 0;
    std::string folder = std::string(web) + "/fetch-" + ProcessedRunStamp() + "-" + std::to_string(++serial);
    std::error_code ec;
    fs::create_directories(folder, ec);
    return ec ? std::string() : folder;
}

// Applies the files of the folder (a name table for the name first) and removes
// it: the applied files have gone to wait for the cache.
int ApplyDropFolder(const std::string& folder, const char* code, const char* name)
{
    if (name != nullptr && name[0] != '\0')
        WriteFileAtomically(folder + "/nametable.csv", std::string(code) + "," + name + "\n");
    int days = ApplyFetchedPriceFiles(folder.c_str());
    std::error_code ec;
    fs::remove_all(folder, ec);
    return days;
}

bool Usable(const char* code)
{
    return code != nullptr && IsUsableCode(code);
}

} // namespace

void SetWebPriceSource(WebPriceSource* source)
{
    installedSource = source;
}

WebPriceSource& GetWebPriceSource()
{
    static ReaderChainSource chain;
    return installedSource != nullptr ? *installedSource : chain;
}

int GetMultipleDayClosePriceInformation(const char* code, const char* name, unsigned char, int apply)
{
    CDate from, to;
    if (!Usable(code) || !MissingCloseDays(code, &from, &to))
        return 0;
    std::string folder = NewDropFolder();
    if (folder.empty())
        return 0;
    std::string path = folder + "/" + code + ".csv";
    // With apply at 0 the download still runs, but its file is discarded and the result is 0, the
    // same as for a failure.
    if (!GetWebPriceSource().DownloadHistory(code, name, from, to, path) || apply == 0) {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return 0;
    }
    return ApplyDropFolder(folder, code, name);
}

bool GetLatestPriceInformation(const char* code, const char* name, unsigned char, CDate* date,
    CTimeOfDay* time, LatestPriceInfo* info, unsigned char* closeFlag)
{
    if (!Usable(code) || date == nullptr || time == nullptr || info == nullptr || closeFlag == nullptr)
        return false;
    bool close = false;
    // A zero price or an invalid date counts as no answer. The caller's date, time and info may
    // already be overwritten by then; closeFlag is written only on success.
    if (!GetWebPriceSource().LatestPrice(code, name, date, time, info, &close) || !date->Valid()
        || info->price <= 0)
        return false;
    *closeFlag = close ? 1 : 0;
    return true;
}

bool UpdateSingleCode(const char* code, const char* name, unsigned char, const CDate& date,
    const LatestPriceInfo& info, unsigned char closeFlag, const CTimeOfDay& time)
{
    if (!Usable(code) || !date.Valid() || info.price <= 0)
        return false;
    std::string folder = NewDropFolder();
    if (folder.empty())
        return false;
    char day[16] = {};
    date.CharDate1YYMMDD(day);
    char line[160];
    // A close goes in the day's close-price file, anything else in its latest-price file.
    if (closeFlag != 0)
        std::snprintf(line, sizeof line, "%s,%.2f\n", code, static_cast<double>(info.price));
    else
        std::snprintf(line, sizeof line, "%s,0,%.2f,0,0,%d\n", code, static_cast<double>(info.price),
            static_cast<int>(std::max<int32_t>(info.volume, 0)));
    // ABC at 12.5 gives the line ABC,12.50 in a .m file as a close; otherwise, with volume 300,
    // ABC,0,12.50,0,0,300 in a .d file. A negative volume is written as 0.
    std::string file = folder + "/" + day + (closeFlag != 0 ? ".m" : ".d");
    if (!WriteFileAtomically(file, line)) {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return false;
    }
    // No day applied counts as not stored, and then no time is recorded either.
    if (ApplyDropFolder(folder, code, name) <= 0)
        return false;
    // The day files carry no time: the price's time is kept beside it.
    if (closeFlag == 0 && GetPriceDataList() != nullptr)
        GetPriceDataList()->SetLatestDataTime(code, date.ToIntValue(), time.ToSeconds());
    return true;
}
