#include "app/data_folder_copy.h"

#include <cstdio>
#include <filesystem>

#include "pricedata/price_data_library.h"

DataCopyResult OfferToCopyDataFolder(const std::string& from, const std::string& to, const DataCopyQuestion& ask)
{
    const int fromCount = DirectoryFileCountRecursive(from.c_str(), "*.*");
    if (fromCount <= 0)
        return DataCopyResult::NothingToCopy;
    const int toCount = DirectoryFileCountRecursive(to.c_str(), "*.*");
    char question[2400];
    std::snprintf(question, sizeof question,
        "Do you wish to copy all the files (and subfolders) in the previous data folder to the new data folder "
        "(%s to %s) ?\nThere are %d files in the previous data folder and %d in the new data folder.",
        from.c_str(), to.c_str(), fromCount, toCount);
    if (!ask(question, "Copy Data Files", false))
        return DataCopyResult::Declined;
    if (toCount > 0) {
        std::snprintf(question, sizeof question,
            "There are already %d files under the new data folder (%s).\nThese may be overwritten if you proceed "
            "with the file copying.\nCopying to a folder that is not empty is not recommended.\nAre you sure you "
            "want to proceed with the file copy?",
            toCount, to.c_str());
        if (!ask(question, "Warning", true))
            return DataCopyResult::Declined;
    }
    std::error_code error;
    std::filesystem::copy(from, to,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
    return error ? DataCopyResult::Failed : DataCopyResult::Copied;
}
