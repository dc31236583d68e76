#pragma once
// Where each file and folder that the programs share lies: in a data folder,
// and in the per-user writable folder, where the downloader keeps its master
// lists. The main program, the downloader, the first-run set-up and the sample
// generator all take the places from here. Paths use '/' and carry no trailing '/'.

#include <string>

// The main program's price database in the data folder, and its backup.
inline constexpr const char* kPriceCacheFileName = "kvprices.cache";
inline constexpr const char* kPriceCacheBackupFileName = "kvprices.cache.bak";
// The data folder's name in the main program's per-user writable folder, where
// it lies unless the user chose another.
inline constexpr const char* kDefaultDataFolderName = "data";
// The downloader's own folder in that writable folder.
inline constexpr const char* kDownloaderFolderName = "Pulldock";
// The downloader's list of the securities each quote source knows.
inline constexpr const char* kUpdatesInfoFileName = "updatesInfo.bin";
// The name of the working list's file, also inside the data archives.
inline constexpr const char* kWorkingListFileName = "CodeNameList.txt";

class DataFolderLayout {
public:
    // An empty root gives empty paths; a relative root gives paths relative to
    // the same place.
    explicit DataFolderLayout(std::string root = {});

    const std::string& Root() const { return m_root; }
    bool Empty() const { return m_root.empty(); }

    // Update files the downloader writes and the main program applies, then moves away.
    std::string UpdateDir() const { return Sub("update"); }
    std::string PriceUpdateDir() const { return Sub("update/pt"); }
    std::string NameTableUpdateDir() const { return Sub("update/nt"); }
    // The price files of the main program's web fetches, applied but not yet in
    // the cache: they wait here for it, and a load applies those a kill left.
    std::string WebUpdateDir() const { return Sub("update/web"); }
    std::string ProcessedDir() const { return Sub("processed"); }
    std::string ManualDataDir() const { return Sub("manualdata"); }
    std::string PortfolioDir() const { return Sub("portfolios"); }
    std::string WatchListDir() const { return Sub("watchlists"); }
    std::string SavedChartsDir() const { return Sub("SavedCharts"); }
    // Parameter files and latest-price files of a download.
    std::string TempDir() const { return Sub("temp"); }
    // Why the downloader's last download for the main program handed no files over.
    std::string NothingDownloadedNotePath() const { return Sub("temp/pulldockNothingDownloaded.txt"); }
    std::string LogDir() const { return Sub("logs"); }
    std::string IntradayDir() const { return Sub("intraday"); }
    // The one working list of securities, which both programs download and edit.
    std::string WorkingListDir() const { return Sub("wl"); }
    std::string WorkingListPath() const { return Sub(std::string("wl/") + kWorkingListFileName); }
    // Where versions before the "wl" folder kept the main program's copy of the list.
    std::string OldWorkingListPath() const { return Sub(kWorkingListFileName); }
    // That old copy once its codes have joined the working list.
    std::string OldWorkingListBackupPath() const { return Sub("CodeNameList.txt_merged"); }
    std::string UpdatesInfoPath() const { return Sub(kUpdatesInfoFileName); }
    std::string NotesPath() const { return Sub("KVNotes.txt"); }
    // The warnings the stop-loss and alert checks have e-mailed.
    std::string MailedWarningsPath() const { return Sub("mailedWarnings.txt"); }
    // The main program's price database.
    std::string PriceCachePath() const { return Sub(kPriceCacheFileName); }
    std::string PriceCacheBackupPath() const { return Sub(kPriceCacheBackupFileName); }

protected:
    std::string Sub(const std::string& name) const { return m_root.empty() ? std::string() : m_root + "/" + name; }

    std::string m_root;
};

// Removes the temporary files that saves cut short by a kill left in the data
// folder itself and in the folders the programs write their files into (the
// update folders, temp, wl), as RemoveStaleTemporaryFiles does: never a file
// of another name, nor one a running save holds. Each download run and each
// load of the price database starts with it. The number removed.
int RemoveKilledSaves(const DataFolderLayout& layout);

// {the main program's per-user writable folder}/Pulldock, whatever the calling
// program's own subfolder name; made when create is set. Empty when unknown.
std::string DownloaderWritableFolder(bool create);
// The master list of securities on offer for this region in that folder
// ("msl.snt", or "mslus.snt" in the United States); empty when unknown.
std::string DownloaderMasterListPath();
