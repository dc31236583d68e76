#pragma once
// The downloads the downloader's window starts: the end-of-day run and the
// latest-price run, fetching from the web quote sources.

#include "downloader/end_of_day_run.h"
#include "downloader/latest_price_run.h"

class CDownloadRunHost;

class CPulldockRuns {
public:
    virtual ~CPulldockRuns() = default;
    // True when data was downloaded for any security; closesFetched: the
    // day's closing prices were fetched as well.
    virtual bool RunEndOfDay(bool* closesFetched) = 0;
    // The number of prices downloaded.
    virtual int RunLatest(bool closesOnly, bool startAfresh) = 0;
    // An end-of-day run of this process has downloaded data.
    virtual bool HasEndOfDayCompleted() const = 0;
    // Why the last run of each kind downloaded nothing; null when it did.
    virtual const char* WhyEndOfDayGotNothing() const = 0;
    virtual const char* WhyLatestGotNothing() const = 0;
};

class CWebDownloadRuns : public CPulldockRuns {
public:
    explicit CWebDownloadRuns(CDownloadRunHost& host);

    bool RunEndOfDay(bool* closesFetched) override { return m_endOfDay.Run(closesFetched); }
    int RunLatest(bool closesOnly, bool startAfresh) override
    {
        return m_latest.Run(closesOnly, startAfresh);
    }
    bool HasEndOfDayCompleted() const override { return m_endOfDay.HasCompleted(); }
    const char* WhyEndOfDayGotNothing() const override { return m_endOfDay.WhyNothingDownloaded(); }
    const char* WhyLatestGotNothing() const override { return m_latest.WhyNothingDownloaded(); }

private:
    CLatestPriceRun m_latest;
    CEndOfDayRun m_endOfDay;
};
