/*
 * Takes codes off the working list and keeps the name-table copy fresh. Both jobs ask the
 * data-folder layout for their paths on each call, so nothing is cached here, and a folder that is
 * not known ends the job early.
 */
#include "database/downloader_folders.h"

#include <filesystem>

#include "foundation/data_folder_layout.h"
#include "foundation/file_checks.h"
#include "foundation/name_table.h"
#include "foundation/working_list.h"
#include "pricedata/price_data_library.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultNameTable = "kvdefaultnt.csv";

} // namespace

bool GetWorkingCodeListPath(char* buffer, int length)
{
    const char* data = GetDataDirectory();
    return data != nullptr && PrepareWorkingList(data, buffer, length);
}

bool RemoveFromWorkingList(const std::vector<std::string>& codes)
{
    char path[512];
    CNameTable list;
    // A list that does not load, a result other than 0, counts as done.
    if (!GetWorkingCodeListPath(path, sizeof path) || list.LoadCodeNameText(path) != 0)
        return true; // no list holds them
    bool changed = false;
    for (const std::string& code : codes)
        changed = (!code.empty() && list.ClearCode(code.c_str())) || changed;
    return !changed || list.SaveCodeNameText(path) > 0;
}

bool RefreshDefaultNameTable()
{
    const std::string source = DownloaderMasterListPath();
    const char* folder = GetDefaultNameTableUpdateDirectory();
    if (source.empty() || folder == nullptr)
        return false;
    const std::string target = std::string(folder) + "/" + kDefaultNameTable;
    // False also covers a copy that is already of today, so it does not by itself mean a failure.
    if (FileExistsAndModifiedToday(target.c_str()))
        return false;
    std::error_code ec;
    return fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec) && !ec;
}
