/*
 * Moves the running program from one data folder to another. ChangeDataFolder and
 * UseDefaultDataFolder decide whether a move is wanted, and both leave the work to SwitchTo, which
 * claims the folder, saves the old data, redirects the library, stores the setting and loads the
 * new data. The claim is kept in static storage and so lasts beyond the call. Messages and
 * questions go through DataFolderUi, which keeps this code free of windows.
 */
#include "app/data_folder_change.h"

#include <strings.h>

#include <memory>

#include "foundation/data_folder_claim.h"
#include "foundation/folders.h"
#include "foundation/usual_data_folder.h"
#include "pricedata/price_data_library.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_helpers.h"

namespace {

// Compares the text without regard to letter case and does not resolve paths: "/a/data" and
// "/a/data/" count as different.
bool SameFolder(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

void KeepFolderSetting(const std::string& folder)
{
    SetMainDataDirectorySetting(folder.c_str());
    ResetFolderSettings();
}

// Loads the database of the library's (new) folder and restarts what hangs on it.
void LoadData(const std::string& folder, DataFolderUi& ui)
{
    DeletePriceDataList();
    DeleteManualInputData();
    int days = 0;
    InitializePriceData(&days);
    // A partial load is reported but does not stop the switch: the calculations and charts go on
    // with what was loaded.
    if (GetLocalFilesToDBUpdateErrorFlag())
        ui.Tell("The price data in " + folder + " could not all be loaded. The day log (" + GetDayLogFile()
            + ") says why.");
    StartAdvanceDeclineCalculation();
    StartStartNewHighsLowsCalculation();
    ui.RefreshCharts();
    ui.ShowDaysOfData(days);
}

bool SwitchTo(const std::string& from, const std::string& to, bool offerCopy, DataFolderUi& ui)
{
    // Claimed before anything is saved or changed, so a refusal here leaves the loaded data and
    // the setting as they were.
    if (!ClaimDataFolder(to)) {
        ui.Tell("Another Kelvane is working on the folder " + to + ", so it cannot be used here as well.");
        return false;
    }
    // Kept where it belongs before the library's folder moves on.
    if (PriceDataModifiedSinceLastReadFromFile() && FilePriceDataListCache(0, 0) != 0)
        ui.Tell("The price data could not be saved in " + from + ".");
    if (!SetDataDirectory(to.c_str())) {
        ui.Tell("The folder " + to + " cannot be used as the data folder.");
        return false;
    }
    // Stored after the library has accepted the folder, so a folder it refuses does not become the
    // setting.
    KeepFolderSetting(to);
    ui.ShowFolder(to);
    if (offerCopy) {
        const auto ask = [&ui](const std::string& text, const std::string& title, bool warning) {
            return ui.AskYesNo(text, title, warning);
        };
        // The copy has to precede LoadData, or the copied files would be missing from the load. A
        // failed copy is told to the user, and the switch still goes on.
        if (OfferToCopyDataFolder(from, to, ask) == DataCopyResult::Failed)
            ui.Tell("Not every file of " + from + " could be copied to " + to + ".");
    }
    LoadData(to, ui);
    return true;
}

std::string LoadedFolder()
{
    const char* folder = GetDataDirectory();
    return folder ? folder : "";
}

} // namespace

bool ClaimDataFolder(const std::string& folder, const std::string& endpoint)
{
    static std::unique_ptr<DataFolderClaim> held;
    static std::string heldEndpoint;
    if (!endpoint.empty())
        heldEndpoint = endpoint;
    if (held && held->Covers(folder))
        return true;
    // The new claim is taken while the old one is still held, so a failure loses nothing. The
    // assignment below then destroys the old claim.
    auto claim = DataFolderClaim::Claim(folder, heldEndpoint);
    if (!claim)
        return false;
    held = std::move(claim);
    return true;
}

std::string DefaultDataFolder()
{
    char folder[512] = "";
    GetCurrentUserApplicationWriteableDirectory(folder, sizeof folder, true, nullptr);
    return std::string(folder) + "/data";
}

std::string DataFolderToShow(const CPreferencesDlg& store)
{
    if (const char* fixed = store.GetCommandLineDataFolder())
        return fixed;
    char setting[512] = "";
    // A setting that is stored but empty counts as no setting.
    if (GetMainDataDirectorySetting(setting, sizeof setting) && setting[0] != '\0')
        return setting;
    return DataFolderWithoutSetting();
}

bool DataFolderIsFixed(const CPreferencesDlg& store)
{
    return store.GetCommandLineDataFolder() != nullptr;
}

bool ChangeDataFolder(const CPreferencesDlg& store, std::string* shown, DataFolderUi& ui)
{
    if (DataFolderIsFixed(store))
        return false;
    // The chooser works on a copy, so a cancelled or failed change leaves *shown as it was.
    std::string chosen = *shown;
    if (!ui.ChooseFolder(&chosen) || chosen.empty() || SameFolder(chosen, *shown))
        return false;
    const std::string from = *shown;
    if (!SwitchTo(from, chosen, true, ui))
        return false;
    *shown = chosen;
    return true;
}

bool UseDefaultDataFolder(const CPreferencesDlg& store, std::string* shown, DataFolderUi& ui)
{
    if (DataFolderIsFixed(store))
        return false;
    const std::string folder = DefaultDataFolder();
    // Compares with the folder the library has loaded, not with *shown. When the default is
    // already in use, the setting and the page are brought into line without a reload, and the
    // result is false although *shown may have changed.
    if (SameFolder(folder, LoadedFolder())) {
        KeepFolderSetting(folder);
        ui.ShowFolder(folder);
        *shown = folder;
        return false;
    }
    if (!SwitchTo(LoadedFolder(), folder, false, ui))
        return false;
    *shown = folder;
    return true;
}
