/*
 * Switches to another data folder by building a candidate layout, making its sub-folders and
 * taking over its root only once each of them is there.
 */
#include "pricedata/data_folders.h"

#include <filesystem>

bool DataFolders::SetRoot(const std::string& root)
{
    const DataFolderLayout candidate(root);
    if (candidate.Empty())
        return false;
    std::error_code ec;
    for (const std::string& dir : { candidate.PriceUpdateDir(), candidate.NameTableUpdateDir(),
             candidate.ProcessedDir(), candidate.ManualDataDir(), candidate.PortfolioDir(),
             candidate.WatchListDir(), candidate.TempDir(), candidate.LogDir(), candidate.WorkingListDir() }) {
        std::filesystem::create_directories(dir, ec);
        // This test decides, not ec, so folders that already existed count as success.
        if (!std::filesystem::is_directory(dir, ec))
            return false; // the folder in use stays as it was
    }
    m_root = candidate.Root();
    return true;
}
