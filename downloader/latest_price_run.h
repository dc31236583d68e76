#pragma once
// The latest-price run: fetches the current (or closing) price of every security of
// the working list into its ".lp" file in "temp", then turns those files into the
// intraday records and the day's latest-price update file for the main program.

#include <string>

class CDayUpdateFileSet;
class CDownloadRunHost;
class CLatestPriceFile;
class CNameTable;
class CRequiresUpdateList;
class CWebReaderParams;

// The question before a latest-price download when no end-of-day run has ever
// completed and the main program's database holds no history yet.
extern const char* const kFirstLatestQuestion;
// Whether to ask it: no end-of-day run completed, in this process or ever
// ("PulldockQZComplete"), and the price cache is missing or too small to hold any
// security's history.
bool ShouldWarnBeforeFirstLatest(bool endOfDayCompletedHere);
// The status line of the repeated download: the next run N minutes from now.
std::string ContinuousNextRunText(int minutes);

class CLatestPriceRun {
public:
    static constexpr long kDataCacheWaitMs = 1200000;

    explicit CLatestPriceRun(CDownloadRunHost& host);

    // One whole run: clears the stop request, downloads, writes the update files and
    // hands over when the host asks for it. The number of prices downloaded; 0 at once
    // while another run is in progress.
    int Run(bool closesOnly, bool startAfresh);
    // Checks, parameters, the working list and the usage report around the download.
    int DownloadLatestPrices();
    // The number of securities whose latest price was stored in a ".lp" file; in a
    // run of closes only, a price that is not the close is logged and dropped.
    int DownloadLatestPriceFiles(const CNameTable& list, const CWebReaderParams& params,
        const std::string& tempFolder, const std::string& updatesInfoPath);
    // Every ".lp" file of the working list into an intraday record and a day-file
    // line, then deleted. Holds "DataCacheMutex" while writing; false (and nothing
    // written, the ".lp" files kept) when the mutex was not obtained or the run was
    // stopped while waiting for it.
    bool WriteLatestPriceUpdateFiles(bool closesOnly, bool startAfresh);

    bool IsBusy() const { return m_busy; }
    // Why the last run downloaded nothing (one of the shortfall texts); null after a run that did.
    const char* WhyNothingDownloaded() const { return m_shortfall; }
    // How long the writer waits for the main program to release the price data.
    void SetDataCacheWait(long milliseconds) { m_dataCacheWaitMs = milliseconds; }

private:
    // The latest-price day files, and the close-price ones that mark a close as one.
    struct DayFiles;
    // One ".lp" record into the intraday file and, unless the history already holds
    // its day, the latest-price day file, and for a close the close-price one too.
    void WriteLatestPrice(const CLatestPriceFile& latest, const char* code,
        const CRequiresUpdateList& updates, DayFiles& dayFiles, bool closesOnly, bool startAfresh);

    CDownloadRunHost& m_host;
    bool m_busy = false;
    bool m_closesOnly = false;
    const char* m_shortfall = nullptr;
    // Why the last download's sources gave no price, had they given none.
    const char* m_sourcesGaveNothing = nullptr;
    long m_dataCacheWaitMs = kDataCacheWaitMs;
};
