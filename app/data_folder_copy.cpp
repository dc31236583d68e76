/*
 * Counts the files on both sides, puts one or two questions through the caller's callback and,
 * after consent, walks the old tree and rebuilds it under the new folder. The result keeps a
 * refusal apart from a copy that went wrong. Nothing here deletes from the old folder.
 */
#include "app/data_folder_copy.h"

#include <cstdio>
#include <filesystem>

#include "foundation/atomic_file.h"
#include "platform/named_mutex.h"
#include "platform/registry_store_file.h"
#include "pricedata/price_data_library.h"

namespace {

namespace fs = std::filesystem;

// Copies every file and folder below from into to. The settings store's files
// are passed by: they are the store's alone, and a copy would open them; so are
// the folder's locks, which are the old folder's.
bool CopyFolderTree(const fs::path& from, const fs::path& to)
{
    // One failed entry does not stop the walk. Each copy stands to the left of "&& whole", so it
    // still runs after an earlier failure while the flag stays false.
    bool whole = true;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(from, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // With from "/a/data" the entry "/a/data/x/y.txt" becomes "x/y.txt" below to.
        const fs::path target = to / it->path().lexically_relative(from);
        std::error_code entryError;
        // Ending the recursion here keeps the walk out of the lock folder; otherwise the files in
        // it would come up as ordinary entries.
        if (it->is_directory(entryError) && it->path().filename() == platform::kFolderLocksName)
            it.disable_recursion_pending();
        else if (it->is_directory(entryError))
            whole = (fs::create_directories(target, entryError), !entryError) && whole;
        else if (it->is_regular_file(entryError) && !platform::IsRegistryStoreFile(it->path().string()))
            whole = CopyFileAtomically(it->path().string(), target.string()) && whole;
    }
    // A walk broken off by an iteration error also counts as incomplete.
    return whole && !error;
}

} // namespace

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
    // An empty new folder needs no second question, as there is nothing to overwrite.
    if (toCount > 0) {
        std::snprintf(question, sizeof question,
            "There are already %d files under the new data folder (%s).\nThese may be overwritten if you proceed "
            "with the file copying.\nCopying to a folder that is not empty is not recommended.\nAre you sure you "
            "want to proceed with the file copy?",
            toCount, to.c_str());
        if (!ask(question, "Warning", true))
            return DataCopyResult::Declined;
    }
    return CopyFolderTree(from, to) ? DataCopyResult::Copied : DataCopyResult::Failed;
}
