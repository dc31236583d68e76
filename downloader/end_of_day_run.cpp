/*
 * Downloads the missing daily histories of a working list and, once the market has shut, the
 * closing prices through m_latest. Run prepares folders and log and asks about waiting files;
 * Download then gets the parameters and the list, and the histories are fetched under the data
 * mutex, one security at a time. Counts come back as return values, while the reason for an empty
 * run travels beside them in m_shortfall, which starts as a set-up failure, is overwritten by
 * later steps and is cleared by ReportOutcome on success. A stop is polled between steps and keeps
 * what was already downloaded.
 */
#include "downloader/end_of_day_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <thread>
#include <vector>

#include "downloader/download_log.h"
#include "downloader/download_parameters.h"
#include "downloader/download_run_host.h"
#include "downloader/download_run_steps.h"
#include "downloader/downloader_utils.h"
#include "downloader/files/requires_update_list.h"
#include "downloader/latest_price_run.h"
#include "downloader/main_program.h"
#include "downloader/named_mutex_wait.h"
#include "downloader/pending_update_files.h"
#include "downloader/program_version.h"
#include "downloader/text_hooks.h"
#include "foundation/cdate.h"
#include "foundation/data_cache_mutex.h"
#include "foundation/name_table.h"
#include "web/history_screening.h"
#include "web/share_data_web_reader_chain.h"
#include "web/web_reader_params.h"

namespace {

constexpr int kEndOfDayUsageOpcode = 1;

constexpr const char* kWarningStatus = "Do not do a data update in Kelvane until this has completed.";
// FormatText fills the single %-d with the number of waiting files, so an edit of this text must
// keep exactly that one integer field.
constexpr const char* kPendingQuestion
    = "There are already %-d update files in the update folder.\n"
      "This is probably because you have not yet completed an update from Kelvane (menu option "
      "data->update)\n"
      "since you last used this data downloader.\n"
      "If you are unsure, you should start up Kelvane now and select the data->update option from the "
      "Kelvane "
      "application.\n"
      "When that is complete, select yes and carry on with this download anyway.\n"
      "If you don't do an update from Kelvane before proceeding, you may end up with gaps in your data.\n\n"
      "Continue?";
constexpr const char* kNoParametersMessage
    = "Problem connecting to remote server.\n"
      "The remote server may be down or your internet connection may not be working.\n"
      "A functioning internet connection is required to run this program.";
constexpr const char* kDataCacheBusy
    = "Kelvane kept the price data busy, so nothing was downloaded. Try again once its update has finished.";
constexpr const char* kUpdateNow = "You can now do a data update (menu option data->update) from Kelvane.";
constexpr const char* kTerminated = "Download process terminated by user";

CDate WeekdayBefore(CDate day)
{
    --day;
    return day;
}

// A security whose last downloaded day is the weekday before the last day asked for,
// or later, is not asked again that day.
bool IsUpToDate(const CDate& lastDownload, const CDate& to)
{
    return lastDownload >= WeekdayBefore(to);
}

// The day to count as downloaded: the newest kept, or a day before the first refused day
// asked for, early enough not to read as up to date, so that the next run asks for that
// day again (also a refused row of today's).
CDate LastSoundDay(
    const CDate& newest, const CDate& from, const CDate& to, std::span<const RefusedHistoryRow> refused)
{
    CDate last = newest;
    const CDate askedAgain = WeekdayBefore(WeekdayBefore(to));
    for (const RefusedHistoryRow& row : refused) {
        // Rows without a valid date, or outside the days asked for, must not pull the result back.
        if (!row.date.Valid() || row.date < from || to < row.date)
            continue;
        last = std::min({ last, WeekdayBefore(row.date), askedAgain });
    }
    return last;
}

// Keeps the window alive while the user reads the warning.
void PauseWithPump(long milliseconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

CEndOfDayRun::CEndOfDayRun(CDownloadRunHost& host, CLatestPriceRun& latest)
    : m_host(host)
    , m_latest(latest)
{
}

// Calls the steps in order and turns their outcome into one bool. Each way out after m_busy is set
// passes the line that clears it, so a new early return in between would block later runs.
bool CEndOfDayRun::Run(bool* closesFetched)
{
    bool ignored = false;
    // A caller may pass null; closes then refers to the local variable, so the steps below can set
    // it without a test.
    bool& closes = closesFetched ? *closesFetched : ignored;
    closes = false;
    // Messages are pumped during a run, so a second start can arrive while the first is still
    // working. It is turned away before m_shortfall or the status lines of the running one are
    // touched.
    if (m_busy || QuitRequested())
        return false;
    m_busy = true;
    m_lockFailed = false;
    // This reason stands until a later step replaces it, so a failed folder search needs no text
    // of its own here.
    m_shortfall = shortfall::kSetUp;
    StopRequested(false, true);
    CRunRequestWaiter waiter;
    ClearStatusLines();
    ShowStatusText(kWarningStatus);
    PauseWithPump(m_startPauseMs);

    bool result = false;
    RunFolders folders;
    // The log is kept in the temp folder, so it can be opened only after that folder is found.
    if (FindDataAndTempFolders(m_host, folders)) {
        CDownloadLog& log = GetDownloadLog();
        log.Open(CDownloadLog::PathForNow(folders.temp).c_str());
        CDate today;
        today.SetToday();
        LogRunLine(
            FormatText("Start download %s  %s", UserDateText(today).c_str(), GetCurrentTimeText().c_str()));
        if (FindUpdateFolder(m_host, folders) && ConfirmPendingFiles(folders))
            result = Download(folders, closes);
        log.Close();
    }
    AddLogLine(" ");
    m_busy = false;
    return result;
}

// True means go on. Without waiting files, or in an unattended run, nobody is asked.
bool CEndOfDayRun::ConfirmPendingFiles(const RunFolders& folders)
{
    int pending = CountPendingUpdateFiles(folders.updatePrices);
    if (pending == 0 || m_host.IsUnattended())
        return true;
    ClearStatusLines();
    if (m_host.AskYesNo(FormatText(kPendingQuestion, pending)))
        return true;
    // A program being ended closes the question with its safe answer, No,
    // which is nobody's answer.
    if (StopRequested())
        return EndStopped();
    m_shortfall = shortfall::kWaitingFiles;
    return false;
}

// The constant false lets a caller stop and report in one statement.
bool CEndOfDayRun::EndStopped()
{
    LogRunLine(kTerminated);
    m_shortfall = shortfall::kStopped;
    return false;
}

// Gets the parameters and the working list, runs the downloads and sends the usage report. The two
// early returns, for no list and for no parameters, send no report.
bool CEndOfDayRun::Download(RunFolders& folders, bool& closes)
{
    if (!FindWorkingList(m_host, folders))
        return false;
    auto params = GetDownloadParameters(folders.temp.c_str());
    // A stop can also leave the parameters missing. It is tested first, so the user who stopped
    // the run is not told that the connection failed.
    if (!params && StopRequested())
        return EndStopped();
    if (!params) {
        ClearStatusLines();
        m_host.ShowMessage(kNoParametersMessage);
        m_shortfall = shortfall::kParameters;
        return false;
    }
    ShowParametersMessage(m_host, *params);
    bool result = false;
    CNameTable list;
    bool loaded = false;
    // A set stop flag leaves loaded false: nothing is downloaded, but the usage report still goes
    // out, with 0 securities.
    if (params->GetStopFlag()) {
        m_shortfall = shortfall::kServerStop;
    } else {
        // An address of 8 characters or fewer, the empty one included, is not opened.
        if (params->GetBrowserUrl().size() > 8)
            m_host.OpenInBrowser(params->GetBrowserUrl());
        loaded = LoadWorkingList(m_host, folders, list);
    }
    if (loaded) {
        SilenceMainProgramQuestions();
        int n = DownloadHistoriesUnderLock(list, *params, folders, &closes);
        // Written before ReportOutcome, which may hand over to the main program. A count of 0
        // leaves the name table update alone.
        if (n > 0)
            WriteNameTableUpdate(folders);
        result = ReportOutcome(n);
    }
    SendUsageReport(loaded ? list.GetNumRecs() : 0, kEndOfDayUsageOpcode);
    return result;
}

// Maps the count and m_lockFailed to the final texts and the result of the run. With a count of 0
// and the lock obtained, m_shortfall keeps the reason DownloadHistories stored.
bool CEndOfDayRun::ReportOutcome(int downloaded)
{
    ShowStatusText("Done.");
    // A failed lock also yields a count of 0, so it must be tested before the count or the user
    // would read the wrong reason.
    if (m_lockFailed) {
        ShowProgressText(StopRequested() ? kTerminated : kDataCacheBusy);
        m_shortfall = StopRequested() ? shortfall::kStopped : shortfall::kDataCacheBusy;
        return false;
    }
    if (downloaded <= 0) {
        ShowProgressText("No files were processed.");
        return false;
    }
    m_shortfall = nullptr;
    m_completed = true;
    // When the host does not take over the update, the user is told to start it by hand.
    if (m_host.UpdateMainProgramAfterEndOfDay()) {
        m_host.HandOverToMainProgram(true);
    } else {
        ShowStatusText("");
        ShowProgressText(kUpdateNow);
    }
    return true;
}

// Returns the larger of the two counts, histories or closing prices, and 0 with m_lockFailed set
// when the mutex was not obtained. closesFetched may be null.
int CEndOfDayRun::DownloadHistoriesUnderLock(
    const CNameTable& list, const CWebReaderParams& params, const RunFolders& folders, bool* closesFetched)
{
    if (closesFetched)
        *closesFetched = false;
    PumpPendingMessages();
    int n = 0;
    {
        // The wait lasts at most m_dataCacheWaitMs, by default 1,200,000 ms or 20 minutes, and the
        // callback ends it early on a stop. The enclosing braces release the mutex before the
        // closing prices are fetched.
        CNamedMutexLock lock(
            OpenDataCacheMutex(folders.data), m_dataCacheWaitMs, [] { return StopRequested(); });
        if (!lock.Obtained()) {
            m_lockFailed = true;
            LogRunLine(StopRequested() ? kTerminated : kDataCacheBusy);
            return 0;
        }
        n = DownloadHistories(list, folders);
    }
    if (!IsMarketShut(params) || StopRequested())
        return n;
    LogRunLine("Getting latest available closing price...");
    int closes = m_latest.Run(true, false);
    if (closesFetched)
        *closesFetched = true;
    // The counts are not added: 3 histories and 10 closes give 10. When the histories were all up
    // to date, 0 and 10 also give 10, so ReportOutcome treats the run as a success.
    return std::max(n, closes);
}

// Walks the list in order, skipping entries without a code, and leaves in m_shortfall the reason
// that applies should the total stay at 0. The caller is expected to hold the data mutex.
int CEndOfDayRun::DownloadHistories(const CNameTable& list, const RunFolders& folders)
{
    ShowStatusText("Downloading share data...");
    int count = list.GetNumRecs();
    CRequiresUpdateList updates;
    updates.Load(folders.updatesInfo.c_str());
    // The chain keeps a pointer to updates, which is therefore declared first and outlives it.
    CShareDataWebReaderChain chain(&updates, folders.data);
    LogQuoteSourceProblems(chain);
    PumpPendingMessages();
    int downloaded = 0;
    int upToDate = 0;
    for (int i = 0; i < count; ++i) {
        const char* code = list.GetCode(i);
        if (!code || !*code)
            continue;
        const char* name = list.GetName(i);
        std::string label = std::string(code) + " " + (name ? name : "");
        ShowProgressText(SecurityProgressText(i + 1, count, code, name).c_str());
        CDate from, to;
        updates.GetLastDownloadDate(code, &from, &to, kHistoryYearsAsked);
        // Here from still holds the last downloaded day, which is what IsUpToDate compares.
        if (IsUpToDate(from, to)) {
            LogRunLine(FormatText("Data for %s is up to date", label.c_str()));
            ++upToDate;
        } else if (DownloadHistory(chain, updates, folders.updatePrices, code, name, from, to)) {
            ++downloaded;
        }
        // Pumping comes before the test, so a Stop pressed during the last download takes effect
        // before the next one begins.
        PumpPendingMessages();
        if (StopRequested()) {
            LogRunLine(kTerminated);
            break;
        }
    }
    // Reached after a stop as well, so the dates recorded for the securities already done are not
    // lost.
    updates.Save(folders.updatesInfo.c_str());
    // A stop outranks the other reasons. With 5 of 5 securities up to date the reason is
    // kUpToDate; with 4 of 5 it comes from the chain. It is set even when something was
    // downloaded, and ReportOutcome then clears it.
    m_shortfall = StopRequested()                       ? shortfall::kStopped
        : upToDate > 0 && upToDate == list.GetNumRecs() ? shortfall::kUpToDate
                                                        : shortfall::NoSource(chain);
    LogRunLine(FormatText("A total of %-d were downloaded out of %d requested", downloaded, count));
    return downloaded;
}

// Downloads to a .new file, checks it and only then renames it over the waiting one. A last
// download date is recorded only on full success. The start day is taken by value because it may
// be moved back here.
bool CEndOfDayRun::DownloadHistory(CShareDataWebReaderChain& chain, CRequiresUpdateList& updates,
    const std::string& updateFolder, const char* code, const char* name, CDate from, const CDate& to)
{
    std::string label = std::string(code) + " " + (name ? name : "");
    std::string path = updateFolder + "/" + code + ".csv";
    // A file the main program has not applied yet is replaced, so the new one must
    // reach back as far as it does or its days would be lost. It is downloaded beside
    // the waiting file, which gives way only to a history that does reach back.
    CDate pendingStart = PendingHistoryOldestDate(path.c_str());
    // With a last download on 10 March and a waiting file that starts on 3 March, the history is
    // asked for from 3 March.
    if (pendingStart.Valid() && pendingStart < from)
        from = pendingStart;
    const std::string fresh = path + ".new";
    CDate oldest, newest;
    bool fetched = chain.DownloadHistoryToFile(fresh.c_str(), code, name, from, to, &oldest, &newest);
    LogRefusedRows(label, chain.HistoryRefusals());
    // A fetch that reports success still needs both end days. When both are invalid, the text
    // names the 'to' date.
    if (fetched && (!newest.Valid() || !oldest.Valid())) {
        // An empty answer, an error page or a cut-off file: nothing the main program could apply.
        const bool toInvalid = !newest.Valid();
        std::string text = FormatText(
            toInvalid ? "The 'to' date is invalid: (%s) for %s" : "The 'from' date is invalid: (%s) for %s",
            UserDateText(toInvalid ? newest : oldest).c_str(), code);
        ShowProgressText(text.c_str());
        LogRunLine(text);
        fetched = false;
    }
    if (fetched) {
        const std::string stays = WhyTheWaitingHistoryStays(path, code, label, oldest, chain.AnswerRefusals());
        // A non-empty text is the reason to keep the waiting file. The fresh one is deleted and no
        // date is recorded, so the list does not claim days the kept file may lack.
        if (!stays.empty()) {
            std::remove(fresh.c_str());
            LogRunLine(stays);
            return false;
        }
    }
    if (fetched && std::rename(fresh.c_str(), path.c_str()) != 0) {
        LogRunLine(FormatText("ERROR, could not write %s: %s", path.c_str(), std::strerror(errno)));
        fetched = false;
    }
    // Failed fetches, invalid dates and a failed rename all meet here, so no half-finished .new
    // file stays behind.
    if (!fetched) {
        std::remove(fresh.c_str());
        LogRunLine(FormatText("ERROR, attempt to download %s (%s to %s) failed.", label.c_str(),
            UserDateText(from).c_str(), UserDateText(to).c_str()));
        std::string text = FormatText("Could not download data for %s (%s)", code, name ? name : "");
        ShowProgressText(text.c_str());
        LogRunLine(text);
        if (pendingStart.Valid())
            LogRunLine(FormatText("The waiting update file of %s is kept.", code));
        return false;
    }
    // The recorded day can be earlier than the newest day logged below when rows were refused. The
    // moved-back start counts, so refused rows of the waiting file's days are included.
    updates.SetLastDownloadDate(code, LastSoundDay(newest, from, to, chain.AnswerRefusals()));
    LogRunLine(FormatText("Data for %s up to %s downloaded", label.c_str(), UserDateText(newest).c_str()));
    return true;
}
