/*
 * Updates securities from the web, either a whole code list behind a progress window or a single
 * code without one. UpdateDatabaseFromWeb finds the working list and hands it to
 * DownloadCodeListPrices, which checks that the source can be reached, opens the window and lets
 * DownloadEachSecurity go through the entries. Closes are fetched before the latest price, and
 * both are stored through the functions of web_prices. The cache is written once after the list,
 * not per security. Cancel is read from the meter, which the loop and the request waiter both
 * poll.
 */
#include "database/web_update.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <wx/defs.h>

#include "database/database_host.h"
#include "database/downloader_folders.h"
#include "database/price_access.h"
#include "database/program_functions.h"
#include "database/update_drivers.h"
#include "database/web_prices.h"
#include "foundation/frequent_callbacks.h"
#include "foundation/name_table.h"
#include "foundation/progress_meter.h"
#include "foundation/time_of_day.h"
#include "pricedata/price_data_library.h"

namespace {

constexpr const char* kNoInternet
    = "An internet connection does not appear to be available.\nYou will need to "
      "have a working internet connection to update the database via this method.";
constexpr const char* kNothingObtained = "Unable to obtain the requested information.\nThis may be due to an "
                                         "internet connection not being available.";
constexpr const char* kNoMultiDay = "Could not obtain multiple day (close price) data for ";
constexpr const char* kOnlyLatest = "Obtained single latest price data for ";
constexpr std::chrono::milliseconds kFullBarPause { 500 };

// Set for the length of UpdateDatabaseFromWeb, so that a command arriving through the pumped
// window messages cannot start a second update inside the first. Direct calls of
// DownloadCodeListPrices do not look at it.
bool running = false;

// The waiter of the update that runs lets its progress window's Cancel through.
void PumpDuringWebUpdate()
{
    WebRequestWaiter::KeepWaiting();
}

std::string NameAndCode(const char* name, const char* code)
{
    return std::string(name != nullptr ? name : "") + " (" + code + ")";
}

// Each security of the list in turn, behind the progress window, until the user
// cancels; the number updated.
int DownloadEachSecurity(const CNameTable& list, DatabaseProgressWindow& progress, unsigned char allowLatest)
{
    CProgressMeter& meter = progress.Meter();
    // The window's Cancel must get through every pump, or a click would be lost.
    const auto pump = [&meter] { meter.PumpWindow(); };
    // Lives until the function returns, so it covers the requests of the whole loop and is gone
    // before the caller destroys the progress window it refers to.
    WebUpdateWaiter waiter(progress);
    pump();
    int count = 0;
    const int n = list.GetNumRecs();
    for (int j = 0; j < n; ++j) {
        const char* code = list.GetCode(j);
        const char* name = list.GetName(j);
        if (code != nullptr && code[0] != '\0') {
            bool failed = false;
            // One-character codes skip the closes; failed then stays false, so they are not
            // counted even when a latest price is stored.
            if (std::char_traits<char>::length(code) > 1) {
                if (name != nullptr && name[0] != '\0')
                    meter.SetMessage(NameAndCode(name, code));
                pump();
                // Closes held up to date are no failure: nothing is asked for them.
                if (!CodeNeedsMultiDayUpdate(code)) {
                    ++count;
                } else if (GetMultipleDayClosePriceInformation(code, name, list.GetFlag(j), 1) < 1) {
                    // Cancelling makes a waiting request fail too, and that is not logged as
                    // missing data.
                    if (!meter.IsCancelled())
                        LogUserMessage((kNoMultiDay + NameAndCode(name, code)).c_str());
                    failed = true;
                } else {
                    ++count;
                }
            }
            pump();
            // failed is tested last, so the latest price is fetched whether or not the closes
            // came, yet a security counts once: closes and latest both stored add 1, latest alone
            // after failed closes adds 1, neither adds 0.
            if (allowLatest != 0 && code[0] != '^' && UpdateCodeLatestPrice(code, name, list.GetFlag(j))
                && failed) {
                ++count;
                LogUserMessage(
                    (kOnlyLatest + NameAndCode(name, code) + " (multiple closing price data unavailable)").c_str());
            }
        }
        meter.StepIt();
        pump();
        if (meter.IsCancelled())
            break;
        if (j == n - 1)
            std::this_thread::sleep_for(kFullBarPause);
    }
    return count;
}

} // namespace

WebUpdateWaiter::WebUpdateWaiter(DatabaseProgressWindow& progress)
    : WebRequestWaiter([&progress] {
        // Returning false gives up the waiting request. The window is held by reference and must
        // outlive the waiter.
        progress.Meter().PumpWindow();
        return !progress.Meter().IsCancelled();
    })
{
}

int UpdateDatabaseFromWeb(wxWindow* owner, unsigned char allowLatest)
{
    if (running)
        return 0;
    running = true;
    int count = 0;
    char path[512];
    if (GetWorkingCodeListPath(path, sizeof path)) {
        SetPdapiCallBackFrequentFunctionSafe(&PumpDuringWebUpdate);
        count = DownloadCodeListPrices(owner, path, allowLatest);
    }
    running = false;
    return count;
}

int DownloadCodeListPrices(wxWindow* owner, const char* listPath, unsigned char allowLatest)
{
    DatabaseHost& host = GetDatabaseHost();
    if (!GetWebPriceSource().Reachable()) {
        NoticeOrLog(kNoInternet, owner);
        return 0;
    }
    host.PumpPendingMessages();
    CNameTable list;
    int count = 0;
    if (listPath != nullptr && list.LoadCodeNameText(listPath) == 0) {
        int n = list.GetNumRecs();
        std::unique_ptr<DatabaseProgressWindow> progress;
        // Each security's files go through the library's updater, so its progress callback is
        // cleared before this window takes over.
        SetLocalUpdateCallbackProgressNotifyFunction(nullptr, nullptr);
        progress = host.OpenProgress(owner, { "Downloading Data and Updating Database", "", n, true });
        count = DownloadEachSecurity(list, *progress, allowLatest);
        // A run the user cancelled has nothing to explain.
        if (count == 0 && !progress->Meter().IsCancelled())
            ReportNothingObtained(owner);
        progress.reset();
        // Securities already up to date are in the count, so the cache can be written without a
        // new price. After a cancel, what was stored before it is still written.
        if (count > 0)
            WriteDatabaseCache(0, owner);
    }
    host.ShowNewerVersionNotices();
    return count;
}

void ReportNothingObtained(wxWindow* owner)
{
    if (IsScheduledUpdateRunning())
        LogUserMessage(kNothingObtained);
    else
        GetDatabaseHost().MessageBox(
            kNothingObtained, "Cannot Obtain Requested Information", wxOK | wxICON_WARNING, owner);
}

bool UpdateCodeLatestPrice(const char* code, const char* name, unsigned char flag)
{
    if (code == nullptr || code[0] == '^')
        return false;
    CDate date;
    CTimeOfDay time;
    LatestPriceInfo info;
    unsigned char closeFlag = 0;
    // The && keeps UpdateSingleCode from getting values that no source filled; closeFlag carries
    // over whether the price is stored as a close or as a latest price.
    return GetLatestPriceInformation(code, name, flag, &date, &time, &info, &closeFlag)
        && UpdateSingleCode(code, name, flag, date, info, closeFlag, time);
}

bool UpdateCodeFromWeb(wxWindow* owner, const char* code, const char* name, unsigned char flag)
{
    GetMultipleDayClosePriceInformation(code, name, flag, 1);
    bool stored = UpdateCodeLatestPrice(code, name, flag);
    // Asks the library instead of testing stored, because the closes may have changed the database
    // although no latest price came.
    if (PriceDataModifiedSinceLastReadFromFile())
        WriteDatabaseCache(0, owner);
    GetDatabaseHost().ShowNewerVersionNotices();
    return stored;
}
