/*
 * Turns a root folder into shared paths, sweeps leftover temporary files from them, and finds the
 * downloader's per-user folder. An empty string stands for an unknown place and passes straight
 * through: no root means nothing is swept, and no user folder means no master list path.
 */
#include "foundation/data_folder_layout.h"

#include <filesystem>
#include <utility>

#include "foundation/atomic_file.h"
#include "foundation/folders.h"
#include "foundation/install_region.h"

DataFolderLayout::DataFolderLayout(std::string root)
    : m_root(std::move(root))
{
    // "/data//" becomes "/data"; the size test keeps a lone "/" from shrinking to the empty root,
    // which means unknown.
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
}

int RemoveKilledSaves(const DataFolderLayout& layout)
{
    if (layout.Empty())
        return 0;
    int removed = 0;
    for (const std::string& folder : { layout.Root(), layout.PriceUpdateDir(), layout.NameTableUpdateDir(),
             layout.WebUpdateDir(), layout.TempDir(), layout.WorkingListDir() })
        removed += RemoveStaleTemporaryFiles(folder);
    return removed;
}

std::string DownloaderWritableFolder(bool create)
{
    const std::string base = KelvaneUserFolder();
    if (base.empty())
        return {};
    const std::string folder = base + "/" + kDownloaderFolderName;
    if (create) {
        std::error_code error;
        // A failure is not reported here: the path is returned whether or not the folder could be
        // made.
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

std::string DownloaderMasterListPath()
{
    const std::string folder = DownloaderWritableFolder(false);
    return folder.empty() ? folder : folder + "/" + GetMasterSecuritiesListFileName();
}
