/*
 * Makes a data folder's working list ready and folds an older list into it. A missing list is
 * first copied from the downloader's folder; then codes found only in the old list are appended,
 * and the old list is renamed so that later calls have nothing to merge. The path is returned even
 * when the copy or the merge fails.
 */
#include "foundation/working_list.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/data_folder_layout.h"
#include "foundation/file_checks.h"
#include "foundation/name_table.h"

namespace fs = std::filesystem;

bool MergeOldWorkingList(const std::string& oldList, const std::string& workingList, const std::string& backup)
{
    CNameTable old;
    if (old.LoadCodeNameText(oldList.c_str()) == 0) {
        CNameTable listed;
        listed.LoadCodeNameText(workingList.c_str());
        std::vector<int> missing;
        if (listed.CollectCodesMissingFrom(old, missing) > 0) {
            // Appended, never rewritten: the list's own lines stay as they were.
            std::ifstream in(workingList, std::ios::binary);
            std::string text(std::istreambuf_iterator<char>(in), {});
            // Without this break the first added code would run on from an unfinished last line.
            if (!text.empty() && text.back() != '\n')
                text += '\n';
            for (int i : missing)
                text += std::string(old.GetCode(i)) + "," + old.GetName(i) + "\n";
            if (!WriteFileAtomically(workingList, text))
                return false;
        }
    }
    // Renaming comes last: after a failed write the old list is still there for the next call, and
    // if only the rename fails, the next call finds its codes already listed.
    std::error_code error;
    fs::rename(oldList, backup, error);
    return !error;
}

std::string PrepareWorkingList(const std::string& dataFolder)
{
    const DataFolderLayout layout(dataFolder);
    if (layout.Empty())
        return {};
    std::error_code error;
    fs::create_directories(layout.WorkingListDir(), error);
    const std::string path = layout.WorkingListPath();
    // The copy must come before the merge, since merging can create the list and an existing list
    // is not copied over.
    if (!FileExists(path.c_str())) {
        const std::string downloader = DownloaderWritableFolder(false);
        if (!downloader.empty())
            fs::copy_file(downloader + "/" + kWorkingListFileName, path, fs::copy_options::skip_existing, error);
    }
    if (FileExists(layout.OldWorkingListPath().c_str()))
        MergeOldWorkingList(layout.OldWorkingListPath(), path, layout.OldWorkingListBackupPath());
    return path;
}

bool PrepareWorkingList(const std::string& dataFolder, char* buffer, int length)
{
    const std::string path = PrepareWorkingList(dataFolder);
    // The terminating NUL needs room too: a path of 20 characters is refused at length 20 and fits
    // at 21.
    if (path.empty() || buffer == nullptr || length <= 0 || path.size() >= static_cast<size_t>(length))
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}
