#include "pricedata/data_folders.h"

#include <filesystem>

#include "pricedata/price_cache.h"

bool DataFolders::SetRoot(const std::string& root)
{
    m_root = root;
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
    if (m_root.empty())
        return false;
    std::error_code ec;
    bool ok = true;
    for (const std::string& dir : { PriceUpdateDir(), NameTableUpdateDir(), ProcessedDir(), ManualDataDir(),
             PortfolioDir(), WatchListDir(), TempDir(), LogDir() }) {
        std::filesystem::create_directories(dir, ec);
        ok = ok && std::filesystem::is_directory(dir, ec);
    }
    return ok;
}

std::string DataFolders::CachePath() const
{
    return Sub(price_cache::kFileName);
}

std::string DataFolders::CacheBackupPath() const
{
    return Sub(price_cache::kBackupName);
}
