/*
 * Puts the steps of each button in order and leaves the work to the host; CheckAndSave, shared by
 * Ok and Apply, stops at the first failure, so those two apply settings to the charts only after a
 * save.
 */
#include "app/preferences_sheet_logic.h"

namespace {

bool CheckAndSave(PreferencesSheetHost& host)
{
    host.TransferPages();
    if (host.AlertsPageCreated() && !host.CheckAlertsPage()) {
        host.ShowAlertsPage();
        return false;
    }
    if (!host.SaveSettings()) {
        host.ReportSaveFailure();
        return false;
    }
    host.ApplyToCharts();
    return true;
}

} // namespace

bool RunSheetAction(SheetAction action, PreferencesSheetHost& host)
{
    switch (action) {
    case SheetAction::Ok:
        if (!CheckAndSave(host))
            return false;
        host.StartConfirmationTimerIfWanted();
        return true;
    case SheetAction::Apply:
        // The outcome is dropped: Apply keeps the sheet open whether the save worked or not.
        CheckAndSave(host);
        return false;
    case SheetAction::Preview:
        host.TransferPages();
        host.ApplyToCharts();
        return false;
    case SheetAction::Cancel:
        host.LoadSettings();
        host.ApplyToCharts();
        return true;
    }
    return false;
}
