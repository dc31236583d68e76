/*
 * Fetches the latest prices and turns them into update files in two phases that meet in the ".lp"
 * files of the temp folder. Run guards against a second run, calls DownloadLatestPrices, and goes
 * on to WriteLatestPriceUpdateFiles only when at least one price was stored. The writer walks the
 * working list again, takes the data cache mutex, and passes each record it can load to
 * WriteLatestPrice, which decides which files receive it. The two phases share no list of results,
 * so the writer also picks up ".lp" files an earlier run left behind.
 */
#include "downloader/latest_price_run.h"

#include <cstdio>
#include <vector>

#include "downloader/download_parameters.h"
#include "downloader/download_run_host.h"
#include "downloader/download_run_steps.h"
#include "downloader/downloader_folders.h"
#include "downloader/downloader_utils.h"
#include "downloader/files/day_update_file_set.h"
#include "downloader/files/intraday_file.h"
#include "downloader/files/latest_price_file.h"
#include "downloader/files/requires_update_list.h"
#include "downloader/main_program.h"
#include "downloader/named_mutex_wait.h"
#include "downloader/program_version.h"
#include "downloader/pulldock_settings.h"
#include "downloader/text_hooks.h"
#include "foundation/cdate.h"
#include "foundation/data_cache_mutex.h"
#include "foundation/file_checks.h"
#include "foundation/name_table.h"
#include "platform/clock.h"
#include "web/share_data_web_reader_chain.h"
#include "web/web_reader_params.h"

namespace {

constexpr int kLatestUsageOpcode = 2;
constexpr const char* kLatestRunTerminated = "Process terminated by user";
// A cache below this holds no security's history worth keeping.
constexpr int64_t kSmallestUsefulCache = 4096;

// Into the log list, and into the log file of the end-of-day run that fetches
// the day's closes through this run, so that its failures are there too.
void Log(const std::string& line)
{
    LogRunLine(line);
}

// Both phases build the path here; if they differed, the writer would find none of the prices just
// fetched.
std::string LatestPricePath(const std::string& tempFolder, const char* code)
{
    return tempFolder + "/" + code + ".lp";
}

std::string PriceLogLine(const char* code, const char* name, double price, bool closeFlag, const CDate& date,
    const std::string& timeText)
{
    // With a name the line starts "ABC, Some Name:", without one just "ABC:". The price is padded
    // to nine characters so that prices line up.
    std::string who = name && *name ? std::string(code) + ", " + name : std::string(code);
    if (closeFlag)
        return FormatText(
            "%s: latest price %9.2f at CLOSE on %s", who.c_str(), price, UserDateText(date).c_str());
    return FormatText("%s: latest price %9.2f at %s (%s)", who.c_str(), price, timeText.c_str(),
        UserDateText(date).c_str());
}

// The working list the writer goes through; false when any folder or the list is missing.
bool FindWriterInputs(RunFolders& folders, CNameTable& list)
{
    folders.data = GetKelvaneDataDirectory();
    if (folders.data.empty())
        return false;
    const DataFolderLayout layout(folders.data);
    folders.temp = layout.TempDir();
    folders.updatePrices = layout.PriceUpdateDir();
    folders.updateNames = layout.NameTableUpdateDir();
    folders.updatesInfo = layout.UpdatesInfoPath();
    char path[kDownloaderPathCapacity] = {};
    if (!IsDirectory(folders.temp.c_str()) || !IsDirectory(folders.updatePrices.c_str())
        || !GetWorkingCodeListPath(path, sizeof path) || !FileExists(path))
        return false;
    folders.workingList = path;
    // LoadCodeNameText reports success as 0.
    return list.LoadCodeNameText(path) == 0;
}

} // namespace

// A close goes into both files of its date: the latest-price line keeps its
// volume, and the close-price line (applied after it) tells the main program it
// is the close, where a latest-price line alone is a price of the day.
struct CLatestPriceRun::DayFiles {
    explicit DayFiles(const std::string& folder)
        : folder(folder)
        , latest(folder, true)
        , closes(folder, false)
    {
    }
    // The latest-price file of the date, opened on first use: replaced when the
    // run starts afresh or the file is new, else added to.
    CDayUpdateFile* Latest(const CDate& date, bool startAfresh)
    {
        // With startAfresh false, the first price of a date without a file asks for "w"; once that
        // file exists, later prices of the date ask for "a".
        const bool replace = startAfresh || !CDayUpdateFile(date, folder.c_str(), true).Exists();
        return latest.Get(date, replace ? "w" : "a");
    }
    // Always added to: the file may hold closes of a history download still waiting.
    CDayUpdateFile* Close(const CDate& date) { return closes.Get(date, "a"); }

    // Kept beside the two sets because the existence test in Latest builds its own file object
    // from it.
    std::string folder;
    CDayUpdateFileSet latest;
    CDayUpdateFileSet closes;
};

const char* const kFirstLatestQuestion
    = "You ideally should complete a 'Download End of Day Data' at least one time successfully before doing "
      "'Download Latest Price Data'.\nIf you contiune to do a 'Download Latest Price Data' now, your "
      "database start "
      "date will be today and you therefore you will not have much price history.\nDoing 'Download End of "
      "Day "
      "Data' first will produce a more suitable database start date.\n\nAre you sure you want to continue?";

bool ShouldWarnBeforeFirstLatest(bool endOfDayCompletedHere)
{
    if (endOfDayCompletedHere || GetPulldockSetting(pulldock_setting::EndOfDayCompleted) != 0)
        return false;
    int64_t size = 0;
    // A size that cannot be found counts as a missing cache. At 4095 bytes the question is asked,
    // at 4096 it is not.
    return !GetPriceCacheFileSize(&size) || size < kSmallestUsefulCache;
}

std::string ContinuousNextRunText(int minutes)
{
    // The wait is added in seconds before the conversion to local time, so hours and midnight
    // carry over by themselves: 5 minutes after 23:58:30 gives 00:03:30.
    std::time_t next = platform::Now() + static_cast<std::time_t>(minutes) * 60;
    std::tm local {};
    localtime_r(&next, &local);
    return FormatText(
        "Set to get latest data every %-d minutes, next run will be at %02d:%02d:%02d, press 'Stop' to "
        "end...",
        minutes, local.tm_hour, local.tm_min, local.tm_sec);
}

CLatestPriceRun::CLatestPriceRun(CDownloadRunHost& host)
    : m_host(host)
{
}

int CLatestPriceRun::Run(bool closesOnly, bool startAfresh)
{
    // The loops below pump messages, so Run can be reached again while it is still working. Such a
    // call leaves before it touches m_closesOnly or the stop request of the run in progress.
    if (m_busy || QuitRequested())
        return 0;
    // DownloadLatestPriceFiles takes no such argument and reads this member, while the writer is
    // given the flag directly.
    m_closesOnly = closesOnly;
    Log(FormatText("Start downloading latest data at %s", GetCurrentTimeText().c_str()));
    m_busy = true;
    // Clears a stop left from before; otherwise the download would end after its first security.
    StopRequested(false, true);
    CRunRequestWaiter waiter;
    ClearStatusLines();
    int count = DownloadLatestPrices();
    Log(FormatText(count > 0 ? "Finished downloading latest data at %s"
                             : "Finished but could not download any data at %s",
        GetCurrentTimeText().c_str()));
    bool written = false;
    if (count > 0) {
        Log("Processing latest price data...");
        written = WriteLatestPriceUpdateFiles(closesOnly, startAfresh);
        Log("Finished Processing latest price data.");
    }
    // The host is asked only after files were written, and m_busy stays true through the
    // hand-over, so no new run can start during it.
    if (written && m_host.UpdateMainProgramAfterLatest())
        m_host.HandOverToMainProgram(true);
    m_busy = false;
    return count;
}

int CLatestPriceRun::DownloadLatestPrices()
{
    ClearStatusLines();
    // Set first, so that each early return of the folder and list checks leaves a reason for
    // WhyNothingDownloaded.
    m_shortfall = shortfall::kSetUp;
    RunFolders folders;
    if (!FindDataAndTempFolders(m_host, folders) || !FindUpdateFolder(m_host, folders)
        || !FindWorkingList(m_host, folders))
        return 0;
    auto params = GetDownloadParameters(folders.temp.c_str());
    if (!params) {
        // A missing result can mean a stop as well as a failure. The request is read once so that
        // the logged line and the stored reason agree.
        const bool stopped = StopRequested();
        Log(stopped ? kLatestRunTerminated : "There is a problem reading the download parameters file.");
        m_shortfall = stopped ? shortfall::kStopped : shortfall::kParameters;
        return 0;
    }
    ShowParametersMessage(m_host, *params);
    int count = 0;
    CNameTable list;
    bool loaded = false;
    if (params->GetStopFlag()) {
        m_shortfall = shortfall::kServerStop;
    } else {
        loaded = LoadWorkingList(m_host, folders, list);
        if (loaded) {
            SilenceMainProgramQuestions();
            count = DownloadLatestPriceFiles(list, *params, folders.temp, folders.updatesInfo);
            // A stop outranks what the sources reported, but one price is enough to clear the
            // reason: a run stopped after 3 prices counts as having downloaded.
            m_shortfall = count > 0 ? nullptr : StopRequested() ? shortfall::kStopped : m_sourcesGaveNothing;
        }
    }
    // Reached also when the stop flag in the parameters kept the list from loading, in which case
    // 0 securities are reported.
    SendUsageReport(loaded ? list.GetNumRecs() : 0, kLatestUsageOpcode);
    return count;
}

int CLatestPriceRun::DownloadLatestPriceFiles(const CNameTable& list, const CWebReaderParams& params,
    const std::string& tempFolder, const std::string& updatesInfoPath)
{
    CRequiresUpdateList updates;
    // The result is not checked: without a readable file the list is empty and the download goes
    // on with no known symbols.
    updates.Load(updatesInfoPath.c_str());
    CShareDataWebReaderChain chain(&updates, GetKelvaneDataDirectory());
    LogQuoteSourceProblems(chain);
    // One buffer serves all securities, so its content is good only until the next download.
    std::vector<char> page(static_cast<size_t>(params.GetPageBufferSize()));
    int count = list.GetNumRecs();
    int fetched = 0;
    int notClosed = 0;
    for (int i = 0; i < count; ++i) {
        const char* code = list.GetCode(i);
        if (!code || !*code || code[0] == '^')
            continue;
        const char* name = list.GetName(i);
        ShowProgressText(SecurityProgressText(i + 1, count, code, name).c_str());
        QuoteRecord quote;
        bool closeFlag = false;
        CDate date;
        std::string timeText;
        std::string path = LatestPricePath(tempFolder, code);
        if (chain.DownloadLatestPrice(path.c_str(), true, code, name, page.data(), page.size(), &quote,
                &closeFlag, &date, &timeText)) {
            Log(PriceLogLine(code, name, quote.price, closeFlag, date, timeText));
            if (m_closesOnly && !closeFlag) {
                // The chain was given this path to store the price in, so the file must go or the
                // writer would find it. The price then counts as not closed rather than fetched.
                std::remove(path.c_str());
                ++notClosed;
            } else {
                ++fetched;
            }
        } else {
            Log(FormatText("ERROR, attempt to download %s %s failed", code, name ? name : ""));
            std::string text = FormatText("Could not download data for %s (%s)", code, name ? name : "");
            ShowProgressText(text.c_str());
            Log(text);
        }
        PumpPendingMessages();
        // Tested after the security is finished, so its price is still counted and its file stays
        // for the writer.
        if (StopRequested()) {
            Log(kLatestRunTerminated);
            break;
        }
    }
    // One price that was not yet a close is enough to give that as the reason, ahead of source
    // trouble. It is worked out even after a good download, where the caller ignores it.
    m_sourcesGaveNothing = notClosed > 0 ? shortfall::kNoClosesYet : shortfall::NoSource(chain);
    return fetched;
}

bool CLatestPriceRun::WriteLatestPriceUpdateFiles(bool closesOnly, bool startAfresh)
{
    // Found before the folder's lock is waited for: finding may ask the user.
    RunFolders folders;
    CNameTable list;
    if (!FindWriterInputs(folders, list))
        return false;
    CRequiresUpdateList updates;
    updates.Load(folders.updatesInfo.c_str());
    // Held until this method returns, so the day files and the name table update are all written
    // under it. The callback lets a stop request end the wait early.
    CNamedMutexLock lock(OpenDataCacheMutex(folders.data), m_dataCacheWaitMs, [] { return StopRequested(); });
    if (!lock.Obtained()) {
        Log(StopRequested() ? kLatestRunTerminated
                            : "Kelvane kept the price data busy, so the latest prices were not written. Try "
                              "again once its update has finished.");
        return false;
    }
    CDate latestWeekday;
    latestWeekday.SetLatestWeekDay();
    GetIntradayDirectory(nullptr, 0, &latestWeekday);
    DayFiles dayFiles(folders.updatePrices);
    int count = list.GetNumRecs();
    for (int i = 0; i < count; ++i) {
        const char* code = list.GetCode(i);
        if (!code || !*code)
            continue;
        ShowProgressText(SecurityProgressText(i + 1, count, code, list.GetName(i)).c_str());
        std::string path = LatestPricePath(folders.temp, code);
        if (!FileExists(path.c_str()))
            continue;
        CLatestPriceFile latest(path.c_str());
        if (latest.Load())
            WriteLatestPrice(latest, code, updates, dayFiles, closesOnly, startAfresh);
        else
            Log(FormatText("Error reading file %s", path.c_str()));
        // Deleted whatever became of it: written, left out by WriteLatestPrice or unreadable. A
        // damaged file is therefore logged once and not met again by the next run.
        std::remove(path.c_str());
        PumpPendingMessages();
    }
    // Both sets are closed while the mutex is still held, so the lines are complete before another
    // process can take it.
    dayFiles.latest.CloseAll();
    dayFiles.closes.CloseAll();
    WriteNameTableUpdate(folders);
    return true;
}

void CLatestPriceRun::WriteLatestPrice(const CLatestPriceFile& latest, const char* code,
    const CRequiresUpdateList& updates, DayFiles& dayFiles, bool closesOnly, bool startAfresh)
{
    CDate date;
    std::string timeText;
    bool closeFlag = false;
    double price = 0;
    int32_t volume = 0;
    latest.Get(&date, &timeText, &closeFlag, &price, &volume);
    // The download phase has removed its own prices that are no close; this catches files left by
    // an earlier run that was not limited to closes.
    if (closesOnly && !closeFlag)
        return;
    char intraday[kDownloaderPathCapacity] = {};
    // Done before the history test below, so the intraday log also gets prices of a day that is
    // not sent on. The two zeros fill the record's second and third values.
    if (GetIntradayDirectory(intraday, sizeof intraday, &date))
        CIntradayFile(intraday, code).AppendRecord(timeText.c_str(), price, 0, 0, volume);
    // A day the last history download already holds is not sent twice.
    CDate lastDownload, to;
    // lastDownload is a recorded date only when the call returns true; otherwise it is a computed
    // start that says nothing about held days. With history up to the 14th, a price of the 14th is
    // dropped and one of the 15th is sent.
    if (updates.GetLastDownloadDate(code, &lastDownload, &to, kHistoryYearsAsked) && lastDownload >= date)
        return;
    if (CDayUpdateFile* file = dayFiles.Latest(date, startAfresh))
        file->WriteLatestLine(code, price, static_cast<uint32_t>(volume));
    if (closeFlag)
        if (CDayUpdateFile* file = dayFiles.Close(date))
            file->WriteCloseLine(code, price);
}
