/*
 * Records the program version at start and, when this version's marker file is absent, unpacks the
 * bundled data files and then writes a marker in the registry and one on disk. Before unpacking it
 * may offer to copy an old data set. That offer stands down once the new data folder exists, so it
 * has to come before anything that could create the folder. Both markers take their name from the
 * version text, so a new version text starts the work afresh.
 */
#include "app/first_run_setup.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "app/data_folder_copy.h"
#include "app/program_version.h"
#include "foundation/atomic_file.h"
#include "foundation/cdate.h"
#include "foundation/data_folder_layout.h"
#include "foundation/file_checks.h"
#include "foundation/folders.h"
#include "foundation/install_region.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/endable_message_box.h"
#include "pricedata/price_data_library.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_helpers.h"
#include "shell/shell_time_helpers.h"

namespace {

constexpr const char* kArchiveName = "Kelvane.izf";
constexpr int kUnitedKingdom = 44;

constexpr const char* kUsListName = "CodeNameList-US.txt";

struct UnpackedFile {
    const char* name;
    std::string subfolder; // of the per-user writable folder
    bool keepExisting;
};

// In the order they are unpacked, each where the programs look for it.
std::vector<UnpackedFile> UnpackedFiles()
{
    // Built from the default folder name and not from the data folder in use, because the paths
    // are subfolders of the per-user writable folder.
    const DataFolderLayout data(kDefaultDataFolderName);
    return {
        { "KVNotes.txt", data.Root(), true },
        { "example.cht", data.SavedChartsDir(), true },
        { kWorkingListFileName, data.WorkingListDir(), true },
        { kUsListName, data.WorkingListDir(), false },
        { "CodeNameList-UK.txt", data.WorkingListDir(), false },
        { "msl.snt", kDownloaderFolderName, false },
        { "mslus.snt", kDownloaderFolderName, false },
    };
}

// The text comes with commas between its parts; callers replace them to suit a file name or a
// setting. The buffer starts zeroed, so the text is empty if nothing is written to it.
std::string ProgramVersionText()
{
    char version[64] = {};
    GetProgramVersion(version, sizeof version, nullptr, 0);
    return version;
}

std::string Replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Any answer other than wxYES counts as no.
bool AskYesNo(wxWindow* parent, const std::string& text, const char* caption, long icon = wxICON_QUESTION)
{
    return EndableMessageBox(text, caption, wxYES_NO | icon, parent) == wxYES;
}

// A format with a single %s leaves b unused, which printf permits. Text beyond 1599 characters is
// cut off.
std::string FormatText(const char* format, const std::string& a, const std::string& b = {})
{
    char text[1600];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

// Outside the United Kingdom a new installation starts in dollars with month-first
// dates, and its working list is the US one unless the user had a list already.
void AdoptUsaDefaults(bool listExisted, const std::string& listPath, const std::string& usListPath)
{
    // The unpacking may just have put the supplied list at this path, hence overwrite_existing. A
    // failed copy is passed over, and the currency and date settings below are still made.
    if (!listExisted && !listPath.empty() && !usListPath.empty()) {
        std::error_code error;
        std::filesystem::copy_file(
            usListPath, listPath, std::filesystem::copy_options::overwrite_existing, error);
    }
    // Each setting goes both to the live preferences and to the registry, so that this run and the
    // next start agree.
    thePreferences.SetCurrencySymbol("$");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "CurrencySymbol", "$");
    thePreferences.SetUserDateFormat(MonthFirstDateFormat);
    SetDisplayedDateFormat(MonthFirstDateFormat);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "UserDateFormat", MonthFirstDateFormat);
}

// Unpacks the files in list order and remembers the working list and the US list on the way,
// because the choice after the loop needs both paths and whether the user already had a list.
void UnpackDataFiles(const CWritableDataFiles& files)
{
    bool listExisted = false;
    std::string listPath;
    std::string usListPath;
    for (const UnpackedFile& file : UnpackedFiles()) {
        const bool isList = std::strcmp(file.name, kWorkingListFileName) == 0;
        const bool isUsList = std::strcmp(file.name, kUsListName) == 0;
        bool existed = false;
        std::string path;
        files.ExtractToWritableFolder(file.name, file.keepExisting, file.subfolder.c_str(), &existed, &path);
        if (isList) {
            listExisted = existed;
            listPath = files.GetWritableFilePath(file.name, file.subfolder.c_str());
        }
        if (isUsList && !path.empty())
            usListPath = path;
    }
    // One locale in the United Kingdom is enough to keep the defaults: codes 44 and 1 change
    // nothing, 1 and 1 switch to the US settings.
    if (GetSystemLocaleCountryCode() != kUnitedKingdom && GetUserLocaleCountryCode() != kUnitedKingdom)
        AdoptUsaDefaults(listExisted, listPath, usListPath);
}

} // namespace

std::string GetVersionMarkerName()
{
    return Replaced(ProgramVersionText(), ',', '_');
}

std::string GetVersionMarkerFilePath()
{
    char folder[512] = {};
    if (!GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, true, nullptr))
        return {};
    return std::string(folder) + "/" + GetVersionMarkerName() + ".iif";
}

// The checks in this file look only at whether a marker exists, not at this text.
std::string VersionMarkerText()
{
    CDate today;
    today.SetToday();
    return std::string(today.CharDateInStandardFormat()) + ":" + GetCurrentTimeText();
}

bool WriteVersionMarkerValue()
{
    return SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, GetVersionMarkerName().c_str(),
               VersionMarkerText().c_str())
        == ERROR_SUCCESS;
}

bool VersionMarkerValueExists()
{
    // Just large enough for the marker text: 10 characters of date, a colon and 8 of time make 19,
    // plus the terminating null. A longer marker text needs a larger buffer here.
    char value[20] = {};
    unsigned long size = sizeof value;
    return GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, GetVersionMarkerName().c_str(), value, &size)
        == ERROR_SUCCESS;
}

bool WriteVersionMarkerFile()
{
    const std::string path = GetVersionMarkerFilePath();
    if (path.empty() || !WriteFileAtomically(path, VersionMarkerText()))
        return false;
    // Comes after the write, so the content is in place before the file turns read-only.
    chmod(path.c_str(), S_IRUSR | S_IRGRP | S_IROTH);
    return true;
}

bool VersionMarkerFileMissing()
{
    const std::string path = GetVersionMarkerFilePath();
    // Without a writable folder there is no path, and the marker is then not reported as missing,
    // which makes IsFirstRunOfVersion false.
    return !path.empty() && !FileExists(path.c_str());
}

// Either marker alone is enough for the version to count as seen.
bool IsFirstRunOfVersion()
{
    return !VersionMarkerValueExists() && VersionMarkerFileMissing();
}

bool RunFirstRunSetup(wxWindow* parent, bool* ran)
{
    return RunFirstRunSetupIn(MainProgramDataPlaces(GetVersionMarkerName()), parent, ran);
}

bool RunFirstRunSetupIn(const WritableDataPlaces& places, wxWindow* parent, bool* ran)
{
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SoftwareVersion",
        Replaced(ProgramVersionText(), ',', '.').c_str());
    const std::string marker = GetVersionMarkerFilePath();
    // The file alone decides whether the work is done. If only the file is deleted, the data files
    // are unpacked again, but the migration offer stays away because the registry value still
    // exists.
    if (!marker.empty() && FileExists(marker.c_str()))
        return false;
    // Set before the work starts. It is left untouched on the early return, so the caller has to
    // initialise it.
    if (ran)
        *ran = true;
    const CWritableDataFiles files(kArchiveName, places);
    // An archive without a version entry skips the offer and the unpacking, yet the markers are
    // still written and the result is true.
    if (files.ArchiveHasVersionEntry()) {
        if (IsFirstRunOfVersion())
            OfferDataFolderMigration(parent);
        UnpackDataFiles(files);
    }
    // The markers come last: a start interrupted during the work leaves no marker file, and the
    // next start does the work again.
    WriteVersionMarkerValue();
    WriteVersionMarkerFile();
    return true;
}

bool OfferDataFolderMigration(wxWindow* parent)
{
    char setting[512];
    char own[512] = {};
    char writable[512] = {};
    // A stored folder setting means the choice has been made, so nothing is asked.
    if (GetMainDataDirectorySetting(setting, sizeof setting)
        || !GetApplicationSoftwareDirectory(own, sizeof own)
        || !GetCurrentUserApplicationWriteableDirectory(writable, sizeof writable, false, nullptr))
        return false;
    const std::string oldFolder = std::string(own) + "/data";
    const std::string newFolder = std::string(writable) + "/data";
    std::error_code error;
    // Offered only while the old folder exists and the new one does not, so an existing new data
    // set is never the target of this copy.
    if (!std::filesystem::is_directory(oldFolder, error) || std::filesystem::exists(newFolder, error))
        return false;
    if (!AskYesNo(parent,
            "You appear to have an existing data set from an earlier version of Kelvane (1.0.4.10 or earlier "
            "version) where you had to run as administrator because some data was stored under the 'program "
            "files' folder.\nDo you wish to move your Kelvane data so that you do not have to run as "
            "administrator any longer?\n\nYes - will copy files to folders that enable you to run this "
            "software "
            "as a non administrator.\nNo - keep things as they are.",
            "Kelvane")) {
        // Storing the old folder makes the refusal last, because the test for a stored setting at
        // the top then ends later offers.
        SetMainDataDirectorySetting(oldFolder.c_str());
        EndableMessageBox(
            FormatText("Your data folder will remain as %s\nYou can view the data folder location and "
                       "its contents from the Preferences->miscellaneous tab.",
                oldFolder),
            "New Data Folder Location", wxOK, parent);
        return false;
    }
    if (!AskYesNo(parent, FormatText("Will copy files from: %s.\nto: %s.\nContinue?", oldFolder, newFolder),
            "Copy Data Files"))
        return false;
    if (CopyOldDataFolder(oldFolder.c_str(), newFolder.c_str(), parent))
        EndableMessageBox(
            FormatText("Your new data folder is %s\nYou can view the data folder location and its "
                       "contents from the Preferences->miscellaneous tab.",
                newFolder),
            "New Data Folder Location", wxOK, parent);
    // True even when the copy was declined in its own questions or failed; only a finished copy
    // shows the message with the new folder.
    return true;
}

bool CopyOldDataFolder(const char* oldFolder, const char* newFolder, wxWindow* parent)
{
    if (!oldFolder || !newFolder)
        return false;
    const auto ask = [parent](const std::string& text, const std::string& title, bool warning) {
        return warning ? EndableMessageBox(text, title, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, parent) == wxYES
                       : AskYesNo(parent, text, title.c_str());
    };
    // The setting moves to the new folder only after a complete copy. With nothing to copy, a
    // refusal or a failure the old setting stays, so the program is not pointed at a partly filled
    // folder.
    return OfferToCopyDataFolder(oldFolder, newFolder, ask) == DataCopyResult::Copied
        && SetMainDataDirectorySetting(newFolder);
}
