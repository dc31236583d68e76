#pragma once
// Where the downloader finds the main program's data folder and the folders and
// files in it, and its own writable folder. Paths use '/' and carry no trailing '/'.

#include <cstdint>
#include <string>

#include "foundation/data_folder_layout.h"

class CDate;

// The room of the downloader's path buffers, and the key of the suite's per-user settings.
inline constexpr int kDownloaderPathCapacity = 512;

// The questions asked when no data folder can be found; the program installs one
// that shows windows. Without one the search simply fails.
class CDataFolderChooser {
public:
    virtual ~CDataFolderChooser() = default;
    // Says that the folder could not be found and that a browser follows.
    virtual void ShowNotFound() = 0;
    // Lets the user pick a folder, starting at the given one; false when cancelled.
    virtual bool Browse(std::string& folder) = 0;
    // After a choice that is not a data folder: whether to browse again.
    virtual bool AskTryAgain() = 0;
};
void SetDataFolderChooser(CDataFolderChooser* chooser);

// The data folder given on the command line ("/DataFolder:"), which wins over the
// settings while it exists; null or "" forgets it. Get gives null when none is set.
void SetCommandLineDataFolder(const char* folder);
const char* GetCommandLineDataFolder();

// Writes the data folder into the buffer: the command-line folder, the
// "MainDataDirectory" setting (not checked on disk), the folder the main program
// uses without a setting (DataFolderWithoutSetting) when it exists, else the
// folder the user chooses (stored as the setting). False when none.
bool GetKelvaneDataDirectory(char* buffer, int length);
// The same as text; empty when none.
std::string GetKelvaneDataDirectory();
// Where each shared file of the data folder lies; empty paths when the data folder is not known.
DataFolderLayout GetDataFolderLayout();
// {data}/temp; empty when the data folder is not known.
std::string GetDataTempDirectory();

// Names the per-user writable folder after the main program and makes sure it and
// the downloader's folder in it exist.
void SetupPulldockWriteableFolder();
// {per-user writable folder}/Pulldock, made when create is set; empty when unknown.
std::string GetPulldockWriteableDirectory(bool create);

// {data}/wl/CodeNameList.txt. A missing list is first copied from the downloader's
// writable folder; true also when that copy fails.
bool GetWorkingCodeListPath(char* buffer, int length);
// {data}/updatesInfo.bin; false when the data folder is not known or the path does not fit.
bool GetUpdatesInfoPath(char* buffer, int length);
// {data}/intraday, and with a date its day folder {ddmmyyyy}; the last folder is
// made when missing. With no buffer only the folders are made.
bool GetIntradayDirectory(char* buffer, int length, const CDate* date);

// Whether the main program's price cache ({data}/kvprices.cache) exists; its size goes to size (may be null), 0 when not.
bool GetPriceCacheFileSize(int64_t* size);
// Entries of the folder matching the pattern that are not folders; 0 for null arguments.
int CountFilesInFolder(const char* folder, const char* pattern);
