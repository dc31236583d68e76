#pragma once
// The end-of-day run: for every security of the working list, the daily history
// missing since its last download, stored as "update/pt/{code}.csv" for the main
// program; after the market has closed also the day's closing prices.

#include <string>

class CDate;
class CDownloadRunHost;
class CLatestPriceRun;
class CNameTable;
class CRequiresUpdateList;
class CShareDataWebReaderChain;
class CWebReaderParams;
struct RunFolders;

class CEndOfDayRun {
public:
    static constexpr long kDataCacheWaitMs = 1200000;
    static constexpr long kStartPauseMs = 1000;

    CEndOfDayRun(CDownloadRunHost& host, CLatestPriceRun& latest);

    // One whole run; true when data was downloaded for at least one security.
    // closesFetched: the run went on to fetch the day's closing prices.
    bool Run(bool* closesFetched);
    // The histories while holding the data folder's "DataCacheMutex", then the closing
    // prices when the market has shut. Nothing is downloaded when the mutex was not
    // obtained, nor when the run is stopped while it waits for it.
    int DownloadHistoriesUnderLock(const CNameTable& list, const CWebReaderParams& params,
        const RunFolders& folders, bool* closesFetched);
    // The number of securities whose history was downloaded. A history file still
    // waiting for the main program is replaced by one that starts no later than it.
    int DownloadHistories(const CNameTable& list, const RunFolders& folders);

    bool IsBusy() const { return m_busy; }
    // Why the last run downloaded nothing (one of the shortfall texts); null after a run that did.
    const char* WhyNothingDownloaded() const { return m_shortfall; }
    // Set once a run has downloaded something; stays set for the process.
    bool HasCompleted() const { return m_completed; }
    void SetDataCacheWait(long milliseconds) { m_dataCacheWaitMs = milliseconds; }
    // The pause that lets the user read the warning before the run starts.
    void SetStartPause(long milliseconds) { m_startPauseMs = milliseconds; }

private:
    // Asks before replacing update files the main program has not applied yet; an
    // unattended run goes on, as its downloads keep every waiting day.
    bool ConfirmPendingFiles(const RunFolders& folders);
    // A run stopped before its downloads: the log says so, and why nothing came. False.
    bool EndStopped();
    bool Download(RunFolders& folders, bool& closesFetched);
    bool ReportOutcome(int downloaded);
    bool DownloadHistory(CShareDataWebReaderChain& chain, CRequiresUpdateList& updates,
        const std::string& updateFolder, const char* code, const char* name, CDate from, const CDate& to);

    CDownloadRunHost& m_host;
    CLatestPriceRun& m_latest;
    bool m_busy = false;
    bool m_completed = false;
    bool m_lockFailed = false;
    const char* m_shortfall = nullptr;
    long m_dataCacheWaitMs = kDataCacheWaitMs;
    long m_startPauseMs = kStartPauseMs;
};
