#pragma once
// The modal dialog "Data Suggestions", shown at start-up when the price
// database holds no days: the ways of getting a first set of prices. OK asks
// start-up to download the free data of the working list now; "Import QIF
// File" hands the main window its QIF import command and ends with Cancel.

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class CataSuggestDlg : public wxDialog {
public:
    // The main frame's QIF import command, queued to the main window.
    static constexpr int kImportQifCommand = 33055;

    explicit CataSuggestDlg(wxWindow* parent);

    int ShowModal() override;

    // For the tests: the buttons the user presses.
    enum ButtonId {
        kCitifeedSiteId = 1484,
        kCitifeedAccountId = 1487,
        kGetDefaultDataId = 1488,
        kGetFreeDataId = 1485,
        kEditSecuritiesListId = 1414,
        kHelpId = 1495,
        kImportQifId = 1496,
        kImportHelpId = 1498,
    };

private:
    CDlgShowingIndicator m_showing;
    bool m_importQif = false;
};
