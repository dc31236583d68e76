#pragma once
// The price-data library's entry points: one loaded database per process with
// its data folder, cache, updates from files, day log and error flag. Every
// call comes from the user-interface thread; only the market-breadth
// calculations run on threads of their own.

#include "pricedata/local_file_updater.h"

class CManualInputData;
class CPriceDataList;

// Where the library's notices go (they are in the day log already). The main
// program shows a notice in a message box, or, during an unattended update, in
// its message window, and a note in its message window; never a box from here.
class PriceDataNotices {
public:
    virtual ~PriceDataNotices() = default;
    virtual void Notice(const char* text) = 0;
    virtual void Note(const char* text) = 0;
};
// Null (the default) writes notices and notes to the day log only.
void SetPriceDataNotices(PriceDataNotices* notices);

// Folders. The paths stay valid until the data folder changes; null without one.
bool SetDataDirectory(const char* folder);
const char* GetDataDirectory();
const char* GetMainUpdateDirectory();
const char* GetMainProcessedUpdatesDirectory();
const char* GetDefaultNameTableUpdateDirectory();
// Where the main program's web fetches write their price files, each fetch in
// a folder of its own, for ApplyFetchedPriceFiles.
const char* GetWebUpdateDirectory();
const char* GetManuallyEnteredDataDirectory();
const char* GetPortfolioDirectory();
const char* GetWatchListDirectory();
const char* GetTempDirectory();

// Loads the database of the data folder from its cache, else from the cache's
// backup, else rebuilt from the applied price files (then written as the cache
// at once: a damaged cache never becomes the backup); and the manual input data
// from the manual-data folder. A database creation that did not finish is told
// in a note, once; so are the prices of web fetches a kill cut short, which it
// applies and writes. Returns (and in *days) the days of data, 0: none.
int InitializePriceData(int* days);
CPriceDataList* GetPriceDataList();
void DeletePriceDataList();
CManualInputData* GetManualInputData();
void DeleteManualInputData();

// Counts of files waiting in the update folders ("update/pt" and "update/nt").
int NumberOfFilesInMainUpdateDirectory();
int NumberOfPriceTableUpdateFiles();
// Of the files waiting in both, those of a kind an update reads (histories,
// day files, name tables), whether or not their content then proves good.
int NumberOfWaitingUpdateFiles();
// Files in a folder matching a pattern such as "*.*" or "*.zip" (any letter case).
int DirectoryFileCount(const char* folder, const char* pattern);
int DirectoryFileCountRecursive(const char* folder, const char* pattern);

void SetLocalUpdateCallbackProgressNotifyFunction(PdapiProgressCallback callback, void* context);
// Every call below that changes the database writes the cache before it
// returns, so that a kill or a crash loses none of the change.

// Applies the price files of `folder`, or of the update folders when null, while
// holding "DataCacheMutex", writes the cache, and only then moves the files
// under the processed folder (they stay when the cache could not be written).
// Returns the number of days whose prices it added or changed (a day not held,
// or a close, open, high, low or volume that differs): the same prices applied
// again count 0, and so does a run that applied nothing. What follows an update
// (the checks, their e-mails) is for a run that counts.
int UpdateShareDataFromLocalDataFiles(const char* folder);
// The same for the files of a web fetch, without writing the cache: the caller
// writes it once, at the end of its run of fetches. The applied files wait in
// the web update folder, joined one file a day, and go to one run folder at the
// next write of the cache; a load applies those a kill left there. Returns the
// days that received prices, held already or not: the fetch got them.
int ApplyFetchedPriceFiles(const char* folder);
// The days the files of the last of those two calls gave prices for, held
// already or not: above 0 with nothing new counted, its price files were
// applied (and moved) but brought no new price; 0, it applied none.
int GetDaysReceivedByLastUpdate();
// The files that call applied, name tables that bring no price among them: 0,
// it found none of a kind it reads.
int GetFilesAppliedByLastUpdate();
// Sets those days and files to 0: for an update that found no files and so
// made neither call, which must not be read as the update before it.
void ForgetDaysReceivedByLastUpdate();
// The days whose prices those calls added or changed since the program
// started, summed: work of several fetches compares it before and after.
long long GetPriceDaysChanged();
// Makes a new database from the price files of a folder (and its sub-folders),
// replacing the loaded one when it gives any data. Returns its days of data.
int CreateDatabaseFromClosingPriceFiles(const char* folder, unsigned char subfolders);
// The vendor account's service cannot be reached from this system: nothing is
// sent, the error flag is set and the day log says why. Always 0.
int UpdateFromCitifeedAccount(const char* customerId, const char* password, unsigned char plusAccount);
// Non-zero when the last update, creation or load met errors (see the day log).
int GetLocalFilesToDBUpdateErrorFlag();
const char* GetDayLogFile();
void AppendtoDayLogFile(const char* text);

void SetModifiedSinceReadFromFile(int modified);
bool PriceDataModifiedSinceLastReadFromFile();
bool PriceDataListCacheBackupExists();
// True when the loaded database holds days and every security's days are in order.
bool PriceDataBasicValidityCheck();
// Writes the cache (the one before it becomes the backup). 0 on success. The
// arguments are kept for callers and not used.
int FilePriceDataListCache(int flag, int reserved);

// Removes a security from the database. True when it was there.
bool DeleteAllDataForCode(const char* code, int reserved);
// Moves the securities without a price in the last 20 days of data to the
// delisted store beside the cache; returns how many moved.
int RemoveNoLongerListedAndStore(int reserved);
// The securities moved to the delisted store, read afresh; null when there are none.
// The library keeps the list until DeleteNoLongerActivePriceData.
CPriceDataList* GetNoLongerActivePriceData();
void DeleteNoLongerActivePriceData();

// Restart the two market-breadth calculations of the loaded database on their
// threads; they return at once.
void StartAdvanceDeclineCalculation();
void StartStartNewHighsLowsCalculation();

void SetDisplayedDateFormat(int monthFirst);
int GetDisplayedDateFormat();
