/*
 * Finds the data folder and derives the downloader's paths from it. GetKelvaneDataDirectory tries
 * the command-line folder, the stored setting and the folder used without a setting, and asks the
 * user last. The result is not cached: each path function searches again, and may ask again while
 * nothing is found. SetDataFolderChooser must therefore be called before the first search if the
 * user is to be asked at all.
 */
#include "downloader/downloader_folders.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "downloader/downloader_utils.h"
#include "foundation/cdate.h"
#include "foundation/data_folder_layout.h"
#include "foundation/directory_enumerator.h"
#include "foundation/file_checks.h"
#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "foundation/usual_data_folder.h"
#include "foundation/working_list.h"

namespace {

std::mutex g_mutex;
std::string g_commandLineFolder;
CDataFolderChooser* g_chooser = nullptr;

bool CopyIfFits(const std::string& text, char* buffer, int length)
{
    // The size must stay below the length to leave room for the terminating null: 511 characters
    // fit a buffer of 512, 512 do not. On failure the buffer is left untouched.
    if (!buffer || length <= 0 || text.size() >= static_cast<size_t>(length))
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// The folder the user picks, when it looks like a data folder; stored as the setting.
bool ChooseDataFolder(std::string& folder)
{
    CDataFolderChooser* chooser = g_chooser;
    if (!chooser)
        return false;
    chooser->ShowNotFound();
    for (;;) {
        // A rejected choice stays in folder, so the next round opens the browser there.
        if (!chooser->Browse(folder))
            return false;
        // "/data" may stand anywhere in the path, in lower case: "/home/user/Kelvane/data" passes,
        // "/home/user/Kelvane" does not. The setting is written only for a folder that passes, so
        // later searches find it without asking.
        if (IsDirectory(folder.c_str()) && folder.find("/data") != std::string::npos) {
            SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", folder.c_str());
            return true;
        }
        if (!chooser->AskTryAgain())
            return false;
    }
}

} // namespace

void SetDataFolderChooser(CDataFolderChooser* chooser)
{
    g_chooser = chooser;
}

void SetCommandLineDataFolder(const char* folder)
{
    std::lock_guard lock(g_mutex);
    g_commandLineFolder = folder ? folder : "";
}

const char* GetCommandLineDataFolder()
{
    std::lock_guard lock(g_mutex);
    return g_commandLineFolder.empty() ? nullptr : g_commandLineFolder.c_str();
}

bool GetKelvaneDataDirectory(char* buffer, int length)
{
    if (!buffer || length <= 0)
        return false;
    // A command-line folder that is missing on disk or too long for the buffer does not end the
    // search; the setting is tried next.
    if (const char* folder = GetCommandLineDataFolder();
        folder && IsDirectory(folder) && CopyIfFits(folder, buffer, length))
        return true;
    char stored[kDownloaderPathCapacity] = {};
    // A stored folder that no longer exists still ends the search here, so the user is not asked.
    // FindDataAndTempFolders then notices it by the missing temp folder.
    if (GetMainDataDirectoryFromRegistry(stored, sizeof stored) && stored[0]
        && CopyIfFits(stored, buffer, length))
        return true;
    std::string folder = DataFolderWithoutSetting();
    if (!folder.empty() && IsDirectory(folder.c_str())) {
        std::snprintf(buffer, static_cast<size_t>(length), "%s", folder.c_str());
        return true;
    }
    // folder still holds the path that was not found on disk, or nothing, and the browser opens
    // there.
    return ChooseDataFolder(folder) && CopyIfFits(folder, buffer, length);
}

std::string GetKelvaneDataDirectory()
{
    char buffer[kDownloaderPathCapacity] = {};
    return GetKelvaneDataDirectory(buffer, sizeof buffer) ? buffer : "";
}

DataFolderLayout GetDataFolderLayout()
{
    return DataFolderLayout(GetKelvaneDataDirectory());
}

std::string GetDataTempDirectory()
{
    return GetDataFolderLayout().TempDir();
}

void SetupPulldockWriteableFolder()
{
    // The downloader's folder lies inside the folder named here, so the name must be set before
    // the next call makes it.
    SetWriteableKelvaneSubfolderName("Kelvane");
    GetPulldockWriteableDirectory(true);
}

std::string GetPulldockWriteableDirectory(bool create)
{
    return DownloaderWritableFolder(create);
}

bool GetWorkingCodeListPath(char* buffer, int length)
{
    const std::string data = GetKelvaneDataDirectory();
    // An unknown data folder stops here, before PrepareWorkingList could work on an empty path.
    return !data.empty() && PrepareWorkingList(data, buffer, length);
}

bool GetUpdatesInfoPath(char* buffer, int length)
{
    const std::string path = GetDataFolderLayout().UpdatesInfoPath();
    return !path.empty() && CopyIfFits(path, buffer, length);
}

bool GetIntradayDirectory(char* buffer, int length, const CDate* date)
{
    std::string folder = GetDataFolderLayout().IntradayDir();
    if (folder.empty())
        return false;
    // Made before the day is added to the path, so that the day folder has a parent to go into.
    if (!IsDirectory(folder.c_str()))
        MakeDirectory(folder.c_str());
    if (date) {
        char day[16] = {};
        // 5 March 2024 gives the day folder "05032024".
        date->CharDateNS(day);
        folder += std::string("/") + day;
    }
    // A null buffer skips the copy and still makes the folders. A path too long for the buffer
    // returns before the day folder is made.
    if (buffer && !CopyIfFits(folder, buffer, length))
        return false;
    if (!IsDirectory(folder.c_str()))
        MakeDirectory(folder.c_str());
    return true;
}

bool GetPriceCacheFileSize(int64_t* size)
{
    const std::string path = GetDataFolderLayout().PriceCachePath();
    // A folder of the cache's name does not count as the cache, and its size is given as 0.
    bool exists = !path.empty() && FileExists(path.c_str()) && !IsDirectory(path.c_str());
    if (size)
        *size = exists ? GetFileSizeBytes(path.c_str()) : 0;
    return exists;
}

int CountFilesInFolder(const char* folder, const char* pattern)
{
    if (!folder || !pattern)
        return 0;
    CDirectoryEnumerator entries(folder, pattern);
    char path[kDownloaderPathCapacity];
    int count = 0;
    while (entries.GetNextFilePath(path, sizeof path)) {
        // IsDirectory tells of the entry just returned, so it has to be asked before the next
        // step.
        if (!entries.IsDirectory())
            ++count;
    }
    return count;
}
