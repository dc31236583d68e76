#pragma once
// Steps both download runs take in the same way: finding and checking the data
// folder's folders and the working list, the parameters' message and the usage report.

#include <cstdio>
#include <string>
#include <vector>

class CDownloadRunHost;
class CNameTable;
class CShareDataWebReaderChain;
class CWebReaderParams;
struct RefusedHistoryRow;

// The years of history asked for a security that was never downloaded.
constexpr int kHistoryYearsAsked = 5;

struct RunFolders {
    std::string data;
    std::string temp;
    std::string updatePrices; // update/pt
    std::string updateNames; // update/nt
    std::string workingList;
    std::string updatesInfo;
};

// A line for the log list and, while an end-of-day run has it open, the run's log file.
void LogRunLine(const std::string& line);
// The data folder and its "temp" folder, each missing one reported through the host;
// then what saves a kill cut short left there is removed (RemoveKilledSaves) and the
// main program is set to list every security again.
bool FindDataAndTempFolders(CDownloadRunHost& host, RunFolders& folders);
// The "update/pt" folder.
bool FindUpdateFolder(CDownloadRunHost& host, RunFolders& folders);
// The working list's path, and that the list exists.
bool FindWorkingList(CDownloadRunHost& host, RunFolders& folders);
// Loads the working list; a list that cannot be read or holds no security is reported.
bool LoadWorkingList(CDownloadRunHost& host, const RunFolders& folders, CNameTable& list);
// The working list copied to "update/nt/nametable.csv", when that folder exists, by a
// run that has downloaded prices and hands them over with it. A run that got nothing
// writes none: a name table alone would wait there, and the main program's next start
// would offer it as update files.
void WriteNameTableUpdate(const RunFolders& folders);
// The parameters' message to the user, when there is one.
void ShowParametersMessage(CDownloadRunHost& host, const CWebReaderParams& params);
// Written to the log list and the run's log file: each damaged parameter file the
// chain's readers met, now, and each quote source host the chain gives up on, later.
void LogQuoteSourceProblems(CShareDataWebReaderChain& chain);
// The first rows of a security's history that were refused, each with why, to the log
// list and the run's log file; label: the security's code and name.
void LogRefusedRows(const std::string& label, const std::vector<RefusedHistoryRow>& refused);
// Tells the maker's server about the run (opcode 1 end of day, 2 latest prices), unless the
// program is being ended; failures are ignored.
void SendUsageReport(int listSize, int opcode);

// Why a run downloaded nothing, for the line that ends an unattended run.
namespace shortfall {
inline constexpr const char* kSetUp
    = "the data folder, its temp or update folder or the list of securities could not be used";
inline constexpr const char* kParameters
    = "the download parameters could not be had from the Kelvane server (the server may be down or the "
      "internet connection not working)";
inline constexpr const char* kServerStop = "the Kelvane server has stopped downloads for now";
inline constexpr const char* kWaitingFiles = "update files of an earlier download were still waiting";
inline constexpr const char* kNoSource = "no quote source gave data for any security";
inline constexpr const char* kSourcesStalled
    = "the quote sources stopped answering (their requests timed out), so they were not asked again";
inline constexpr const char* kSourcesFailed
    = "the quote sources answered with server errors (HTTP 500 and above)";
inline constexpr const char* kUpToDate = "every security was already up to date";
inline constexpr const char* kNoClosesYet
    = "not available yet (the quote sources show prices of the day with their time, not its close)";
inline constexpr const char* kDataCacheBusy = "Kelvane kept the price data busy";
inline constexpr const char* kStopped = "the download was stopped";
// A run whose sources gave nothing: they stopped answering, answered with
// server errors, or answered without data.
const char* NoSource(const CShareDataWebReaderChain& chain);
} // namespace shortfall

// printf-style text of up to 1023 characters.
std::string FormatText(const char* format, auto... values)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// "i/count code - name", or "i/count code" without a name; i counts from 1.
std::string SecurityProgressText(int i, int count, const char* code, const char* name);
// The date in the user's date format.
std::string UserDateText(const class CDate& date);
// Clears the status and progress lines.
void ClearStatusLines();
