/*
 * Carries out the set-up and reporting steps of a download run. The Find functions fill one
 * RunFolders in stages; each reports its own failure through the host and returns false, so the
 * caller only has to stop. FindDataAndTempFolders comes first, because FindUpdateFolder and
 * WriteNameTableUpdate read the paths it sets, and FindWorkingList comes before LoadWorkingList
 * for the same reason. Lines for both the log list and the log file go through LogRunLine.
 */
#include "downloader/download_run_steps.h"

#include <algorithm>
#include <cstdio>

#include "downloader/download_log.h"
#include "downloader/download_run_host.h"
#include "downloader/downloader_folders.h"
#include "downloader/downloader_utils.h"
#include "downloader/files/day_update_file_set.h"
#include "downloader/program_version.h"
#include "downloader/text_hooks.h"
#include "foundation/cdate.h"
#include "foundation/data_folder_layout.h"
#include "foundation/file_checks.h"
#include "foundation/name_table.h"
#include "foundation/registry_helpers.h"
#include "web/history_screening.h"
#include "web/maker_server.h"
#include "web/share_data_web_reader_chain.h"
#include "web/web_reader_params.h"
#include "web/web_settings.h"

namespace {

constexpr const char* kNoDataFolderMessage = "Could not establish the location of the Kelvane data folder.\n"
                                             "Please install Kelvane before running Pulldock.";
constexpr const char* kNoTempFolderMessage = "Required temp folder does not exist (%s).";
constexpr const char* kNoUpdateFolderMessage = "Required update folder does not exist";
constexpr const char* kNoListPathMessage = "Could not establish the location of the code-name list file.";
constexpr const char* kNoListFileMessage
    = "The code-name list file does not exist (%s).\n"
      "This file is a text file containing a list of codes (symbols) and their corresponding names and must "
      "exist at the location shown.\n"
      "Each line should be something like this example: MKS, Marks and Spencer.";
constexpr const char* kBadListMessage
    = "There is a problem reading the code-name file.\n"
      "Check that the file %s is in the correct format.\n"
      "The file should contain lines of codes followed by a comma and then the name.\n"
      "See the original example file provided for details of the format.";

// A source that sent a page instead of prices would otherwise fill the log with one
// line per line of it.
constexpr size_t kRefusedRowsLogged = 5;

} // namespace

void LogRunLine(const std::string& line)
{
    // The file needs the line end added here, while the list takes the bare line. WriteLine does
    // nothing when no log is open, so a run without a log file can call this too.
    GetDownloadLog().WriteLine((line + "\n").c_str());
    AddLogLine(line.c_str());
}

// Twelve refused rows give five lines with their reasons and then "7 more rows"; five or fewer
// give no closing line.
void LogRefusedRows(const std::string& label, const std::vector<RefusedHistoryRow>& refused)
{
    // The date text is cut to 40 characters, because a source that sent a page may have put a long
    // piece of it there. The temporary string lives until the whole call ends, so its c_str()
    // stays valid for FormatText.
    for (size_t i = 0; i < std::min(refused.size(), kRefusedRowsLogged); ++i)
        LogRunLine(FormatText("The row of %s for %s is refused: %s.", refused[i].dateText.substr(0, 40).c_str(),
            label.c_str(), refused[i].reason));
    if (refused.size() > kRefusedRowsLogged)
        LogRunLine(FormatText("%d more rows for %s are refused.",
            static_cast<int>(refused.size() - kRefusedRowsLogged), label.c_str()));
}

bool FindDataAndTempFolders(CDownloadRunHost& host, RunFolders& folders)
{
    folders.data = GetKelvaneDataDirectory();
    if (folders.data.empty()) {
        host.ShowMessage(kNoDataFolderMessage);
        return false;
    }
    const DataFolderLayout layout(folders.data);
    // All the paths are filled in before the temp folder is checked; whether the update folders
    // exist is left to FindUpdateFolder and WriteNameTableUpdate.
    folders.temp = layout.TempDir();
    folders.updatePrices = layout.PriceUpdateDir();
    folders.updateNames = layout.NameTableUpdateDir();
    folders.updatesInfo = layout.UpdatesInfoPath();
    if (!IsDirectory(folders.temp.c_str())) {
        host.ShowMessage(FormatText(kNoTempFolderMessage, folders.temp.c_str()));
        return false;
    }
    // A run killed before left its half-written files under temporary names;
    // each file's own lock tells them from those of a save running now.
    RemoveKilledSaves(layout);
    // Reached only after both folder checks have passed, so a run that cannot start leaves the
    // user's setting alone.
    SetRegValueInt(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, "ListSharesOnlyWithDataOnLatestAvailableDataDate", 0);
    return true;
}

bool FindUpdateFolder(CDownloadRunHost& host, RunFolders& folders)
{
    // A path still empty, because FindDataAndTempFolders has not run, fails here just like a
    // missing folder.
    if (IsDirectory(folders.updatePrices.c_str()))
        return true;
    host.ShowMessage(kNoUpdateFolderMessage);
    return false;
}

bool FindWorkingList(CDownloadRunHost& host, RunFolders& folders)
{
    char path[kDownloaderPathCapacity] = {};
    // Success means only that the path is known: it is also returned when a missing list could not
    // be copied into place. The file itself is therefore checked separately below.
    if (!GetWorkingCodeListPath(path, sizeof path)) {
        host.ShowMessage(kNoListPathMessage);
        return false;
    }
    folders.workingList = path;
    if (FileExists(path))
        return true;
    host.ShowMessage(FormatText(kNoListFileMessage, folders.workingList.c_str()));
    return false;
}

bool LoadWorkingList(CDownloadRunHost& host, const RunFolders& folders, CNameTable& list)
{
    // LoadCodeNameText returns 0 for success, so any other value leads to the message.
    if (list.LoadCodeNameText(folders.workingList.c_str()) == 0)
        return true;
    ClearStatusLines();
    host.ShowMessage(FormatText(kBadListMessage, folders.workingList.c_str()));
    return false;
}

void WriteNameTableUpdate(const RunFolders& folders)
{
    // Without the folder the step is skipped silently and the run goes on. The copy is made from
    // the list file on disk, not from the CNameTable loaded from it, so changes made only in
    // memory are not handed over.
    if (IsDirectory(folders.updateNames.c_str()))
        CopyCodeListToNameTable(folders.workingList.c_str(), (folders.updateNames + "/nametable.csv").c_str());
}

void ShowParametersMessage(CDownloadRunHost& host, const CWebReaderParams& params)
{
    // A message of a single character counts as none.
    if (params.GetUserMessage().size() > 1)
        host.ShowMessage(params.GetUserMessage());
}

void SendUsageReport(int listSize, int opcode)
{
    PostUsageRecord(GetStoredUserID(), listSize, opcode, GetProgramVersionText().c_str());
}

std::string SecurityProgressText(int i, int count, const char* code, const char* name)
{
    // Item 3 of 120 gives "3/120 MKS - Marks and Spencer", or "3/120 MKS" when the name is null or
    // empty.
    if (name && *name)
        return FormatText("%d/%d %s - %s", i, count, code, name);
    return FormatText("%d/%d %s", i, count, code);
}

std::string UserDateText(const CDate& date)
{
    char text[32] = {};
    date.GetFormattedDate(text, sizeof text, ReadUserDateFormat());
    return text;
}

void ClearStatusLines()
{
    ShowStatusText("");
    ShowProgressText("");
}

const char* shortfall::NoSource(const CShareDataWebReaderChain& chain)
{
    // The order decides when both apply: a chain with a stalled source and server errors is
    // reported as stalled. Only a chain with neither is said to have given no data.
    return chain.HasStalledSource() ? kSourcesStalled : chain.HasServerErrors() ? kSourcesFailed : kNoSource;
}

void LogQuoteSourceProblems(CShareDataWebReaderChain& chain)
{
    // Reader may give null for a position, which is passed over.
    for (size_t i = 0; i < chain.Size(); ++i)
        if (const CShareDataWebReader* reader = chain.Reader(i))
            for (const std::string& note : reader->ParameterFileNotes())
                LogRunLine(note);
    // The chain keeps this callback and calls it later, during the download. It captures nothing,
    // so it does not depend on this function's locals, and its line goes to whichever log is open
    // at that moment.
    chain.SetStallReport([](const std::string& host) {
        LogRunLine(FormatText(
            "The quote source %s timed out %d requests in a row; it is not asked again in this download.",
            host.c_str(), CShareDataWebReader::kStallLimit));
    });
}
