#pragma once
// The day's download parameters ("dlparams06.cfg" from the maker's server), kept
// for the process and fetched afresh on a new day, and the market-hours test on them.

#include <memory>

class CWebReaderParams;

// The parameters, fetched into the folder (the data folder's "temp") and loaded on
// first use and again on the first call of each new day (the file is a daily one,
// so a downloader running past midnight must not keep yesterday's). Null when the
// fetch or the load fails; a failed fetch adds three log lines, unless a stop
// (the user's, or the system's end) cut it short. A run keeps the
// record it was given even when a later call replaces it.
std::shared_ptr<const CWebReaderParams> GetDownloadParameters(const char* folder);
// Forgets the loaded parameters, so that the next call fetches them.
void ResetDownloadParameters();

// True after the close minute plus 40, before the open minute, and at weekends
// (local time).
bool IsMarketShut(const CWebReaderParams& params);
