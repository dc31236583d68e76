#include "pricedata/data_folders.h"

#include <filesystem>

#include "pricedata/price_cache.h"

bool DataFolders::SetRoot(const std::string& root)
{
    DataFolders candidate;
    candidate.m_root = root;
    while (candidate.m_root.size() > 1 && candidate.m_root.back() == '/')
        candidate.m_root.pop_back();
    if (candidate.m_root.empty())
        return false;
    std::error_code ec;
    for (const std::string& dir : { candidate.PriceUpdateDir(), candidate.NameTableUpdateDir(),
             candidate.ProcessedDir(), candidate.ManualDataDir(), candidate.PortfolioDir(),
             candidate.WatchListDir(), candidate.TempDir(), candidate.LogDir() }) {
        std::filesystem::create_directories(dir, ec);
        if (!std::filesystem::is_directory(dir, ec))
            return false; // the folder in use stays as it was
    }
    m_root = candidate.m_root;
    return true;
}

std::string DataFolders::CachePath() const
{
    return Sub(price_cache::kFileName);
}

std::string DataFolders::CacheBackupPath() const
{
    return Sub(price_cache::kBackupName);
}
