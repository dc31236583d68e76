#pragma once
// The "Preferences" window: six pages in a notebook over thePreferences, with
// OK, Cancel, Apply and Preview. OK and Apply save the settings, Preview
// shows them in the open charts without saving, Cancel (Escape, closing the
// window) loads the stored ones back. The store itself stays the store.

#include <array>

#include <wx/dialog.h>

#include "app/preferences_sheet_logic.h"
#include "foundation/dlg_showing_indicator.h"

class CPreferencesPage;
class wxNotebook;
class wxBookCtrlEvent;

class CPreferencesSheet : public wxDialog, private PreferencesSheetHost {
public:
    enum { kPreviewId = 1103, kApplyId = 1009 };
    enum Page { kChartLayout, kColours, kAxes, kAlerts, kData, kMiscellaneous, kPageCount };

    // Opens at thePreferences' start page; `openedOutsideChart` greys the pages' Preview buttons.
    CPreferencesSheet(wxWindow* parent, bool openedOutsideChart);

    bool OpenedOutsideChart() const { return m_openedOutsideChart; }
    wxNotebook* Notebook() const { return m_notebook; }
    CPreferencesPage* GetPage(Page page) const { return m_pages[page]; }
    // The pages' Preview buttons and the colour schemes come here.
    void Preview();

private:
    void AddPages();
    void OnButton(SheetAction action);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnClose(wxCloseEvent& event);

    void TransferPages() override;
    bool AlertsPageCreated() const override { return m_shown[kAlerts]; }
    bool CheckAlertsPage() override;
    void ShowAlertsPage() override;
    bool SaveSettings() override;
    void ReportSaveFailure() override;
    void LoadSettings() override;
    void ApplyToCharts() override;
    void StartConfirmationTimerIfWanted() override;

    CDlgShowingIndicator m_showing;
    bool m_openedOutsideChart;
    wxNotebook* m_notebook = nullptr;
    std::array<CPreferencesPage*, kPageCount> m_pages {};
    // A page counts as opened once it has been shown.
    std::array<bool, kPageCount> m_shown {};
};

// Runs the sheet modally over the main window; returns wxID_OK or wxID_CANCEL.
// The page it opens at is thePreferences' start page, which outlives the sheet.
int RunPreferencesSheet(wxWindow* parent, bool openedOutsideChart);
