#include "database/update_drivers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <wx/defs.h>

#include "database/database_host.h"
#include "database/downloader_folders.h"
#include "database/price_access.h"
#include "database/program_functions.h"
#include "foundation/progress_meter.h"
#include "foundation/registry_helpers.h"
#include "pricedata/archive_problems.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {

constexpr const char* kAlternativeUpdateDir = "AlternativeUpdateDir";
constexpr const char* kUpdateHelpTopic = "/KelvaneHtmlHelpFiles/dataupdate.html";
constexpr int kAlternativeFolderNoticeBit = 0x01;
constexpr int kNoUpdateFilesNoticeBit = 0x02;

constexpr const char* kUpdatingCaption = "Updating Database";
constexpr const char* kUpdatingMessage = "Data update is in progress";
constexpr const char* kErrorsWithLog
    = "There were errors updating the database.\nSee log file %s for details";
constexpr const char* kErrors = "There were errors updating the database.";
constexpr const char* kCreated
    = "Database has been created.\nNumber of days of data: %d days.\nStart date: %s\nEnd  date: %s\n"
      "You can now use the update option on the data menu to add data to an existing database.";
constexpr const char* kNoSuchFolder = "No database was created: the folder %s does not exist.";
constexpr const char* kNothingToCreateFrom
    = "No database was created: no closing-price files were found in %s.\nSee help for the files that are read.";
constexpr const char* kNoFilesInFolder = "There are no files in the update folder (%s).";
constexpr const char* kAskAlternativeFolder = "%s\nDo you wish to specify an alternative folder?";
constexpr const char* kFilesWillMove
    = "After the database has been updated, the update files are moved to folders under:\n%s and renamed "
      "according to their relevant dates.\nIf you wish to keep the files at %s as they are, then you should "
      "copy them to another folder first and then specify that as the update folder.\nPress cancel if you "
      "wish to preserve the files at %s.";
constexpr const char* kProblemsWithLog
    = "Some problems were encountered when updating the database.\nSee log file %s for details";
constexpr const char* kProblems = "There were problems updating the database.";
constexpr const char* kViewLog = "Do you wish to view the log file?";
constexpr const char* kFilesMoved = "The update files have been moved to folders under:\n%s.\nThe files have "
                                    "also been renamed according to their relevant dates.";
constexpr const char* kNotUpdated
    = "The database was not updated.\nThis may be because no update files of the expected type were found "
      "in the update folder.\nThere should be update files of the expected types in the update folder "
      "%s.\nSee help for details of which update files are supported.";
constexpr const char* kNothingNew
    = "The update files brought no new prices: the database already held every price in them.";
constexpr const char* kNoUpdateFiles = "No update files could be found";
constexpr const char* kWhereUpdateFilesGo = "The update files should ideally be placed in: %s.\nPress the "
                                            "help button for details about update files.";
constexpr const char* kDaysAdded = "Data base updated with %-d days of data";
constexpr const char* kNotWritten = "Data base not written: the update files wait for the next update";
constexpr const char* kNeedAccount
    = "You need to enter your Citifeed account details in the 'Data' panel of the preferences before you can "
      "use this function.";

// Whether the status bar was last told that the update files wait for the next
// update: a later update that writes the database takes the words back.
bool g_notWrittenShown = false;

void ShowUpdateStatus(const std::string& text)
{
    GetDatabaseHost().ShowStatusMessage(text);
    g_notWrittenShown = text == kNotWritten;
}

template <typename... Args> std::string Fill(const char* format, Args... args)
{
    int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

int ForwardProgress(void* context, int count, unsigned char step, const char* message)
{
    return ProgressMeterCallback(static_cast<CProgressMeter*>(context), count, step != 0, message);
}

// A progress window that the library reports to for the length of one call.
class LibraryProgress {
public:
    LibraryProgress(wxWindow* owner, const DatabaseProgressSpec& spec)
        : m_window(GetDatabaseHost().OpenProgress(owner, spec))
    {
        SetLocalUpdateCallbackProgressNotifyFunction(&ForwardProgress, &m_window->Meter());
    }
    ~LibraryProgress() { Close(); }
    bool Cancelled() { return m_window && m_window->Meter().IsCancelled(); }
    LibraryProgress(const LibraryProgress&) = delete;
    LibraryProgress& operator=(const LibraryProgress&) = delete;

    // Before anything is reported: the window goes and the library forgets it.
    void Close()
    {
        if (!m_window)
            return;
        m_window.reset();
        SetLocalUpdateCallbackProgressNotifyFunction(nullptr, nullptr);
        GetDatabaseHost().PumpPendingMessages();
    }

private:
    std::unique_ptr<DatabaseProgressWindow> m_window;
};

DatabaseProgressSpec UpdatingSpec(int range)
{
    return { kUpdatingCaption, kUpdatingMessage, range, true };
}

// `detail`, when given, names below the notice what was left out.
void ReportLibraryErrors(wxWindow* owner, const char* detail = "")
{
    if (GetLocalFilesToDBUpdateErrorFlag() == 0)
        return;
    const char* log = GetDayLogFile();
    std::string text = log != nullptr ? Fill(kErrorsWithLog, log) : kErrors;
    if (*detail != '\0')
        text += std::string("\n\n") + detail;
    NoticeOrLog(text.c_str(), owner);
}

void StartBreadthCalculations()
{
    StartAdvanceDeclineCalculation();
    StartStartNewHighsLowsCalculation();
}

// The steps that follow a successful update, in their fixed order.
void AfterUpdateSteps()
{
    RefreshViewsAfterDataUpdate();
    GetDatabaseHost().PumpPendingMessages();
    StartBreadthCalculations();
    SetScheduledUpdateRunning(false);
}

std::string StoredAlternativeFolder(const char* fallback)
{
    char buffer[512] = {};
    unsigned long size = sizeof buffer;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, kAlternativeUpdateDir, buffer, &size) == ERROR_SUCCESS
        && buffer[0] != '\0')
        return buffer;
    return OrEmpty(fallback);
}

// Asks for another folder when the update folder is empty. Sets *folder and
// *files when one was chosen; false when the user cancelled.
bool AskAlternativeFolder(wxWindow* owner, const char* updateDir, std::string* folder, int* files)
{
    DatabaseHost& host = GetDatabaseHost();
    std::string noFiles = Fill(kNoFilesInFolder, updateDir);
    if (IsScheduledUpdateRunning()) {
        LogUserMessage(noFiles.c_str());
        return true;
    }
    int answer = host.MessageBox(Fill(kAskAlternativeFolder, noFiles.c_str()), "No Update Files Found",
        wxYES_NO | wxICON_QUESTION, owner);
    if (answer != wxYES)
        return true;
    std::string chosen = StoredAlternativeFolder(updateDir);
    if (!host.BrowseForFolder(owner, "Select Update Folder", &chosen))
        return false;
    *folder = chosen;
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, kAlternativeUpdateDir, chosen.c_str());
    *files = DirectoryFileCount(chosen.c_str(), "*.*");
    const char* processed = OrEmpty(GetMainProcessedUpdatesDirectory());
    return host.OkCancelWithDontAskAgain(0, owner, "Information",
               Fill(kFilesWillMove, processed, chosen.c_str(), chosen.c_str()), kAlternativeFolderNoticeBit,
               false, kUpdateHelpTopic)
        != 0;
}

void ReportUpdateResult(wxWindow* owner, int result, const char* updateDir, UpdateRequest request)
{
    DatabaseHost& host = GetDatabaseHost();
    if (GetLocalFilesToDBUpdateErrorFlag() != 0) {
        const char* log = GetDayLogFile();
        NoticeOrLog(log != nullptr ? Fill(kProblemsWithLog, log).c_str() : kProblems, owner);
        // An unattended run cannot answer; the log line above says where to look.
        if (log != nullptr && !IsScheduledUpdateRunning()
            && host.MessageBox(kViewLog, "Kelvane", wxYES_NO | wxICON_QUESTION, owner) == wxYES)
            host.OpenFileWithShell(log);
    } else if (result != 0 || GetFilesAppliedByLastUpdate() > 0) {
        // Applied, also when they held only prices the database had or only names.
        AppendtoDayLogFile(Fill(kFilesMoved, OrEmpty(GetMainProcessedUpdatesDirectory())).c_str());
        if (result == 0 && request != UpdateRequest::Unasked)
            LogUserMessage(kNothingNew);
    } else if (request == UpdateRequest::Unasked) {
        return; // files nobody waited for that bring nothing: nobody needs telling
    } else if (IsScheduledUpdateRunning()) {
        LogUserMessage(Fill(kNotUpdated, updateDir).c_str());
    } else {
        host.OkCancelWithDontAskAgain(1, owner, "Information", Fill(kNotUpdated, updateDir),
            kNoUpdateFilesNoticeBit, true, kUpdateHelpTopic);
    }
}

} // namespace

std::string DaysOfDataText(int days)
{
    return "Number of days of data:" + std::to_string(days);
}

void RefreshViewsAfterDataUpdate()
{
    if (GetMainWindow() != nullptr)
        GetDatabaseHost().RefreshAllViews();
}

bool WriteDatabaseCache(int flag, wxWindow* owner)
{
    DatabaseHost& host = GetDatabaseHost();
    ShowUpdateStatus("Writing database...");
    const CPriceDataList* list = GetPriceDataList();
    int days = list != nullptr ? list->Size() : 0;
    std::optional<LibraryProgress> progress;
    if (days != 0)
        progress.emplace(owner,
            DatabaseProgressSpec {
                "Filing Database", "Writing data to database files...", std::min(days, 0xFFFF), false });
    bool ok = FilePriceDataListCache(flag, 0) == 0;
    progress.reset();
    host.PumpPendingMessages();
    ShowUpdateStatus("");
    return ok;
}

void CreateDatabaseFromDataFiles(wxWindow* owner)
{
    std::string folder;
    bool subfolders = true;
    if (!GetDatabaseHost().AskCreateDatabaseFolder(owner, &folder, &subfolders))
        return;
    std::optional<LibraryProgress> progress;
    if (owner != nullptr)
        progress.emplace(owner, UpdatingSpec(0));
    int days = CreateDatabaseFromClosingPriceFiles(folder.c_str(), subfolders ? 1 : 0);
    const bool cancelled = progress && progress->Cancelled();
    progress.reset();
    // Whatever came of it, the status bar counts the days of the database it
    // leaves, the new one or the one kept, over the help of the menu it came from.
    ShowUpdateStatus(DaysOfDataText(GetNumberOfDaysOfData()));
    ReportLibraryErrors(owner, OrEmpty(GetArchiveProblems()));
    if (days == 0) {
        // The database is as it was; say why unless the user stopped it or the errors were reported.
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            NoticeOrLog(Fill(kNoSuchFolder, folder.c_str()).c_str(), owner);
        else if (!cancelled && GetLocalFilesToDBUpdateErrorFlag() == 0)
            NoticeOrLog(Fill(kNothingToCreateFrom, folder.c_str()).c_str(), owner);
        return;
    }
    RefreshViewsAfterDataUpdate();
    StartBreadthCalculations();
    const CPriceDataList* list = GetPriceDataList();
    if (list != nullptr && list->StartDate() != nullptr && list->EndDate() != nullptr)
        AppMessageBox(Fill(kCreated, days, list->StartDate(), list->EndDate()).c_str(), owner, wxOK);
    SetScheduledUpdateRunning(false);
}

int UpdateDatabaseFromLocalFiles(wxWindow* owner, UpdateRequest request)
{
    // The day's copy of the downloader's list goes with update files that were
    // waiting: alone it would be an update of its own on every use, an empty
    // update folder would never be noticed, and files of no kind an update
    // reads would be said to have brought no new prices.
    if (NumberOfWaitingUpdateFiles() > 0)
        RefreshDefaultNameTable();
    int days = UpdateDatabaseFromUpdateFolder(owner, request);
    if (days == 0)
        return 0;
    AfterUpdateSteps();
    return days;
}

int UpdateDatabaseFromUpdateFolder(wxWindow* owner, UpdateRequest request)
{
    DatabaseHost& host = GetDatabaseHost();
    int days = UpdateDatabaseFromDataFiles(owner, request);
    const bool written = !PriceDataModifiedSinceLastReadFromFile();
    if (days > 0) {
        const std::string said = written ? Fill(kDaysAdded, days) : kNotWritten;
        ShowUpdateStatus(said);
        // Nobody watches the status bar at night: the message log keeps what the night did.
        if (IsScheduledUpdateRunning())
            LogUserMessage(said.c_str());
    } else if (written && g_notWrittenShown) {
        ShowUpdateStatus("");
    }
    host.ShowNewerVersionNotices();
    return days;
}

int UpdateDatabaseFromDataFiles(wxWindow* owner, UpdateRequest request)
{
    // Whichever way it ends, what the caller reads afterwards is of this update.
    ForgetDaysReceivedByLastUpdate();
    int files = NumberOfFilesInMainUpdateDirectory();
    if (files < 1)
        files = NumberOfPriceTableUpdateFiles();
    const char* updateDir = GetMainUpdateDirectory();
    std::string alternative;
    bool cancelled = false;
    // Only the menu command asks for another folder: a hand-over that brings no
    // file, the downloader having handed over nothing new, says nothing.
    const bool fromMenu = request == UpdateRequest::Asked;
    if (files == 0 && owner != nullptr && updateDir != nullptr && fromMenu)
        cancelled = !AskAlternativeFolder(owner, updateDir, &alternative, &files);
    if (cancelled)
        return 0;
    if (files == 0) {
        if (owner != nullptr && fromMenu) {
            LogUserMessage(kNoUpdateFiles);
            if (!IsScheduledUpdateRunning())
                GetDatabaseHost().OkCancelWithDontAskAgain(1, owner, "Information",
                    Fill(kWhereUpdateFilesGo, OrEmpty(updateDir)), kNoUpdateFilesNoticeBit, true,
                    kUpdateHelpTopic);
        }
        return 0;
    }
    std::optional<LibraryProgress> progress;
    if (files > 0)
        progress.emplace(owner, UpdatingSpec(std::min(files, 0xFFFF)));
    int result = UpdateShareDataFromLocalDataFiles(alternative.empty() ? nullptr : alternative.c_str());
    progress.reset();
    ReportUpdateResult(owner, result, OrEmpty(updateDir), request);
    return result;
}

int UpdateDatabaseViaCitifeed(wxWindow* owner)
{
    std::string id = thePreferences.GetCitifeedCustomerId();
    std::string password = thePreferences.GetCitifeedPassword();
    if (id.size() < 5 || password.size() < 3) {
        // An unattended run cannot fill in the preferences; the log says what is missing.
        NoticeOrLog(kNeedAccount, owner);
        if (!IsScheduledUpdateRunning())
            GetDatabaseHost().OpenPreferencesAtPage(owner, CPreferencesDlg::GetDataPageIndex());
        return 0;
    }
    std::optional<LibraryProgress> progress(std::in_place, owner, UpdatingSpec(1));
    int result = UpdateFromCitifeedAccount(
        id.c_str(), password.c_str(), thePreferences.GetUsingCitifeedPlusAccount() == 1 ? 1 : 0);
    progress.reset();
    ReportLibraryErrors(owner);
    if (result != 0)
        AfterUpdateSteps();
    return result;
}
